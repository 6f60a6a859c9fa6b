/*
 * Checks the audio filter components against the DSP units the kit makes for them. A test adds
 * filters through the scene fixture, sets their fields, causes a push or a chain build with
 * Update, SetEnabled, Play or a mix, and then reads the parameters back from the unit. Comparing
 * both sides catches a field that was stored but not sent. The unit belongs to the running audio
 * system, while the field values belong to the component, so the values have to outlive a released
 * unit or a restart. The later tests listen to the master output or move a source to check filters
 * inside a playing chain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AudioSceneFixture.h"
#include "LogCapture.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class AudioFilterTest : public AudioSceneTest
{
protected:
    // Each call makes a game object of its own, so several filters in one test do not end up in
    // the same chain, even under the same default name.
    template<class T>
    T& MakeFilter(const char* name = "Effects")
    {
        return Add<T>(MakeGameObject(name));
    }
    // Reads from the unit, not from the component. The filter must already have a unit, so tests
    // that may lack one assert on GetDSP first. A failed read is reported here and the test goes
    // on with whatever value holds, which starts at -1.
    static float Parameter(const AudioFilter& filter, int index)
    {
        float value = -1.0F;
        EXPECT_EQ(filter.GetDSP()->GetParameter(index, &value, nullptr, 0), AudioKit::kResultOK);
        return value;
    }
    static bool Bypassed(const AudioFilter& filter)
    {
        bool bypass = false;
        filter.GetDSP()->GetBypass(&bypass);
        return bypass;
    }
    // The mean absolute level of the master group's last output block.
    float MasterLevel()
    {
        // The samples are averaged by absolute value, since a wave that swings around zero would
        // otherwise cancel itself out.
        AudioKit::ChannelGroup* master = nullptr;
        m_Audio.Manager().GetFMODSystem()->GetMasterChannelGroup(&master);
        // The window starts zero-filled, so samples the kit does not write count as silence.
        std::vector<float> wave(256, 0.0F);
        master->GetWaveData(wave.data(), static_cast<int>(wave.size()), 0);
        float sum = 0.0F;
        for (const float value : wave)
            sum += std::fabs(value);
        return sum / static_cast<float>(wave.size());
    }
};

// Takes the last count child names. A type's own fields are stored after the inherited ones, so
// asking for 4 on the echo filter leaves out m_Enabled and the rest of the base. The count must
// not exceed the number of children.
std::vector<std::string> OwnNames(const TypeTree& tree, size_t count)
{
    const std::vector<std::string> names = ChildNames(tree);
    return std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(count), names.end());
}
}

TEST_F(AudioFilterTest, EachFilterMakesItsKitUnitAndSendsItsDefaultsInParameterOrder)
{
    struct Case
    {
        AudioFilter* filter;
        AudioKit::DSPType type;
        // Pairs of kit parameter index and expected value. Indices are written out because a
        // filter need not cover them all: the echo row goes from 1 to 3.
        std::vector<std::pair<int, float>> sent;
    };
    const std::vector<Case> cases = {
        {&MakeFilter<AudioLowPassFilter>(), AudioKit::kDSPTypeLowPass, {{0, 5000.0F}, {1, 1.0F}}},
        {&MakeFilter<AudioHighPassFilter>(), AudioKit::kDSPTypeHighPass, {{0, 5000.0F}, {1, 1.0F}}},
        {&MakeFilter<AudioEchoFilter>(), AudioKit::kDSPTypeEcho, {{0, 500.0F}, {1, 0.5F}, {3, 1.0F}, {4, 1.0F}}},
        {&MakeFilter<AudioDistortionFilter>(), AudioKit::kDSPTypeDistortion, {{0, 0.5F}}},
        {&MakeFilter<AudioChorusFilter>(),
         AudioKit::kDSPTypeChorus,
         {{0, 0.5F}, {1, 0.5F}, {2, 0.5F}, {3, 0.5F}, {4, 40.0F}, {5, 0.8F}, {6, 0.03F}}},
    };
    for (const Case& c : cases)
    {
        // Fatal on failure, because the lines below dereference the unit.
        ASSERT_NE(c.filter->GetDSP(), nullptr) << c.type;
        // Starts as unknown, which matches no row, so a type that was not written cannot pass.
        AudioKit::DSPType type = AudioKit::kDSPTypeUnknown;
        c.filter->GetDSP()->GetType(&type);
        EXPECT_EQ(type, c.type);
        EXPECT_FALSE(Bypassed(*c.filter));
        for (const auto& [index, value] : c.sent)
            EXPECT_FLOAT_EQ(Parameter(*c.filter, index), value) << c.type << " parameter " << index;
    }
}

TEST_F(AudioFilterTest, TheConsistencyCheckClampsEachFieldToItsRange)
{
    AudioEchoFilter& echo = MakeFilter<AudioEchoFilter>();
    struct EchoCase
    {
        uint32_t stored;
        uint32_t checked;
    };
    // The delay's range is 10 to 5000: 3 rises to 10, 7000 drops to 5000 and 250 stays. 4294967295
    // has the bits of a signed -1 and must come out as 10. A purely unsigned clamp would give 5000
    // instead.
    for (const EchoCase c : {EchoCase{3, 10}, EchoCase{7000, 5000}, EchoCase{4294967295U, 10}, EchoCase{250, 250}})
    {
        echo.SetDelay(c.stored);
        echo.CheckConsistency();
        EXPECT_EQ(echo.GetDelay(), c.checked) << c.stored;
    }
    // One value below and one above the range of 0 to 1, so both ends are tried.
    echo.SetDecayRatio(-1.0F);
    echo.SetWetMix(2.0F);
    echo.CheckConsistency();
    EXPECT_EQ(echo.GetDecayRatio(), 0.0F);
    EXPECT_EQ(echo.GetWetMix(), 1.0F);

    AudioChorusFilter& chorus = MakeFilter<AudioChorusFilter>();
    // The chorus has limits of its own: its delay may not fall below 0.1 and its rate may not pass
    // 20.
    chorus.SetDelay(0.0F);
    chorus.SetRate(50.0F);
    chorus.CheckConsistency();
    EXPECT_FLOAT_EQ(chorus.GetDelay(), 0.1F);
    EXPECT_EQ(chorus.GetRate(), 20.0F);

    AudioHighPassFilter& highPass = MakeFilter<AudioHighPassFilter>();
    // The cutoff is held at the top, 30000 to 22000, and the resonance at the bottom, 0 to 1.
    highPass.SetCutoffFrequency(30000.0F);
    highPass.SetHighpassResonanceQ(0.0F);
    highPass.CheckConsistency();
    EXPECT_EQ(highPass.GetCutoffFrequency(), 22000.0F);
    EXPECT_EQ(highPass.GetHighpassResonanceQ(), 1.0F);
}

TEST_F(AudioFilterTest, ALowPassWithoutKeysGetsOneFromItsCutoff)
{
    AudioLowPassFilter& filter = MakeFilter<AudioLowPassFilter>();
    // Added at run time, so reset: the default key.
    ASSERT_EQ(filter.GetCustomLowpassLevelCurve().GetKeyCount(), 1);
    // The key's value is 1 - cutoff / 22000. For the default cutoff of 5000 that is 17000 / 22000
    // = 0.7727272.
    EXPECT_FLOAT_EQ(filter.GetCustomLowpassLevelCurve().GetKey(0).value, 0.7727272F);

    // A reference to the filter's own curve: removing keys here empties the filter's curve, and
    // the key the check adds shows up through the same name.
    AnimationCurve& curve = filter.GetCustomLowpassLevelCurve();
    curve.RemoveKeys(0, curve.GetKeyCount());
    filter.SetCutoffFrequency(11000.0F);
    filter.CheckConsistency();
    ASSERT_EQ(curve.GetKeyCount(), 1);
    EXPECT_EQ(curve.GetKey(0).time, 0.0F);
    // 1 - 11000 / 22000 = 0.5, so the new key follows the current cutoff and not the default one.
    EXPECT_FLOAT_EQ(curve.GetKey(0).value, 0.5F);
    // With flat slopes on a single key at time 0 the curve is a constant level.
    EXPECT_EQ(curve.GetKey(0).inSlope, 0.0F);
    EXPECT_EQ(curve.GetKey(0).outSlope, 0.0F);
}

TEST_F(AudioFilterTest, TheStoredFormsKeepTheFieldOrderTypesAndVersions)
{
    AudioEchoFilter& echo = MakeFilter<AudioEchoFilter>();
    TypeTree echoTree;
    BuildObjectTypeTree(echo, echoTree);
    EXPECT_EQ(echoTree.m_Type, "AudioEchoFilter");
    EXPECT_EQ(echoTree.m_Version, 1);
    // The order is part of the stored format: data is read back by position, so swapping two
    // floats would exchange their values without any error.
    EXPECT_EQ(OwnNames(echoTree, 4), (std::vector<std::string>{"m_Delay", "m_DecayRatio", "m_WetMix", "m_DryMix"}));
    EXPECT_TRUE(HasTypes(echoTree, {{"m_Delay", "unsigned int"}, {"m_WetMix", "float"}, {"m_Enabled", "UInt8"}}));

    echo.SetDelay(250);
    echo.SetDryMix(0.25F);
    echo.SetWetMix(0.75F);
    const std::vector<uint8_t> bytes = WriteObject(echo);
    // The four own fields take 4 bytes each, 16 in all. The check also keeps the index below from
    // running before the start of the buffer.
    ASSERT_GE(bytes.size(), 16U);
    float tail[2] = {};
    // The last 8 bytes are the wet mix and then the dry mix. They were given different values so
    // that a swap would show.
    std::memcpy(tail, &bytes[bytes.size() - 8], 8);
    EXPECT_EQ(tail[0], 0.75F);
    EXPECT_EQ(tail[1], 0.25F);
    // A second object, whose delay starts at the default of 500, so the 250 read from it can only
    // come from the bytes.
    AudioEchoFilter& copy = MakeFilter<AudioEchoFilter>("Copy");
    ReadObject(copy, bytes);
    EXPECT_EQ(copy.GetDelay(), 250U);
    EXPECT_EQ(copy.GetDryMix(), 0.25F);
    EXPECT_EQ(copy.GetWetMix(), 0.75F);

    AudioLowPassFilter& lowPass = MakeFilter<AudioLowPassFilter>();
    TypeTree lowPassTree;
    BuildObjectTypeTree(lowPass, lowPassTree);
    EXPECT_EQ(lowPassTree.m_Version, 3);
    // The curve is stored under a name without the m_ prefix, and the name has to stay that way
    // for stored data to match.
    EXPECT_EQ(OwnNames(lowPassTree, 3), (std::vector<std::string>{"m_CutoffFrequency", "m_LowpassResonanceQ", "lowpassLevelCustomCurve"}));
    EXPECT_TRUE(HasTypes(lowPassTree, {{"lowpassLevelCustomCurve", "AnimationCurve"}}));

    TypeTree chorusTree;
    BuildObjectTypeTree(MakeFilter<AudioChorusFilter>(), chorusTree);
    // The chorus stores its dry mix first, whereas the echo stores its wet mix before the dry one.
    EXPECT_EQ(OwnNames(chorusTree, 7),
              (std::vector<std::string>{"m_DryMix", "m_WetMix1", "m_WetMix2", "m_WetMix3", "m_Delay", "m_Rate", "m_Depth"}));
}

TEST_F(AudioFilterTest, DisablingBypassesTheSameUnitAndEnablingPushesAgain)
{
    AudioDistortionFilter& filter = MakeFilter<AudioDistortionFilter>();
    // Kept for comparing addresses: disabling must leave the unit in place and only bypass it, so
    // enabling needs no new unit.
    AudioKit::DSP* const unit = filter.GetDSP();
    ASSERT_NE(unit, nullptr);
    filter.SetEnabled(false);
    EXPECT_EQ(filter.GetDSP(), unit);
    EXPECT_TRUE(Bypassed(filter));

    // Changed while the unit is bypassed. Once the filter is enabled the unit must hold 0.9 and
    // not the default 0.5.
    filter.SetDistortionLevel(0.9F);
    filter.SetEnabled(true);
    EXPECT_EQ(filter.GetDSP(), unit);
    EXPECT_FALSE(Bypassed(filter));
    EXPECT_FLOAT_EQ(Parameter(filter, 0), 0.9F);
}

TEST_F(AudioFilterTest, AChainBuildGivesADisabledFilterABypassedUnitThatCarriesItsFields)
{
    Tamso::GameObject& gameObject = MakeGameObject("Speaker");
    AudioEchoFilter& echo = Add<AudioEchoFilter>(gameObject, [](AudioEchoFilter& added) { added.SetEnabled(false); });
    echo.SetDelay(120);
    // Drops the unit, so the one found after Play must come from the chain build. GetDSP does not
    // make one on demand: it returns null after a restart in the next test.
    echo.ReleaseDSP();
    AudioClip& clip = ToneClip();
    AudioSource& source = Add<AudioSource>(gameObject, [&clip](AudioSource& added) {
        added.SetAudioClip(&clip);
        added.SetPlayOnAwake(false);
    });
    source.Play(0.0);
    ASSERT_NE(echo.GetDSP(), nullptr);
    // The new unit takes its bypass from the disabled state, yet it still receives the delay of
    // 120. Enabling it later therefore starts from the right values.
    EXPECT_TRUE(Bypassed(echo));
    EXPECT_EQ(Parameter(echo, 0), 120.0F);
}

TEST_F(AudioFilterTest, AfterAnAudioRestartFreshUnitsSoundAsSet)
{
    Tamso::GameObject& gameObject = MakeGameObject("Speaker");
    AudioLowPassFilter& filter = Add<AudioLowPassFilter>(gameObject);
    AudioClip& clip = ToneClip();
    AudioSource& source = Add<AudioSource>(gameObject, [&clip](AudioSource& added) {
        added.SetAudioClip(&clip);
        added.SetPlayOnAwake(false);
    });
    filter.SetCutoffFrequency(1234.0F);
    filter.Update();
    // The restart discards the units with the old system. The filter must let go of its pointer
    // too, or it would refer to a unit that no longer exists.
    m_Audio.Manager().ReloadAudioSystem();
    EXPECT_EQ(filter.GetDSP(), nullptr);
    // Playing builds the chain again. The old unit is gone, so the 1234 in the new one has to come
    // from the component's field.
    source.Play(0.0);
    ASSERT_NE(filter.GetDSP(), nullptr);
    EXPECT_EQ(Parameter(filter, 0), 1234.0F);
}

TEST_F(AudioFilterTest, ASourceWithoutClipPlaysOnlyScriptFilters)
{
    Tamso::GameObject& gameObject = MakeGameObject("Lonely");
    // A built-in filter does not count as a custom one, so its presence must not let a source
    // without a clip play.
    Add<AudioHighPassFilter>(gameObject);
    AudioSource& source = Add<AudioSource>(gameObject, [](AudioSource& added) { added.SetPlayOnAwake(false); });
    // Must exist before Play, which logs the message.
    LogCapture log;
    source.Play(0.0);
    EXPECT_TRUE(log.Contains("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (Lonely)."))
        << log.Text();
    EXPECT_TRUE(source.GetMainChannel().IsNull());
}

TEST_F(AudioFilterTest, AFilterAddedToTheListenerAtRunTimeIsHeardAtOnceExceptByBypassingSources)
{
    Tamso::GameObject& ears = MakeGameObject("Ears");
    Add<AudioListener>(ears);
    AudioClip& clip = ToneClip(44100 * 4, false, 0.5F);
    AudioSource& source = Add<AudioSource>(MakeGameObject("Speaker"), [&clip](AudioSource& added) {
        added.SetAudioClip(&clip);
        added.SetPlayOnAwake(false);
        // Looping keeps the source sounding through all three mixes, so a drop in level comes from
        // the filter and not from the end of the clip.
        added.SetLoop(true);
    });
    // The master group keeps its output from the first look on.
    MasterLevel();
    source.Play(0.0);
    m_Audio.Mix(0.2);
    EXPECT_GT(MasterLevel(), 0.1F);

    // A constant level does not pass a high-pass at its top cutoff.
    Add<AudioHighPassFilter>(ears, [](AudioHighPassFilter& added) { added.SetCutoffFrequency(22000.0F); });
    // The source is not played again: the filter has to enter the chain of a listener that is
    // already being heard.
    m_Audio.Mix(0.2);
    EXPECT_LT(MasterLevel(), 0.01F);

    // Changed on a playing source, with the filter still on the listener. The level can only
    // return if the source is routed around the listener's effects from the next mix on.
    source.SetBypassListenerEffects(true);
    m_Audio.Mix(0.2);
    EXPECT_GT(MasterLevel(), 0.1F);
}

TEST_F(AudioFilterTest, TheLowPassCurveDrivesTheCutoffByDistance)
{
    Tamso::GameObject& ears = MakeGameObject("Ears");
    Add<AudioListener>(ears);
    Tamso::GameObject& speaker = MakeGameObject("Speaker");
    AudioLowPassFilter& filter = Add<AudioLowPassFilter>(speaker);
    AudioClip& clip = ToneClip(44100 * 4, true);
    AudioSource& source = Add<AudioSource>(speaker, [&clip](AudioSource& added) {
        added.SetAudioClip(&clip);
        added.SetPlayOnAwake(false);
        added.SetLoop(true);
    });
    // The curve's time is distance divided by this maximum, so 50 units away reads the curve at
    // 0.5.
    source.SetMaxDistance(100.0F);
    source.Play(0.0);

    // One key never drives it.
    m_Audio.Mix(0.02);
    // The curve still holds just its default key, so the mix must leave the cutoff at the 5000
    // that was set.
    EXPECT_EQ(filter.GetCutoffFrequency(), 5000.0F);

    const Keyframe keys[] = {Keyframe(0.0F, 0.0F), Keyframe(1.0F, 1.0F)};
    // AssignKeys takes a begin and an end pointer. Two keys are enough for the curve to take over
    // the cutoff.
    filter.GetCustomLowpassLevelCurve().AssignKeys(keys, keys + 2);
    struct Case
    {
        float distance;
        float cutoff;
    };
    // The cutoff is 22000 - value * 21990, so it runs from 22000 at value 0 down to 10 at value 1.
    // At 50 the value is 0.5, giving 22000 - 10995 = 11005. At 300 the time would be 3, which is
    // held at the last key and gives 10 again.
    for (const Case c : {Case{0.0F, 22000.0F}, Case{100.0F, 10.0F}, Case{300.0F, 10.0F}, Case{50.0F, 22000.0F - 0.5F * 21990.0F}})
    {
        speaker.GetTransform()->SetPosition(Vector3f(0.0F, 0.0F, c.distance));
        m_Audio.Mix(0.02);
        EXPECT_NEAR(filter.GetCutoffFrequency(), c.cutoff, 0.5F) << c.distance;
        // The component's field and the unit must agree: a cutoff moved by distance has to be sent
        // as well as stored.
        EXPECT_NEAR(Parameter(filter, 0), c.cutoff, 0.5F) << c.distance;
    }
}

// Every channel's 3D update moves the cutoff, so a source heard only through one-shots has its
// low-pass follow the distance too.
TEST_F(AudioFilterTest, TheLowPassCurveFollowsASourceThatPlaysOnlyOneShots)
{
    Tamso::GameObject& ears = MakeGameObject("Ears");
    Add<AudioListener>(ears);
    Tamso::GameObject& speaker = MakeGameObject("Speaker");
    AudioLowPassFilter& filter = Add<AudioLowPassFilter>(speaker);
    const Keyframe keys[] = {Keyframe(0.0F, 0.0F), Keyframe(1.0F, 1.0F)};
    filter.GetCustomLowpassLevelCurve().AssignKeys(keys, keys + 2);
    AudioClip& clip = ToneClip(44100 * 4, true);
    // The source has no clip of its own, so no main channel plays and the one-shot's channel alone
    // can move the cutoff.
    AudioSource& source = Add<AudioSource>(speaker, [](AudioSource& added) { added.SetPlayOnAwake(false); });
    source.SetMaxDistance(100.0F);
    // Half the maximum distance, so the expected cutoff is 11005.
    speaker.GetTransform()->SetPosition(Vector3f(0.0F, 0.0F, 50.0F));
    source.PlayOneShot(clip, 1.0F);
    m_Audio.Mix(0.02);
    EXPECT_NEAR(filter.GetCutoffFrequency(), 22000.0F - 0.5F * 21990.0F, 0.5F);
    EXPECT_NEAR(Parameter(filter, 0), 22000.0F - 0.5F * 21990.0F, 0.5F);
}

namespace
{
// The fourteen parameters the reverb filter's unit holds.
std::vector<float> ReverbParameters(const AudioFilter& filter)
{
    // Element n is kit parameter n, so element 1 in the tests below is the room level.
    std::vector<float> values(14, 0.0F);
    for (int index = 0; index < 14; ++index)
        filter.GetDSP()->GetParameter(index, &values[static_cast<size_t>(index)], nullptr, 0);
    return values;
}
}

TEST_F(AudioFilterTest, AReverbFilterSendsItsDefaultsThenThePresetRowsItSelects)
{
    AudioReverbFilter& filter = MakeFilter<AudioReverbFilter>();
    EXPECT_EQ(filter.GetReverbPreset(), kReverbPresetUser);
    AudioKit::DSPType type = AudioKit::kDSPTypeUnknown;
    filter.GetDSP()->GetType(&type);
    EXPECT_EQ(type, AudioKit::kDSPTypeSFXReverb);
    EXPECT_EQ(ReverbParameters(filter),
              (std::vector<float>{0.0F, 0.0F, 0.0F, 1.0F, 0.5F, -10000.0F, 0.0F, 0.0F, 0.04F, 100.0F, 100.0F, 5000.0F, 0.0F, 250.0F}));

    // A preset does not supply the dry level and the reflections delay, so these two must survive
    // the selection. The vector below shows -300 and 0.05 kept while the room goes from 0 to
    // -1000.
    filter.SetDryLevel(-300.0F);
    filter.SetReflectionsDelay(0.05F);
    // No Update follows, so setting the preset has to push by itself.
    filter.SetReverbPreset(kReverbPresetGeneric);
    EXPECT_EQ(ReverbParameters(filter), (std::vector<float>{-300.0F, -1000.0F, -100.0F, 1.49F, 0.83F, -2602.0F, 0.05F, 200.0F, 0.011F,
                                                            100.0F, 100.0F, 5000.0F, 0.0F, 250.0F}));

    // A table preset wins at each push over the properties it supplies.
    filter.SetReverbPreset(kReverbPresetHangar);
    // The preset's -1000 replaces this value in the component as well as in the unit.
    filter.SetRoom(-5000.0F);
    filter.Update();
    EXPECT_EQ(ReverbParameters(filter)[1], -1000.0F);
    EXPECT_EQ(filter.GetRoom(), -1000.0F);

    // Leaving the table keeps the values, which are then sent as written; so are negative presets.
    for (const AudioReverbPreset preset : {kReverbPresetUser, static_cast<AudioReverbPreset>(-4)})
    {
        filter.SetReverbPreset(preset);
        // 10.05 is the decay time left over from the hangar preset: neither of the two presets
        // tried here may reset it.
        EXPECT_FLOAT_EQ(filter.GetDecayTime(), 10.05F);
        filter.SetRoom(-5000.0F);
        filter.Update();
        EXPECT_EQ(ReverbParameters(filter)[1], -5000.0F) << preset;
    }
}

TEST_F(AudioFilterTest, SettingTheSameReverbPresetPushesAgain)
{
    AudioReverbFilter& filter = MakeFilter<AudioReverbFilter>();
    filter.SetReverbPreset(kReverbPresetLivingroom);
    // Written straight to the unit, so the component does not know of it. Returning early on an
    // unchanged preset would leave -7000 in place.
    filter.GetDSP()->SetParameter(1, -7000.0F);
    filter.SetReverbPreset(kReverbPresetLivingroom);
    EXPECT_EQ(ReverbParameters(filter)[1], -1000.0F);
}

TEST_F(AudioFilterTest, TheReverbFilterChecksItsOwnRangesAndStoresTheDelayLast)
{
    AudioReverbFilter& filter = MakeFilter<AudioReverbFilter>();
    filter.SetReflectionsDelay(5.0F);
    filter.SetLFReference(5000.0F);
    filter.SetRoomRolloff(12.0F);
    filter.SetHFReference(10.0F);
    filter.CheckConsistency();
    // The first two values pass the check unchanged. The rolloff drops from 12 to 10 and the
    // high-frequency reference rises from 10 to 20.
    EXPECT_EQ(filter.GetReflectionsDelay(), 5.0F);
    EXPECT_EQ(filter.GetLFReference(), 5000.0F);
    EXPECT_EQ(filter.GetRoomRolloff(), 10.0F);
    EXPECT_EQ(filter.GetHFReference(), 20.0F);

    TypeTree tree;
    BuildObjectTypeTree(filter, tree);
    // The reflections delay is stored next to last, just before the preset, although it is sent as
    // parameter 6. Storage order and parameter order are separate and must not be derived from
    // each other.
    EXPECT_EQ(OwnNames(tree, 16),
              (std::vector<std::string>{"m_DryLevel", "m_Room", "m_RoomHF", "m_RoomRolloff", "m_DecayTime", "m_DecayHFRatio",
                                        "m_ReflectionsLevel", "m_ReverbLevel", "m_ReverbDelay", "m_Diffusion", "m_Density",
                                        "m_HFReference", "m_RoomLF", "m_LFReference", "m_ReflectionsDelay", "m_ReverbPreset"}));
    EXPECT_TRUE(HasTypes(tree, {{"m_ReverbPreset", "int"}, {"m_DryLevel", "float"}}));
}
