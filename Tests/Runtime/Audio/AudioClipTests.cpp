/*
 * Checks audio clips from their stored bytes to the sounds and channels made from them: serialized
 * layout, creation modes, sample access, streaming and recovery from an audio restart. A clip gets
 * its content from the object reader, from memory, from a user description or as a ready-made
 * sound, and the tests compare what it reports with what went in. Several tests pass WAV bytes
 * under another declared type, because the declared type and the load kind choose the creation
 * mode while the decoder goes by the header. Sounds need a running audio manager, so one has to
 * exist before a clip loads and until the clip is deleted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialize/Streams/CachedReader.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Settings/SettingsTestHelpers.h"
#include "Support/SerializeRoundTrip.h"

using namespace AudioTest;

namespace
{
class AudioClipTest : public testing::Test
{
protected:
    // The fixture owns the clip. A test must not delete it, or TearDown would delete it a second
    // time.
    AudioClip& NewClip()
    {
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault));
        m_Clips.push_back(clip);
        return *clip;
    }
    // TearDown runs before the members are destroyed, so m_Audio still exists while the clips are
    // deleted.
    void TearDown() override
    {
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
    }
    // A clip of stored WAV bytes, loaded.
    AudioClip& WavClip(const std::vector<float>& samples, int channels, int loadKind = AudioClip::kDecompressOnLoad, bool threeD = false)
    {
        AudioClip& clip = NewClip();
        // Set before loading; the log checks in the tests look for this name in the messages.
        clip.SetName("tone");
        LoadWav(clip, Wav16(samples, channels, 44100), threeD, loadKind);
        return clip;
    }

    AudioManagerFixture m_Audio;
    std::vector<AudioClip*> m_Clips;
};
}

TEST(AudioClipTypes, ExtensionsAreComparedLowerCased)
{
    // The lookup expects the extension without its dot: "MP3" gives 13 but ".MP3" gives 0. The
    // same 0 is the answer for an unknown extension and for an empty one.
    const struct
    {
        const char* extension;
        int type;
    } cases[] = {{".MP3", 0}, {"MP3", 13}, {"mp2", 13}, {"ogg", 14}, {"OGG", 14}, {"wav", 20}, {"it", 10}, {"xm", 21}, {"s3m", 17},
                 {"mod", 12}, {"aiff", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AudioClip::GetTypeFromExtension(c.extension), c.type) << c.extension;
    // Having a type does not make a format supported: "ogg" maps to 14 above and is still refused
    // here.
    EXPECT_FALSE(AudioClip::IsFormatSupported("ogg"));
    EXPECT_TRUE(AudioClip::IsFormatSupported("wav"));
    EXPECT_FALSE(AudioClip::IsFormatSupported("aiff"));
}

TEST_F(AudioClipTest, TheSerializedFormKeepsItsOrderVersionAndFlags)
{
    AudioClip& clip = NewClip();
    TypeTree tree;
    BuildObjectTypeTree(clip, tree);
    EXPECT_STREQ(tree.m_Type.c_str(), "AudioClip");
    EXPECT_EQ(tree.m_Version, 4);
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"m_Name", "m_Format", "m_Type", "m_3D", "m_UseHardware", "m_Stream", "m_AudioData"}));
    // Children 1 to 5 run from m_Format to m_Stream. The name at 0 and the data at 6 are not part
    // of this check.
    for (size_t i = 1; i <= 5; ++i)
        EXPECT_EQ(std::next(tree.m_Children.begin(), i)->m_MetaFlags & 16, 16) << std::next(tree.m_Children.begin(), i)->m_Name.c_str();
    EXPECT_STREQ(std::next(tree.m_Children.begin(), 6)->m_Type.c_str(), "vector");

    const std::vector<uint8_t> wav = Wav16(std::vector<float>(10, 0.1F), 1, 8000);
    ByteWriter bytes;
    // The two bools land at offsets 16 and 17, after 8 bytes of name and two integers. Align pads
    // to 20, so that the stream kind and the data count start on four-byte boundaries.
    bytes.String("beep").Int(2).Int(20).Bool(false).Bool(false).Align().Int(0).Int(static_cast<int32_t>(wav.size()));
    std::vector<uint8_t> written = bytes.Bytes();
    written.insert(written.end(), wav.begin(), wav.end());
    // The data is padded to a multiple of four as well, and the reader has to consume that padding
    // for the sizes below to agree.
    while (written.size() % 4 != 0)
        written.push_back(0);
    EXPECT_EQ(ReadObject(clip, written), written.size());
    EXPECT_EQ(clip.GetType(), AudioClip::kTypeWAV);
    EXPECT_EQ(clip.GetFormat(), AudioKit::kSoundFormatPCM16);
    EXPECT_FALSE(clip.Is3D());
    EXPECT_EQ(clip.GetAudioData().size(), wav.size());
    // Writing must give back the exact input, so loading may not change the kept bytes or the
    // fields.
    EXPECT_EQ(WriteObject(clip), written);
}

TEST_F(AudioClipTest, WriterTargets18And20WriteTheSampleCountAndTheData)
{
    AudioClip& clip = NewClip();
    // Five bytes are no multiple of four, which makes the padding after the data visible in the
    // size.
    clip.SetAudioData(reinterpret_cast<const uint8_t*>("abcde"), 5, AudioClip::kTypeWAV, AudioKit::kSoundFormatPCM16, true);
    for (const int target : {18, 20})
    {
        const std::vector<uint8_t> bytes = WriteBytesWith([&](StreamedBinaryWrite& transfer) {
            transfer.SetTargetPlatform(target);
            clip.TransferWrite(transfer);
        });
        // Name (4 + 0), count, 3D, (20: align), data count and bytes, align.
        const size_t expected = target == 18 ? 4 + 4 + 1 + 4 + 5 + 2 : 4 + 4 + 4 + 4 + 5 + 3;
        // For target 18 the data count follows the one-byte flag directly: 4 + 4 + 1 + 4 + 5 = 18,
        // padded to 20. For target 20 the flag is padded to four bytes first: 4 + 4 + 4 + 4 + 5 =
        // 21, padded to 24.
        EXPECT_EQ(bytes.size(), expected) << target;
    }
}

TEST_F(AudioClipTest, ALoadedClipReadsItsFormatFromItsSound)
{
    // The samples are interleaved: 88200 values over two channels are 44100 frames, which is one
    // second at 44100 Hz. GetSampleCount counts frames, not single values.
    AudioClip& clip = WavClip(std::vector<float>(44100 * 2, 0.1F), 2);
    ASSERT_NE(clip.GetSound(), nullptr);
    EXPECT_EQ(clip.GetFrequency(), 44100);
    EXPECT_EQ(clip.GetChannelCount(), 2);
    EXPECT_EQ(clip.GetBitsPerSample(), 16);
    EXPECT_EQ(clip.GetSampleCount(), 44100U);
    EXPECT_FLOAT_EQ(clip.GetLength(), 1.0F);
    EXPECT_FALSE(clip.IsFMODStream());
    // A clip without a file keeps its bytes for a restart.
    EXPECT_FALSE(clip.GetAudioData().empty());
    // 44100 frames of two 16-bit channels are 176400 bytes, and the reported size must come out
    // above the bare samples.
    EXPECT_GT(clip.GetRuntimeMemorySize(), 44100 * 4);
}

// Damaged clip data: the decoders' refusal is logged with the clip's name and the kit's text,
// and the clip is left without a sound.
TEST_F(AudioClipTest, AClipTheDecodersRefuseLogsTheirError)
{
    std::vector<uint8_t> wav = Wav16(std::vector<float>(64, 0.1F), 1, 44100);
    // The first 12 bytes of a WAV hold the RIFF tag, the size and the WAVE tag. Without them the
    // decoder cannot recognise the data, even though the declared type still says WAV.
    std::fill(wav.begin(), wav.begin() + 12, uint8_t(0xFF));
    AudioClip& clip = NewClip();
    clip.SetName("damaged");
    LogCapture capture;
    clip.InitFromMemory(
        {.bytes = wav.data(), .size = static_cast<unsigned int>(wav.size()), .type = AudioClip::kTypeWAV});
    EXPECT_EQ(clip.GetSound(), nullptr);
    EXPECT_EQ(capture.Count("The audio clip 'damaged' could not be decoded: "), 1) << capture.Text();
    // The manager must still hold the decoder's text after the load has failed, since the log is
    // compared with it here.
    EXPECT_TRUE(capture.Contains(GetAudioManager().GetLastError().c_str())) << capture.Text();
}

TEST_F(AudioClipTest, CreationModesFollowTheKindOfClip)
{
    // The part of the mode that all five clips below share. Each expectation adds the dimension,
    // the way of opening and what the type or load kind brings.
    const AudioKit::Mode common = AudioKit::kModeLoopNormal | AudioKit::kModeSoftware | AudioKit::kModeMPEGSearch | AudioKit::kMode3DCustomRolloff;
    AudioClip& stored = NewClip();
    // One byte is enough, as the mode follows from the settings and not from decoded content.
    stored.SetAudioData(reinterpret_cast<const uint8_t*>("x"), 1, AudioClip::kTypeWAV, AudioKit::kSoundFormatNone, true);
    EXPECT_EQ(stored.GetMode(), common | AudioKit::kMode3D | AudioKit::kModeOpenMemory);
    AudioClip& mpeg = NewClip();
    mpeg.SetAudioData(reinterpret_cast<const uint8_t*>("x"), 1, AudioClip::kTypeMPEG, AudioKit::kSoundFormatNone, false);
    EXPECT_EQ(mpeg.GetMode(), common | AudioKit::kMode2D | AudioKit::kModeOpenMemory | AudioKit::kModeAccurateTime);
    AudioClip& vorbis = NewClip();
    const std::vector<uint8_t> nothing(4, 0);
    // The load kind alone does not decide the mode: kCompressedInMemory makes a stream of this
    // Vorbis clip but a compressed sample of the IT clip below.
    vorbis.InitFromMemory({.bytes = nothing.data(),
                           .size = 4,
                           .loadKind = AudioClip::kCompressedInMemory,
                           .type = AudioClip::kTypeOggVorbis,
                           .format = AudioKit::kSoundFormatPCM16});
    EXPECT_EQ(vorbis.GetMode(), common | AudioKit::kMode2D | AudioKit::kModeCreateStream | AudioKit::kModeOpenMemory);
    AudioClip& compressed = NewClip();
    compressed.InitFromMemory({.bytes = nothing.data(),
                               .size = 4,
                               .loadKind = AudioClip::kCompressedInMemory,
                               .type = AudioClip::kTypeIT,
                               .format = AudioKit::kSoundFormatPCM16});
    EXPECT_EQ(compressed.GetMode(), common | AudioKit::kMode2D | AudioKit::kModeCreateCompressedSample | AudioKit::kModeOpenMemory |
                                        AudioKit::kModeAccurateTime);
    AudioClip& script = NewClip();
    // A user clip has no stored bytes, so it opens with kModeOpenUser in place of kModeOpenMemory.
    // It streams, and its format is 32-bit float without the caller naming one.
    script.InitUserClip({.name = "script", .lengthFrames = 1000, .channels = 1, .frequency = 8000, .threeD = false});
    EXPECT_EQ(script.GetMode(), common | AudioKit::kMode2D | AudioKit::kModeOpenUser | AudioKit::kModeCreateStream);
    EXPECT_EQ(script.GetFormat(), AudioKit::kSoundFormatFloat);
    EXPECT_EQ(script.GetBitsPerSample(), 32);
    EXPECT_EQ(script.GetSampleCount(), 1000U);
    EXPECT_TRUE(script.IsFMODStream());
}

TEST_F(AudioClipTest, TwoPlaysOfOneSoftwareStreamTakeTwoSlotsAndALaterPlayReusesTheFirst)
{
    // Vorbis kept in memory streams; the kit tells the WAV bytes by their header all the same.
    AudioClip& clip = NewClip();
    const std::vector<uint8_t> wav = Wav16(std::vector<float>(44100, 0.1F), 1, 44100);
    clip.InitFromMemory({.bytes = wav.data(),
                         .size = static_cast<unsigned int>(wav.size()),
                         .loadKind = AudioClip::kCompressedInMemory,
                         .type = AudioClip::kTypeOggVorbis,
                         .format = AudioKit::kSoundFormatPCM16});
    ASSERT_TRUE(clip.IsFMODStream());
    AudioKit::Channel first = clip.CreateChannel();
    // The first channel has not been stopped, so its sound is taken and the second play needs a
    // sound and a slot of its own.
    AudioKit::Channel second = clip.CreateChannel();
    ASSERT_FALSE(first.IsNull());
    ASSERT_FALSE(second.IsNull());
    EXPECT_EQ(clip.GetStreamSlotCount(), 2U);
    first.Stop();
    second.Stop();
    AudioKit::Sound* firstSound = nullptr;
    // Stopping frees the slots but does not remove them. The count stays at 2, and the third play
    // takes the first free slot, which holds the clip's own sound.
    AudioKit::Channel third = clip.CreateChannel();
    third.GetCurrentSound(&firstSound);
    EXPECT_EQ(clip.GetStreamSlotCount(), 2U);
    EXPECT_EQ(firstSound, clip.GetSound());
    AudioKit::Mode mode = 0;
    third.GetMode(&mode);
    EXPECT_NE(mode & AudioKit::kMode2D, 0U);
    bool paused = false;
    third.GetPaused(&paused);
    // Channels are handed out paused, so a caller can set them up first and has to unpause them to
    // be heard.
    EXPECT_TRUE(paused);
}

TEST_F(AudioClipTest, SetDataCutsWhatDoesNotFitAndStreamsRefuseIt)
{
    AudioClip& clip = WavClip(std::vector<float>(100, 0.0F), 1);
    std::vector<float> floats(150, 0.5F);
    LogCapture log;
    // The clip holds 100 frames and 150 are offered: the first 100 are written and the other 50
    // are reported as discarded.
    clip.SetData(floats.data(), 150, 0);
    EXPECT_TRUE(log.Contains("Data too long to fit the audioclip: tone. 50 sample(s) discarded")) << log.Text();
    std::vector<float> back(100, 0.0F);
    clip.GetData(back.data(), 100, 0);
    // 0.5 is stored as 16384 in 16 bits, a value without rounding error, so it can be compared
    // this closely.
    for (const float value : back)
        EXPECT_FLOAT_EQ(value, 0.5F);

    AudioClip& script = NewClip();
    // A user clip is a stream, so both directions of sample access are refused with a log message,
    // even for a range well within its length.
    script.InitUserClip({.name = "stream", .lengthFrames = 100, .channels = 1, .frequency = 8000, .threeD = false});
    log.Clear();
    script.SetData(floats.data(), 10, 0);
    EXPECT_TRUE(log.Contains("Cannot set data on streamed sample"));
    script.GetData(back.data(), 10, 0);
    EXPECT_TRUE(log.Contains("Cannot get data from streamed sample"));
}

TEST_F(AudioClipTest, ARangeThatWrapsReadsOnFromTheStartOfTheClip)
{
    std::vector<float> ramp(100);
    // Neighbouring samples differ by 0.005, far more than the tolerance of 0.0001, so a read that
    // is off by one frame fails. The tolerance itself covers the rounding to 16 bits.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 200.0F;
    AudioClip& clip = WavClip(ramp, 1);
    // -1 does not occur in the ramp, so an entry that was never filled is noticed.
    std::vector<float> back(100, -1.0F);
    // Starting at frame 60, entries 0 to 39 take frames 60 to 99. The read then wraps, and entries
    // 40 to 99 take frames 0 to 59.
    clip.GetData(back.data(), 100, 60);
    EXPECT_NEAR(back[0], 60.0F / 200.0F, 0.0001F);
    EXPECT_NEAR(back[39], 99.0F / 200.0F, 0.0001F);
    EXPECT_NEAR(back[40], 0.0F, 0.0001F);
    EXPECT_NEAR(back[99], 59.0F / 200.0F, 0.0001F);
    LogCapture log;
    // Wrapping serves requests up to the clip's length. 150 frames exceed it, so the read stops
    // after 100 and says so.
    clip.GetData(back.data(), 150, 0);
    EXPECT_TRUE(log.Contains("Data longer than the AudioClip: tone. 100 sample(s) copied"));
}

TEST(AudioClipSamples, FullScaleSaturatesInEveryIntegerFormat)
{
    // This test has no fixture class, so it brings its own manager, declared first to outlive the
    // clips made in the loop.
    AudioManagerFixture audio;
    const struct
    {
        AudioKit::SoundFormat format;
        int64_t largest;
        int64_t smallest;
    } cases[] = {{AudioKit::kSoundFormatPCM8, 127, -128},
                 {AudioKit::kSoundFormatPCM16, 32767, -32768},
                 {AudioKit::kSoundFormatPCM24, 8388607, -8388608},
                 {AudioKit::kSoundFormatPCM32, INT32_MAX, INT32_MIN}};
    for (const auto& c : cases)
    {
        const int bytes = AudioKit::BytesPerSample(c.format);
        AudioKit::CreateSoundInfo info;
        // The length is in bytes, not samples: four samples take 4 bytes in PCM8 and 12 in PCM24.
        info.length = static_cast<unsigned int>(4 * bytes);
        info.channels = 1;
        info.defaultFrequency = 8000;
        info.format = c.format;
        AudioKit::Sound* sound =
            audio.Manager().CreateFMODSound(nullptr, info, AudioKit::kModeOpenUser | AudioKit::kModeSoftware | AudioKit::kMode2D, false);
        ASSERT_NE(sound, nullptr);
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetSound(sound);
        // In 16 bits 1.0 would scale to 32768, one more than fits, and has to stop at 32767, while
        // -1.0 fits exactly as -32768. 2.0 must saturate too instead of wrapping to a negative
        // value.
        const float values[] = {1.0F, -1.0F, 2.0F, 0.5F};
        clip->SetData(values, 4, 0);
        void* first = nullptr;
        void* second = nullptr;
        unsigned int firstLength = 0;
        unsigned int secondLength = 0;
        // The locked range starts at 0 and ends with the sound, so it does not wrap and the
        // samples lie in the first part, the one that is read below.
        ASSERT_EQ(sound->Lock(0, info.length, &first, &second, &firstLength, &secondLength), AudioKit::kResultOK);
        auto read = [&](int index) {
            int64_t value = 0;
            std::memcpy(&value, static_cast<uint8_t*>(first) + index * bytes, static_cast<size_t>(bytes));
            // Extends the sign of a narrow sample to 64 bits. In PCM24 the shift is 40: the bytes
            // of 0x800000 move to the top and come back as -8388608. The copy above fills the low
            // bytes, which relies on little-endian order.
            const int shift = 64 - 8 * bytes;
            return (value << shift) >> shift;
        };
        EXPECT_EQ(read(0), c.largest) << c.format;
        EXPECT_EQ(read(1), c.smallest) << c.format;
        EXPECT_EQ(read(2), c.largest) << c.format;
        // Half scale is half of one step past the largest value: (127 + 1) / 2 = 64 in PCM8 and
        // 16384 in PCM16.
        EXPECT_EQ(read(3), c.format == AudioKit::kSoundFormatPCM32 ? 1073741824 : (c.largest + 1) / 2) << c.format;
        sound->Unlock(first, second, firstLength, secondLength);
        DeleteObject(clip);
    }
}

TEST_F(AudioClipTest, AnAudioRestartReleasesAndRemakesTheSounds)
{
    AudioClip& clip = WavClip(std::vector<float>(1000, 0.1F), 1, AudioClip::kCompressedInMemory);
    ASSERT_NE(clip.GetSound(), nullptr);
    m_Audio.Manager().ReloadAudioSystem();
    // A remade sound may land at the old address, so the test asks for a sound with the right
    // sample count and not for a changed pointer.
    EXPECT_NE(clip.GetSound(), nullptr);
    EXPECT_EQ(clip.GetSampleCount(), 1000U);
}

// A clip of load kind 2 in a file with a streaming resource image reads the region's size, then its
// offset, instead of its bytes, and streams that region of the image file; without an image the
// stored bytes are read as for any other clip.
TEST_F(AudioClipTest, AClipStreamedFromAResourceFileReadsSizeThenOffsetAndStreamsThatRegion)
{
    const std::string path = TemporaryPath("clip_stream.resS");
    const std::vector<uint8_t> wav = Wav16(std::vector<float>(3000, 0.25F), 1, 22050);
    // Twelve foreign bytes in front make the offset matter, and the "tail" behind the WAV makes
    // the size matter.
    const std::vector<uint8_t> before(12, 0xEE);
    {
        // The inner scope closes the file, so its bytes are written out before the image opens it.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        file.write("tail", 4);
    }
    ByteWriter stored;
    // Both variants share this head up to the stream kind. What follows depends on the reader
    // having an image, not on anything stored in the head.
    stored.String("music").Int(2).Int(20).Bool(false).Bool(false).Align().Int(AudioClip::kStreamFromFile);
    ByteWriter withRegion = stored;
    withRegion.UInt(static_cast<uint32_t>(wav.size())).UInt(static_cast<uint32_t>(before.size()));
    ResourceImage image(path.c_str(), true);
    AudioClip& clip = NewClip();
    EXPECT_EQ(ReadBytesWith(withRegion.Bytes(),
                            [&](StreamedBinaryRead& transfer) {
                                ResourceImageGroup group;
                                group.images[kResourceImageStreamed] = &image;
                                // The image has to be attached before TransferRead, which decides
                                // by it whether a region or plain bytes come next.
                                transfer.GetCachedReader().SetResourceImageGroup(group);
                                clip.TransferRead(transfer);
                            }),
              withRegion.Bytes().size());
    EXPECT_EQ(clip.GetStreamedResource().size, wav.size());
    EXPECT_EQ(clip.GetStreamedResource().offset, before.size());
    EXPECT_EQ(clip.GetStreamedResource().path, image.GetPath());
    EXPECT_TRUE(clip.GetAudioData().empty());
    // TransferRead was called directly, so the awake step that follows a load is made by hand
    // before a sound is asked for.
    clip.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(clip.GetSound(), nullptr);
    EXPECT_TRUE(clip.IsFMODStream());
    EXPECT_EQ(clip.GetSampleCount(), 3000U);
    EXPECT_EQ(clip.GetFrequency(), 22050);
    // The sound made on loading already counts as the first slot, unlike a hardware stream, which
    // stays at 0.
    EXPECT_EQ(clip.GetStreamSlotCount(), 1U);
    EXPECT_FALSE(clip.CreateChannel().IsNull());

    // No image attached: the stored bytes follow as usual and nothing streams from a file.
    ByteWriter withBytes = stored;
    // The stream kind is still kStreamFromFile, but the number after it is now the byte count,
    // followed by the bytes and their padding.
    withBytes.Int(static_cast<int32_t>(wav.size()));
    std::vector<uint8_t> bytes = withBytes.Bytes();
    bytes.insert(bytes.end(), wav.begin(), wav.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    AudioClip& inFile = NewClip();
    EXPECT_EQ(ReadObject(inFile, bytes), bytes.size());
    EXPECT_TRUE(inFile.GetStreamedResource().path.empty());
    EXPECT_EQ(inFile.GetAudioData().size(), wav.size());
    std::remove(path.c_str());
}

// A hardware stream gets a fresh sound for every play; the sound of the play before is released,
// which ends its channel.
TEST_F(AudioClipTest, AHardwareStreamPlayedTwiceReleasesTheFirstPlaysSound)
{
    const std::vector<uint8_t> wav = Wav16(std::vector<float>(4410, 0.1F), 1, 44100);
    AudioClip& clip = NewClip();
    clip.InitFromMemory({.bytes = wav.data(),
                         .size = static_cast<unsigned int>(wav.size()),
                         .hardware = true,
                         .loadKind = AudioClip::kCompressedInMemory,
                         .type = AudioClip::kTypeOggVorbis,
                         .format = AudioKit::kSoundFormatPCM16});
    // Loading read the format and let the sound go again.
    EXPECT_EQ(clip.GetSound(), nullptr);
    EXPECT_EQ(clip.GetFrequency(), 44100);
    EXPECT_EQ(clip.GetStreamSlotCount(), 0U);
    // No sound is left over from loading, so this play has to make one, and GetSound returns it
    // from here on.
    AudioKit::Channel first = clip.CreateChannel();
    ASSERT_FALSE(first.IsNull());
    ASSERT_NE(clip.GetSound(), nullptr);
    bool paused = false;
    ASSERT_EQ(first.GetPaused(&paused), AudioKit::kResultOK);
    EXPECT_TRUE(paused);
    AudioKit::Channel second = clip.CreateChannel();
    ASSERT_FALSE(second.IsNull());
    // The old handle answers with an error instead of a stale state, so a caller has to check the
    // result before using the value.
    EXPECT_NE(first.GetPaused(&paused), AudioKit::kResultOK);
    AudioKit::Sound* playing = nullptr;
    ASSERT_EQ(second.GetCurrentSound(&playing), AudioKit::kResultOK);
    EXPECT_EQ(playing, clip.GetSound());
    // Hardware streams do not enter the slot list: after two plays the count is still 0, where the
    // software stream reached 2.
    EXPECT_EQ(clip.GetStreamSlotCount(), 0U);
}
