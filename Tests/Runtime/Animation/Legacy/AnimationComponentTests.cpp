/*
 * Checks the Animation component from its stored form through playing, fading, queueing and
 * syncing to its handling by the animation manager. Clips become named states; play calls enable
 * states or queue clones of them, and each update moves the enabled states on and writes the
 * sampled values to the child "Arm". Most tests advance the component directly with Frame, while
 * those on culling, fixed steps and switching during a pass go through UpdateLegacyAnimations,
 * because they depend on which components the manager has listed. Times follow from the frame
 * rate: at 10 frames per second a frame is 0.1 s. The last test reads and writes states as network
 * records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "LegacyAnimationFixture.h"
#include "LogCapture.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Legacy/AnimationManager.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// An Animation component on "Root" with an animated child "Arm", and clips that move the arm's x.
class AnimationComponentTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        root = &MakeGameObject("Root");
        arm = &MakeChild(*root->GetTransform(), "Arm");
        animation = &AddComponent<Animation>(*root);
    }

    // x from `from` to `to` over the length; wrap mode as given.
    AnimationClip& Slide(const char* name, float from, float to, float length = 1.0f, AnimationWrapMode wrapMode = kWrapDefault)
    {
        AnimationClip& clip = MakeClip(name);
        AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(from, 0, 0)}, {length, Vector3f(to, 0, 0)}}));
        // The wrap mode is in place before AddClip makes the state, which takes its mode from the
        // clip. Adding the clip under its own name uses this very clip; another name would make a
        // copy.
        clip.SetWrapMode(wrapMode);
        animation->AddClip(clip, name);
        return clip;
    }

    // One frame of the rate: the game time moves on and the component advances to it.
    void Frame(int framesPerSecond = 10)
    {
        // The clock has to move first, since UpdateAnimation is given the new game time. The call
        // goes straight to the component and passes over the manager's lists, so a culled or
        // physics-driven component would advance here too.
        AdvanceGameTime(framesPerSecond);
        animation->UpdateAnimation(GameTime());
    }

    AnimationState& State(const char* name)
    {
        AnimationState* const state = animation->GetState(name);
        EXPECT_NE(nullptr, state) << name;
        return *state;
    }

    float ArmX() const { return arm->GetLocalPosition().x; }

    Tamso::GameObject* root = nullptr;
    Transform* arm = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationComponentTest, TheStoredFormFollowsTheBehaviourFieldsWithTheClipsAndSettings)
{
    TypeTree tree;
    BuildObjectTypeTree(*animation, tree);
    EXPECT_EQ("Base", tree.m_Name);
    EXPECT_EQ("Animation", tree.m_Type);
    EXPECT_EQ(3, tree.m_Version);
    std::vector<std::string> names;
    std::vector<const TypeTree*> children;
    // The pointers refer into the tree's own children, so the tree must stay alive and unchanged
    // while they are in use.
    for (const TypeTree& child : tree.m_Children)
    {
        names.push_back(child.m_Name.c_str());
        children.push_back(&child);
    }
    // The order matters as much as the names: stored data is read in this sequence, and both the
    // indices below and the patching of stored bytes in the next test rely on it.
    const std::vector<std::string> expected = {"m_GameObject", "m_Enabled", "m_Animation", "m_Animations", "m_WrapMode",
                                               "m_PlayAutomatically", "m_AnimatePhysics", "m_CullingType"};
    ASSERT_EQ(expected, names);
    // The index is the position in the expected names, so 2 is m_Animation. Of the flags only the
    // bit 0x800 is compared; others may be set without failing the test.
    const struct
    {
        int index;
        const char* type;
        uint32_t flag;
    } fields[] = {{2, "PPtr<AnimationClip>", 0x800}, {3, "vector", 0x800}, {4, "int", 0}, {5, "bool", 0x800}, {6, "bool", 0}, {7, "int", 0}};
    for (const auto& field : fields)
    {
        const TypeTree& child = *children[static_cast<size_t>(field.index)];
        EXPECT_EQ(field.type, std::string(child.m_Type.c_str())) << child.m_Name.c_str();
        EXPECT_EQ(field.flag, child.m_MetaFlags & 0x800u) << child.m_Name.c_str();
    }
    // The two bools take one byte each, so without the alignment the integer after them would
    // start two bytes off a four-byte boundary.
    EXPECT_NE(0u, children[6]->m_MetaFlags & kMetaFlagAlignBytes) << "aligned after the two flags";
}

TEST_F(AnimationComponentTest, CullingTypesTwoAndThreeAreStoredAsOneWhenSetAndWhenRead)
{
    for (const int type : {2, 3})
    {
        animation->SetCullingType(static_cast<AnimationCullingType>(type));
        EXPECT_EQ(kBasedOnRenderers, animation->GetCullingType());
    }
    // Just 2 and 3 are mapped. Another unknown number such as 7 is kept, so the setter is no
    // general range check.
    animation->SetCullingType(static_cast<AnimationCullingType>(7));
    EXPECT_EQ(7, animation->GetCullingType());
    // Puts a different value in place first, so that the result after reading cannot be a leftover
    // from the setter calls above.
    animation->SetCullingType(kAlwaysAnimate);
    std::vector<uint8_t> bytes = WriteObject(*animation);
    const int32_t stored = 3;
    // The setter would turn a 3 into 1 before it could be stored, so the 3 is written into the
    // bytes directly. The culling type is the last field and an int, hence the last four bytes.
    std::memcpy(bytes.data() + bytes.size() - 4, &stored, 4);
    ReadObject(*animation, bytes);
    EXPECT_EQ(kBasedOnRenderers, animation->GetCullingType());
    animation->SetAnimateOnlyIfVisible(false);
    EXPECT_FALSE(animation->GetAnimateOnlyIfVisible());
}

TEST_F(AnimationComponentTest, StatesTakeTheClipsWrapModeElseTheComponentsAndSkipNonLegacyClips)
{
    animation->SetWrapMode(kWrapPingPong);
    Slide("Own", 0, 1, 1.0f, kWrapLoop);
    Slide("Default", 0, 1);
    AnimationClip& generic = MakeClip("Generic");
    // The type is changed before the clip is added, because AddClip is where a clip that is not
    // legacy is reported and left without a state.
    generic.SetAnimationType(AnimationClip::kGeneric);
    LogCapture log;
    animation->AddClip(generic, "Generic");
    EXPECT_TRUE(log.Contains("The AnimationClip 'Generic' used by the Animation component 'Root' must be marked as Legacy.")) << log.Text();
    EXPECT_EQ(2, animation->GetStateCount());
    EXPECT_EQ(kWrapLoop, State("Own").GetWrapMode());
    EXPECT_EQ(kWrapPingPong, State("Default").GetWrapMode());
    EXPECT_EQ(nullptr, animation->GetState("Generic"));
}

TEST_F(AnimationComponentTest, PlayingAnUnknownNameLogsChangesNothingAndReportsFailure)
{
    Slide("Walk", 0, 1);
    LogCapture log;
    EXPECT_FALSE(animation->Play("Run", kStopSameLayer));
    EXPECT_TRUE(log.Contains("The animation state Run could not be played because it couldn't be found!\nPlease attach an animation "
                             "clip with the name 'Run' or call this function only for existing animations."))
        << log.Text();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(animation->Play("Walk", kStopSameLayer));
    EXPECT_TRUE(animation->IsPlaying("Walk"));
}

TEST_F(AnimationComponentTest, ACrossFadeOfAThousandthOrLessSwitchesAtOnceAndLongerFades)
{
    Slide("Walk", 0, 1, 10.0f);
    Slide("Run", 0, 1, 10.0f);
    // The limit itself still counts as immediate. At 0.001 Run has its full weight and Walk is off
    // at once; at 0.0011 Run starts from weight 0 and Walk stays enabled while the fade lasts.
    for (const auto& [length, immediate] : std::vector<std::pair<float, bool>>{{0.001f, true}, {0.0011f, false}})
    {
        SCOPED_TRACE(length);
        animation->Play("Walk", kStopSameLayer);
        animation->CrossFade("Run", length, kStopSameLayer);
        EXPECT_EQ(immediate, !State("Run").IsFading());
        EXPECT_EQ(immediate ? 1.0f : 0.0f, State("Run").GetWeight());
        EXPECT_EQ(immediate, !State("Walk").IsEnabled());
        animation->Stop();
        // The immediate switch left Run at weight 1. Without the reset the second round would not
        // start its fade from 0.
        State("Run").SetWeight(0.0f);
    }
}

TEST_F(AnimationComponentTest, PlayModeZeroStopsTheLayerOnlyAndFourStopsEveryOtherState)
{
    Slide("Walk", 0, 1, 10.0f);
    Slide("Wave", 0, 1, 10.0f);
    Slide("Run", 0, 1, 10.0f);
    // Wave moves to a layer of its own before anything plays. Playing Run in layer 0 then stops
    // Walk but not Wave, and only kStopAll reaches across the layers.
    State("Wave").SetLayer(1);
    animation->Play("Walk", kStopSameLayer);
    animation->Play("Wave", kStopSameLayer);
    animation->Play("Run", kStopSameLayer);
    EXPECT_FALSE(State("Walk").IsEnabled());
    EXPECT_TRUE(State("Wave").IsEnabled());
    animation->Play("Walk", kStopAll);
    EXPECT_FALSE(State("Wave").IsEnabled());
    EXPECT_FALSE(State("Run").IsEnabled());
    EXPECT_TRUE(State("Walk").IsEnabled());
}

TEST_F(AnimationComponentTest, BlendFadesOneStateAndNamedStopsRewindsAndRemovalsTouchOnlyThatName)
{
    AnimationClip& walk = Slide("Walk", 0, 1, 10.0f);
    Slide("Run", 0, 1, 10.0f);
    animation->Play("Run", kStopSameLayer);
    // The target weight is 0.5 and the fade takes 0.2 s, so the three frames below, 0.3 s in all,
    // take it past its end. A target above zero leaves the state enabled afterwards.
    animation->Blend("Walk", 0.5f, 0.2f);
    EXPECT_TRUE(State("Walk").IsEnabled());
    EXPECT_TRUE(State("Walk").IsFading());
    EXPECT_EQ(0.2f, State("Walk").GetFadeOutLength());
    EXPECT_EQ(1.0f, State("Run").GetWeight()) << "no other state changes";
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(0.5f, State("Walk").GetWeight());
    EXPECT_TRUE(State("Walk").IsEnabled());

    // The queued clone has a name of its own but remembers "Run" as its parent. That is how
    // Stop("Run") further down finds and drops its queue entry.
    animation->PlayQueued("Run", kCompleteOthers, kStopSameLayer);
    animation->Rewind("Walk");
    EXPECT_EQ(0.0, State("Walk").GetTime());
    // Run has played for three frames by now, so a rewind that touched more than the named state
    // would show here.
    EXPECT_NE(0.0, State("Run").GetTime());
    animation->Stop("Run");
    EXPECT_FALSE(State("Run").IsEnabled());
    EXPECT_TRUE(State("Walk").IsEnabled());
    EXPECT_TRUE(animation->GetQueue().empty()) << "the clone's entry goes with its parent's name";
    // Without a name the rewind also reaches Run, although that state has been stopped.
    animation->Rewind();
    EXPECT_EQ(0.0, State("Run").GetTime());

    // A clip can be removed by reference or by name. Either way its state goes along with it, so a
    // later call by that name ends in the log message for unknown states.
    animation->RemoveClip(walk);
    EXPECT_EQ(1, animation->GetClipCount());
    EXPECT_EQ(nullptr, animation->GetState("Walk"));
    animation->RemoveClip("Run");
    EXPECT_EQ(0, animation->GetClipCount());
    EXPECT_EQ(nullptr, animation->GetState("Run"));
    LogCapture log;
    animation->Blend("Walk", 1.0f, 0.0f);
    EXPECT_TRUE(log.Contains("The animation state Walk could not be played because it couldn't be found!")) << log.Text();
}

TEST_F(AnimationComponentTest, AQueuedPlayStartsWhenItsLayerHasFinishedAndNeverBehindALoop)
{
    Slide("Walk", 0, 1, 0.5f);
    Slide("Jump", 10, 11, 0.3f);
    animation->Play("Walk", kStopSameLayer);
    // With kPlayQueued as the mode, Play does not start the state itself but adds a clone under
    // the name "Jump - Queued Clone", which waits disabled.
    EXPECT_TRUE(animation->Play("Jump", kPlayQueued));
    // This reference is good only while the clone exists. Once the clone has played out it is
    // removed, so the checks after that look it up by name.
    AnimationState& clone = State("Jump - Queued Clone");
    EXPECT_TRUE(clone.IsClone());
    EXPECT_EQ("Jump", std::string(clone.GetParentName().c_str()));
    EXPECT_FALSE(clone.IsEnabled());
    Frame();
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(clone.IsEnabled()) << "0.4 of 0.5 s played";
    // The fifth frame brings Walk to 0.5 s, its full length. With nothing left playing in the
    // layer, the clone is started in that same update.
    Frame();
    EXPECT_TRUE(clone.IsEnabled());
    EXPECT_TRUE(animation->IsPlaying("Jump")) << "through its clone";
    EXPECT_EQ(1.0f, clone.GetWeight());

    // It plays to its end and is gone in that update, without a final sample.
    const int count = animation->GetStateCount();
    // Three frames bring the clone to about its length of 0.3 s, and the fourth takes it past the
    // end.
    Frame();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(count - 1, animation->GetStateCount());
    EXPECT_EQ(nullptr, animation->GetState("Jump - Queued Clone"));

    // Behind a loop it never starts.
    Slide("Idle", 0, 1, 0.5f, kWrapLoop);
    animation->Play("Idle", kStopSameLayer);
    animation->Play("Jump", kPlayQueued);
    // Twenty frames are 2 s, four rounds of the looping Idle. A loop has no end to wait for, so
    // the clone stays disabled.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(State("Jump - Queued Clone").IsEnabled());
}

TEST_F(AnimationComponentTest, AQueuedCrossFadeStartsItsLengthBeforeTheOthersEnd)
{
    Slide("Walk", 0, 1, 1.0f);
    Slide("Jump", 10, 11, 1.0f);
    animation->Play("Walk", kStopSameLayer);
    // The clone is returned so that the caller can watch or adjust it. An unknown name gives null,
    // as the last line of the test shows.
    AnimationState* const clone = animation->CrossFadeQueued("Jump", 0.5f, kCompleteOthers, kStopSameLayer);
    ASSERT_NE(nullptr, clone);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_FALSE(clone->IsEnabled()) << "0.6 s left";
    // The start is timed by what is left of the playing state: after four frames 0.6 s remain,
    // more than the fade of 0.5 s; after the fifth 0.5 s remain and the fade begins. Both states
    // then end their overlap together.
    Frame();
    EXPECT_TRUE(clone->IsEnabled()) << "0.5 s left";
    EXPECT_TRUE(clone->IsFading());
    EXPECT_EQ(nullptr, animation->CrossFadeQueued("Missing", 0.5f, kCompleteOthers, kStopSameLayer));
}

TEST_F(AnimationComponentTest, StopEmptiesTheQueueAndLeavesTheDroppedClonesDisabled)
{
    Slide("Walk", 0, 1, 1.0f);
    Slide("Jump", 10, 11, 1.0f);
    animation->Play("Walk", kStopSameLayer);
    animation->PlayQueued("Jump", kCompleteOthers, kStopSameLayer);
    animation->PlayQueued("Jump", kCompleteOthers, kStopSameLayer);
    EXPECT_EQ(2u, animation->GetQueue().size());
    animation->Stop();
    EXPECT_TRUE(animation->GetQueue().empty());
    // Walk, Jump and the two clones. Emptying the queue drops the entries but not the clone
    // states.
    EXPECT_EQ(4, animation->GetStateCount());
    EXPECT_FALSE(animation->IsPlaying());
    // These 1.5 s exceed the length of the clips, so a clone that had been started would have run
    // out and been removed.
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_EQ(4, animation->GetStateCount()) << "never started: they stay";
}

TEST_F(AnimationComponentTest, AStateThatReachesItsEndIsAppliedOnceMoreAtItsFinalTime)
{
    Slide("Walk", 0, 10, 1.0f);
    animation->Play("Walk", kStopSameLayer);
    // Nine frames make 0.9 s of a slide from 0 to 10 in one second, which puts the arm at 9.
    for (int i = 0; i < 9; ++i)
        Frame();
    EXPECT_NEAR(9.0f, ArmX(), 1e-3f);
    // One frame at 8 per second adds 0.125 s to the 0.9 s. The state is disabled in this update,
    // but first its end pose is applied; without that the arm would stay at 9 and not reach 10.
    Frame(8);  // 1.025 s: past the end
    EXPECT_FALSE(State("Walk").IsEnabled());
    EXPECT_NEAR(10.0f, ArmX(), 1e-4f) << "sampled at its final wrapped time";
    EXPECT_EQ(0.0f, State("Walk").GetWeight());
}

TEST_F(AnimationComponentTest, SyncedStatesOfOneLayerKeepEqualNormalisedTimes)
{
    Slide("Short", 0, 1, 1.0f, kWrapLoop);
    Slide("Long", 0, 1, 2.0f, kWrapLoop);
    animation->SyncLayer(0);
    for (const char* name : {"Short", "Long"})
    {
        // Enabled by hand because both states share layer 0, where playing one with kStopSameLayer
        // would stop the other.
        State(name).SetEnabled(true);
        State(name).SetWeight(0.5f);
    }
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        // Each time is divided by the length of its clip. With Short at 0.2 s, for example, Long
        // has to be at 0.4 s.
        EXPECT_NEAR(State("Short").GetTime() / 1.0, State("Long").GetTime() / 2.0, 1e-5) << i;
    }
    EXPECT_EQ(1.0f, State("Short").GetSpeed()) << "the own speeds stay";
    // Long has twice the length, so it must run twice as fast to keep pace. Only the effective
    // speed is adjusted; the speed set by the user is left alone.
    EXPECT_NEAR(State("Short").GetEffectiveSpeed() * 2.0f, State("Long").GetEffectiveSpeed(), 1e-5f);
}

TEST_F(AnimationComponentTest, TheDefaultClipPlaysOnlyWhenAStatePlaysIt)
{
    Slide("Walk", 0, 1);
    EXPECT_FALSE(animation->PlayDefaultAnimation(kStopAll)) << "no default clip: silently";
    AnimationClip& other = MakeClip("Other");
    // The clip is made the default without being added, so no state plays it. This case is logged,
    // unlike that of having no default clip.
    animation->SetClip(&other);
    LogCapture log;
    EXPECT_FALSE(animation->PlayDefaultAnimation(kStopAll));
    EXPECT_TRUE(log.Contains("Default clip could not be found in attached animations list.")) << log.Text();
    animation->SetClip(animation->GetState("Walk")->GetClip());
    EXPECT_TRUE(animation->PlayDefaultAnimation(kStopAll));
    EXPECT_TRUE(animation->IsPlaying("Walk"));
}

TEST_F(AnimationComponentTest, AddingAClipUnderAnotherNameAddsACopyAndAgainReplacesIt)
{
    AnimationClip& walk = Slide("Walk", 0, 1);
    EXPECT_EQ(1, animation->GetStateCount());
    animation->AddClip(walk, "Stroll");
    EXPECT_EQ(2, animation->GetClipCount());
    AnimationClip* const copy = State("Stroll").GetClip();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&walk, copy);
    EXPECT_EQ(std::string("Stroll"), copy->GetName());
    EXPECT_EQ(1u, copy->GetPositionCurves().size());
    // Tracked before the next call replaces it, since the state will then lead to a new copy and
    // no longer to this one.
    Track(*copy);
    // The second call under the same name leaves the counts at 2 but puts a fresh copy in the
    // state, so a clip pointer kept from before does not refer to the clip now played.
    animation->AddClip(walk, "Stroll");
    EXPECT_EQ(2, animation->GetClipCount());
    EXPECT_EQ(2, animation->GetStateCount());
    EXPECT_NE(copy, State("Stroll").GetClip());
    Track(*State("Stroll").GetClip());
}

TEST_F(AnimationComponentTest, AFrameRangeMakesAClipOfThatPartStartingAtZero)
{
    AnimationClip& clip = MakeClip("Long");
    clip.SetSampleRate(30.0f);
    AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(0, 0, 0)}, {2.0f, Vector3f(60, 0, 0)}}));
    // At 30 frames per second, frames 10 to 20 cover 1/3 s to 2/3 s. The part is shifted to start
    // at 0 and lasts 10/30 s. The source moves 30 units a second, so the first key holds x = 10.
    animation->AddClip(clip, "Part", 10, 20, false);
    AnimationClip* const part = State("Part").GetClip();
    ASSERT_NE(nullptr, part);
    Track(*part);
    const std::pair<float, float> range = part->GetRange();
    EXPECT_EQ(0.0f, range.first);
    EXPECT_NEAR(1.0f / 3.0f, range.second, 1e-6f);
    EXPECT_NEAR(10.0f, part->GetPositionCurves()[0].curve.GetKey(0).value.x, 1e-4f);

    animation->AddClip(clip, "Looped", 10, 20, true);
    AnimationClip* const looped = State("Looped").GetClip();
    Track(*looped);
    // The loop option adds a third key one frame, 1/30 s, after the end of the part, on top of the
    // two at its borders.
    ASSERT_EQ(3, looped->GetPositionCurves()[0].curve.GetKeyCount());
    EXPECT_NEAR(1.0f / 3.0f + 1.0f / 30.0f, looped->GetPositionCurves()[0].curve.GetKey(2).time, 1e-6f);
}

TEST_F(AnimationComponentTest, DeactivationStopsEverythingAndLetsTheBoundCurvesGo)
{
    Slide("Walk", 0, 10, 1.0f);
    animation->Play("Walk", kStopSameLayer);
    Frame();
    // The curves are bound by the time the first update is done. They point into other objects, so
    // a normal deactivation must let them go.
    EXPECT_FALSE(animation->GetStateSet().boundCurves.empty());
    // This mode keeps the state playing, while kDeactivateNormal below stops it.
    animation->Deactivate(kDeactivateKeepingState);
    EXPECT_TRUE(animation->IsPlaying());
    animation->Deactivate(kDeactivateNormal);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(animation->GetStateSet().boundCurves.empty());
}

TEST_F(AnimationComponentTest, PlayAutomaticallyPlaysTheDefaultClipOnWakeUpsOfLoadCodeOrActivation)
{
    AnimationClip& walk = Slide("Walk", 0, 1);
    animation->SetClip(&walk);
    for (const auto& [mode, plays] : std::vector<std::pair<AwakeFromLoadMode, bool>>{{kDefaultAwakeFromLoad, false},
                                                                        {kDidLoadThreaded, false},
                                                                        {kDidLoadFromDisk, true},
                                                                        {kInstantiateOrCreateFromCodeAwakeFromLoad, true},
                                                                        {kActivateAwakeFromLoad, true}})
    {
        SCOPED_TRACE(mode);
        // Stopping first keeps the rounds apart; otherwise a mode that does not play would seem
        // to, because of the round before.
        animation->Stop();
        animation->AwakeAfterLoad(mode);
        EXPECT_EQ(plays, animation->IsPlaying());
    }
    animation->Stop();
    // The setting overrules the wake-up mode: the same mode started the clip in the loop above.
    animation->SetPlayAutomatically(false);
    animation->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationComponentTest, ACulledComponentStandsStillAndCatchesUpWhenARendererBecomesVisible)
{
    MeshRenderer& renderer = AddComponent<MeshRenderer>(*arm->GetGameObject());
    Slide("Walk", 0, 10, 1.0f);
    animation->SetCullingType(kBasedOnRenderers);
    animation->Play("Walk", kStopSameLayer);
    ASSERT_EQ(1u, animation->GetCullingRenderers().size());
    EXPECT_FALSE(animation->IsVisible());
    // With no visible renderer the component is not in the manager's list, so the updates below
    // pass it by, although its state counts as playing.
    EXPECT_FALSE(animation->GetManagerNode().IsInList());
    for (int i = 0; i < 3; ++i)
    {
        AdvanceGameTime(10);
        // Goes through the manager on purpose, since Frame would update the component without
        // regard to the list.
        UpdateLegacyAnimations();
    }
    EXPECT_EQ(0.0, State("Walk").GetTime());
    // The callback itself lists the component again and updates it. The three missed frames of 0.1
    // s are made up in one step, so x is already 3 when the call returns.
    renderer.RendererBecameVisible();
    EXPECT_TRUE(animation->GetManagerNode().IsInList());
    EXPECT_NEAR(0.3, State("Walk").GetTime(), 1e-6) << "the elapsed time in one step";
    EXPECT_NEAR(3.0f, ArmX(), 1e-4f);
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(animation->GetManagerNode().IsInList());
}

TEST_F(AnimationComponentTest, AComponentThatAnimatesPhysicsMovesOnlyInFixedSteps)
{
    Slide("Walk", 0, 10, 10.0f);
    animation->Play("Walk", kStopSameLayer);
    // Moves the component from the manager's frame list to the one for fixed steps; switching it
    // off at the end of the test moves it back.
    animation->SetAnimatePhysics(true);
    EXPECT_TRUE(GetAnimationManager().IsListed(*animation, true));
    AdvanceGameTime(10);
    UpdateLegacyAnimations();
    EXPECT_EQ(0.0, State("Walk").GetTime()) << "a frame without fixed step";
    int steps = 0;
    // Steps the fixed clock until it has caught up with the frame just begun. The steps together
    // amount to the frame's 0.1 s, and there must be more than one for the test to mean anything.
    while (Time().StepFixedTime())
    {
        UpdateLegacyAnimations();
        ++steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_NEAR(0.1, State("Walk").GetTime(), 1e-6) << "the fixed steps caught up with the frame";
    animation->SetAnimatePhysics(false);
    EXPECT_TRUE(GetAnimationManager().IsListed(*animation, false));
}

TEST_F(AnimationComponentTest, AComponentSwitchedOffDuringAPassIsSkippedAndOneSwitchedOnWaitsForTheNextPass)
{
    // The root's clip switches the component of B off and the one of C on as it is sampled.
    Animation& b = AddComponent<Animation>(*MakeChild(*root->GetTransform(), "B").GetGameObject());
    Animation& c = AddComponent<Animation>(*MakeChild(*root->GetTransform(), "C").GetGameObject());
    AnimationClip& move = MakeClip("Move");
    AddPositionCurve(move, "", VectorKeys({{0.0f, Vector3f(0, 0, 0)}, {10.0f, Vector3f(10, 0, 0)}}));
    AnimationClip& switches = MakeClip("Switch");
    // The curve writes the enabled field of another Animation component through the binder.
    // Constant keys give the same value at any sample time, so the switch happens in the very
    // first pass.
    AddFloatCurve(switches, "B", ClassID(Animation), "m_Enabled", FloatKeys({{0.0f, 0.0f}, {10.0f, 0.0f}}));
    AddFloatCurve(switches, "C", ClassID(Animation), "m_Enabled", FloatKeys({{0.0f, 1.0f}, {10.0f, 1.0f}}));
    animation->AddClip(switches, "Switch");
    b.AddClip(move, "Move");
    c.AddClip(move, "Move");
    // The root's component is created and started before B's. The test needs the root to take its
    // turn first, so that B is switched off before it is reached.
    animation->Play("Switch", kStopAll);
    b.Play("Move", kStopAll);
    c.Play("Move", kStopAll);
    // Disabled after Play, so C leaves the list but keeps its running state, which goes on without
    // a second Play once the curve enables it.
    c.SetEnabled(false);
    ASSERT_FALSE(c.GetManagerNode().IsInList());

    AdvanceGameTime(10);
    UpdateLegacyAnimations();
    EXPECT_FALSE(b.GetEnabled());
    EXPECT_FALSE(b.GetManagerNode().IsInList());
    EXPECT_EQ(0.0, b.GetState("Move")->GetTime()) << "taken out before its turn";
    EXPECT_TRUE(c.GetManagerNode().IsInList());
    EXPECT_EQ(0.0, c.GetState("Move")->GetTime()) << "added during the pass";
    AdvanceGameTime(10);
    UpdateLegacyAnimations();
    // C did not move in the first pass, so its first update covers both frames, 0.2 s in one step.
    EXPECT_NEAR(0.2, c.GetState("Move")->GetTime(), 1e-6);
    EXPECT_EQ(0.0, b.GetState("Move")->GetTime());
}

TEST_F(AnimationComponentTest, NetworkRecordsHoldEachStatesFlagWeightAndTimeAndRestoreWithoutFading)
{
    Slide("A", 0, 1, 2.0f);
    Slide("B", 0, 1, 2.0f);
    Slide("C", 0, 1, 2.0f);
    IAnimationStateNetworkProvider* const provider = Seams::Get<IAnimationStateNetworkProvider>();
    ASSERT_NE(nullptr, provider);
    EXPECT_EQ(3, provider->GetNetworkAnimationStateCount(*animation));
    State("B").SetEnabled(true);
    State("B").SetWeight(0.25f);
    State("B").SetTime(1.5);
    NetworkAnimationState records[4];
    // The pattern makes two things visible: padding bytes that were not cleared and records that
    // were written past the last state.
    std::memset(records, 0xAB, sizeof(records));
    // The buffer has room for four records and there are three states, so the fourth must keep its
    // pattern.
    provider->GetNetworkAnimationStates(*animation, records, 4);
    // One flag byte, three unused bytes and two floats of four bytes. The records travel as raw
    // bytes, so a change of this size changes the exchanged format.
    EXPECT_EQ(12u, sizeof(NetworkAnimationState));
    EXPECT_EQ(0, records[0].enabled);
    EXPECT_EQ(1, records[1].enabled);
    EXPECT_EQ(0.25f, records[1].weight);
    EXPECT_EQ(1.5f, records[1].time);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, records[i].unused[0] | records[i].unused[1] | records[i].unused[2]) << "no stale bytes on the wire";
    EXPECT_EQ(0xAB, records[3].enabled) << "past the states: not written";

    // Records are matched to states by position: A, B, C. The second has a weight that is not a
    // number and the third an infinite time, and neither value may reach its state. The fourth has
    // no state to go to and must not create one.
    NetworkAnimationState incoming[4] = {};
    incoming[0] = NetworkAnimationState{1, {0, 0, 0}, 0.75f, 0.5f};
    incoming[1] = NetworkAnimationState{1, {0, 0, 0}, std::numeric_limits<float>::quiet_NaN(), 1.0f};
    incoming[2] = NetworkAnimationState{0, {0, 0, 0}, 0.5f, std::numeric_limits<float>::infinity()};
    incoming[3] = NetworkAnimationState{1, {0, 0, 0}, 1.0f, 1.0f};
    provider->SetNetworkAnimationStates(*animation, incoming, 4);
    EXPECT_TRUE(State("A").IsEnabled());
    EXPECT_EQ(0.75f, State("A").GetWeight());
    // The weight of 0.75 is set at once and not faded to.
    EXPECT_FALSE(State("A").IsFading());
    EXPECT_EQ(0.5, State("A").GetTime());
    EXPECT_EQ(0.25f, State("B").GetWeight()) << "a weight that is no number is skipped";
    EXPECT_EQ(0.0, State("C").GetTime());
    EXPECT_EQ(3, animation->GetStateCount());
}
}
