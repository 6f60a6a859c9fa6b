/*
 * Drives AudioSource through its public calls over a live audio manager and reads the results back
 * from the kit's channels and groups. MakeSource sets the clip and flags before the source awakes;
 * a test then plays, moves or reroutes the source and calls Mix to advance the kit's clock. Small
 * helpers turn the kit's out-parameter getters into values that can be compared at once. The last
 * tests swap in a physics module, walk the source's references, and use a source over a manager
 * whose kit did not start, where its groups stay null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

#include "AudioSceneFixture.h"
#include "LogCapture.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/NullPhysics.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// A source on its own game object, not playing on awake unless asked.
class AudioSourceTest : public AudioSceneTest
{
protected:
    // The clip and the flag are set in the prepare step because attaching wakes the source, and a
    // source with play on awake starts right there. The position is set on the game object before
    // the source exists, so the first displacement is measured from it and not from the origin.
    AudioSource& MakeSource(AudioClip* clip, bool playOnAwake = false, const Vector3f& position = Vector3f::zero)
    {
        Tamso::GameObject& gameObject = MakeGameObject("Speaker", position);
        return Add<AudioSource>(gameObject, [clip, playOnAwake](AudioSource& source) {
            source.SetAudioClip(clip);
            source.SetPlayOnAwake(playOnAwake);
        });
    }
    // The clock counts output samples, so differences of it compare directly with seconds times
    // the output rate.
    uint64_t DSPClock()
    {
        uint64_t clock = 0;
        m_Audio.Manager().GetFMODSystem()->GetDSPClock(&clock);
        return clock;
    }
    static uint64_t StartOf(AudioKit::Channel channel)
    {
        uint64_t start = 0;
        channel.GetDelay(AudioKit::kDelayDSPClockStart, &start);
        return start;
    }
    static unsigned int PositionOf(AudioKit::Channel channel)
    {
        unsigned int position = 0;
        channel.GetPosition(&position, AudioKit::kTimeUnitPCM);
        return position;
    }
    // A failed query counts as not playing. This lets the tests ask a channel handle that they
    // kept after its sound was stopped or had ended.
    static bool Plays(AudioKit::Channel channel)
    {
        bool playing = false;
        return channel.IsPlaying(&playing) == AudioKit::kResultOK && playing;
    }
};

std::string GroupName(AudioKit::ChannelGroup* group)
{
    // A null group leaves the buffer zeroed and gives an empty name, so a comparison with an
    // expected name fails as an ordinary check instead of crashing.
    char name[64] = {};
    if (group != nullptr)
        group->GetName(name, sizeof(name));
    return name;
}

// The group itself must not be null; a null result means that the kit reported no parent.
AudioKit::ChannelGroup* ParentOf(AudioKit::ChannelGroup* group)
{
    AudioKit::ChannelGroup* parent = nullptr;
    group->GetParentGroup(&parent);
    return parent;
}
}

TEST_F(AudioSourceTest, ANewSourceHasTheDefaults)
{
    AudioSource& source = MakeSource(nullptr, true);
    EXPECT_EQ(source.GetVolume(), 1.0F);
    EXPECT_EQ(source.GetPitch(), 1.0F);
    EXPECT_EQ(source.GetPriority(), 128);
    EXPECT_EQ(source.GetDopplerLevel(), 1.0F);
    EXPECT_EQ(source.GetMinDistance(), 1.0F);
    EXPECT_EQ(source.GetMaxDistance(), 500.0F);
    EXPECT_EQ(source.GetPan(), 0.0F);
    EXPECT_TRUE(source.GetPlayOnAwake());
    // Play on awake is set here, but there is no clip, so waking starts nothing.
    EXPECT_FALSE(source.IsPlaying());
    const AnimationCurve& rolloff = source.GetRolloffCurve();
    // The default rolloff curve runs from 1 at time 0 to 0 at time 1, where time is the distance
    // as a fraction of the maximum distance. The count is asserted first because the key reads
    // below need both keys.
    ASSERT_EQ(rolloff.GetKeyCount(), 2);
    EXPECT_EQ(rolloff.GetKey(0).time, 0.0F);
    EXPECT_EQ(rolloff.GetKey(0).value, 1.0F);
    EXPECT_EQ(rolloff.GetKey(1).time, 1.0F);
    EXPECT_EQ(rolloff.GetKey(1).value, 0.0F);
    EXPECT_EQ(rolloff.GetStoredPreInfinity(), kCurveWrapClamp);
    EXPECT_EQ(rolloff.GetStoredPostInfinity(), kCurveWrapClamp);
    ASSERT_EQ(source.GetPanLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).value, 1.0F);
    ASSERT_EQ(source.GetSpreadCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetSpreadCurve().GetKey(0).value, 0.0F);
    // The private groups exist from the awake on.
    EXPECT_EQ(GroupName(source.GetDryGroup()), "Dry Group");
    EXPECT_EQ(GroupName(source.GetWetGroup()), "Wet Group");
}

TEST_F(AudioSourceTest, ASourceMadeOnTheLoadingThreadGetsItsGroupsWhenItWakes)
{
    // Made on the main thread, the source routes its groups at once.
    Tamso::GameObject& speaker = MakeGameObject("Speaker");
    AudioSource& made = static_cast<AudioSource&>(Track(*Object::Produce(ClassID(AudioSource), 0, kMemBaseObject, kCreateObjectDefault)));
    // This source was never added to a game object, so its groups come from its creation and not
    // from an awake.
    EXPECT_EQ(ParentOf(made.GetWetGroup()), m_Audio.Manager().GetChannelGroupFXUseVolume());

    AudioSource* loaded = nullptr;
    // The creation mode must match the thread: kCreateObjectFromNonMainThread makes the source
    // leave its groups alone. The join comes before the first read of the pointer, so the two
    // threads never use it at the same time.
    std::thread loading([&loaded] {
        loaded = static_cast<AudioSource*>(Object::Produce(ClassID(AudioSource), 0, kMemBaseObject, kCreateObjectFromNonMainThread));
    });
    loading.join();
    ASSERT_NE(loaded, nullptr);
    Track(*loaded);
    EXPECT_EQ(loaded->GetDryGroup(), nullptr);
    EXPECT_EQ(loaded->GetWetGroup(), nullptr);
    // Adding the component wakes it on the main thread, and this is where the missing groups are
    // made and routed: dry into wet, wet into the manager's group.
    speaker.AddComponentInternal(loaded);
    ASSERT_NE(loaded->GetWetGroup(), nullptr);
    EXPECT_EQ(ParentOf(loaded->GetDryGroup()), loaded->GetWetGroup());
    EXPECT_EQ(ParentOf(loaded->GetWetGroup()), m_Audio.Manager().GetChannelGroupFXUseVolume());
}

TEST_F(AudioSourceTest, TheStoredFormKeepsItsOrderAlignmentAndVersion)
{
    AudioSource& source = MakeSource(nullptr);
    TypeTree tree;
    BuildObjectTypeTree(source, tree);
    EXPECT_EQ(tree.m_Type, "AudioSource");
    EXPECT_EQ(tree.m_Version, 3);
    const std::vector<std::string> names = ChildNames(tree);
    // The fields of the base classes come first in the tree, so the source's own 18 are taken from
    // the end. A field added, removed or moved in the transfer changes this list and the byte
    // offsets checked further down.
    const std::vector<std::string> own(names.end() - 18, names.end());
    EXPECT_EQ(own, (std::vector<std::string>{"m_audioClip", "m_PlayOnAwake", "m_Volume", "m_Pitch", "Loop", "Mute", "Priority",
                                              "DopplerLevel", "MinDistance", "MaxDistance", "Pan2D", "rolloffMode", "BypassEffects",
                                              "BypassListenerEffects", "BypassReverbZones", "rolloffCustomCurve",
                                              "panLevelCustomCurve", "spreadCustomCurve"}));
    for (const TypeTree& child : tree.m_Children)
    {
        if (child.m_Name == "m_PlayOnAwake")
        {
            EXPECT_EQ(child.m_MetaFlags & 0x800, 0x800);
        }
    }

    source.SetVolume(0.25F);
    source.SetLoop(true);
    source.SetMute(true);
    source.SetPriority(7);
    source.SetBypassReverbZones(true);
    source.SetRolloffMode(kRolloffLinear);
    const std::vector<uint8_t> bytes = WriteObject(source);
    // From the end: the three curves (2, 1 and 1 keys of 16 bytes, each with its count and two
    // wrap modes: 100 bytes), the bypass flags padded to 4, six 4-byte fields, loop and mute
    // padded to 4, pitch, volume, play on awake padded to 4.
    const size_t end = bytes.size();
    // Reads 4 bytes at a distance counted from the end, so the size of the base class data does
    // not matter. The copy through memcpy avoids a misaligned read from the byte buffer.
    auto intAt = [&bytes, end](size_t back) {
        int32_t value = 0;
        std::memcpy(&value, &bytes[end - back], 4);
        return value;
    };
    auto floatAt = [&bytes, end](size_t back) {
        float value = 0.0F;
        std::memcpy(&value, &bytes[end - back], 4);
        return value;
    };
    // The curves take 4 keys * 16 + 3 * 12 = 100 bytes, so 100 back from the end is the key count
    // of the rolloff curve, the first of the three.
    EXPECT_EQ(intAt(100), 2);
    // Three one-byte flags and a padding byte read as one little-endian integer. Only the third
    // flag, BypassReverbZones, was set, which gives 0x00010000. Loop and mute at 132 are the first
    // two bytes of their group, hence 0x00000101.
    EXPECT_EQ(intAt(104), 0x00010000);
    EXPECT_EQ(intAt(108), kRolloffLinear);
    EXPECT_EQ(floatAt(116), 500.0F);
    EXPECT_EQ(floatAt(120), 1.0F);
    EXPECT_EQ(intAt(128), 7);
    EXPECT_EQ(intAt(132), 0x00000101);
    EXPECT_EQ(floatAt(136), 1.0F);
    EXPECT_EQ(floatAt(140), 0.25F);
    EXPECT_EQ(intAt(144), 0);

    AudioSource& copy = MakeSource(nullptr);
    // Reading must use up exactly the bytes that were written; a smaller or larger count would
    // mean that the reading and writing sides disagree about the layout.
    ASSERT_EQ(ReadObject(copy, bytes), bytes.size());
    EXPECT_EQ(copy.GetVolume(), 0.25F);
    EXPECT_TRUE(copy.GetLoop());
    EXPECT_TRUE(copy.GetMute());
    EXPECT_EQ(copy.GetPriority(), 7);
    EXPECT_TRUE(copy.GetBypassReverbZones());
    EXPECT_EQ(copy.GetRolloffMode(), kRolloffLinear);
    EXPECT_EQ(copy.GetRolloffCurve().GetKeyCount(), 2);
}

TEST_F(AudioSourceTest, ConsistencyKeepsStoredValuesInRange)
{
    AudioSource& source = MakeSource(nullptr);
    source.SetMinDistance(1.0F);
    // The setters keep their own rules; the stored form can hold anything.
    source.SetPitch(5.0F);
    // The setter stores a pitch of 5 as it is, and CheckConsistency later brings it down to 3. The
    // maximum distance and the priority are limited by their setters already: 0.5 is raised to the
    // minimum of 1, and 300 is cut to 255.
    EXPECT_EQ(source.GetPitch(), 5.0F);
    // Emptying the curve gives CheckConsistency something to repair: it puts back the two default
    // keys, 1 and then 0.
    source.GetRolloffCurve().RemoveKeys(0, source.GetRolloffCurve().GetKeyCount());
    source.SetMaxDistance(0.5F);
    EXPECT_EQ(source.GetMaxDistance(), 1.0F);
    source.SetPriority(300);
    EXPECT_EQ(source.GetPriority(), 255);

    source.CheckConsistency();
    EXPECT_EQ(source.GetPitch(), 3.0F);
    // The setter allows a maximum equal to the minimum, but the consistency check pushes it just
    // above, from 1 to 1.000001. The second check states the rule itself, that the maximum ends up
    // strictly greater.
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 1.000001F);
    EXPECT_GT(source.GetMaxDistance(), 1.0F);
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(0).value, 1.0F);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(1).value, 0.0F);

    // A curve of one key keeps that key in 0 .. 1.
    const Keyframe loud(0.0F, 4.0F);
    source.GetPanLevelCurve().AssignKeys(&loud, &loud + 1);
    source.CheckConsistency();
    EXPECT_EQ(source.GetPanLevel(), 1.0F);
}

TEST_F(AudioSourceTest, PitchSetterRefusesNaNAndInfinity)
{
    AudioSource& source = MakeSource(nullptr);
    // A pitch of 10 differs from the default of 1, so finding it again after each refused value
    // shows that the old value was kept and not reset.
    source.SetPitch(10.0F);
    EXPECT_EQ(source.GetPitch(), 10.0F);
    const struct
    {
        float pitch;
        const char* message;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"},
                 {std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
                 {-std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"}};
    for (const auto& c : cases)
    {
        // A new capture for each case keeps a message of an earlier round from satisfying the
        // check of this one.
        LogCapture log;
        source.SetPitch(c.pitch);
        EXPECT_EQ(source.GetPitch(), 10.0F);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
}

TEST_F(AudioSourceTest, PanLevelAndSpreadAreSingleKeyCurves)
{
    AudioSource& source = MakeSource(nullptr);
    const struct
    {
        float spread;
        float stored;
        float key;
    } cases[] = {{720.0F, 360.0F, 1.0F}, {-5.0F, 0.0F, 0.0F}, {90.0F, 90.0F, 0.25F}};
    for (const auto& c : cases)
    {
        source.SetSpread(c.spread);
        EXPECT_EQ(source.GetSpread(), c.stored);
        ASSERT_EQ(source.GetSpreadCurve().GetKeyCount(), 1);
        EXPECT_EQ(source.GetSpreadCurve().GetKey(0).value, c.key);
    }
    source.SetPanLevel(2.0F);
    EXPECT_EQ(source.GetPanLevel(), 1.0F);
    source.SetPanLevel(0.3F);
    EXPECT_EQ(source.GetPanLevel(), 0.3F);
}

TEST_F(AudioSourceTest, PlayTwiceRestartsTheMainChannelWhileOneShotsGoOn)
{
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource(&clip);
    source.PlayOneShot(clip, 1.0F);
    // No main channel exists yet, so the position is stored in the source and used as the starting
    // point of each Play below.
    source.SetTimeSamples(100);
    source.Play(0.0);
    m_Audio.Mix(0.05);
    const AudioKit::Channel first = source.GetMainChannel();
    ASSERT_FALSE(first.IsNull());
    EXPECT_TRUE(source.IsPlaying());

    source.Play(0.0);
    const AudioKit::Channel second = source.GetMainChannel();
    ASSERT_FALSE(second.IsNull());
    // A second Play does not reuse the running channel: it stops that one and takes another.
    EXPECT_NE(first, second);
    EXPECT_FALSE(Plays(first));
    // The first channel had moved on during the mix, but the new one begins at the stored 100
    // again. Nothing is mixed after the second Play, so the position can be compared exactly.
    EXPECT_EQ(PositionOf(second), 100U);
    ASSERT_EQ(source.GetOneShots().size(), 1U);
    EXPECT_TRUE(Plays(source.GetOneShots()[0]->channel));
    // Both kinds of channel lead back to their source, one-shots as well as the main channel.
    EXPECT_EQ(GetSourceFromChannel(source.GetOneShots()[0]->channel), &source);
    EXPECT_EQ(GetSourceFromChannel(second), &source);
}

// A short clip ends between two frames; playing the source again starts the clip afresh and
// reports nothing about the ended channel.
TEST_F(AudioSourceTest, PlayAfterTheClipHasEndedStartsItAgainQuietly)
{
    AudioClip& clip = ToneClip(441);
    AudioSource& source = MakeSource(&clip);
    source.Play(0.0);
    // The clip holds 441 frames, or 0.01 s, so a mix of 0.1 s runs well past its end.
    m_Audio.Mix(0.1);
    const AudioKit::Channel ended = source.GetMainChannel();
    EXPECT_FALSE(Plays(ended));

    // The capture starts after the first play, so the empty text speaks for the second Play alone.
    LogCapture capture;
    source.Play(0.0);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_NE(source.GetMainChannel(), ended);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseThenPlayResumesTheSameChannel)
{
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource(&clip);
    source.Play(0.0);
    m_Audio.Mix(0.1);
    const AudioKit::Channel channel = source.GetMainChannel();
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    const unsigned int position = PositionOf(channel);
    // The position has to have moved before the pause; otherwise the equality after the next mix
    // would also hold for a channel that never ran.
    EXPECT_GT(position, 0U);
    m_Audio.Mix(0.1);
    EXPECT_EQ(PositionOf(channel), position);

    // On a paused source Play resumes instead of restarting: the channel stays the same and goes
    // on from the held position.
    source.Play(0.0);
    EXPECT_EQ(source.GetMainChannel(), channel);
    EXPECT_TRUE(source.IsPlaying());
    m_Audio.Mix(0.1);
    EXPECT_GT(PositionOf(channel), position);
}

TEST_F(AudioSourceTest, StopEndsEveryOneShot)
{
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource(&clip);
    for (int i = 0; i < 3; ++i)
    {
        source.PlayOneShot(clip, 0.5F);
        // One-shots have channels of their own and do not count for IsPlaying, which follows the
        // main channel.
        EXPECT_FALSE(source.IsPlaying());
    }
    ASSERT_EQ(source.GetOneShots().size(), 3U);
    // The channels are copied out first because Stop empties the one-shot list, and the handles
    // are needed afterwards to see that each sound has ended.
    std::vector<AudioKit::Channel> channels;
    for (const OneShot* oneShot : source.GetOneShots())
        channels.push_back(oneShot->channel);
    source.Stop(true);
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_FALSE(source.IsPlaying());
    for (const AudioKit::Channel& channel : channels)
        EXPECT_FALSE(Plays(channel));
    // Starting at -1 keeps a query that wrote nothing from passing as zero channels playing.
    int playing = -1;
    m_Audio.Manager().GetFMODSystem()->GetChannelsPlaying(&playing);
    EXPECT_EQ(playing, 0);
}

TEST_F(AudioSourceTest, ADisabledOrInactiveSourceDoesNotPlay)
{
    AudioClip& clip = ToneClip();
    AudioSource& disabled = MakeSource(&clip);
    disabled.SetEnabled(false);
    AudioSource& inactive = MakeSource(&clip);
    inactive.GetGameObject()->SetActive(false);
    for (AudioSource* source : {&disabled, &inactive})
    {
        LogCapture log;
        source->Play(0.0);
        source->PlayOneShot(clip, 1.0F);
        // Two messages are expected, one from Play and one from PlayOneShot. Either a disabled
        // component or an inactive game object is enough to refuse both.
        EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2) << log.Text();
        EXPECT_TRUE(source->GetMainChannel().IsNull());
        EXPECT_TRUE(source->GetOneShots().empty());
    }
}

// Having nothing to play is not an error: Play takes no channel and, unlike on a disabled source,
// logs nothing.
TEST_F(AudioSourceTest, PlayWithoutClipOrFiltersDoesNothing)
{
    AudioSource& source = MakeSource(nullptr);
    LogCapture log;
    source.Play(0.0);
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled)
{
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource(&clip, true);
    EXPECT_TRUE(source.IsPlaying());
    // Disabling stops the source and gives up its main channel, and enabling it again starts it as
    // waking did, without a call to Play.
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TimeSetWhileStoppedIsWhereTheNextPlayStarts)
{
    AudioClip& clip = ToneClip(44100 * 3);
    AudioSource& source = MakeSource(&clip);
    source.SetTime(1.5F);
    EXPECT_FLOAT_EQ(source.GetTime(), 1.5F);
    // The time is kept in samples of the clip: 1.5 s * 44100 = 66150. The clip lasts 3 s, so this
    // lies inside it.
    EXPECT_EQ(source.GetTimeSamples(), 66150U);
    source.Play(0.0);
    EXPECT_EQ(PositionOf(source.GetMainChannel()), 66150U);
    EXPECT_NEAR(source.GetTime(), 1.5F, 0.001F);
}

TEST_F(AudioSourceTest, DelayedAndScheduledStartsReachTheChannelAtTheNextUpdate)
{
    AudioClip& clip = ToneClip();
    AudioSource& delayed = MakeSource(&clip);
    AudioSource& scheduled = MakeSource(&clip);
    const int rate = m_Audio.OutputRate();
    // Moves the clock away from zero, so that a start counted from now and one counted from the
    // clock's zero give different numbers.
    m_Audio.Mix(0.1);
    // The sign selects the meaning. A negative value is a delay from now, so -2 starts two seconds
    // after the current clock; a positive value is a time on the clock itself, so 3 means 3 * rate
    // whatever the clock shows.
    delayed.Play(-2.0);
    scheduled.Play(3.0);
    EXPECT_EQ(StartOf(delayed.GetMainChannel()), 0U);
    // The clock is read before the update that turns the delay into a start time. Mixing 0 s runs
    // that update without moving the clock on, so the expected start is exact.
    const uint64_t now = DSPClock();
    m_Audio.Mix(0.0);
    EXPECT_EQ(StartOf(delayed.GetMainChannel()), now + 2U * static_cast<uint64_t>(rate));
    EXPECT_EQ(StartOf(scheduled.GetMainChannel()), 3U * static_cast<uint64_t>(rate));
    EXPECT_TRUE(delayed.m_HasScheduledStart);

    // Without a playing channel there is nothing to schedule, and the call leaves the flag unset.
    AudioSource& idle = MakeSource(&clip);
    idle.SetScheduledStartTime(1.0);
    EXPECT_FALSE(idle.m_HasScheduledStart);
}

TEST_F(AudioSourceTest, PauseOfTheManagerShiftsScheduledStarts)
{
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource(&clip);
    const uint64_t rate = static_cast<uint64_t>(m_Audio.OutputRate());
    source.Play(0.0);
    source.SetScheduledStartTime(5.0);
    // On a source that is already playing the new start reaches the channel at once, without
    // waiting for an update as after Play with a delay.
    EXPECT_EQ(StartOf(source.GetMainChannel()), 5U * rate);
    m_Audio.Manager().SetPause(true);
    EXPECT_FALSE(source.IsPlaying());
    const uint64_t before = DSPClock();
    m_Audio.Mix(0.5);
    m_Audio.Mix(0.5);
    // The kit's clock runs on while the manager is paused. The pause is measured on that clock
    // rather than taken as exactly one second, so the check does not depend on how a mix is split
    // into blocks.
    const uint64_t pausedFor = DSPClock() - before;
    EXPECT_GT(pausedFor, 0U);
    m_Audio.Manager().SetPause(false);
    EXPECT_EQ(StartOf(source.GetMainChannel()), 5U * rate + pausedFor);
    // Times given after the pause are shifted too: the manager's time stood still while the kit's
    // clock went on, so 6 s becomes 6 * rate plus the length of the pause.
    source.SetScheduledStartTime(6.0);
    EXPECT_EQ(StartOf(source.GetMainChannel()), 6U * rate + pausedFor);
}

TEST_F(AudioSourceTest, RoutingFollowsTheBypassAndVolumeSwitches)
{
    AudioClip& clip = ToneClip();
    AudioSource& source = MakeSource(&clip);
    AudioManager& manager = m_Audio.Manager();
    source.Play(0.0);
    // The normal chain is channel, dry group, wet group, manager group. The switches below move
    // the groups while the channel keeps playing.
    EXPECT_EQ(ParentOf(source.GetDryGroup()), source.GetWetGroup());
    EXPECT_EQ(ParentOf(source.GetWetGroup()), manager.GetChannelGroupFXUseVolume());
    AudioKit::ChannelGroup* group = nullptr;
    source.GetMainChannel().GetChannelGroup(&group);
    EXPECT_EQ(group, source.GetDryGroup());

    source.SetBypassListenerEffects(true);
    source.SetIgnoreListenerVolume(true);
    EXPECT_EQ(ParentOf(source.GetWetGroup()), manager.GetChannelGroupNoFXIgnoreVolume());
    // Bypassing the effects takes the dry group out of the wet one and hangs it directly on the
    // manager group that the other two switches have selected. Turning the bypass off puts it back
    // under the wet group.
    source.SetBypassEffects(true);
    EXPECT_EQ(ParentOf(source.GetDryGroup()), manager.GetChannelGroupNoFXIgnoreVolume());
    source.SetBypassEffects(false);
    EXPECT_EQ(ParentOf(source.GetDryGroup()), source.GetWetGroup());

    AudioKit::ChannelReverbProperties reverb;
    source.GetMainChannel().GetReverbProperties(&reverb);
    EXPECT_EQ(reverb.room, 0);
    // The switch acts on the channel that is already playing: its room value goes from 0 to -10000
    // without a new Play.
    source.SetBypassReverbZones(true);
    source.GetMainChannel().GetReverbProperties(&reverb);
    EXPECT_EQ(reverb.room, -10000);
}

TEST_F(AudioSourceTest, VelocityIsTheDisplacementSinceTheAwakeOverTheStep)
{
    AudioClip& clip = ToneClip(44100, true);
    AudioSource& source = MakeSource(&clip, false, Vector3f(1.0F, 0.0F, 0.0F));
    source.SetVelocityUpdateMode(kVelocityUpdateModeFixed);
    // Velocity is the displacement divided by the time step, so the fixed step of 0.02 s has to be
    // the active clock before anything is played or updated.
    EnterFixedStep();
    Transform& transform = *source.GetGameObject()->GetTransform();
    transform.SetPosition(Vector3f(2.0F, 0.0F, 0.0F));
    source.Play(0.0);
    AudioKit::Vector position{};
    AudioKit::Vector velocity{};
    source.GetMainChannel().Get3DAttributes(&position, &velocity);
    EXPECT_EQ(position.x, 2.0F);
    // The source awoke at x = 1 and was moved to 2 before Play, so the new channel gets (2 - 1) /
    // 0.02 = 50.
    EXPECT_FLOAT_EQ(velocity.x, 50.0F);

    // Play has already taken over the current position, so a step without a move gives a velocity
    // of 0.
    source.FixedUpdate();
    source.GetMainChannel().Get3DAttributes(&position, &velocity);
    EXPECT_EQ(velocity.x, 0.0F);
    transform.SetPosition(Vector3f(2.0F, 0.5F, 0.0F));
    // In the fixed mode Update passes nothing on to the channel, so y stays 0 until FixedUpdate,
    // which then gives 0.5 / 0.02 = 25.
    source.Update();
    source.GetMainChannel().Get3DAttributes(&position, &velocity);
    EXPECT_EQ(position.y, 0.0F);
    source.FixedUpdate();
    source.GetMainChannel().Get3DAttributes(&position, &velocity);
    EXPECT_FLOAT_EQ(velocity.y, 25.0F);
}

TEST_F(AudioSourceTest, OnlyTheFirstChannelOfAnUpdateSeesTheDisplacement)
{
    Add<AudioListener>(MakeGameObject("Ears"));
    AudioClip& clip = ToneClip(44100, true);
    AudioSource& source = MakeSource(&clip, false, Vector3f(0.0F, 0.0F, 50.0F));
    source.SetMaxDistance(100.0F);
    const Keyframe pan[] = {Keyframe(0.0F, 1.0F), Keyframe(1.0F, 0.0F)};
    source.GetPanLevelCurve().AssignKeys(pan, pan + 2);
    source.SetVelocityUpdateMode(kVelocityUpdateModeFixed);
    EnterFixedStep();
    source.Play(0.0);
    source.PlayOneShot(clip, 1.0F);
    // The move comes after both starts, so neither of them uses up the displacement and
    // FixedUpdate is the first to see it.
    source.GetGameObject()->GetTransform()->SetPosition(Vector3f(0.0F, 0.0F, 51.0F));
    source.FixedUpdate();

    // One-shots are updated before the main channel.
    ASSERT_EQ(source.GetOneShots().size(), 1U);
    const AudioKit::Channel channels[] = {source.GetOneShots()[0]->channel, source.GetMainChannel()};
    // The first channel updated gets 1 / 0.02 = 50 and the source then remembers the new position,
    // so the next channel finds no displacement left. Changing the update order would swap these
    // two values.
    const float velocities[] = {50.0F, 0.0F};
    for (int i = 0; i < 2; ++i)
    {
        AudioKit::Vector position{};
        AudioKit::Vector velocity{};
        channels[i].Get3DAttributes(&position, &velocity);
        EXPECT_EQ(position.z, 51.0F) << i;
        EXPECT_FLOAT_EQ(velocity.z, velocities[i]) << i;
        // The curve eases between its flat ends: 2t^3 - 3t^2 + 1 at t = 0.51.
        float level = 0.0F;
        channels[i].Get3DPanLevel(&level);
        EXPECT_NEAR(level, 0.485002F, 1e-5F) << i;
    }
}

TEST_F(AudioSourceTest, PanLevelAndSpreadFollowTheirCurvesOverDistance)
{
    Tamso::GameObject& ears = MakeGameObject("Ears");
    Add<AudioListener>(ears);
    AudioClip& clip = ToneClip(44100, true);
    AudioSource& source = MakeSource(&clip, false, Vector3f(0.0F, 0.0F, 50.0F));
    source.SetMaxDistance(100.0F);
    const Keyframe pan[] = {Keyframe(0.0F, 1.0F), Keyframe(1.0F, 0.0F)};
    source.GetPanLevelCurve().AssignKeys(pan, pan + 2);
    const Keyframe spread[] = {Keyframe(0.0F, 0.0F), Keyframe(1.0F, 1.0F)};
    source.GetSpreadCurve().AssignKeys(spread, spread + 2);
    source.Play(0.0);
    float level = 0.0F;
    float degrees = 0.0F;
    source.GetMainChannel().Get3DPanLevel(&level);
    source.GetMainChannel().Get3DSpread(&degrees);
    // The listener is at the origin and the source 50 away with a maximum of 100, so both curves
    // are read at 0.5. The pan curve gives 0.5, and the spread curve gives 0.5 * 360 = 180
    // degrees.
    EXPECT_NEAR(level, 0.5F, 1e-5F);
    EXPECT_NEAR(degrees, 180.0F, 1e-3F);
}

namespace
{
// The physics module as far as the audio components use it: every rigid body moves at one speed.
class FixedSpeedPhysics final : public NullPhysics
{
public:
    Vector3f GetRigidbodyVelocity(const Tamso::Component& rigidbody) override
    {
        // Remembers which component was asked about, so the test can tell that the source passed
        // on the body of its own game object.
        asked = &rigidbody;
        return Vector3f(0.0F, 0.0F, -7.0F);
    }

    const Tamso::Component* asked = nullptr;
};
}

TEST_F(AudioSourceTest, ARigidBodyGivesTheVelocityAndTheFixedStep)
{
    FixedSpeedPhysics physics;
    // The seam keeps a pointer to a local object, so it has to be reset before the test returns.
    // The checks in between are EXPECTs, which carry on after a failure, so the reset is still
    // reached.
    Seams::Set<IPhysics>(&physics);
    AudioClip& clip = ToneClip(44100, true);
    Tamso::GameObject& gameObject = MakeGameObject("Ball");
    // The body is not tracked by the fixture, so the test destroys it itself at the end.
    Tamso::Component& body = *static_cast<Tamso::Component*>(Object::Produce(ClassID(Rigidbody), 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AddComponentInternal(&body);
    AudioSource& source = Add<AudioSource>(gameObject, [&clip](AudioSource& added) {
        added.SetAudioClip(&clip);
        added.SetPlayOnAwake(false);
    });
    source.Play(0.0);
    gameObject.GetTransform()->SetPosition(Vector3f(3.0F, 0.0F, 0.0F));
    m_Audio.Mix(0.02);
    // Nobody set the mode here: the update found a rigid body on the game object and chose the
    // fixed step.
    EXPECT_EQ(source.GetVelocityUpdateMode(), kVelocityUpdateModeFixed);
    EnterFixedStep();
    m_Audio.Manager().FixedUpdate();
    AudioKit::Vector position{};
    AudioKit::Vector velocity{};
    source.GetMainChannel().Get3DAttributes(&position, &velocity);
    EXPECT_EQ(position.x, 3.0F);
    // The object moved 3 along x, yet the velocity has no x part: with a rigid body the velocity
    // comes from physics and the displacement is ignored. The position still follows the
    // transform.
    EXPECT_EQ(velocity.x, 0.0F);
    EXPECT_EQ(velocity.z, -7.0F);
    EXPECT_EQ(physics.asked, &body);
    Seams::Set<IPhysics>(nullptr);
    DestroyObjectWithChecks(&body);
}

namespace
{
class VisitRecorder final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        visited.push_back(instanceID);
        // Returning the same ID leaves the references as they are, so the walk records them
        // without remapping the source.
        return instanceID;
    }
    std::vector<int32_t> visited;
};
}

TEST_F(AudioSourceTest, TheReferenceWalkVisitsTheClipAfterTheGameObject)
{
    AudioClip& clip = ToneClip(100);
    AudioSource& source = MakeSource(&clip);
    VisitRecorder recorder;
    RemapPPtrTransfer transfer(kNoTransferOptions, false);
    transfer.SetGenerateIDFunctor(&recorder);
    source.TransferRemapPPtr(transfer);
    // Comparing the whole list checks the order and also that no further reference is visited.
    EXPECT_EQ(recorder.visited, (std::vector<int32_t>{source.GetGameObject()->GetInstanceID(), clip.GetInstanceID()}));
}

namespace
{
// An output that cannot be opened, as SDL audio's default device on a machine without one.
AudioKit::PlatformAudio UnopenableOutput()
{
    AudioKit::PlatformAudio platform;
    platform.output = AudioKit::kPlatformOutputWavFile;
    // The folder does not exist, so the kit cannot create the file and its start fails. The
    // bounded print keeps the path within the array.
    std::snprintf(platform.outputPath, sizeof(platform.outputPath), "/nonexistent/folder/mix.wav");
    return platform;
}

// Holds the log from before the audio manager starts.
struct StartLog
{
    LogCapture log;
};

// Sources over an audio manager whose kit did not start: it has no groups to route into.
class AudioSourceWithoutDeviceTest : protected StartLog, public AudioSceneTest
{
protected:
    // Bases are constructed in the order they are listed, so the capture in StartLog is running
    // before AudioSceneTest starts the manager and the failure is logged.
    AudioSourceWithoutDeviceTest() : AudioSceneTest(AudioTest::ManagerSettings(), UnopenableOutput()) {}
};
}

TEST_F(AudioSourceWithoutDeviceTest, SourcesAreMadeWokenAndPlayedSilently)
{
    // These two conditions are what the test rests on. If the kit had started after all, the
    // checks below would say nothing about a source without a device, so the test ends here.
    ASSERT_TRUE(log.Contains("FMOD failed to initialize ... ")) << log.Text();
    ASSERT_EQ(m_Audio.Manager().GetChannelGroupFXUseVolume(), nullptr);
    AudioClip& clip = static_cast<AudioClip&>(Track(*Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault)));
    AudioSource& source = Add<AudioSource>(MakeGameObject("Speaker"), [&clip](AudioSource& added) {
        added.SetAudioClip(&clip);
        // With play on awake the source already tries to start while it is being attached, before
        // the explicit calls below.
        added.SetPlayOnAwake(true);
    });
    EXPECT_EQ(source.GetDryGroup(), nullptr);
    // Each of these switches reroutes the groups on a working device. Here both the source's
    // groups and the manager's are null, and the calls have to get through without touching them.
    source.SetBypassListenerEffects(true);
    source.SetIgnoreListenerVolume(true);
    source.SetBypassEffects(true);
    source.Play(0.0);
    source.PlayOneShot(clip, 1.0F);
    // An update must also cope with a source that has been played but never got a channel.
    m_Audio.Mix(0.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetWetGroup(), nullptr);
}
