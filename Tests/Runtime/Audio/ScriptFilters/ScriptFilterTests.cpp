/*
 * Checks that script components work as audio filters: the mixer hands each block to the managed
 * script and mixes what it gives back. ScriptFilterTest hangs a script's filter unit straight on
 * the master group under a constant tone, while FilterChainTest puts the scripts on the game
 * objects of sources and listeners and lets those build the chain. What happened is read from two
 * sides, the static fields the scripts fill and the master group's latest output frame. That
 * output must be asked for once before mixing, which is why the tests call LastOutput ahead of
 * Play. The tone is constant, so any frame shows the gain: 0.25 is untouched and 0.5 is doubled
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../AudioTestSupport.h"
#include "Bindings/EngineBindings.h"
#include "LogCapture.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ScriptBufferManager.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrayLength.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Support/ManagedStatics.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

using namespace AudioTest;

namespace
{
void RegisterFilterTestCalls()
{
    // The scripts here need the MonoBehaviour bindings alone, not the engine's whole set.
    RegisterScriptingBindingGroup(kMonoBehaviourBindings);
}

void SupplyAudioAndSettings()
{
    SupplyAudioClassImplementations();
    RegisterPlayerSettingsClass();
}

class ScriptFilterEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterFilterTestCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_DATA_DIR "/Managed",
                                     TAMSO_TEST_DATA_DIR, "AudioFilterTests.dll", &SupplyAudioAndSettings});
        // The module's script-component entries give behaviours their filters.
        RegisterAudioModule(m_Registry);
    }

private:
    // Held by the environment, which gtest keeps until the run ends, so the registered entries
    // outlive each test.
    ModuleRegistry m_Registry;
};

// Registered during static initialization, so SetUp runs before the first test. Gtest takes
// ownership of the environment.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptFilterEnvironment);

double NoTime()
{
    // Time stands still for the scene's delayed calls; the mixer's clock is a separate one, moved
    // by Mix.
    return 0.0;
}

int StaticInt(const char* className, const char* field)
{
    return TestSupport::GetStaticValue<int>(TestSupport::ScriptAssemblyClass("TamsoTests", className), field);
}

float StaticFloat(const char* className, const char* field)
{
    return TestSupport::GetStaticValue<float>(TestSupport::ScriptAssemblyClass("TamsoTests", className), field);
}

void ResetStatic(const char* className, const char* field)
{
    // The setter takes the address of the value, and an int matches the call counters this is used
    // for.
    int zero = 0;
    TestSupport::SetStaticField(TestSupport::ScriptAssemblyClass("TamsoTests", className), field, &zero);
}

// A stereo kit mixing in blocks of 1024 with a constant tone (left 0.25, right -0.125) playing,
// and a script component whose filter unit sits on the master group.
class ScriptFilterTest : public testing::Test
{
protected:
    ScriptFilterTest() : m_Audio(Settings()), m_Scope({&NoTime, &NoFrame}) {}

    static ManagerSettings Settings()
    {
        ManagerSettings settings;
        // Fixes the block size that the length checks rest on: 1024 frames of 2 channels reach a
        // script as 2048 floats.
        settings.dspBufferSize = 1024;
        return settings;
    }

    // A script component of the class, its call count cleared.
    MonoBehaviour& AddScript(Tamso::GameObject& gameObject, const char* className)
    {
        // Static fields live as long as the loaded assembly, so a count left by an earlier test
        // would otherwise carry over into this one.
        ResetStatic(className, "calls");
        // A script made by an earlier call is used again; one is created from the managed class
        // just when the search finds none.
        MonoScript* script = FindScriptByClassName(className);
        if (script == nullptr)
            script = MonoScript::CreateForClass(AsScripting(TestSupport::ScriptAssemblyClass("TamsoTests", className)));
        EngineString error;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, ClassID(MonoBehaviour), script, &error));
        // A refused component is reported through the error text, so the text is checked before
        // the behaviour is used.
        EXPECT_TRUE(error.empty()) << error;
        return *behaviour;
    }

    MonoBehaviour& AddFilterScript(const char* className)
    {
        MonoBehaviour& behaviour = AddScript(CreateGameObject(className, "Transform", nullptr), className);
        AudioKit::DSP* dsp = static_cast<AudioKit::DSP*>(behaviour.GetOrCreateFilterDSP());
        EXPECT_NE(dsp, nullptr);
        AudioKit::ChannelGroup* master = nullptr;
        m_Audio.Manager().GetFMODSystem()->GetMasterChannelGroup(&master);
        // On the master group the unit processes the whole mix, so these tests need no source or
        // listener.
        EXPECT_EQ(master->AddDSP(dsp), AudioKit::kResultOK);
        return behaviour;
    }

    // One second of the constant stereo tone at the output rate.
    std::vector<uint8_t> ToneWav()
    {
        // Interleaved stereo: even indices are left and odd ones right. The two levels differ in
        // size and sign, so swapped or merged channels would show.
        std::vector<float> samples(44100 * 2);
        for (size_t i = 0; i < samples.size(); i += 2)
        {
            samples[i] = 0.25F;
            samples[i + 1] = -0.125F;
        }
        // The header names the output rate, so the samples are mixed without a change of rate and
        // keep their levels.
        return Wav16(samples, 2, m_Audio.OutputRate());
    }

    void PlayTone()
    {
        const std::vector<uint8_t> wav = ToneWav();
        AudioKit::CreateSoundInfo info;
        // Sound data opened from memory carries no length of its own, so the size has to be given
        // here.
        info.length = static_cast<unsigned int>(wav.size());
        AudioKit::Sound* sound =
            m_Audio.Manager().CreateFMODSound(wav.data(), info, AudioKit::kModeOpenMemory | AudioKit::kMode2D | AudioKit::kModeLoopNormal, false);
        ASSERT_NE(sound, nullptr);
        AudioKit::Channel channel = m_Audio.Manager().GetFreeFMODChannel(sound, false);
        ASSERT_FALSE(channel.IsNull());
        // The master group keeps its output from the first request on.
        LastOutput();
    }

    // The master group's latest output frame.
    std::pair<float, float> LastOutput()
    {
        AudioKit::ChannelGroup* master = nullptr;
        m_Audio.Manager().GetFMODSystem()->GetMasterChannelGroup(&master);
        // The buffers start at zero, so a group with no output recorded yet reads as silence.
        float left[16] = {};
        float right[16] = {};
        master->GetWaveData(left, 16, 0);
        master->GetWaveData(right, 16, 1);
        // The last of the 16 samples is the newest, so it shows the state after the latest change.
        return {left[15], right[15]};
    }

    // The audio system outlives the scene: filter components release their units into it.
    AudioManagerFixture m_Audio;
    TestSupport::SceneObjectsScope m_Scope;
};
}

TEST(ScriptArrayLength, TheProbeFindsTheLengthWordTheRuntimeReads)
{
    // A negative offset would mean that the length word was not found, and the checks below would
    // have nothing to work on.
    ASSERT_GE(GetScriptingArrayLengthOffset(), 0);
    ScriptingArrayPtr array = CreateScriptingArray(GetMonoManager().GetCommonClasses().floatSingle, 64);
    // The array really holds 64 elements, and that capacity is passed with each call. Mono's own
    // length function must agree with the result, since managed code is bound by that same length.
    EXPECT_EQ(SetScriptingArrayVisibleLength(array, 10, 64), 10);
    EXPECT_EQ(mono_array_length(AsMono(array)), 10U);
    // Never beyond what the array holds.
    EXPECT_EQ(SetScriptingArrayVisibleLength(array, 1000, 64), 64);
    EXPECT_EQ(mono_array_length(AsMono(array)), 64U);
    // A negative length becomes an empty array, while a null array gives -1, so the two cases can
    // be told apart.
    EXPECT_EQ(SetScriptingArrayVisibleLength(array, -5, 64), 0);
    EXPECT_EQ(SetScriptingArrayVisibleLength(nullptr, 5, 64), -1);
}

TEST_F(ScriptFilterTest, TheScriptBuffersLendTheirArraysAtTheLengthAskedForUpToTheirCapacity)
{
    ScriptBufferManager& buffers = m_Audio.Manager().GetScriptBuffers();
    EXPECT_EQ(buffers.GetReader().GetCapacity(), 4096);
    EXPECT_GE(buffers.GetFilter().GetCapacity(), 2048);
    EXPECT_EQ(GetScriptingArraySize(buffers.GetReader().Lend(100)), 100);
    // A request past the capacity is cut, not refused: 5000 gives 4096, and GetLength reports the
    // cut length.
    EXPECT_EQ(GetScriptingArraySize(buffers.GetReader().Lend(5000)), 4096);
    EXPECT_EQ(buffers.GetReader().GetLength(), 4096);
    EXPECT_EQ(GetScriptingArraySize(buffers.GetFilter().Lend(2048)), 2048);
    // GetSamples points into the lent array's own elements, so what is written there is what the
    // script sees, with no copy between them.
    EXPECT_EQ(buffers.GetFilter().GetSamples(), GetScriptingArrayElements<float>(buffers.GetFilter().Lend(16)));
}

TEST_F(ScriptFilterTest, AStereoBlockOf1024ReachesTheScriptAs2048InterleavedSamplesAndItsOutputIsMixed)
{
    MonoBehaviour& behaviour = AddFilterScript("Doubler");
    ASSERT_TRUE(behaviour.GetEnabled());
    PlayTone();
    // At 44100 Hz, 0.1 s is 4410 frames, enough for about four blocks of 1024.
    m_Audio.Mix(0.1);
    EXPECT_GT(StaticInt("Doubler", "calls"), 0);
    EXPECT_EQ(StaticInt("Doubler", "lastLength"), 2048);
    EXPECT_EQ(StaticInt("Doubler", "lastChannels"), 2);
    // The script records its input before the gain, so these are the tone's own levels; the
    // doubled ones are checked in the mix below.
    EXPECT_NEAR(StaticFloat("Doubler", "lastLeft"), 0.25F, 0.001F);
    EXPECT_NEAR(StaticFloat("Doubler", "lastRight"), -0.125F, 0.001F);
    const std::pair<float, float> output = LastOutput();
    EXPECT_NEAR(output.first, 0.5F, 0.002F);
    EXPECT_NEAR(output.second, -0.25F, 0.002F);
}

TEST_F(ScriptFilterTest, AThrowingScriptLogsOneExceptionPerBlockAndItsBlocksPassThrough)
{
    AddFilterScript("Thrower");
    PlayTone();
    // Capturing starts after the setup, so the count below covers messages from the mixing alone.
    LogCapture log;
    m_Audio.Mix(0.1);
    const int calls = StaticInt("Thrower", "calls");
    EXPECT_GT(calls, 0);
    // Comparing with the script's own call count catches both a swallowed exception and one logged
    // twice, however many blocks were mixed.
    EXPECT_EQ(log.Count("filter failure"), calls) << log.Text();
    const std::pair<float, float> output = LastOutput();
    // The block of a failed call leaves as it came in, neither silent nor half written.
    EXPECT_NEAR(output.first, 0.25F, 0.002F);
    EXPECT_NEAR(output.second, -0.125F, 0.002F);
}

TEST_F(ScriptFilterTest, ADisabledBehavioursUnitIsBypassedAndTheScriptIsNotCalled)
{
    MonoBehaviour& behaviour = AddFilterScript("Doubler");
    behaviour.SetEnabled(false);
    bool bypass = false;
    // The bypass is read before any mixing, so disabling the behaviour must reach the unit at once
    // and not at the next block.
    static_cast<AudioKit::DSP*>(behaviour.GetFilterDSP())->GetBypass(&bypass);
    EXPECT_TRUE(bypass);
    PlayTone();
    m_Audio.Mix(0.1);
    // The count was cleared when the script was added, so 0 means that no block reached it.
    EXPECT_EQ(StaticInt("Doubler", "calls"), 0);
    EXPECT_NEAR(LastOutput().first, 0.25F, 0.002F);
    behaviour.SetEnabled(true);
    // The unit stayed on the group while bypassed, so enabling the behaviour is enough to bring
    // the calls back.
    m_Audio.Mix(0.1);
    EXPECT_GT(StaticInt("Doubler", "calls"), 0);
}

namespace
{
// Sources and listeners with filter scripts on their game objects, playing a stereo clip of the
// same tone.
class FilterChainTest : public ScriptFilterTest
{
protected:
    // The clip may be null, for a source that plays from its filters. Looping keeps a source from
    // running out during a test.
    AudioSource& AddSource(Tamso::GameObject& gameObject, AudioClip* clip)
    {
        EngineString error;
        AudioSource& source = *static_cast<AudioSource*>(AddComponent(gameObject, ClassID(AudioSource), nullptr, &error));
        EXPECT_TRUE(error.empty()) << error;
        source.SetAudioClip(clip);
        source.SetLoop(true);
        return source;
    }
    AudioClip& ToneClip()
    {
        AudioClip& clip = *static_cast<AudioClip*>(Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault));
        LoadWav(clip, ToneWav());
        return clip;
    }
};
}

TEST_F(FilterChainTest, AFilterOnTheSourcesGameObjectProcessesItsChannels)
{
    Tamso::GameObject& speaker = CreateGameObject("Speaker", "Transform", nullptr);
    // The script is there before the source plays, so the chain built on Play already finds its
    // filter.
    AddScript(speaker, "Doubler");
    AudioSource& source = AddSource(speaker, &ToneClip());
    // Asked for once so that the master group records its output; the values are not used.
    LastOutput();
    source.Play(0.0);
    m_Audio.Mix(0.1);
    EXPECT_GT(StaticInt("Doubler", "calls"), 0);
    EXPECT_NEAR(LastOutput().first, 0.5F, 0.002F);

    // Bypassing the effects routes the source past its filters.
    source.SetBypassEffects(true);
    // The source keeps playing through the change, so the fall from 0.5 to 0.25 comes from the
    // routing alone.
    m_Audio.Mix(0.1);
    EXPECT_NEAR(LastOutput().first, 0.25F, 0.002F);
}

TEST_F(FilterChainTest, AComponentAddedWhileTheSourcePlaysBringsTheFiltersIntoItsChain)
{
    Tamso::GameObject& speaker = CreateGameObject("Speaker", "Transform", nullptr);
    AudioSource& source = AddSource(speaker, &ToneClip());
    LastOutput();
    source.Play(0.0);
    m_Audio.Mix(0.1);
    // The plain level is read first, so the later 0.5 can come just from the filter that joined.
    EXPECT_NEAR(LastOutput().first, 0.25F, 0.002F);
    // A script component is announced before its script is set, so its own announcement finds
    // no filter yet; the next component added brings it in.
    AddScript(speaker, "Doubler");
    // This component serves as the next announcement. Disabled, its own unit is bypassed, so it
    // neither throws nor changes the level.
    AddScript(speaker, "Thrower").SetEnabled(false);
    m_Audio.Mix(0.1);
    EXPECT_GT(StaticInt("Doubler", "calls"), 0);
    EXPECT_NEAR(LastOutput().first, 0.5F, 0.002F);
}

TEST_F(FilterChainTest, WithoutAClipTheFirstFilterPlaysAsTheSource)
{
    Tamso::GameObject& speaker = CreateGameObject("Speaker", "Transform", nullptr);
    AddScript(speaker, "Generator");
    AudioSource& source = AddSource(speaker, nullptr);
    LastOutput();
    source.Play(0.0);
    // Checked before any mixing: with a filter to play from, the source counts as playing although
    // it has no clip.
    EXPECT_TRUE(source.IsPlaying());
    m_Audio.Mix(0.1);
    EXPECT_GT(StaticInt("Generator", "calls"), 0);
    // No clip supplies any input here, so the 0.5 is what the script itself wrote.
    EXPECT_NEAR(LastOutput().first, 0.5F, 0.01F);
    source.Stop(true);
    // Stopping must let go of the channel that played the filter, just as for a clip.
    EXPECT_TRUE(source.GetMainChannel().IsNull());
}

TEST_F(FilterChainTest, TheListenersFiltersProcessEverySourceThatDoesNotBypassThem)
{
    Tamso::GameObject& ears = CreateGameObject("Ears", "Transform", nullptr);
    // The script sits on the listener's object and not on the speaker's, so any doubling below has
    // passed through the listener's chain.
    AddScript(ears, "Doubler");
    EngineString error;
    AddComponent(ears, ClassID(AudioListener), nullptr, &error);
    Tamso::GameObject& speaker = CreateGameObject("Speaker", "Transform", nullptr);
    AudioSource& source = AddSource(speaker, &ToneClip());
    // At pan level 0 the source plays as 2D, so its level does not depend on where it stands from
    // the listener.
    source.SetPanLevel(0.0F);
    LastOutput();
    source.Play(0.0);
    m_Audio.Mix(0.1);
    EXPECT_NEAR(LastOutput().first, 0.5F, 0.002F);
    // Takes this source out of the listener's chain while it plays; the listener and its filter
    // stay as they are.
    source.SetBypassListenerEffects(true);
    m_Audio.Mix(0.1);
    EXPECT_NEAR(LastOutput().first, 0.25F, 0.002F);
}
