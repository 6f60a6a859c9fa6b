/*
 * Measures how fast the kit mixes PCM voices and a streamed Vorbis voice, each beside a simpler
 * loop that does comparable work by hand. BenchSystem owns both the kit's system and the time it
 * sees: a step moves that time on and then updates, so the mixing happens inside the measured
 * call. Sounds are built in memory before the timed loops, as a WAV image or an encoded Vorbis
 * file. The loops all handle 4410 frames per iteration, which lets their realtime counters be
 * compared.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <vorbis/vorbisfile.h>

#include "EncodedSounds.h"
#include "Platform/AudioKit/AudioKit.h"
#include "bench/Support/ThreadTime.h"

// Each iteration mixes one tenth of a second at 44.1 kHz; the "realtime" counter is seconds of
// sound per second of time (the kit's thread time, in turn with a plain summing loop).
namespace
{
constexpr int kRate = 44100;
constexpr int kFramesPerStep = kRate / 10;
constexpr double kSecondsPerStep = 0.1;

// The context is the address of BenchSystem::m_Seconds, so the kit sees only the time that Step
// sets, and the pointer must stay valid for as long as this clock is installed.
double BenchClock(void* seconds)
{
    return *static_cast<double*>(seconds);
}

// Interleaved samples, a sine on the left and a cosine on the right. With 44100 frames the tone
// makes exactly 440 whole cycles, so a loop over it joins without a jump.
std::vector<int16_t> StereoTone(int frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        const double phase = 2.0 * 3.14159265358979 * 440.0 * i / kRate;
        samples[static_cast<size_t>(i) * 2] = static_cast<int16_t>(12000.0 * std::sin(phase));
        samples[static_cast<size_t>(i) * 2 + 1] = static_cast<int16_t>(12000.0 * std::cos(phase));
    }
    return samples;
}

// Builds a 44-byte header followed by the samples. One second of stereo is 88200 samples, so
// dataSize is 176400 and the whole image 176444 bytes.
std::vector<uint8_t> Wav(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    // Writes the low byte first, as RIFF needs: put(44100, 4) gives 44 AC 00 00 in hex.
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto text = [&bytes](const char* word) { bytes.insert(bytes.end(), word, word + 4); };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    // The RIFF size leaves out its own 8-byte chunk header, hence 36 and not 44.
    put(36 + dataSize, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(kRate, 4);
    // Bytes per second: a frame is two channels of two bytes, so 4 bytes, which is also the block
    // size written next.
    put(kRate * 4, 4);
    put(4, 2);
    put(16, 2);
    text("data");
    put(dataSize, 4);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(samples.data());
    bytes.insert(bytes.end(), raw, raw + dataSize);
    return bytes;
}

// A system on the no-sound output, mixed inside Update up to a clock the benchmark moves.
class BenchSystem
{
public:
    BenchSystem()
    {
        AudioKit::PlatformAudio platform;
        platform.clock = &BenchClock;
        platform.clockContext = &m_Seconds;
        AudioKit::SetPlatformAudio(platform);
        AudioKit::System::Create(&m_System);
        m_System->SetOutput(AudioKit::kOutputNoSound);
        m_System->SetSoftwareFormat(kRate, AudioKit::kSoundFormatFloat, 0, 0);
        m_System->SetDSPBufferSize(1024, 4);
        m_System->Init(100, 0, nullptr);
    }
    // The system goes first, while its clock still works; the default platform then replaces the
    // one that points into this object.
    ~BenchSystem()
    {
        m_System->Release();
        AudioKit::SetPlatformAudio(AudioKit::PlatformAudio());
    }
    // A copy would release the same system twice, and the installed clock would still read the
    // first object's m_Seconds.
    BenchSystem(const BenchSystem&) = delete;
    BenchSystem& operator=(const BenchSystem&) = delete;

    AudioKit::System& Get() { return *m_System; }
    void Step()
    {
        // The clock has to move before Update, which otherwise would find no new time to mix.
        m_Seconds += kSecondsPerStep;
        m_System->Update();
    }

private:
    AudioKit::System* m_System = nullptr;
    double m_Seconds = 0.0;
};

void ReportRealtime(benchmark::State& state)
{
    // kIsRate divides by the measured time: 100 iterations are 10 seconds of sound, and if they
    // took 0.5 seconds the counter shows 20.
    state.counters["realtime"] = benchmark::Counter(kSecondsPerStep * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The voices summed as a plain loop: a gain per voice and no pan, pitch or blocks.
class PlainSum
{
public:
    explicit PlainSum(int voices) : m_Voices(voices), m_Tone(StereoTone(kRate)), m_Mix(static_cast<size_t>(kFramesPerStep) * 2) {}

    // One step's frames.
    void Step()
    {
        std::fill(m_Mix.begin(), m_Mix.end(), 0.0F);
        for (int voice = 0; voice < m_Voices; ++voice)
        {
            // Gains run through 0.5, 0.6, 0.7, 0.8 and 0.9 by voice; the division by 32768 brings
            // 16-bit samples into the range -1 to 1.
            const float gain = (0.5F + 0.5F * static_cast<float>(voice % 5) / 5.0F) / 32768.0F;
            for (size_t i = 0; i < m_Mix.size(); ++i)
                m_Mix[i] += gain * static_cast<float>(m_Tone[(m_Start + i) % m_Tone.size()]);
        }
        // A step takes 8820 of the tone's 88200 samples, so the start is back at 0 after ten
        // steps.
        m_Start = (m_Start + m_Mix.size()) % m_Tone.size();
        // Makes the mix count as used, so the compiler can't drop the summing.
        benchmark::DoNotOptimize(m_Mix.data());
        benchmark::ClobberMemory();
    }

private:
    int m_Voices;
    std::vector<int16_t> m_Tone;
    std::vector<float> m_Mix;
    size_t m_Start = 0;
};

// The benchmark's time is the kit's; a step of the plain loop after each of the kit's gives the
// share of its speed the kit reaches.
void BM_KitMixPCMVoices(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    BenchSystem system;
    const std::vector<uint8_t> wav = Wav(StereoTone(kRate));
    AudioKit::CreateSoundInfo info;
    info.length = static_cast<unsigned int>(wav.size());
    AudioKit::Sound* sound = nullptr;
    system.Get().CreateSound(reinterpret_cast<const char*>(wav.data()), AudioKit::kModeOpenMemory | AudioKit::kModeLoopNormal, &info,
                             &sound);
    for (int i = 0; i < voices; ++i)
    {
        AudioKit::Channel channel;
        // Voices start paused, so that none is mixed before its volume, pan and frequency are set.
        // Voice 8, for example, gets volume 0.8, pan 1 and 36225 Hz.
        system.Get().PlaySound(AudioKit::kChannelFree, sound, true, &channel);
        channel.SetVolume(0.5F + 0.5F * static_cast<float>(i % 5) / 5.0F);
        channel.SetPan(static_cast<float>(i % 9) / 4.0F - 1.0F);
        channel.SetFrequency(static_cast<float>(kRate) * (0.75F + 0.5F * static_cast<float>(i % 7) / 7.0F));
        channel.SetPaused(false);
    }
    PlainSum plain(voices);
    double kit = 0.0;
    double summed = 0.0;
    for (auto _ : state)
    {
        // The two loops alternate within an iteration, so a change in the processor's speed during
        // the run touches both. Only the kit's seconds become the iteration's time.
        double start = ThreadSeconds();
        system.Step();
        const double seconds = ThreadSeconds() - start;
        state.SetIterationTime(seconds);
        kit += seconds;
        start = ThreadSeconds();
        plain.Step();
        summed += ThreadSeconds() - start;
    }
    ReportRealtime(state);
    // If the plain loop took 2 ms in total and the kit 8 ms, the share is 0.25.
    state.counters["share_of_plain_loop"] = kit > 0.0 ? summed / kit : 0.0;
    sound->Release();
}
BENCHMARK(BM_KitMixPCMVoices)->Arg(16)->Arg(64)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlainSumOfPCMVoices(benchmark::State& state)
{
    PlainSum plain(static_cast<int>(state.range(0)));
    for (auto _ : state)
        plain.Step();
    ReportRealtime(state);
}
BENCHMARK(BM_PlainSumOfPCMVoices)->Arg(16)->Arg(64)->Arg(100)->Unit(benchmark::kMicrosecond);

// Ten seconds of a tone, encoded on the first call and kept for the process. Callers fetch it
// before their timed loop, so the encoding isn't measured.
const std::vector<uint8_t>& VorbisFile()
{
    static const std::vector<uint8_t> file = [] {
        std::vector<float> samples(static_cast<size_t>(kRate) * 10 * 2);
        for (size_t i = 0; i < samples.size() / 2; ++i)
        {
            const float value = 0.4F * std::sin(2.0F * 3.14159265F * 440.0F * static_cast<float>(i) / kRate);
            samples[i * 2] = value;
            samples[i * 2 + 1] = value;
        }
        return AudioKitTest::EncodeVorbis(samples, 2, kRate);
    }();
    return file;
}

void BM_KitStreamedVorbisVoice(benchmark::State& state)
{
    BenchSystem system;
    const std::vector<uint8_t>& ogg = VorbisFile();
    AudioKit::CreateSoundInfo info;
    info.length = static_cast<unsigned int>(ogg.size());
    AudioKit::Sound* sound = nullptr;
    // Looping lets the run go past the 100 steps that use up the ten seconds.
    system.Get().CreateStream(reinterpret_cast<const char*>(ogg.data()), AudioKit::kModeOpenMemory | AudioKit::kModeLoopNormal, &info,
                              &sound);
    AudioKit::Channel channel;
    system.Get().PlaySound(AudioKit::kChannelFree, sound, false, &channel);
    for (auto _ : state)
        system.Step();
    ReportRealtime(state);
    sound->Release();
}
BENCHMARK(BM_KitStreamedVorbisVoice)->Unit(benchmark::kMicrosecond);

// A read position over bytes it doesn't own; reading and seeking keep the position between 0 and
// the size.
struct MemoryFile
{
    const std::vector<uint8_t>* bytes;
    size_t position;
};

// Follows fread: the copy is cut to what is left, and the result counts whole items. At the end it
// returns 0, which the decoder takes as the end of the file.
size_t ReadMemory(void* buffer, size_t size, size_t count, void* source)
{
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    const size_t wanted = size * count;
    const size_t left = file.bytes->size() - file.position;
    const size_t given = wanted < left ? wanted : left;
    std::memcpy(buffer, file.bytes->data() + file.position, given);
    file.position += given;
    return size != 0 ? given / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file.position)
                                                                          : static_cast<ogg_int64_t>(file.bytes->size());
    // A target equal to the size is valid, since the decoder seeks to the end to learn the length.
    // A target outside the file fails and leaves the position alone.
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file.bytes->size()))
        return -1;
    file.position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

// The same file decoded straight through libvorbisfile, looping at its end.
void BM_RawLibvorbisDecode(benchmark::State& state)
{
    MemoryFile file{&VorbisFile(), 0};
    OggVorbis_File vorbis;
    // The close callback is null because the bytes belong to VorbisFile's static vector.
    const ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0)
    {
        state.SkipWithError("the Vorbis file does not open");
        return;
    }
    for (auto _ : state)
    {
        int frames = 0;
        while (frames < kFramesPerStep)
        {
            float** channels = nullptr;
            int section = 0;
            // A call may return fewer frames than asked for, so the loop goes on until the step is
            // full. A step that crosses the end takes its remaining frames from the start.
            const long got = ov_read_float(&vorbis, &channels, kFramesPerStep - frames, &section);
            if (got <= 0)
            {
                ov_pcm_seek(&vorbis, 0);
                continue;
            }
            benchmark::DoNotOptimize(channels[0][0]);
            frames += static_cast<int>(got);
        }
    }
    ReportRealtime(state);
    ov_clear(&vorbis);
}
BENCHMARK(BM_RawLibvorbisDecode)->Unit(benchmark::kMicrosecond);
}
