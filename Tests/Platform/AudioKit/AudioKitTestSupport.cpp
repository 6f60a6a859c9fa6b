/*
 * Builds WAV data in memory, mixes it through a real audio system and reads the result back as
 * floats. The fixture points the platform settings at a temporary WAV file and at a clock held in
 * the fixture, so sound is mixed up to the time a test has asked for. The usual order is to create
 * sounds, call Mix one or more times, then Finish, which closes the system before the file is
 * read. The platform settings are global, so keep one fixture alive at a time.
 */
#include "AudioKitTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace AudioKitTest
{
namespace
{
// Low byte first, as RIFF requires on any host: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters and no terminator, so the text must have at least four; \"fmt \"
// needs its trailing space.
void PutText(std::vector<uint8_t>& bytes, const char* text)
{
    bytes.insert(bytes.end(), text, text + 4);
}
}

std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, AudioKit::SoundFormat format)
{
    const int bytesPerSample = AudioKit::BytesPerSample(format);
    std::vector<uint8_t> data(samples.size() * static_cast<size_t>(bytesPerSample));
    AudioKit::FloatsToSamples(samples.data(), samples.size(), format, data.data());
    // WAV stores 8-bit samples unsigned with silence at 0x80. Flipping the top bit turns signed 0
    // into 0x80 and -128 into 0.
    if (format == AudioKit::kSoundFormatPCM8)
    {
        for (uint8_t& byte : data)
            byte ^= 0x80;
    }
    std::vector<uint8_t> bytes;
    PutText(bytes, "RIFF");
    // The RIFF size leaves out its own eight-byte chunk header: 4 bytes of WAVE, 24 of the format
    // chunk and 8 of the data header make 36.
    Put32(bytes, static_cast<uint32_t>(36 + data.size()));
    PutText(bytes, "WAVE");
    PutText(bytes, "fmt ");
    Put32(bytes, 16);
    // Format tag 3 is IEEE float, 1 is integer PCM.
    Put16(bytes, format == AudioKit::kSoundFormatFloat ? 3 : 1);
    Put16(bytes, static_cast<uint16_t>(channels));
    Put32(bytes, static_cast<uint32_t>(rate));
    // Bytes a second, then bytes a frame: mono float at 44100 gives 176400 and 4.
    Put32(bytes, static_cast<uint32_t>(rate * channels * bytesPerSample));
    Put16(bytes, static_cast<uint16_t>(channels * bytesPerSample));
    Put16(bytes, static_cast<uint16_t>(bytesPerSample * 8));
    PutText(bytes, "data");
    Put32(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<float> Sine(float frequency, int rate, int frames, int channels)
{
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i)
    {
        const float value = 0.5F * std::sin(2.0F * 3.14159265F * frequency * static_cast<float>(i) / static_cast<float>(rate));
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] = value;
    }
    return samples;
}

std::vector<float> Constant(float value, int frames, int channels)
{
    return std::vector<float>(static_cast<size_t>(frames) * static_cast<size_t>(channels), value);
}

// Expects the plain 44-byte header with the data chunk right behind the format chunk; beyond the
// RIFF tag the layout is not checked. Contents stay untouched when the file cannot be opened or
// the header is short or wrong.
bool ReadWrittenWav(const std::string& path, WavContents& contents)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t header[44];
    if (std::fread(header, 1, sizeof(header), file) != sizeof(header) || std::memcmp(header, "RIFF", 4) != 0)
    {
        std::fclose(file);
        return false;
    }
    contents.channels = header[22] | (header[23] << 8);
    // The top byte is widened to unsigned first, because shifting it by 24 as an int could reach
    // the sign bit.
    contents.rate = static_cast<int>(header[24] | (header[25] << 8) | (header[26] << 16) | (static_cast<uint32_t>(header[27]) << 24));
    const uint32_t bytes = header[40] | (header[41] << 8) | (header[42] << 16) | (static_cast<uint32_t>(header[43]) << 24);
    std::vector<int16_t> samples(bytes / 2);
    const size_t got = std::fread(samples.data(), 2, samples.size(), file);
    std::fclose(file);
    contents.samples.resize(got);
    for (size_t i = 0; i < got; ++i)
        contents.samples[i] = static_cast<float>(samples[i]) / 32768.0F;
    // A file shorter than its header promises fails, but contents still hold the samples that were
    // read.
    return got == samples.size();
}

