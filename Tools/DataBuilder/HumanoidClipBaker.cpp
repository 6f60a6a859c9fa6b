/*
 * Turns the curves of a humanoid clip into dense rows. Curve names are resolved to slots, the used
 * slots are sorted into a list of columns, and that one list then orders the bindings, the sampled
 * rows and the slot-to-column index, so these must change together. AdoptDenseMuscleClip receives
 * the bindings with two callbacks: one fills the row of a given time through HumanFrameBaker, the
 * other derives the start and delta poses from the two ends of each column.
 */
#include "Tools/DataBuilder/HumanoidClipBaker.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Bindings/AnimationClipBindingConstant.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Clip/HumanClipPose.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/HumanBodyRoot.h"
#include "Runtime/Animation/Eval/Human/HumanSkeletonPose.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/AnimatorAssetBuilder.h"

namespace
{
using namespace velmoro;

// The end bone each goal follows, in goal order.
constexpr int32_t kGoalBones[kGoalCount] = {kLeftFoot, kRightFoot, kLeftHand, kRightHand};

// Compares the name with each slot's name in turn; -1 for no match falls below kRootCurveStart,
// which the caller refuses.
int32_t SlotOfName(const EngineString& name)
{
    for (int32_t slot = 0; slot < kMuscleClipCurveCount; ++slot)
    {
        if (name == MuscleClipCurveName(slot))
            return slot;
    }
    return -1;
}

// Lays a transform out as seven consecutive floats, translation x, y, z and then rotation x, y, z,
// w. ReadTransformSlots takes the same order.
void WriteTransformSlots(float* slots, int32_t first, const math::xform& x)
{
    const float lanes[kTransformCurveCount] = {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w};
    std::copy(lanes, lanes + kTransformCurveCount, slots + first);
}

math::xform ReadTransformSlots(const float* slots, int32_t first)
{
    math::xform x;
    x.t = math::float4(slots[first], slots[first + 1], slots[first + 2], 0.0f);
    // The four lanes may come from separately evaluated curves, whose values need not form a unit
    // quaternion between keys.
    x.q = math::normalize(math::float4(slots[first + 3], slots[first + 4], slots[first + 5], slots[first + 6]));
    return x;
}

// One frame of the clip on the avatar's human: the given curves' values in their slots, the body
// root and goals the clip does not give computed from the reference pose turned by the frame's
// muscles, in the units of the human's scale. The goals are relative to the body root, as the
// clip evaluation reads them.
class HumanFrameBaker
{
public:
    HumanFrameBaker(const Human& human, memory::Allocator& allocator)
        : m_Human(human), m_Local(CreateSkeletonPose(*human.m_Skeleton, allocator)), m_Global(CreateSkeletonPose(*human.m_Skeleton, allocator))
    {
    }
    // Bake dereferences both poses, so it may be called only after this has returned true.
    bool IsReady() const { return m_Local != nullptr && m_Global != nullptr; }

