/*
 * Reduces weighted motions to one record and then stacks layer records onto an output.
 * SelectMotionGroups turns the two flags and the mask into field groups; ForEachSelectedTransform
 * then runs the per-transform operation through member pointers, and the gravity weight follows
 * the delta group. Layers must be applied in index order, because layer 0 overwrites the output
 * and later layers build on what it holds.
 */
#include "Runtime/Animation/Eval/Motion/MotionBlend.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Eval/Math/XformBlend.h"

namespace velmoro
{
using math::float4;
using math::xform;

namespace
{
// How far a single motion's weight may lie from 1 to be taken as a plain copy.
constexpr float kSingleMotionTolerance = 1e-6f;

// The accumulator a weighted blend starts from: no translation, no rotation, unit scale.
xform ClearedTransform()
{
    xform x;
    x.t = float4(0.0f);
    // All four lanes are zero so that the start adds nothing to a weighted sum, as an identity
    // would. It is not a valid rotation until normalised, and transforms outside the selection
    // keep it.
    x.q = float4(0.0f);
    x.s = float4(1.0f);
    return x;
}

void ClearMotion(MotionRecord& record)
{
    const xform cleared = ClearedTransform();
    record.m_DX = cleared;
    record.m_MotionX = cleared;
    record.m_MotionStartX = cleared;
    record.m_MotionStopX = cleared;
    record.m_PrevRootX = cleared;
    record.m_PrevLeftFootX = cleared;
    record.m_PrevRightFootX = cleared;
    record.m_TargetX = cleared;
    record.m_GravityWeight = 0.0f;
}
}

void BlendLayerMotion(const MotionRecord& layer, uint32_t layerIndex, float weight, bool additive, MotionRecord& output,
                      bool generic, bool humanoid, const HumanPoseMask& mask)
{
    if (layerIndex == 0)
    {
        output = layer;
        return;
    }
    // The negated comparison also catches NaN, which a test for weight <= 0 would let through.
    if (!(weight > 0.0f))
        return;
    if (additive)
        AddLayerMotion(output, layer, weight, generic, humanoid, mask);
    else
        OverrideLayerMotion(output, layer, weight, generic, humanoid, mask);
}

void AddLayerMotion(MotionRecord& destination, const MotionRecord& source, float weight, bool generic, bool humanoid,
                    const HumanPoseMask& mask)
{
    const MotionGroups groups = SelectMotionGroups(generic, humanoid, mask);
    ForEachSelectedTransform(groups, [&](xform MotionRecord::*member) {
        math::xformLayerAdd(destination.*member, source.*member, weight);
    });
    if (groups.delta)
        destination.m_GravityWeight = destination.m_GravityWeight + weight * source.m_GravityWeight;
}

void OverrideLayerMotion(MotionRecord& destination, const MotionRecord& source, float weight, bool generic, bool humanoid,
                         const HumanPoseMask& mask)
{
    // Copying here keeps the source values exact, free of normalisation and pow rounding, and
    // stops weights above 1 from extrapolating.
    if (weight >= 1.0f)
    {
        CopyMotionMasked(destination, source, generic, humanoid, mask);
        return;
    }
    const MotionGroups groups = SelectMotionGroups(generic, humanoid, mask);
    ForEachSelectedTransform(groups, [&](xform MotionRecord::*member) {
        math::xformLayerOverride(destination.*member, source.*member, weight);
    });
    if (groups.delta)
        destination.m_GravityWeight =
            destination.m_GravityWeight + weight * (source.m_GravityWeight - destination.m_GravityWeight);
}

void BlendMotions(const MotionRecord* const* records, const float* weights, int32_t count, MotionRecord& output,
                  MotionRecord* second, bool generic, bool humanoid, const HumanPoseMask& mask)
{
    // A lone motion at weight 0.5 fails this test and goes through the weighted blend, which mixes
    // it with the identity.
    if (count == 1 && std::fabs(weights[0] - 1.0f) < kSingleMotionTolerance)
        CopyMotionMasked(output, *records[0], generic, humanoid, mask);
    else if (count >= 1)
        BlendMotionsWeighted(output, records, weights, count, generic, humanoid, mask);
    if (second != nullptr)
        CopyMotionMasked(*second, output, generic, humanoid, mask);
}

void BlendMotionsWeighted(MotionRecord& output, const MotionRecord* const* records, const float* weights, int32_t count,
                          bool generic, bool humanoid, const HumanPoseMask& mask)
{
    // The output is wiped before any input is read, so it must not be one of the records.
    ClearMotion(output);
    const MotionGroups groups = SelectMotionGroups(generic, humanoid, mask);
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        const MotionRecord& record = *records[i];
        sum += w;
        ForEachSelectedTransform(groups, [&](xform MotionRecord::*member) {
            xform& accumulated = output.*member;
            const xform& motion = record.*member;
            accumulated.t = accumulated.t + w * motion.t;
            // q and -q are the same rotation but would cancel in a sum, so the sign of the weight
            // is flipped when they oppose. The first motion meets a zero sum, whose dot product is
            // 0, and keeps its sign.
            const float side = math::dot(accumulated.q, motion.q) < 0.0f ? -w : w;
            accumulated.q = accumulated.q + side * motion.q;
        });
        if (groups.delta)
            output.m_GravityWeight = output.m_GravityWeight + w * record.m_GravityWeight;
    }
    // Weights 0.5 and 0.25 leave 0.25 for the identity; a sum of 1.2 leaves 0. With all weights 0
    // the identity enters in full, so the normalisation below has a non-zero input.
    const float identityWeight = std::min(1.0f, std::max(0.0f, 1.0f - sum));
    ForEachSelectedTransform(groups, [&](xform MotionRecord::*member) {
        xform& blended = output.*member;
        blended.q = math::normalize(blended.q + float4(0.0f, 0.0f, 0.0f, identityWeight));
    });
    // A single motion with gravity weight 0.8 at weight 0.5 accumulates 0.4 and is restored to
    // 0.8; the test avoids dividing by zero.
    if (groups.delta && sum > 0.0f)
        output.m_GravityWeight = output.m_GravityWeight / sum;
}
}
