/*
 * Checks how an animation clip behaves in memory: the time range it caches, the order and firing
 * of its events, and what a change does to its muscle clip. Clips are built up from nothing or
 * read from the bytes of a StoredClip, then motion users and animation states are attached to see
 * whom a change reaches. Users report into the shared list TestMotionUser::s_Notified, so tests
 * clear it when earlier steps may have filled it. Edits made directly to a clip's curve lists stay
 * unnoticed by the cached range until a call such as ClipWasModified or ClearCurves has it
 * computed again.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"

namespace
{
// Event and AddFloatCurve are static because the case tables below hold plain function pointers:
// their lambdas cannot capture the fixture, so they could not call a member that needs an object.
class AnimationClipBehaviourTest : public AnimationClipTest
{
protected:
    static AnimationEvent Event(float time, const char* function)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        return event;
    }

    // The curve spans first to last. It goes straight into the clip's list, so a range computed
    // before this call does not include it.
    static void AddFloatCurve(AnimationClip& clip, float first, float last)
    {
        FloatCurve& curve = clip.GetFloatCurves().emplace_back();
        curve.attribute = "m_Intensity";
        curve.classID = 108;
        curve.curve.AddKey(Keyframe(first, 0.0f));
        curve.curve.AddKey(Keyframe(last, 1.0f));
    }

    // A clip read from the stored bytes, with its muscle clip.
    AnimationClip& LoadWithMuscleClip()
    {
        AnimationClip& clip = NewClip("Loaded");
        ReadClip(clip, StoredClip().Bytes());
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a reference.
        EXPECT_NE(clip.GetMuscleClip(), nullptr);
        return clip;
    }

    // The names of the events a step fires, in order.
    static std::vector<std::string> Fired(AnimationClip& clip, float from, float to)
    {
        // The names are copied inside the callback, so the result does not depend on the events
        // once the step is over.
        std::vector<std::string> names;
        clip.FireAnimationEvents(from, to, [&names](AnimationEvent& event) { names.emplace_back(event.functionName.c_str()); });
        return names;
    }
};

TEST_F(AnimationClipBehaviourTest, ANewClipHasTheDefaults)
{
    AnimationClip& clip = NewClip();
    EXPECT_EQ(clip.GetSampleRate(), 60.0f);
    EXPECT_FALSE(clip.GetCompressed());
    EXPECT_TRUE(clip.GetUseHighQualityCurve());
    EXPECT_EQ(clip.GetWrapMode(), 0);
    EXPECT_EQ(clip.GetAnimationType(), AnimationClip::kLegacy);
    EXPECT_FALSE(clip.IsAnimatorMotion());
    EXPECT_EQ(clip.GetBounds(), AABB::zero);
    EXPECT_FALSE(clip.HasEvents());
    EXPECT_EQ(clip.GetMuscleClip(), nullptr);
}

TEST_F(AnimationClipBehaviourTest, TheRangeIsZeroUntilComputedAndOneSecondForAnEmptyClip)
{
    AnimationClip& clip = NewClip();
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 0.0f));
    // Awaking computes the range. With neither curves nor events to span, the result is 0 to 1,
    // not the 0 to 0 of a range never computed.
    clip.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));
}

TEST_F(AnimationClipBehaviourTest, TheRangeSpansEveryCurveKindAndTheEvents)
{
    struct Case
    {
        const char* what;
        // Edits the clip only; the loop reports the change afterwards, once for the whole build.
        void (*build)(AnimationClip& clip);
        std::pair<float, float> range;
    };
    const Case cases[] = {
        {"ObjectKeysHoldOneFrame",
         [](AnimationClip& clip) {
             // At 30 samples a second the last object key, at 2, is held for one more frame, so
             // the range ends at 2 + 1/30. The keys of the other curve kinds below add no such
             // frame.
             clip.SetSampleRate(30.0f);
             PPtrCurve& curve = clip.GetPPtrCurves().emplace_back();
             curve.curve.push_back(PPtrKeyframe{0.0f, PPtr<Object>()});
             curve.curve.push_back(PPtrKeyframe{2.0f, PPtr<Object>()});
         },
         {0.0f, 2.0f + 1.0f / 30.0f}},
        {"EventsBeyondTheCurves",
         [](AnimationClip& clip) {
             // The curve covers 1.0 to 1.2, and the events widen it on both sides to 0.5 and 1.5.
             // The later event is added first, so the result cannot rest on the order of the
             // calls.
             AddFloatCurve(clip, 1.0f, 1.2f);
             clip.AddEvent(Event(1.5f, "Late"));
             clip.AddEvent(Event(0.5f, "Early"));
         },
         {0.5f, 1.5f}},
        {"TransformCurves",
         [](AnimationClip& clip) {
             // Start and stop come from different lists: the scale key at -1 gives the start, the
             // last position key at 3 the end. A negative start is kept, not raised to zero.
             QuaternionCurve& rotation = clip.GetRotationCurves().emplace_back();
             rotation.curve.AddKey(AnimationCurveQuat::Keyframe(0.25f, Quaternionf::identity()));
             Vector3Curve& position = clip.GetPositionCurves().emplace_back();
             position.curve.AddKey(AnimationCurveVec3::Keyframe(0.5f, Vector3f(0, 0, 0)));
             position.curve.AddKey(AnimationCurveVec3::Keyframe(3.0f, Vector3f(0, 0, 0)));
             Vector3Curve& scale = clip.GetScaleCurves().emplace_back();
             scale.curve.AddKey(AnimationCurveVec3::Keyframe(-1.0f, Vector3f(1, 1, 1)));
             // A curve without keys beside keyed ones must leave the range as the others make it.
             clip.GetScaleCurves().emplace_back();
         },
         {-1.0f, 3.0f}},
        {"AnObjectCurveWithoutKeys", [](AnimationClip& clip) { clip.GetPPtrCurves().emplace_back(); }, {0.0f, 1.0f}},
    };
    for (const Case& entry : cases)
    {
        AnimationClip& clip = NewClip(entry.what);
        entry.build(clip);
        // The lists were edited directly, so the clip has to be told before its range is read.
        clip.ClipWasModified();
        const std::pair<float, float> range = clip.GetRange();
        EXPECT_FLOAT_EQ(range.first, entry.range.first) << entry.what;
        EXPECT_FLOAT_EQ(range.second, entry.range.second) << entry.what;
    }
}

TEST_F(AnimationClipBehaviourTest, ANewSampleRateLeavesACachedRange)
{
    AnimationClip& clip = NewClip();
    PPtrCurve& curve = clip.GetPPtrCurves().emplace_back();
    curve.curve.push_back(PPtrKeyframe{1.0f, PPtr<Object>()});
    clip.SetSampleRate(10.0f);
    clip.ClipWasModified();
    EXPECT_FLOAT_EQ(clip.GetRange().second, 1.1f);
    // The length of a frame is part of the cached range: at 10 samples a second the key at 1 ends
    // at 1.1, at 1 sample a second it would end at 2. The setter alone does not bring the new
    // value in; ClipWasModified does.
    clip.SetSampleRate(1.0f);
    EXPECT_FLOAT_EQ(clip.GetRange().second, 1.1f);
    clip.ClipWasModified();
    EXPECT_FLOAT_EQ(clip.GetRange().second, 2.0f);
}

TEST_F(AnimationClipBehaviourTest, ClearingTheCurvesKeepsTheEventsWhichThenMakeTheRange)
{
    AnimationClip& clip = NewClip();
    AddFloatCurve(clip, 0.0f, 4.0f);
    clip.AddEvent(Event(1.5f, "B"));
    clip.AddEvent(Event(0.5f, "A"));
    // The curve's 0 to 4 encloses both events. Reading the range here also has it cached, so the
    // last check shows that ClearCurves does not leave the old one standing.
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 4.0f));
    clip.ClearCurves();
    EXPECT_TRUE(clip.GetFloatCurves().empty());
    EXPECT_EQ(clip.GetEvents().size(), 2u);
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.5f, 1.5f));
}

TEST_F(AnimationClipBehaviourTest, AnEventAtAnExistingTimeGoesBeforeTheOldOne)
{
    AnimationClip& clip = NewClip();
    clip.AddEvent(Event(1.0f, "Old"));
    clip.AddEvent(Event(2.0f, "Last"));
    clip.AddEvent(Event(0.0f, "First"));
    // The list is First, Old, Last at this point. An event at 1.0 goes to the first place whose
    // time is not earlier, index 1, which pushes Old back.
    clip.AddEvent(Event(1.0f, "New"));
    std::vector<std::string> names;
    for (const AnimationEvent& event : clip.GetEvents())
        names.emplace_back(event.functionName.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "New", "Old", "Last"}));
}

TEST_F(AnimationClipBehaviourTest, EveryChangeDropsTheMuscleClipTellsTheUsersLastFirstAndTheStates)
{
    // The curve added in the loop ends at 8, so a change that keeps the curves ends the range
    // there. ClearCurves leaves the events alone to decide, and the last one lies at 1.2.
    const struct
    {
        const char* what;
        void (*change)(AnimationClip& clip);
        float stop;  // where the clip's new range ends: its curves and its events at 0.5 and 1.2
    } changes[] = {
        {"AddEvent", [](AnimationClip& clip) { clip.AddEvent(Event(0.5f, "Step")); }, 8.0f},
        {"ClearCurves", [](AnimationClip& clip) { clip.ClearCurves(); }, 1.2f},
        {"SetAnimationType", [](AnimationClip& clip) { clip.SetAnimationType(2); }, 8.0f},
        {"ClipWasModified", [](AnimationClip& clip) { clip.ClipWasModified(); }, 8.0f},
    };
    for (const auto& entry : changes)
    {
        AnimationClip& clip = LoadWithMuscleClip();
        const TestMotionUser& first = NewUser(clip);
        const TestMotionUser& second = NewUser(clip);
        // Computes the range before the extra curve is added, so that a change which failed to
        // compute it again would still show the old end.
        clip.AwakeAfterLoad(kDidLoadFromDisk);
        AnimationState& state = NewState(clip);
        // Awaking has already told the users; without this the list would hold those notifications
        // too.
        TestMotionUser::s_Notified.clear();
        // A curve the cached range does not know of yet.
        AddFloatCurve(clip, 7.0f, 8.0f);

        entry.change(clip);
        EXPECT_EQ(clip.GetMuscleClip(), nullptr) << entry.what;
        EXPECT_EQ(clip.GetMuscleClipSize(), 0u) << entry.what;
        // An allocator without a head block shows that the memory was given back, not just the
        // pointer cleared.
        EXPECT_EQ(clip.GetMuscleClipAllocator().GetHead(), nullptr) << entry.what;
        EXPECT_TRUE(clip.GetBindingConstant().genericBindings.empty()) << entry.what;
        EXPECT_TRUE(clip.GetBindingConstant().pptrCurveMapping.empty()) << entry.what;
        // The user attached last is told first.
        EXPECT_EQ(TestMotionUser::s_Notified, (std::vector<int>{second.GetInstanceID(), first.GetInstanceID()})) << entry.what;
        // The state playing the clip asks for its curves again and reads the range, computed again.
        EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kDirtyBoundCurves) << entry.what;
        EXPECT_EQ(state.GetClip(), &clip) << entry.what;
        EXPECT_EQ(state.GetClipStop(), entry.stop) << entry.what;
        EXPECT_EQ(clip.GetRange().second, entry.stop) << entry.what;
    }
}

TEST_F(AnimationClipBehaviourTest, AwakingKeepsTheMuscleClipButTellsEveryone)
{
    AnimationClip& clip = LoadWithMuscleClip();
    const TestMotionUser& user = NewUser(clip);
    AnimationState& state = NewState(clip);
    clip.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_NE(clip.GetMuscleClip(), nullptr);
    EXPECT_EQ(clip.GetBindingConstant().genericBindings.size(), 2u);
    EXPECT_EQ(TestMotionUser::s_Notified, std::vector<int>{user.GetInstanceID()});
    EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kDirtyBoundCurves);
    // The stored curves and events together reach to 1.2, the time of the last stored event.
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.2f));
}

TEST_F(AnimationClipBehaviourTest, QuaternionContinuityOnlyTellsTheStates)
{
    AnimationClip& clip = LoadWithMuscleClip();
    QuaternionCurve& curve = clip.GetRotationCurves()[0];
    // Negating all four components gives the same rotation but puts this key on the opposite side
    // from an identity key, which is the kind of jump the continuity pass has to remove.
    curve.curve.GetKey(1).value = Quaternionf(0, -0.70710677f, 0, -0.70710677f);
    // GetKey hands out the key itself, so the curve does not learn of the write and its cached
    // data must be dropped by hand.
    curve.curve.InvalidateCache();
    NewUser(clip);
    clip.AwakeAfterLoad(kDidLoadFromDisk);
    const std::pair<float, float> range = clip.GetRange();
    AnimationState& state = NewState(clip);
    TestMotionUser::s_Notified.clear();
    // A range computed again would now end at 9. The checks below expect the old end, which proves
    // that the pass does not touch the range.
    clip.GetFloatCurves()[0].curve.AddKey(Keyframe(9.0f, 0.0f));

    clip.EnsureQuaternionContinuity();
    // The pass may settle on the negative side: w is -1 here, which matches the negative w written
    // to the second key.
    EXPECT_EQ(clip.GetRotationCurves()[0].curve.GetKey(0).value.w, -1.0f);
    EXPECT_NE(clip.GetMuscleClip(), nullptr);
    EXPECT_TRUE(TestMotionUser::s_Notified.empty());
    EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kDirtyBoundCurves);
    EXPECT_EQ(state.GetClip(), &clip);
    // The cached range stays.
    EXPECT_EQ(state.GetClipStop(), range.second);
    EXPECT_EQ(clip.GetRange(), range);
}

TEST_F(AnimationClipBehaviourTest, ConsistencyMakesAnUnknownTypeLegacyWithoutMuscleClip)
{
    StoredClip stored;
    stored.animationType = 7;
    AnimationClip& clip = NewClip();
    ReadClip(clip, stored.Bytes());
    ASSERT_NE(clip.GetMuscleClip(), nullptr);
    AnimationState& state = NewState(clip);
    clip.CheckConsistency();
    EXPECT_EQ(clip.GetAnimationType(), AnimationClip::kLegacy);
    EXPECT_EQ(clip.GetMuscleClip(), nullptr);
    // The muscle clip is dropped without telling the states, unlike the changes tested above: the
    // state's mask stays clear.
    EXPECT_EQ(state.TakeDirtyMask(), 0u);

    // The known types keep their muscle clip, type 1 included, although the animator does not play
    // it.
    for (int type : {1, 2, 3})
    {
        stored.animationType = type;
        AnimationClip& kept = NewClip();
        ReadClip(kept, stored.Bytes());
        kept.CheckConsistency();
        EXPECT_EQ(kept.GetAnimationType(), type);
        EXPECT_NE(kept.GetMuscleClip(), nullptr) << type;
    }
}

TEST_F(AnimationClipBehaviourTest, AStepFiresTheEventsItPasses)
{
    AnimationClip& clip = NewClip();
    for (const auto& [time, name] : std::vector<std::pair<float, const char*>>{
             {0.0f, "Zero"}, {0.1f, "Tenth"}, {0.5f, "Half"}, {0.9f, "Late"}, {0.95f, "Later"}})
        clip.AddEvent(Event(time, name));
    // A forward step fires events after its start and up to its end: 0.1 to 0.5 leaves out Tenth
    // and fires Half. A start of exactly 0 also takes the event at 0, and a step of no length
    // fires nothing.
    const struct
    {
        // When to is less than from, the step wraps round: first the events after from, then those
        // from 0 to before to. So 0.9 to 0.1 fires Later and Zero but not Tenth, while an end of
        // 0.2 reaches Tenth as well.
        float from, to;
        std::vector<std::string> fired;
    } steps[] = {
        {0.0f, 0.5f, {"Zero", "Tenth", "Half"}},
        {0.1f, 0.5f, {"Half"}},
        {0.05f, 0.1f, {"Tenth"}},
        {0.9f, 0.1f, {"Later", "Zero"}},
        {0.92f, 0.2f, {"Later", "Zero", "Tenth"}},
        {0.5f, 0.5f, {}},
        {-0.5f, 0.0f, {"Zero"}},
    };
    for (const auto& step : steps)
        EXPECT_EQ(Fired(clip, step.from, step.to), step.fired) << step.from << " to " << step.to;
}

TEST_F(AnimationClipBehaviourTest, DestructionTellsTheStatesAndTheUsers)
{
    AnimationClip& clip = LoadWithMuscleClip();
    const TestMotionUser& user = NewUser(clip);
    AnimationState& state = NewState(clip);
    TestMotionUser::s_Notified.clear();
    DestroyClip(clip);
    // The state outlives the clip, so it must have let go of its pointer by now.
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kDirtyBoundCurves);
    EXPECT_EQ(TestMotionUser::s_Notified, std::vector<int>{user.GetInstanceID()});
}

TEST_F(AnimationClipBehaviourTest, AClipNoStatePlaysIsChangedAndDestroyed)
{
    // No state is attached, so each step below walks an empty state list. The final destruction
    // has no check of its own; it has to run through without a crash.
    AnimationClip& clip = LoadWithMuscleClip();
    clip.AwakeAfterLoad(kDidLoadFromDisk);
    clip.AddEvent(Event(0.5f, "Step"));
    clip.EnsureQuaternionContinuity();
    EXPECT_TRUE(clip.GetStateList().Empty());
    // The two stored events and the new one.
    EXPECT_EQ(clip.GetEvents().size(), 3u);
    DestroyClip(clip);
}

TEST_F(AnimationClipBehaviourTest, TheAnimatorPlaysGenericAndHumanoidClips)
{
    AnimationClip& clip = NewClip();
    // One clip goes through the types in turn, so the answer has to follow the current type. Type
    // 4 shows that a number above the known ones does not count as an animator motion.
    for (const auto& [type, animator] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, true}, {4, false}})
    {
        clip.SetAnimationType(type);
        EXPECT_EQ(clip.IsAnimatorMotion(), animator) << type;
    }
}
}