    // Reads the muscle slots and writes only the root and goal slots that are not given. The root
    // is settled before the goals because they are expressed relative to it.
    void Bake(float* slots, bool rootGiven, const bool (&goalGiven)[kGoalCount])
    {
        HumanPose pose;
        std::copy(slots + kMuscleCurveStart, slots + kMuscleCurveStart + kMuscleCount, pose.m_DoFArray);
        std::copy(slots + kLeftFingerCurveStart, slots + kLeftFingerCurveStart + kHandMuscleCount, pose.m_LeftHandPose.m_DoFArray);
        std::copy(slots + kRightFingerCurveStart, slots + kRightFingerCurveStart + kHandMuscleCount, pose.m_RightHandPose.m_DoFArray);
        HumanPoseFoldMissingBones(m_Human, pose);
        // m_Local is reused between frames, so it is reset to the reference pose before this
        // frame's muscles turn it. The global pose is computed once the local rotations are final.
        SkeletonPoseCopy(*m_Human.m_SkeletonPose, *m_Local);
        HumanPoseToSkeletonRotations(m_Human, pose, *m_Local);
        SkeletonPoseComputeGlobal(*m_Human.m_Skeleton, *m_Local, *m_Global);
        // Translations are divided by the human's scale: with a scale of 0.5, a body root at
        // height 0.5 is written as 1.
        const float toUnits = 1.0f / m_Human.m_Scale;
        if (!rootGiven)
        {
            math::xform root = HumanComputeRootX(m_Human, *m_Global);
            root.t = root.t * toUnits;
            WriteTransformSlots(slots, kRootCurveStart, root);
        }
        // Read back from the slots, so that the goals are relative to the root in use, whether the
        // clip gave it or it was just computed.
        const math::xform root = ReadTransformSlots(slots, kRootCurveStart);
        for (int32_t goal = 0; goal < kGoalCount; ++goal)
        {
            if (goalGiven[goal])
                continue;
            const int32_t node = m_Human.m_HumanBoneIndex[kGoalBones[goal]];
            const math::xform& end = m_Global->m_X[node];
            math::xform placed;
            // The foot offset below runs along the x axis of this rotation, so the rotation has to
            // be final first.
            placed.q = ApplyPostQ(m_Human, node, end.q);
            placed.t = end.t;
            // The IK pass moves a foot goal back along its own x by the foot's length.
            if (goal == kLeftFootGoal || goal == kRightFootGoal)
                placed.t += math::quatMulVec(placed.q, math::float4(FootBoneLength(m_Human, goal == kLeftFootGoal), 0.0f, 0.0f, 0.0f));
            placed.t = placed.t * toUnits;
            WriteTransformSlots(slots, kGoalCurveStart + kTransformCurveCount * goal, math::xformInvMul(root, placed));
        }
    }

private:
    const Human& m_Human;
    SkeletonPose* m_Local;
    SkeletonPose* m_Global;
};

// The curve pointer refers to one of the clip's float curves and owns nothing; that curve must
// stay in place until the sampling is done.
struct GivenCurve
{
    int32_t slot;
    const AnimationCurve* curve;
};
}

