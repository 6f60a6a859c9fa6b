/*
 * Calls the audio API from managed code, as a script would, and checks the result on both sides.
 * Call invokes a static method of AudioScriptCalls, which hands back a value or, through CallText,
 * the text of the exception it caught, empty when there was none. The engine's state is then read
 * straight from the native objects, the mixer's parameters and the captured log. Time moves by
 * hand on two separate clocks: s_Now for the scene's delayed calls and the fixture's Mix for the
 * audio. Wrappers of destroyed objects stand in for references that a script kept too long.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "../AudioTestSupport.h"
#include "Bindings/EngineBindings.h"
#include "LogCapture.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/ManagedStatics.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

using namespace AudioTest;

namespace
{
void SupplyAudioAndSettings()
{
    SupplyAudioClassImplementations();
    RegisterPlayerSettingsClass();
    // TimeManagerScope produces a time manager by its class, so that class has to be registered
    // too.
    RegisterTimeManagerClass();
}

class AudioScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterEngineBindings, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_DATA_DIR "/Managed",
                                     TAMSO_TEST_DATA_DIR, "AudioScriptTests.dll", &SupplyAudioAndSettings});
        RegisterAudioModule(m_Registry);
    }

private:
    // A member, so that the module's entries last as long as the environment, which gtest keeps to
    // the end of the run.
    ModuleRegistry m_Registry;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioScriptingEnvironment);

// Levels that 16-bit samples hold exactly.
constexpr float kLevels[] = {0.0F, 0.25F, 0.5F, -0.25F};

// A scene of sources over an audio manager whose kit mixes on the test's clock; the calls are
// made from the managed side as a script makes them.
class AudioScriptingTest : public testing::Test
{
protected:
    // s_Now is shared by every test in the program, so a time left by an earlier test is cleared
    // here.
    AudioScriptingTest() : m_Scope({&Now, &NoFrame}) { s_Now = 0.0; }

    AudioSource& MakeSource()
    {
        Tamso::GameObject& gameObject = CreateGameObject("Speaker", "Transform", nullptr);
        EngineString error;
        AudioSource* source = static_cast<AudioSource*>(AddComponent(gameObject, ClassID(AudioSource), nullptr, &error));
        EXPECT_TRUE(error.empty()) << error;
        // With this off, a source sounds just when a test plays it.
        source->SetPlayOnAwake(false);
        return *source;
    }
    // A filter needs a source or a listener on its game object; a zone stands alone.
    template<class T>
    T& AddAudioComponent(const char* name)
    {
        Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        EngineString error;
        if (T::kClassID != ClassID(AudioReverbZone))
            AddComponent(gameObject, ClassID(AudioSource), nullptr, &error);
        T* component = static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr, &error));
        EXPECT_TRUE(error.empty()) << error;
        return *component;
    }
    static float Parameter(const AudioFilter& filter, int index)
    {
        // Starts at -1 so that a read that fails does not pass for a parameter at 0.
        float value = -1.0F;
        filter.GetDSP()->GetParameter(index, &value, nullptr, 0);
        return value;
    }
    AudioClip& ToneClip(int channels = 1)
    {
        AudioClip& clip = *static_cast<AudioClip*>(Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault));
        // 4410 frames at 44100 Hz last 0.1 s, whatever the channel count.
        std::vector<float> samples(static_cast<size_t>(4410 * channels));
        // The levels repeat over the interleaved samples, not over the frames: in stereo the left
        // channel gets 0 and 0.5, the right one 0.25 and -0.25.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = kLevels[i % 4];
        LoadWav(clip, Wav16(samples, channels, 44100));
        return clip;
    }
    static MonoObject* Wrapper(Object& object) { return AsMono(GetOrCreateScriptingWrapper(&object)); }
    static MonoObject* Call(const char* method, std::vector<void*> arguments)
    {
        MonoClass* calls = TestSupport::ScriptAssemblyClass("TamsoTests", "AudioScriptCalls");
        // The lookup goes by name and number of parameters, so overloads with the same count are
        // not told apart.
        MonoMethod* found = mono_class_get_method_from_name(calls, method, static_cast<int>(arguments.size()));
        EXPECT_NE(found, nullptr) << method;
        MonoObject* raised = nullptr;
        // Mono takes value types by address and references as the object pointer itself, which is
        // why callers pass &value beside Wrapper(object).
        MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.data(), &raised);
        // Expected exceptions come back as text from the managed method; one that escapes it lands
        // here and fails the test.
        EXPECT_EQ(raised, nullptr) << method;
        return result;
    }
    static std::string CallText(const char* method, std::vector<void*> arguments)
    {
        return TestSupport::ToStdString(reinterpret_cast<MonoString*>(Call(method, std::move(arguments))));
    }
    template<class T>
    static T CallValue(const char* method, std::vector<void*> arguments)
    {
        // Unboxing gives a pointer into the managed box, so the value is copied out at once. T
        // must have the layout of the method's return type.
        return *static_cast<T*>(mono_object_unbox(Call(method, std::move(arguments))));
    }
    // The wrapper of a source whose engine object is gone.
    MonoObject* DestroyedSource()
    {
        AudioSource& source = MakeSource();
        // The wrapper is taken while the source still exists. Destroying the game object takes the
        // source with it and leaves the managed object with nothing behind it.
        MonoObject* wrapper = Wrapper(source);
        DestroyObjectWithChecks(source.GetGameObject());
        return wrapper;
    }
    uint64_t StartOf(const AudioSource& source) const
    {
        uint64_t start = 0;
        // A start of 0 means that no start time is set and the channel sounds at once.
        source.GetMainChannel().GetDelay(AudioKit::kDelayDSPClockStart, &start);
        return start;
    }
    uint64_t DSPClock()
    {
        uint64_t clock = 0;
        m_Audio.Manager().GetFMODSystem()->GetDSPClock(&clock);
        return clock;
    }

    TestSupport::SceneObjectsScope m_Scope;
    AudioManagerFixture m_Audio;
};

// A time manager in the manager context at a time scale, for the life of a test.
class TimeManagerScope
{
public:
    explicit TimeManagerScope(float timeScale)
        : m_Time(static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault)))
    {
        // The slot is filled for the scope's lifetime, so at most one scope should exist at a
        // time: the end of either would empty the slot.
        SetManagerPtrInContext(kTimeManagerSlot, m_Time);
        m_Time->SetTimeScale(timeScale);
    }
    ~TimeManagerScope()
    {
        // Emptied before the delete, so that nothing looks up a time manager that is gone.
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
    }
    TimeManagerScope(const TimeManagerScope&) = delete;
    TimeManagerScope& operator=(const TimeManagerScope&) = delete;

private:
    TimeManager* m_Time;
};

// Nothing follows the colon, so comparing for equality also checks that the exception's message is
// empty.
constexpr const char* kNullReference = "System.NullReferenceException:";
}

TEST_F(AudioScriptingTest, PlayWithASampleDelayIsDeprecatedAndStartsThatLate)
{
    AudioClip& clip = ToneClip();
    AudioSource& late = MakeSource();
    late.SetAudioClip(&clip);
    AudioSource& now = MakeSource();
    now.SetAudioClip(&clip);
    const uint64_t rate = static_cast<uint64_t>(m_Audio.OutputRate());
    LogCapture log;
    // The delay counts samples at 44100 Hz, not at the output rate. 44100 is therefore one second,
    // expected below as one second's worth of output samples.
    int64_t second = 44100;
    int64_t none = 0;
    EXPECT_EQ(CallText("PlayWithSampleDelay", {Wrapper(late), &second}), "");
    EXPECT_EQ(log.Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"), 1);
    // Cleared so that the next check sees the second call alone: a delay of 0 must not bring the
    // deprecation warning.
    log.Clear();
    EXPECT_EQ(CallText("PlayWithSampleDelay", {Wrapper(now), &none}), "");
    EXPECT_EQ(log.Text(), "");
    const uint64_t clock = DSPClock();
    // An update with no time passing leaves the DSP clock at the value just read, so the start can
    // be compared exactly.
    m_Audio.Mix(0.0);
    EXPECT_EQ(StartOf(late), clock + rate);
    EXPECT_EQ(StartOf(now), 0U);
}

TEST_F(AudioScriptingTest, NegativeDelaysAndTimesStartAtOnce)
{
    AudioClip& clip = ToneClip();
    AudioSource& delayed = MakeSource();
    delayed.SetAudioClip(&clip);
    AudioSource& scheduled = MakeSource();
    scheduled.SetAudioClip(&clip);
    float delay = -3.0F;
    double time = -1.0;
    EXPECT_EQ(CallText("PlayDelayed", {Wrapper(delayed), &delay}), "");
    EXPECT_EQ(CallText("PlayScheduled", {Wrapper(scheduled), &time}), "");
    m_Audio.Mix(0.0);
    for (AudioSource* source : {&delayed, &scheduled})
    {
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(StartOf(*source), 0U);
        // A time in the past must not leave a scheduled start pending, by either of the two calls.
        EXPECT_FALSE(source->m_HasScheduledStart);
    }
}

TEST_F(AudioScriptingTest, PauseThenPlayFromAScriptResumes)
{
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource();
    source.SetAudioClip(&clip);
    source.Play(0.0);
    // The channel is kept to tell resuming from restarting: a fresh start could take another one.
    const AudioKit::Channel channel = source.GetMainChannel();
    EXPECT_EQ(CallText("PauseAndPlay", {Wrapper(source)}), "");
    EXPECT_EQ(source.GetMainChannel(), channel);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioScriptingTest, AOneShotOfNoClipLooksAtNothing)
{
    AudioClip& clip = ToneClip();
    MonoObject* gone = DestroyedSource();
    // The missing clip is noticed before the source is looked at, so even a gone source raises
    // nothing. With a real clip the same source raises.
    EXPECT_EQ(CallText("PlayOneShot", {gone, nullptr}), "");
    EXPECT_EQ(CallText("PlayOneShot", {gone, Wrapper(clip)}), kNullReference);
    AudioSource& source = MakeSource();
    EXPECT_EQ(CallText("PlayOneShot", {Wrapper(source), Wrapper(clip)}), "");
    // The one-shot is kept in a list of its own, apart from the source's main channel.
    EXPECT_EQ(source.GetOneShots().size(), 1U);
}

TEST_F(AudioScriptingTest, AGoneSourceRaisesTheEmptyNullReference)
{
    MonoObject* gone = DestroyedSource();
    // Reads and writes both go through the check for the engine object, so one of each is tried.
    EXPECT_EQ(CallText("ReadVolume", {gone}), kNullReference);
    float pitch = 2.0F;
    EXPECT_EQ(CallText("SetPitch", {gone, &pitch}), kNullReference);
}

TEST_F(AudioScriptingTest, ScriptPitchRefusesNaNAndInfinityWithItsOwnWarnings)
{
    AudioSource& source = MakeSource();
    // A value unlike the usual 1, so that a reset to the default would show as well as a stored
    // bad number.
    source.SetPitch(1.5F);
    const struct
    {
        float pitch;
        const char* message;
    } cases[] = {{std::nanf(""), "Attempt to set pitch to NaN value from script ignored!"},
                 {INFINITY, "Attempt to set pitch to infinite value from script ignored!"}};
    for (const auto& c : cases)
    {
        LogCapture log;
        // The case is const, and the call needs the address of a plain float.
        float pitch = c.pitch;
        EXPECT_EQ(CallText("SetPitch", {Wrapper(source), &pitch}), "");
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        // The binding must refuse the number before the native setter sees it, or the setter's own
        // warning would appear as well.
        EXPECT_FALSE(log.Contains("AudioSource::SetPitch")) << log.Text();
        EXPECT_EQ(source.GetPitch(), 1.5F);
    }
}

TEST_F(AudioScriptingTest, AGoneClipClearsTheSourcesClip)
{
    AudioSource& source = MakeSource();
    AudioClip& clip = ToneClip();
    EXPECT_EQ(CallText("SetClip", {Wrapper(source), Wrapper(clip)}), "");
    // The pointer is compared on the native side and the wrapper on the managed one, so both views
    // must agree on the clip.
    EXPECT_EQ(source.GetAudioClip(), &clip);
    EXPECT_TRUE(CallValue<bool>("ClipIs", {Wrapper(source), Wrapper(clip)}));
    // A null clip is a valid argument: it clears the clip and raises nothing.
    EXPECT_EQ(CallText("SetClip", {Wrapper(source), nullptr}), "");
    EXPECT_EQ(source.GetAudioClip(), nullptr);
}

// Every float a script sets on an audio component reaches the mixer's distances, delays and
// rates: NaN and infinity are refused by each setter, which keeps its value.
TEST_F(AudioScriptingTest, EveryAudioSetterRefusesNumbersThatAreNotFinite)
{
    for (const char* type : {"AudioSource", "AudioReverbZone", "AudioListener", "AudioLowPassFilter", "AudioHighPassFilter",
                             "AudioEchoFilter", "AudioChorusFilter", "AudioDistortionFilter", "AudioReverbFilter"})
    {
        LogCapture log;
        // One managed method covers all the types by name and returns a text; an empty one means
        // that nothing went wrong for that type.
        EXPECT_EQ(CallText("NonFiniteSetters", {mono_string_new(mono_domain_get(), type)}), "") << type;
    }
}

// Counts a clip cannot be made of are refused with an error before anything is allocated, and a
// rate that would size a stream's buffer past memory is refused by the audio kit.
TEST_F(AudioScriptingTest, AClipOfCountsNoMemoryHoldsIsRefused)
{
    // Most rows break the counts: no frames, a negative channel count, or a size past what an int
    // holds, such as 4410 frames of INT_MAX channels. The row with the huge frequency has valid
    // counts, so it passes that first check and fails later with the other message.
    const struct
    {
        int length, channels, frequency;
        bool stream;
        const char* error;
    } cases[] = {
        {std::numeric_limits<int>::max(), 1, 44100, false, "is no clip that can be made"},
        {std::numeric_limits<int>::max(), 16, 44100, true, "is no clip that can be made"},
        {0, 1, 44100, false, "is no clip that can be made"},
        {4410, -1, 44100, false, "is no clip that can be made"},
        {4410, 1, std::numeric_limits<int>::max(), true, "could not be decoded"},
        {4410, std::numeric_limits<int>::max(), 44100, false, "is no clip that can be made"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        int length = c.length;
        int channels = c.channels;
        int frequency = c.frequency;
        // A managed bool is passed by address as Mono's own type, so the C++ bool is converted
        // first.
        MonoBoolean stream = c.stream;
        // The refusal does not raise anything in the script; it shows in the log alone.
        EXPECT_EQ(CallText("CreateClip", {&length, &channels, &frequency, &stream}), "") << c.length << " x " << c.channels;
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
    }
}

TEST_F(AudioScriptingTest, TheListenerVolumeIsNotClamped)
{
    // Twice full volume, so a clamp to 1 would show both in the manager and in what the script
    // reads back.
    float volume = 2.0F;
    EXPECT_EQ(CallText("SetListenerVolume", {&volume}), "");
    EXPECT_EQ(m_Audio.Manager().GetVolume(), 2.0F);
    EXPECT_EQ(CallValue<float>("ListenerVolume", {}), 2.0F);
}

TEST_F(AudioScriptingTest, OutputDataWithoutAMainChannelIsSilence)
{
    AudioSource& source = MakeSource();
    // The source has never been played, so it has no channel to read from, and the script must get
    // zeros and no exception.
    EXPECT_EQ(CallValue<float>("OutputDataMagnitude", {Wrapper(source)}), 0.0F);
}

TEST_F(AudioScriptingTest, RetiredPropertiesLogAndReadZeroEvenOnAGoneSource)
{
    MonoObject* gone = DestroyedSource();
    LogCapture log;
    // These properties never look at the engine object, so a gone source gives 0 where others
    // raise a null reference.
    EXPECT_EQ(CallText("RetiredProperties", {gone}), "0");
    for (const char* property : {"minVolume", "maxVolume", "rolloffFactor"})
        EXPECT_EQ(log.Count(std::string(property) + " is not supported anymore. Use min-, maxDistance and rolloffMode instead."), 2)
            << log.Text();
}

TEST_F(AudioScriptingTest, CreatingAClipWithoutANameMakesNothing)
{
    dynamic_array<Object*> before(kMemTempAlloc);
    // Clips are counted before and after, as a clip made ahead of the name check would otherwise
    // be left behind unseen.
    Object::FindAllDerivedObjectPointers(ClassID(AudioClip), &before, 1);
    // Searching backwards from position 0 can match just at the start, so this tests the prefix
    // and allows a message after the colon.
    EXPECT_EQ(CallText("CreateClipWithoutName", {}).rfind(kNullReference, 0), 0U);
    dynamic_array<Object*> after(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(AudioClip), &after, 1);
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(AudioScriptingTest, ClipDataReadsWholeFramesOnly)
{
    AudioClip& clip = ToneClip(2);
    // Seven floats hold three whole stereo frames, so six are filled and the seventh keeps its 9.
    EXPECT_EQ(CallText("ReadSevenFloats", {Wrapper(clip)}), "0,0.25,0.5,-0.25,0,0.25,9");
}

TEST_F(AudioScriptingTest, AScriptClipPlaysWhatItsReaderWrites)
{
    // The managed object is kept, since the summary below is asked of it, while the source needs
    // the native clip behind it.
    MonoObject* clip = Call("CreateSineClip", {});
    AudioClip* native = ScriptingObjectToNative<AudioClip>(AsScripting(clip));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(CallText("ClipSummary", {clip}), "44100 1 44100 1 True");
    AudioSource& source = MakeSource();
    source.SetAudioClip(native);
    source.Play(0.0);
    // The channel keeps its output from the first request on.
    std::vector<float> wave(512);
    // This first request makes the channel record its output; what it returns is not looked at.
    source.GetOutputData(wave.data(), static_cast<int>(wave.size()), 0);
    m_Audio.Mix(0.1);
    EXPECT_TRUE(source.IsPlaying());
    source.GetOutputData(wave.data(), static_cast<int>(wave.size()), 0);
    float peak = 0.0F;
    for (float sample : wave)
        peak = std::fmax(peak, std::fabs(sample));
    // The 512 samples need not hit the wave's crest exactly, so the peak may miss 0.5 by a little.
    EXPECT_NEAR(peak, 0.5F, 0.05F);

    // A clip made without a reader plays silence.
    MonoObject* silent = Call("CreateSilentClip", {});
    // The old channel is let go, so the new one needs its own first request before it records
    // anything.
    source.Stop(true);
    source.SetAudioClip(ScriptingObjectToNative<AudioClip>(AsScripting(silent)));
    source.Play(0.0);
    source.GetOutputData(wave.data(), static_cast<int>(wave.size()), 0);
    m_Audio.Mix(0.1);
    // The buffer held the sine wave earlier, so exact zeros show that the silence was really
    // written over it.
    source.GetOutputData(wave.data(), static_cast<int>(wave.size()), 0);
    for (float sample : wave)
        EXPECT_EQ(sample, 0.0F);
}

TEST_F(AudioScriptingTest, AClipPlayedAtAPointHasASpeakerOfItsOwnUntilItHasPlayedThrough)
{
    const TimeManagerScope time(2.0F);
    AudioClip& clip = ToneClip();
    Vector3f position(1.0F, 2.0F, 3.0F);
    float volume = 0.5F;

    MonoObject* const wrapper = Call("PlayClipAtPoint", {Wrapper(clip), &position, &volume});
    ASSERT_NE(wrapper, nullptr);
    // The id is kept because the pointer cannot be used once the speaker is gone, while looking up
    // the id then gives null.
    const int id = GetInstanceIDFromScriptingWrapper(AsScripting(wrapper));
    AudioSource* const source = dynamic_cast<AudioSource*>(Object::IDToPointer(id));
    ASSERT_NE(source, nullptr);
    Tamso::GameObject& speaker = *source->GetGameObject();
    EXPECT_STREQ(speaker.GetName(), "One shot audio");
    EXPECT_EQ(speaker.GetTransform()->GetPosition(), position);
    EXPECT_EQ(source->GetAudioClip(), &clip);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5F);
    EXPECT_TRUE(source->IsPlaying());

    // The clip lasts 0.1 s: at time scale 2 its speaker goes after 0.2 s.
    s_Now = 0.19;
    // Delayed calls run just when the test updates them. At 0.19 the speaker's removal, due at
    // 0.2, must still be waiting.
    m_Scope.DelayedCalls().Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(Object::IDToPointer(id), source);
    s_Now = 0.2;
    // The removal is due at exactly 0.2, so reaching the time counts and it need not be passed.
    m_Scope.DelayedCalls().Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
}

TEST_F(AudioScriptingTest, FilterSettersStoreAsWrittenAndPushAtOnce)
{
    AudioLowPassFilter& lowPass = AddAudioComponent<AudioLowPassFilter>("Muffled");
    float cutoff = 50000.0F;
    // The script reads back the 50000 it wrote, though this is above what the kit accepts; the
    // limit of 22000 shows in the unit's parameter alone.
    EXPECT_EQ(CallValue<float>("SetCutoffFrequency", {Wrapper(lowPass), &cutoff}), 50000.0F);
    EXPECT_EQ(lowPass.GetCutoffFrequency(), 50000.0F);
    // The kit keeps its own range for what it is sent.
    EXPECT_EQ(Parameter(lowPass, 0), 22000.0F);

    AudioEchoFilter& echo = AddAudioComponent<AudioEchoFilter>("Canyon");
    struct Case
    {
        float written;
        uint32_t stored;
    };
    // The delay is stored as a whole number: 12.9 loses its fraction and gives 12. A negative one
    // must become 0 before the conversion, as C++ does not define a negative float turned into an
    // unsigned integer.
    for (const Case c : {Case{12.9F, 12}, Case{-5.0F, 0}, Case{250.0F, 250}})
    {
        float delay = c.written;
        EXPECT_EQ(CallValue<float>("SetEchoDelay", {Wrapper(echo), &delay}), static_cast<float>(c.stored)) << c.written;
        EXPECT_EQ(echo.GetDelay(), c.stored) << c.written;
    }
    // The unit holds the last of the three delays, so the setter has passed it on without waiting
    // for an update.
    EXPECT_EQ(Parameter(echo, 0), 250.0F);

    AudioChorusFilter& chorus = AddAudioComponent<AudioChorusFilter>("Choir");
    float feedback = 0.7F;
    EXPECT_EQ(CallValue<float>("SetChorusFeedback", {Wrapper(chorus), &feedback}), 0.0F);

    AudioReverbFilter& reverb = AddAudioComponent<AudioReverbFilter>("Room");
    int preset = 3;
    float room = -5000.0F;
    // With preset 3 in force the room reads as the preset's -1000, not the -5000 written. With 27
    // the written value holds, and it reaches the unit's parameter.
    EXPECT_EQ(CallValue<float>("SetReverbFilterRoom", {Wrapper(reverb), &preset, &room}), -1000.0F);
    preset = 27;
    EXPECT_EQ(CallValue<float>("SetReverbFilterRoom", {Wrapper(reverb), &preset, &room}), -5000.0F);
    EXPECT_EQ(Parameter(reverb, 1), -5000.0F);
    // A number no preset has passes through as it is and stands for the filter's own values.
    preset = -4;
    room = -4000.0F;
    EXPECT_EQ(CallValue<float>("SetReverbFilterRoom", {Wrapper(reverb), &preset, &room}), -4000.0F);
    // The enum keeps the odd number as it is, neither clamped nor replaced by a known preset.
    EXPECT_EQ(static_cast<int>(reverb.GetReverbPreset()), -4);
}

TEST_F(AudioScriptingTest, ZoneSettersClampBeforeTheyStore)
{
    AudioReverbZone& zone = AddAudioComponent<AudioReverbZone>("Hall");
    struct Case
    {
        const char* call;
        float written;
        float read;
    };
    // Unlike the filters, a zone stores the limited value, so the script reads the limit back: a
    // decay time of 50 gives 20 and a reverb delay of 0.5 gives 0.1. The 0.05 lies within its
    // range and stays.
    for (const Case c : {Case{"SetZoneDecayTime", 50.0F, 20.0F}, Case{"SetZoneReflectionsDelay", 0.05F, 0.05F},
                         Case{"SetZoneReverbDelay", 0.5F, 0.1F}})
    {
        float value = c.written;
        EXPECT_FLOAT_EQ(CallValue<float>(c.call, {Wrapper(zone), &value}), c.read) << c.call;
    }
}

TEST_F(AudioScriptingTest, AFilterOfADestroyedObjectRaisesAnEmptyNullReference)
{
    AudioLowPassFilter& filter = AddAudioComponent<AudioLowPassFilter>("Gone");
    // The wrapper has to be made before the game object is destroyed, while the filter can still
    // be reached.
    MonoObject* wrapper = Wrapper(filter);
    DestroyObjectWithChecks(filter.GetGameObject());
    EXPECT_EQ(CallText("ReadCutoffFrequency", {wrapper}), kNullReference);
}

TEST_F(AudioScriptingTest, TheOutputRateRebuildsTheSystemOnlyWhenItChanges)
{
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource();
    source.SetAudioClip(&clip);
    source.Play(0.0);
    int rate = m_Audio.OutputRate();
    LogCapture log;
    // Setting the rate already in use must leave the system alone, and the source that plays on
    // shows it.
    EXPECT_EQ(CallValue<int>("SetOutputSampleRate", {&rate}), rate);
    EXPECT_TRUE(source.IsPlaying());

    rate = 22050;
    EXPECT_EQ(CallValue<int>("SetOutputSampleRate", {&rate}), 22050);
    // A new rate rebuilds the system, and the channels of the old one go with it, so the source no
    // longer plays.
    EXPECT_FALSE(source.IsPlaying());
    // Neither setting the same rate nor changing to a valid one logs anything.
    EXPECT_EQ(log.Text(), "");

    source.Play(0.0);
    int refused = 1000;
    // A refused rate falls back to the last good one, 22050. The attempt still costs the running
    // system, which is why the source has stopped afterwards.
    EXPECT_EQ(CallValue<int>("SetOutputSampleRate", {&refused}), 22050);
    EXPECT_TRUE(log.Contains("1000Hz is an invalid output samplerate for this platform")) << log.Text();
    EXPECT_FALSE(source.IsPlaying());
    // The group exists again, so the manager has set itself up fully after the refusal and is not
    // left without a system.
    EXPECT_NE(m_Audio.Manager().GetChannelGroupFXIgnoreVolume(), nullptr);
}

TEST_F(AudioScriptingTest, TheDSPBufferLengthIsKeptWithinItsRange)
{
    struct Case
    {
        int length;
        int count;
        int used;
    };
    // Lengths are limited to 64 to 4096: 16 is raised to 64, 8192 is cut to 4096, and 512 is used
    // as given. The last case also leaves 512 in force for the refusal below.
    for (const Case c : {Case{16, 4, 64}, Case{8192, 2, 4096}, Case{512, 4, 512}})
    {
        int length = c.length;
        int count = c.count;
        EXPECT_EQ(CallValue<int>("SetDSPBufferSize", {&length, &count}), c.used) << c.length;
    }
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource();
    source.SetAudioClip(&clip);
    source.Play(0.0);
    LogCapture log;
    int length = 1024;
    int count = 1;
    // The length of 1024 is within the range, but a single buffer is refused, so the 512 from the
    // last good call comes back.
    EXPECT_EQ(CallValue<int>("SetDSPBufferSize", {&length, &count}), 512);
    EXPECT_TRUE(log.Contains("DSP ringbuffer of 1024 samples (x 1) is invalid for this platform")) << log.Text();
    // Going back to the old size also rebuilds the system, which ends what was playing.
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioScriptingTest, TheDSPTimeStandsStillWhilePaused)
{
    // Some time is mixed first, so that a clock stuck at 0 could not pass for one that is paused.
    m_Audio.Mix(0.5);
    const double before = CallValue<double>("DSPTime", {});
    EXPECT_GT(before, 0.0);
    m_Audio.Manager().SetPause(true);
    m_Audio.Mix(0.5);
    // The test's clock moved by half a second, yet the DSP time must be exactly the same, so the
    // doubles are compared without a tolerance.
    EXPECT_EQ(CallValue<double>("DSPTime", {}), before);
    m_Audio.Manager().SetPause(false);
    m_Audio.Mix(0.5);
    // After the pause the time goes on from where it stood.
    EXPECT_GT(CallValue<double>("DSPTime", {}), before);
}

