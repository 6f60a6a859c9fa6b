/*
 * Creates sounds from WAV, raw PCM, Ogg Vorbis, MPEG and tracker data and checks the reported
 * format, length and sample values, as well as the refusal of damaged input. Most sources are
 * built in memory and opened through FromMemory, then summed up by Describe; others come from a
 * file, a region of a file or user callbacks. The output makes no sound, and the checks look at
 * the sounds themselves rather than at a mix. Where samples are read, Lock lends the memory and
 * Unlock has to give it back.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <gtest/gtest.h>

#include "AudioKitTestSupport.h"
#include "EncodedSounds.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
class SoundFormats : public testing::Test
{
protected:
    SoundFormats() : m_Mix(kOutputNoSound) {}

    // With the open-memory mode, the name argument carries the address of the bytes. They have no
    // terminator, so the length must come from the record.
    Result FromMemory(const std::vector<uint8_t>& bytes, Mode mode, SoundType suggested, Sound** sound)
    {
        CreateSoundInfo info;
        info.length = static_cast<unsigned int>(bytes.size());
        info.suggestedSoundType = suggested;
        return m_Mix.System().CreateSound(reinterpret_cast<const char*>(bytes.data()), kModeOpenMemory | mode, &info, sound);
    }

    struct Format
    {
        SoundType type;
        SoundFormat format;
        int channels;
        int bits;
        unsigned int frames;
        float frequency;
    };
    // Collects what the getters report. The length is asked for in PCM frames, so it does not
    // depend on channels or bits; the priority is fetched along with the frequency and dropped.
    static Format Describe(Sound* sound)
    {
        Format format = {};
        sound->GetFormat(&format.type, &format.format, &format.channels, &format.bits);
        sound->GetLength(&format.frames, kTimeUnitPCM);
        int priority = 0;
        sound->GetDefaults(&format.frequency, &priority);
        return format;
    }

    MixFixture m_Mix;
};

// A sample format and the bits it must report. The bits also give the size to lock, and they do
// not identify the format: PCM32 and float both have 32.
struct WavCase
{
    SoundFormat format;
    int bits;
};
class WavFormats : public testing::TestWithParam<WavCase>
{
};
}

TEST_P(WavFormats, SamplesKeepTheFileFormatAndReadBackItsValues)
{
    MixFixture mix(kOutputNoSound);
    // Six values in two channels make three frames.
    const std::vector<float> samples = {0.0F, 0.25F, -0.5F, 0.75F, -0.125F, 0.5F};
    Sound* sound = mix.SampleFrom(MakeWav(samples, 2, 22050, GetParam().format));
    ASSERT_NE(sound, nullptr);
    SoundType type;
    SoundFormat format;
    int channels = 0;
    int bits = 0;
    ASSERT_EQ(sound->GetFormat(&type, &format, &channels, &bits), kResultOK);
    EXPECT_EQ(type, kSoundTypeWAV);
    EXPECT_EQ(format, GetParam().format);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, GetParam().bits);
    unsigned int frames = 0;
    ASSERT_EQ(sound->GetLength(&frames, kTimeUnitPCM), kResultOK);
    EXPECT_EQ(frames, 3U);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    // Six samples in bytes: 6 for PCM8, 18 for PCM24 and 24 for the 32-bit formats.
    ASSERT_EQ(sound->Lock(0, 6 * bits / 8, &first, &second, &firstLength, &secondLength), kResultOK);
    std::vector<float> read(6);
    SamplesToFloats(first, format, 6, read.data());
    ASSERT_EQ(sound->Unlock(first, second, firstLength, secondLength), kResultOK);
    // The tolerance of 0.01 is a little more than one 8-bit step of 1/128, so all five formats can
    // share it.
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(read[i], samples[i], 1.0F / 100.0F) << i;
}

INSTANTIATE_TEST_SUITE_P(AudioKit, WavFormats,
                         testing::Values(WavCase{kSoundFormatPCM8, 8}, WavCase{kSoundFormatPCM16, 16}, WavCase{kSoundFormatPCM24, 24},
                                         WavCase{kSoundFormatPCM32, 32}, WavCase{kSoundFormatFloat, 32}));

TEST_F(SoundFormats, ALockPastTheEndGivesTheRestFromTheStart)
{
    Sound* sound = m_Mix.SampleFrom(MakeWav(Constant(0.0F, 100), 1, 44100, kSoundFormatPCM16));
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    // The sound has 200 bytes. From 180, 20 bytes reach the end and the other 40 come from the
    // start, so the second pointer is the start of the data and lies 180 bytes before the first.
    ASSERT_EQ(sound->Lock(180, 60, &first, &second, &firstLength, &secondLength), kResultOK);
    EXPECT_EQ(firstLength, 20U);
    EXPECT_EQ(secondLength, 40U);
    EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(second), 180);
    Channel channel;
    // A locked sound cannot be played until it is unlocked.
    EXPECT_EQ(m_Mix.System().PlaySound(kChannelFree, sound, false, &channel), kResultNotReady);
    ASSERT_EQ(sound->Unlock(first, second, firstLength, secondLength), kResultOK);
    // An offset equal to the length is already outside, and is refused rather than wrapped to the
    // start.
    EXPECT_EQ(sound->Lock(200, 4, &first, &second, &firstLength, &secondLength), kResultInvalidParam);
}

TEST_F(SoundFormats, DamagedOrUnknownBytesAreRefused)
{
    std::vector<uint8_t> wav = MakeWav(Constant(0.1F, 100), 1, 44100, kSoundFormatPCM16);
    // Each entry fails in its own way: a file cut at 30 bytes ends inside the format chunk, two
    // have a format field spoilt, and the last has no known signature at all.
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(wav.begin(), wav.begin() + 30),
        [&] { std::vector<uint8_t> bytes = wav; bytes[22] = 0; return bytes; }(),  // no channels
        [&] { std::vector<uint8_t> bytes = wav; bytes[34] = 12; return bytes; }(),  // 12 bits
        std::vector<uint8_t>(64, 0x42)};
    for (const std::vector<uint8_t>& bytes : damaged)
    {
        Sound* sound = nullptr;
        EXPECT_EQ(FromMemory(bytes, kModeDefault, kSoundTypeUnknown, &sound), kResultFormat);
        // A refused creation must leave the caller without a sound to release.
        EXPECT_EQ(sound, nullptr);
    }
}

TEST_F(SoundFormats, RawPCMTakesItsLayoutFromTheCreationRecord)
{
    const std::vector<int16_t> pcm = {0, 1000, -1000, 2000};
    CreateSoundInfo info;
    // Four 16-bit values, 8 bytes, shared by two channels give the two frames expected below. Raw
    // data has no header, so the rate and format can only come from this record.
    info.length = sizeof(int16_t) * 4;
    info.channels = 2;
    info.defaultFrequency = 8000;
    info.format = kSoundFormatPCM16;
    Sound* sound = nullptr;
    ASSERT_EQ(m_Mix.System().CreateSound(reinterpret_cast<const char*>(pcm.data()), kModeOpenMemory | kModeOpenRaw, &info, &sound),
              kResultOK);
    const Format format = Describe(sound);
    EXPECT_EQ(format.type, kSoundTypeRaw);
    EXPECT_EQ(format.frames, 2U);
    EXPECT_EQ(format.frequency, 8000.0F);
}

TEST_F(SoundFormats, OggVorbisDecodesAsPCM16)
{
    const std::vector<uint8_t> ogg = EncodeVorbis(Sine(440.0F, 32000, 32000, 2), 2, 32000);
    ASSERT_GT(ogg.size(), 100U);
    Sound* sound = nullptr;
    // No type is suggested, so the decoder has to be found from the bytes themselves.
    ASSERT_EQ(FromMemory(ogg, kModeCreateSample, kSoundTypeUnknown, &sound), kResultOK);
    const Format format = Describe(sound);
    EXPECT_EQ(format.type, kSoundTypeOggVorbis);
    EXPECT_EQ(format.format, kSoundFormatPCM16);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.frequency, 32000.0F);
    // Exact, although Vorbis codes in blocks: the granule position of the last Ogg page says where
    // the sound ends, so the padding can be cut.
    EXPECT_EQ(format.frames, 32000U);
}

TEST_F(SoundFormats, MpegDecodesInSoftwareAsTheMpegAndThePlatformType)
{
    const std::vector<uint8_t> mpeg = MpegSilence(20);
    // The same bytes are opened under both types, and the sound must report the one that was asked
    // for.
    for (const SoundType suggested : {kSoundTypeMPEG, kSoundTypePlatformDecoder})
    {
        Sound* sound = nullptr;
        ASSERT_EQ(FromMemory(mpeg, kModeCreateSample | kModeMPEGSearch, suggested, &sound), kResultOK) << suggested;
        const Format format = Describe(sound);
        EXPECT_EQ(format.type, suggested);
        EXPECT_EQ(format.format, kSoundFormatPCM16);
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.frequency, 44100.0F);
        // 20 frames of 1152 samples make 23040; one MPEG frame more or less is allowed.
        EXPECT_NEAR(static_cast<double>(format.frames), 20.0 * 1152.0, 1152.0);
    }
}

// An ID3v2 tag in front of the frames is passed over: the sound is the one without it.
TEST_F(SoundFormats, MpegBehindAnId3TagDecodesAsWithoutIt)
{
    const std::vector<uint8_t> mpeg = MpegSilence(20);
    // Version 2.3, a title frame, then padding: 600 bytes after the 10-byte header, as a
    // synchsafe size (seven bits a byte).
    const uint32_t tagSize = 600;
    // 600 is 4 * 128 + 88, so the last two size bytes are 4 and 88. Each byte keeps its top bit
    // clear, which makes a plain big-endian size wrong here.
    std::vector<uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, static_cast<uint8_t>(tagSize >> 7),
                                   static_cast<uint8_t>(tagSize & 0x7F)};
    const char title[] = "Silence";
    // A ten-byte frame header followed by the text encoding byte. The frame size counts that byte
    // and the seven letters, 8 in all, which equals sizeof(title) because the array includes its
    // terminator.
    const uint8_t frame[] = {'T', 'I', 'T', '2', 0, 0, 0, sizeof(title), 0, 0, 0};
    tagged.insert(tagged.end(), std::begin(frame), std::end(frame));
    // The terminator is left out, as the size above has no room for it.
    tagged.insert(tagged.end(), title, title + sizeof(title) - 1);
    // Fills the tag with zeros up to 610 bytes, header included, so the first MPEG frame starts
    // exactly where the declared size says.
    tagged.resize(10 + tagSize, 0);
    tagged.insert(tagged.end(), mpeg.begin(), mpeg.end());

    Sound* plain = nullptr;
    Sound* behindTag = nullptr;
    ASSERT_EQ(FromMemory(mpeg, kModeCreateSample | kModeMPEGSearch, kSoundTypeMPEG, &plain), kResultOK);
    ASSERT_EQ(FromMemory(tagged, kModeCreateSample | kModeMPEGSearch, kSoundTypeMPEG, &behindTag), kResultOK);
    const Format expected = Describe(plain);
    const Format format = Describe(behindTag);
    EXPECT_EQ(format.channels, expected.channels);
    EXPECT_EQ(format.frequency, expected.frequency);
    EXPECT_EQ(format.frames, expected.frames);
}

TEST_F(SoundFormats, ThePlatformDecoderTakesNothingButMpeg)
{
    Sound* sound = nullptr;
    // As the platform decoder's type, WAV bytes are refused. Suggesting MPEG for the same bytes is
    // only a hint: the call below still succeeds.
    EXPECT_EQ(FromMemory(MakeWav(Constant(0.1F, 100), 1, 44100, kSoundFormatPCM16), kModeCreateStream, kSoundTypePlatformDecoder, &sound),
              kResultFormat);
    EXPECT_EQ(FromMemory(MakeWav(Constant(0.1F, 100), 1, 44100, kSoundFormatPCM16), kModeCreateStream, kSoundTypeMPEG, &sound),
              kResultOK);
}

TEST_F(SoundFormats, TrackerModulesRenderAsStereoPCM16)
{
    Sound* sound = nullptr;
    ASSERT_EQ(FromMemory(TrackerModule(), kModeCreateSample, kSoundTypeUnknown, &sound), kResultOK);
    const Format format = Describe(sound);
    EXPECT_EQ(format.type, kSoundTypeMOD);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.format, kSoundFormatPCM16);
    EXPECT_GT(format.frames, 1000U);
    unsigned int bytes = 0;
    sound->GetLength(&bytes, kTimeUnitPCMBytes);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    ASSERT_EQ(sound->Lock(0, bytes, &first, &second, &firstLength, &secondLength), kResultOK);
    const int16_t* pcm = static_cast<const int16_t*>(first);
    int loud = 0;
    // The length is in bytes and each sample takes two. Over a hundred samples louder than 1000
    // out of 32768 show that the module's note was really rendered and not just a stretch of
    // silence.
    for (unsigned int i = 0; i < firstLength / 2; ++i)
        loud += std::abs(pcm[i]) > 1000 ? 1 : 0;
    sound->Unlock(first, second, firstLength, secondLength);
    EXPECT_GT(loud, 100);
}

TEST_F(SoundFormats, PathsComeAsUTF8OrUTF16AndFileRegionsAreHonoured)
{
    // The accented letter takes two bytes in UTF-8 but a single unit in UTF-16, so treating one as
    // the other would not find the file.
    const std::string path = TemporaryPath("région.wav");
    const std::vector<uint8_t> wav = MakeWav(Constant(0.2F, 500), 1, 44100, kSoundFormatPCM16);
    // 100 filler bytes in front of the WAV: the file can only be read as a sound if the offset is
    // applied.
    std::vector<uint8_t> padded(100, 0xee);
    padded.insert(padded.end(), wav.begin(), wav.end());
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(padded.data(), 1, padded.size(), file);
    std::fclose(file);

    CreateSoundInfo info;
    info.fileOffset = 100;
    info.length = static_cast<unsigned int>(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(m_Mix.System().CreateSound(path.c_str(), kModeDefault, &info, &sound), kResultOK);
    EXPECT_EQ(Describe(sound).frames, 500U);

    // Converts the path by hand for sequences of one or two bytes, which means that the temporary
    // path must hold no longer ones. For the accented letter, 0xC3 0xA9 becomes (3 << 6) | 0x29 =
    // 0xE9.
    std::u16string utf16;
    for (size_t i = 0; i < path.size();)
    {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c < 0x80)
        {
            utf16.push_back(c);
            ++i;
        }
        else
        {
            utf16.push_back(static_cast<char16_t>(((c & 0x1f) << 6) | (path[i + 1] & 0x3f)));
            i += 2;
        }
    }
    // The pointer is passed without a length, so the terminator marks where the path ends.
    utf16.push_back(0);
    Sound* wideSound = nullptr;
    ASSERT_EQ(m_Mix.System().CreateSound(reinterpret_cast<const char*>(utf16.data()), kModeUnicode, &info, &wideSound), kResultOK);
    EXPECT_EQ(Describe(wideSound).frames, 500U);
    Sound* missing = nullptr;
    EXPECT_EQ(m_Mix.System().CreateSound("/nonexistent/file.wav", kModeDefault, nullptr, &missing), kResultFileNotFound);
    std::remove(path.c_str());
}

namespace
{
// The file behind the callbacks. It is passed as user data, so it has to outlive the calls made
// with it; the two counters show whether each open was matched by a close.
struct FileBytes
{
    std::vector<uint8_t> bytes;
    int opens = 0;
    int closes = 0;
};

// The handle of one opening, with its own read position. OpenBytes allocates it and CloseBytes
// deletes it, so a missing close would leak it.
struct Cursor
{
    FileBytes* file;
    size_t position;
};

Result OpenBytes(const char*, unsigned int* size, void** handle, void* userData)
{
    FileBytes* file = static_cast<FileBytes*>(userData);
    ++file->opens;
    *size = static_cast<unsigned int>(file->bytes.size());
    *handle = new Cursor{file, 0};
    return kResultOK;
}

Result CloseBytes(void* handle, void* userData)
{
    ++static_cast<FileBytes*>(userData)->closes;
    delete static_cast<Cursor*>(handle);
    return kResultOK;
}

Result ReadBytes(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    Cursor& cursor = *static_cast<Cursor*>(handle);
    // Cannot wrap below zero: SeekBytes refuses positions past the end, and a read moves no
    // further than what is left.
    const size_t left = cursor.file->bytes.size() - cursor.position;
    *read = static_cast<unsigned int>(left < size ? left : size);
    std::memcpy(buffer, cursor.file->bytes.data() + cursor.position, *read);
    cursor.position += *read;
    // A short read still delivers its bytes: with 10 left and 16 asked for, 10 are copied, read is
    // 10 and the result says end of data.
    return *read < size ? kResultFileEndOfData : kResultOK;
}

Result SeekBytes(void* handle, unsigned int position, void*)
{
    Cursor& cursor = *static_cast<Cursor*>(handle);
    // A position equal to the size is allowed; the next read then gives no bytes and end of data.
    if (position > cursor.file->bytes.size())
        return kResultFileCouldNotSeek;
    cursor.position = position;
    return kResultOK;
}
}

TEST_F(SoundFormats, FileCallbacksGetTheRecordsUserData)
{
    FileBytes file;
    file.bytes = MakeWav(Constant(0.2F, 300), 1, 44100, kSoundFormatPCM16);
    CreateSoundInfo info;
    info.fileOpen = &OpenBytes;
    info.fileClose = &CloseBytes;
    info.fileRead = &ReadBytes;
    info.fileSeek = &SeekBytes;
    info.userData = &file;
    Sound* sound = nullptr;
    // The name is handed to OpenBytes, which ignores it, so no such file has to exist.
    ASSERT_EQ(m_Mix.System().CreateSound("download", kModeDefault, &info, &sound), kResultOK);
    EXPECT_EQ(Describe(sound).frames, 300U);
    EXPECT_EQ(file.opens, 1);
    // The file is already closed when CreateSound returns, with the whole sound loaded.
    EXPECT_EQ(file.closes, 1);
    void* userData = nullptr;
    sound->GetUserData(&userData);
    // One pointer serves both ends: the callbacks receive it and the sound keeps it as its own
    // user data.
    EXPECT_EQ(userData, &file);
}

TEST_F(SoundFormats, ARecordOfAnotherSizeIsRefused)
{
    CreateSoundInfo info;
    info.size = 136;
    Sound* sound = nullptr;
    // The result names the record and not the file, so a caller built with another layout gets a
    // clear answer.
    EXPECT_EQ(m_Mix.System().CreateSound("x.wav", kModeDefault, &info, &sound), kResultHeaderMismatch);
}

TEST_F(SoundFormats, ModeAndMemoryUseOfASound)
{
    Sound* sound = m_Mix.SampleFrom(MakeWav(Constant(0.2F, 1000), 1, 44100, kSoundFormatPCM16), kModeLoopNormal | kMode3D);
    Mode mode = 0;
    sound->GetMode(&mode);
    EXPECT_NE(mode & kModeLoopNormal, 0U);
    // Replaces the loop bits only; the 3D flag given at creation has to survive.
    sound->SetMode(kModeLoopOff);
    sound->GetMode(&mode);
    EXPECT_EQ(mode & kModeLoopMask, kModeLoopOff);
    EXPECT_NE(mode & kMode3D, 0U);
    unsigned int used = 0;
    ASSERT_EQ(sound->GetMemoryUsed(kMemoryAll, &used), kResultOK);
    // 1000 mono frames of 16 bits take 2000 bytes, the least that the sound can report.
    EXPECT_GE(used, 2000U);
}
