/*
 * Starts the player inside the test process and checks that an audio clip reports the same format
 * as the sound it creates. The clip is read straight from the asset file through the persistent
 * manager, with no script involved. The audio module is installed before the player starts, since
 * the checks need a working audio manager.
 */
#include <gtest/gtest.h>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// Every engine call, as the player registers them: the collector may finalize any engine object
// the scripts made, and its finalizer calls into the engine.
void RegisterCalls()
{
    RegisterEngineBindings();
}

TEST(AudioEndToEnd, AClipFromTheBundleReadsItsFormatBackFromItsSound)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();
    InstallAudioModule();

    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_AUDIO_APP, &RegisterCalls)) << capture.Text();
    ASSERT_NE(GetAudioManagerPtr(), nullptr);
    EXPECT_NE(GetAudioManager().GetFMODSystem(), nullptr);

    const int instanceID = GetPersistentManager()->GetInstanceIDFromPathAndFileID("sharedassets0.assets", 1);
    // The cast gives null both for an object that can't be read and for one of another type, so
    // the assertion below covers either case.
    AudioClip* clip = dynamic_cast<AudioClip*>(GetPersistentManager()->ReadObject(instanceID));
    ASSERT_NE(clip, nullptr) << capture.Text();
    EXPECT_STREQ(clip->GetName(), "Tone");
    EXPECT_EQ(clip->GetType(), AudioClip::kTypeWAV);
    AudioKit::Sound* sound = clip->GetSound();
    ASSERT_NE(sound, nullptr) << capture.Text();
    float frequency = 0.0F;
    sound->GetDefaults(&frequency, nullptr);
    EXPECT_FLOAT_EQ(frequency, 8000.0F);
    int channels = 0;
    sound->GetFormat(nullptr, nullptr, &channels, nullptr);
    EXPECT_EQ(channels, 2);
    unsigned int frames = 0;
    // PCM units count sample frames, not bytes or single channel values: 4000 frames at 8000 Hz
    // make the 0.5 s expected of the clip below.
    sound->GetLength(&frames, AudioKit::kTimeUnitPCM);
    EXPECT_EQ(frames, 4000U);
    EXPECT_EQ(clip->GetFrequency(), 8000);
    EXPECT_EQ(clip->GetChannelCount(), 2);
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.5F);
    EXPECT_FALSE(capture.Contains("FMOD failed")) << capture.Text();

    StopPreloading();
}
}
