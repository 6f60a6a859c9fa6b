/*
 * Merges the human pose of one controller layer at a time into two accumulating poses. A shared
 * walk over muscles, goals and root turns the mask into a flag per element and hands each pair to
 * one of two lambdas, so copy, override and add differ just in those lambdas. BlendLayerHumanPose
 * chooses among them. Layers have to come in index order, because layer 0 overwrites both results
 * and later layers build on what is already there.
 */
#include "Runtime/Animation/Eval/Human/HumanPoseLayers.h"

#include "Runtime/Animation/Eval/Math/XformBlend.h"

namespace velmoro
{
namespace
{
constexpr uint32_t kFirstMuscleBit = 1;
// The goal bits follow the 52 muscle bits (1 + 52 = 53) and the finger bits follow the four goals
// (53 + 4 = 57), so these constants have to move if kMuscleCount changes.
constexpr uint32_t kFirstGoalBit = 53;
constexpr uint32_t kLeftFingersBit = 57;
constexpr uint32_t kRightFingersBit = 58;

// For the left fingers, bit 57 selects word1 and clears position 57 - 32 = 25 there.
void ClearBit(HumanPoseMask& mask, uint32_t bit)
{
    uint32_t& word = bit < 32 ? mask.word0 : mask.word1;
    word &= ~(1u << (bit % 32));
}

// Calls muscle(d, s, masked) for every body and finger muscle, then transform(d, s, masked)
// for each goal and the root, in that order.
template<class Muscle, class Transform>
void ForEachElement(HumanPose& d, const HumanPose& s, const HumanPoseMask& mask, Muscle muscle, Transform transform)
{
    for (int32_t i = 0; i < kMuscleCount; ++i)
        muscle(d.m_DoFArray[i], s.m_DoFArray[i], HumanPoseMaskBit(mask, kFirstMuscleBit + uint32_t(i)));
    // One bit stands for a whole hand, so its 20 finger muscles are taken or left together.
    const bool left = HumanPoseMaskBit(mask, kLeftFingersBit);
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
        muscle(d.m_LeftHandPose.m_DoFArray[i], s.m_LeftHandPose.m_DoFArray[i], left);
    const bool right = HumanPoseMaskBit(mask, kRightFingersBit);
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
        muscle(d.m_RightHandPose.m_DoFArray[i], s.m_RightHandPose.m_DoFArray[i], right);
    for (int32_t g = 0; g < kGoalCount; ++g)
        transform(d.m_GoalArray[g].m_X, s.m_GoalArray[g].m_X, HumanPoseMaskBit(mask, kFirstGoalBit + uint32_t(g)));
    transform(d.m_RootX, s.m_RootX, HumanPoseMaskBit(mask, kHumanPoseMaskRootBit));
}
}

void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    // The full mask holds every element, so one pass serves it and the partial masks alike.
    ForEachElement(
        destination, source, mask, [](float& d, float s, bool masked) { d = masked ? s : 0.0f; },
        [](math::xform& d, const math::xform& s, bool masked) { d = masked ? s : math::xform(); });
}

void OverrideLayerHumanPose(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0.0f))
        return;
    // Weights above 1 count as 1, so an override cannot overshoot the source.
    const bool copy = weight >= 1.0f;
    ForEachElement(
        destination, source, mask,
        [&](float& d, float s, bool masked) {
            // With d = 0.2, s = 0.6 and weight 0.25 the result is 0.75 × 0.2 + 0.25 × 0.6 = 0.3.
            if (masked)
                d = copy ? s : (1.0f - weight) * d + weight * s;
        },
        [&](math::xform& d, const math::xform& s, bool masked) {
            if (!masked)
                return;
            if (copy)
                d = s;
            else
                math::xformLayerOverride(d, s, weight);
        });
}

void AddLayerHumanPose(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0.0f))
        return;
    ForEachElement(
        destination, source, mask,
        [&](float& d, float s, bool masked) {
            // The weight is not capped here, unlike in the override: d = 0.5, s = 0.4 and weight
            // 1.5 give 1.1.
            if (masked)
                d = d + weight * s;
        },
        [&](math::xform& d, const math::xform& s, bool masked) {
            if (masked)
                math::xformLayerAdd(d, s, weight);
        });
}

void BlendLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& mask, uint32_t layerIndex,
                         float weight, bool additive, HumanPose& outputPose, HumanPose& rootLayersPose)
{
    if (layerIndex == 0)
    {
        CopyHumanPoseMasked(rootLayersPose, layerPose, mask);
        CopyHumanPoseMasked(outputPose, layerPose, mask);
        return;
    }
    if (!(weight > 0.0f))
        return;
    HumanPoseMask layerMask = mask;
    if (!human.m_HasLeftHand)
        ClearBit(layerMask, kLeftFingersBit);
    if (!human.m_HasRightHand)
        ClearBit(layerMask, kRightFingersBit);
    const bool root = HumanPoseMaskBit(layerMask, kHumanPoseMaskRootBit);
    if (additive)
    {
        AddLayerHumanPose(outputPose, layerPose, weight, layerMask);
        // The root bit decides whether the layer enters rootLayersPose at all; if it does, its
        // masked muscles and goals go in along with the root.
        if (root)
            AddLayerHumanPose(rootLayersPose, layerPose, weight, layerMask);
    }
    else
    {
        OverrideLayerHumanPose(outputPose, layerPose, weight, layerMask);
        if (root)
            OverrideLayerHumanPose(rootLayersPose, layerPose, weight, layerMask);
    }
}
}