bool BakeHumanoidMuscleClip(AnimationClip& clip, const Avatar& avatar, EngineString& fault)
{
    // Clips of another animation type are left untouched and count as success.
    if (clip.GetAnimationType() != AnimationClip::kHumanoid)
        return true;
    const AvatarConstant* const constant = avatar.GetAsset();
    if (constant == nullptr || !constant->IsHuman())
    {
        fault = FormatString("the humanoid clip '%s' is baked for the avatar '%s', which has no human", clip.GetName(), avatar.GetName());
        return false;
    }
    const Human& human = *constant->m_Human;
    // SlotOfName and the binding loop read names through MuscleClipCurveName, so this call
    // precedes both.
    BuildMuscleClipCurveNames();

    // The clip's curves by slot; the body root and the goals are baked where the clip gives none.
    std::vector<GivenCurve> given;
    bool rootGiven = false;
    bool goalGiven[kGoalCount] = {};
    for (const FloatCurve& curve : clip.GetFloatCurves())
    {
        const int32_t slot = curve.classID == ClassID(Animator) ? SlotOfName(curve.attribute) : -1;
        // A curve of another class has become -1 like an unknown name, and a named slot ahead of
        // the body root fails the same test, so these cases share one fault.
        if (slot < kRootCurveStart)
        {
            fault = FormatString("the humanoid clip '%s' animates '%s', which is no muscle-clip curve of the Animator", clip.GetName(),
                                 curve.attribute.c_str());
            return false;
        }
        given.push_back({slot, &curve.curve});
        // A single root curve marks the whole root as given: lanes without a curve then keep their
        // starting values from sampleRow, 0 or, for the rotation's w, 1.
        rootGiven = rootGiven || slot < kGoalCurveStart;
        // Seven consecutive slots belong to a goal: a slot 9 past kGoalCurveStart gives 9 / 7 = 1,
        // the right foot.
        if (slot >= kGoalCurveStart && slot < kMuscleCurveStart)
            goalGiven[(slot - kGoalCurveStart) / kTransformCurveCount] = true;
    }
    // Root and goal slots get a column even if the clip does not name them, since Bake fills them.
    // A muscle gets one only if the clip has a curve for it.
    std::vector<int32_t> slots;
    for (int32_t slot = kRootCurveStart; slot < kMuscleCurveStart; ++slot)
        slots.push_back(slot);
    for (const GivenCurve& curve : given)
    {
        if (curve.slot >= kMuscleCurveStart)
            slots.push_back(curve.slot);
    }
    // Muscle slots were appended in clip order. Sorting brings equal slots together so that unique
    // leaves one column per slot; if two curves share a name, the later one's value wins in
    // sampleRow.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());

    AnimationClipBindingConstant bindings;
    for (const int32_t slot : slots)
    {
        GenericBinding binding;
        const char* const name = MuscleClipCurveName(slot);
        // The binding carries the CRC-32 of the name's characters, without the terminating zero.
        binding.attribute = CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name)));
        binding.classID = ClassID(Animator);
        binding.customType = kMuscleCurveCustomType;
        bindings.genericBindings.push_back(binding);
    }

    // Declared before the baker, whose poses are allocated from it, so that the memory outlives
    // them.
    memory::ChainedAllocator scratch(16384);
    HumanFrameBaker baker(human, scratch);
    if (!baker.IsReady())
    {
        fault = FormatString("the humanoid clip '%s' cannot be made ready for the animator", clip.GetName());
        return false;
    }
    // Muscles without a curve enter the pose as 0. The given curves are written before Bake runs,
    // because it computes the root and goals from them.
    const auto sampleRow = [&](float time, float* row) {
        float values[kMuscleClipCurveCount] = {};
        // A rotation the clip does not give is the identity until it is baked.
        values[kRootCurveStart + 6] = 1.0f;
        for (const GivenCurve& curve : given)
            values[curve.slot] = curve.curve->EvaluateClamped(time);
        baker.Bake(values, rootGiven, goalGiven);
        for (size_t c = 0; c < slots.size(); ++c)
            row[c] = values[slots[c]];
    };
    // Expects m_ValueArrayDelta to hold each column's start and stop already. The index array is
    // filled before the clip is handed to ValuesToHumanPose along with bare column values.
    const auto finish = [&](ClipMuscleConstant& muscleClip) {
        for (size_t c = 0; c < slots.size(); ++c)
            muscleClip.m_IndexArray[slots[c]] = int32_t(c);
        // The first and the last frame as the clip evaluation reads them: start transforms, and
        // the change from the last frame back to the first.
        std::vector<float> first(slots.size()), last(slots.size());
        for (size_t c = 0; c < slots.size(); ++c)
        {
            first[c] = muscleClip.m_ValueArrayDelta[c].m_Start;
            last[c] = muscleClip.m_ValueArrayDelta[c].m_Stop;
        }
        HumanPose start, stop;
        ValuesToHumanPose(muscleClip, first.data(), start);
        ValuesToHumanPose(muscleClip, last.data(), stop);
        muscleClip.m_StartX = start.m_RootX;
        muscleClip.m_LeftFootStartX = start.m_GoalArray[kLeftFootGoal].m_X;
        muscleClip.m_RightFootStartX = start.m_GoalArray[kRightFootGoal].m_X;
        // The inverse of the last transform times the first: applying the delta after the last
        // root leads back to the first.
        muscleClip.m_DeltaPose.m_RootX = math::xformInvMul(stop.m_RootX, start.m_RootX);
        for (int32_t goal = 0; goal < kGoalCount; ++goal)
            muscleClip.m_DeltaPose.m_GoalArray[goal].m_X = math::xformInvMul(stop.m_GoalArray[goal].m_X, start.m_GoalArray[goal].m_X);
        // A muscle that goes from 0 to 1 over the clip gets 0 - 1 = -1.
        for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
            muscleClip.m_DeltaPose.m_DoFArray[muscle] = start.m_DoFArray[muscle] - stop.m_DoFArray[muscle];
        // Takes the foot start transforms from the clip's own fields, so those must be set above.
        muscleClip.m_MotionStartX = HumanMotionX(muscleClip, start.m_RootX, muscleClip.m_LeftFootStartX, muscleClip.m_RightFootStartX);
        muscleClip.m_MotionStopX =
            HumanMotionX(muscleClip, stop.m_RootX, stop.m_GoalArray[kLeftFootGoal].m_X, stop.m_GoalArray[kRightFootGoal].m_X);
    };
    if (!AdoptDenseMuscleClip(clip, bindings, static_cast<uint32_t>(slots.size()), sampleRow, finish))
    {
        fault = FormatString("the humanoid clip '%s' cannot be made ready for the animator", clip.GetName());
        return false;
    }
    return true;
}