float Peak(const WavContents& mix, int channel, size_t from, size_t to)
{
    float peak = 0.0F;
    // Stops at the end of the mix, so the default upper bound covers all frames and an empty range
    // gives 0.
    for (size_t frame = from; frame < mix.Frames() && frame < to; ++frame)
        peak = std::fmax(peak, std::fabs(mix.samples[frame * static_cast<size_t>(mix.channels) + static_cast<size_t>(channel)]));
    return peak;
}

double ManualClock(void* seconds)
{
    return *static_cast<double*>(seconds);
}

std::string TemporaryPath(const char* name)
{
    // There is no current test outside a running one, so call this from a test or its fixture. The
    // process id and test name keep parallel runs apart.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(::testing::TempDir()) + "audiokit-" + std::to_string(getpid()) + "-" + test->name() + "-" + name;
}

MixFixture::MixFixture(AudioKit::OutputType output, int rate, unsigned int block, const AudioKit::PlatformAudio& base)
    : m_Path(TemporaryPath("mix.wav"))
{
    AudioKit::PlatformAudio platform = base;
    platform.output = AudioKit::kPlatformOutputWavFile;
    std::snprintf(platform.outputPath, sizeof(platform.outputPath), "%s", m_Path.c_str());
    platform.clock = &ManualClock;
    // The system reads the time through this address, which is why the fixture cannot be copied.
    platform.clockContext = &m_Seconds;
    // Set before the system is created, and the output, format and block size before Init.
    AudioKit::SetPlatformAudio(platform);
    EXPECT_EQ(AudioKit::System::Create(&m_System), AudioKit::kResultOK);
    EXPECT_EQ(m_System->SetOutput(output), AudioKit::kResultOK);
    EXPECT_EQ(m_System->SetSoftwareFormat(rate, AudioKit::kSoundFormatFloat, 0, 0), AudioKit::kResultOK);
    EXPECT_EQ(m_System->SetDSPBufferSize(block, 4), AudioKit::kResultOK);
    EXPECT_EQ(m_System->Init(100, 0, nullptr), AudioKit::kResultOK);
}

AudioKit::DSP* MixFixture::AddToMaster(AudioKit::DSPReadCallback read, void* userData)
{
    AudioKit::DSPDescription description;
    description.read = read;
    description.userData = userData;
    AudioKit::DSP* dsp = nullptr;
    if (m_System->CreateDSP(&description, &dsp) != AudioKit::kResultOK)
        return nullptr;
    AudioKit::ChannelGroup* master = nullptr;
    m_System->GetMasterChannelGroup(&master);
    master->AddDSP(dsp);
    return dsp;
}

MixFixture::~MixFixture()
{
    // Released first, while the file and the clock it uses still exist; the default platform
    // settings are then restored for the next test.
    m_System->Release();
    std::remove(m_Path.c_str());
    AudioKit::SetPlatformAudio(AudioKit::PlatformAudio());
}

void MixFixture::Mix(double seconds)
{
    // The clock moves before the update, which mixes up to the new time.
    m_Seconds += seconds;
    m_System->Update();
}

WavContents MixFixture::Finish()
{
    m_System->Close();
    WavContents contents;
    EXPECT_TRUE(ReadWrittenWav(m_Path, contents));
    return contents;
}

AudioKit::Sound* MixFixture::SampleFrom(const std::vector<uint8_t>& wav, AudioKit::Mode mode)
{
    AudioKit::CreateSoundInfo info;
    // The name argument carries raw bytes with no terminator, so their count has to be given here.
    info.length = static_cast<unsigned int>(wav.size());
    AudioKit::Sound* sound = nullptr;
    EXPECT_EQ(m_System->CreateSound(reinterpret_cast<const char*>(wav.data()), AudioKit::kModeOpenMemory | mode, &info, &sound),
              AudioKit::kResultOK);
    return sound;
}
}
