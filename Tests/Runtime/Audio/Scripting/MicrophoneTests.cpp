#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "../AudioTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Loading/Services/UserAuthorization.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Support/ManagedStatics.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptCalls.h"
#include "Support/ScriptingStartup.h"

using namespace AudioTest;

namespace
{
// A WAV file of one constant level, written for the test and removed after it.
class LevelFile
{
public:
    LevelFile(const char* name, float level) : m_Path(TemporaryPath(name))
    {
        const std::vector<uint8_t> wav = Wav16(std::vector<float>(22050, level), 1, 22050);
        FILE* file = std::fopen(m_Path.c_str(), "wb");
        if (file != nullptr)
        {
            std::fwrite(wav.data(), 1, wav.size(), file);
            std::fclose(file);
        }
    }
    ~LevelFile() { std::remove(m_Path.c_str()); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// Two microphones both named "Mic": the first hears a level of 0.25, the second 0.5.
AudioKit::PlatformAudio TwoMicrophones(const LevelFile& first, const LevelFile& second)
{
    AudioKit::PlatformAudio platform;
    platform.record = AudioKit::kPlatformRecordFiles;
    platform.recordFileCount = 2;
    const LevelFile* files[] = {&first, &second};
    for (int i = 0; i < 2; ++i)
    {
        std::snprintf(platform.recordFiles[i], sizeof(platform.recordFiles[i]), "%s", files[i]->Path().c_str());
        std::snprintf(platform.recordNames[i], sizeof(platform.recordNames[i]), "Mic");
    }
    return platform;
}

class MicrophoneTest : public testing::Test
{
protected:
    MicrophoneTest()
        : m_Scope({&Now, &NoFrame}), m_First("first.wav", 0.25F), m_Second("second.wav", 0.5F),
          m_Audio(ManagerSettings(), false, TwoMicrophones(m_First, m_Second))
    {
    }

    static MonoClass* Calls() { return TestSupport::ScriptAssemblyClass("TamsoTests", "MicrophoneCalls"); }
    static MonoString* Text(const char* text) { return text != nullptr ? mono_string_new(mono_domain_get(), text) : nullptr; }
    static AudioClip* Start(const char* device, bool loop, int seconds, int frequency)
    {
        MonoBoolean loops = loop;
        MonoObject* clip = TestSupport::CallStatic(Calls(), "Start", {Text(device), &loops, &seconds, &frequency});
        return static_cast<AudioClip*>(GetCachedPtrFromScriptingWrapper(AsScripting(clip)));
    }
    static bool IsRecording(const char* device)
    {
        return *static_cast<MonoBoolean*>(mono_object_unbox(TestSupport::CallStatic(Calls(), "IsRecording", {Text(device)})));
    }
    static float FirstSample(AudioClip& clip)
    {
        return *static_cast<float*>(
            mono_object_unbox(TestSupport::CallStatic(Calls(), "FirstSample", {AsMono(GetOrCreateScriptingWrapper(&clip))})));
    }

    TestSupport::SceneObjectsScope m_Scope;
    LevelFile m_First;
    LevelFile m_Second;
    AudioManagerFixture m_Audio;
};
}

TEST_F(MicrophoneTest, DevicesOfOneNameAreNumberedAndTheNumberedOneRecordsFromItsOwnDriver)
{
    EXPECT_EQ(TestSupport::CallStaticText(Calls(), "Devices"), "Mic|Mic 1");

    AudioClip* second = Start("Mic 1", false, 1, 22050);
    ASSERT_NE(second, nullptr);
    m_Audio.Mix(0.2);
    EXPECT_NEAR(FirstSample(*second), 0.5F, 0.001F);
    EXPECT_TRUE(IsRecording("Mic 1"));
    EXPECT_FALSE(IsRecording("Mic"));

    // A name that is not listed stands for the default device.
    AudioClip* first = Start("Nobody", false, 1, 22050);
    ASSERT_NE(first, nullptr);
    m_Audio.Mix(0.2);
    EXPECT_NEAR(FirstSample(*first), 0.25F, 0.001F);
    EXPECT_TRUE(IsRecording(nullptr));
}

TEST_F(MicrophoneTest, ARecordingClipHasTheRequestedLengthAndRateInSixteenBitMono)
{
    AudioClip* clip = Start(nullptr, true, 10, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), std::string("Microphone"));
    EXPECT_EQ(clip->GetSampleCount(), 441000u);
    EXPECT_EQ(clip->GetChannelCount(), 1);
    EXPECT_EQ(clip->GetBitsPerSample(), 16);
    EXPECT_EQ(clip->GetFrequency(), 44100);

    m_Audio.Mix(0.5);
    const int position = *static_cast<int*>(mono_object_unbox(TestSupport::CallStatic(Calls(), "Position", {Text("Mic")})));
    EXPECT_GT(position, 0);
    EXPECT_LE(position, 441000);
    EXPECT_EQ(TestSupport::CallStaticText(Calls(), "Caps", {Text("")}), "8000 " + std::to_string(48000));

    TestSupport::CallStatic(Calls(), "End", {Text("Mic")});
    EXPECT_FALSE(IsRecording("Mic"));
}

TEST_F(MicrophoneTest, WithoutTheMicrophonePermissionThereIsNoDeviceAndNoRecording)
{
    UserAuthorizationManager& authorization = GetUserAuthorizationManager();
    authorization.SetAuthorizedModes(kAuthorizeWebCam);
    LogCapture log;
    EXPECT_EQ(TestSupport::CallStaticText(Calls(), "Devices"), "");
    EXPECT_EQ(Start("Mic", false, 1, 22050), nullptr);
    EXPECT_EQ(Start(nullptr, false, 1, 22050), nullptr);
    EXPECT_FALSE(IsRecording("Mic"));
    EXPECT_FALSE(IsRecording(nullptr));
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(TestSupport::CallStatic(Calls(), "Position", {Text("Mic")}))), 0);

    // Granted again, the same calls record.
    authorization.SetAuthorizedModes(kAuthorizeWebCam | kAuthorizeMicrophone);
    EXPECT_EQ(TestSupport::CallStaticText(Calls(), "Devices"), "Mic|Mic 1");
    EXPECT_NE(Start("Mic", false, 1, 22050), nullptr);
    EXPECT_TRUE(IsRecording("Mic"));
    TestSupport::CallStatic(Calls(), "End", {Text("Mic")});
}

struct RefusedRecording
{
    int seconds;
    int frequency;
    const char* message;
};

class MicrophoneRefusal : public MicrophoneTest, public testing::WithParamInterface<RefusedRecording>
{
};

TEST_P(MicrophoneRefusal, LogsTheReasonAndGivesNoClip)
{
    LogCapture log;
    EXPECT_EQ(Start("Mic", false, GetParam().seconds, GetParam().frequency), nullptr);
    EXPECT_EQ(log.Count(GetParam().message), 1) << log.Text();
    EXPECT_FALSE(IsRecording("Mic"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, MicrophoneRefusal,
                         testing::Values(RefusedRecording{0, 44100, "Length of the recording must be greater than zero (0)"},
                                         RefusedRecording{-3, 44100, "Length of the recording must be greater than zero (0)"},
                                         RefusedRecording{10, 0, "Frequency must be greater than zero (0)"}));
