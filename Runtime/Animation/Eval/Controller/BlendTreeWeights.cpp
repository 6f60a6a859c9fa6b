/*
 * Turns a blend tree and its float parameters into a flat list of weighted clips. ComputeLeafList
 * passes once over the nodes, starting with weight 1 at the root; at an inner node it reads the
 * parameters, has ComputeChildWeights split the weight by blend type, and hands each child its
 * share, while a leaf with weight becomes a list entry. This single pass works only because
 * parents come before their children in the node array. The arrays used on the way live in a
 * scratch made for the tree, so evaluation allocates nothing, but one scratch cannot serve two
 * evaluations at once.
 */
#include "Runtime/Animation/Eval/Controller/BlendTreeWeights.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// The best direction of either side of the input starts below any dot product of unit vectors.
constexpr float kNoDirection = -100000.0f;
constexpr float kPi = 3.14159265358979f;

// The comparison is exact: a position that is merely close to the origin still counts as a
// direction.
bool AtOrigin(const Vector2f& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

// One axis: x clamped to the thresholds; at most two neighbouring children have weight, which
// need not add up to 1. Of two equal neighbouring thresholds the second carries the weight.
void OneDWeights(const float* thresholds, uint32_t count, float x, float* weights)
{
    // Needs at least one threshold, which ComputeChildWeights ensures by returning early for a
    // node without children. After the clamp an input outside the range gives the first or last
    // child the full weight.
    x = std::min(std::max(x, thresholds[0]), thresholds[count - 1]);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float t = thresholds[i];
        if (x >= t)
        {
            // Here the child sits at or below x and fades out toward the next threshold. With
            // thresholds 0, 1, 3 and x = 2, child 0 gets 0 because x is past 1, and child 1 gets
            // (2 - 3) / (1 - 3) = 0.5. The test for equal thresholds also keeps the division from
            // being by zero.
            if (i + 1 == count)
                weights[i] = 1.0f;
            else if (x > thresholds[i + 1] || thresholds[i + 1] == t)
                weights[i] = 0.0f;
            else
                weights[i] = (x - thresholds[i + 1]) / (t - thresholds[i + 1]);
        }
        else
        {
            // Here the child sits above x and fades in from the previous threshold; in the same
            // example child 2 gets (2 - 1) / (3 - 1) = 0.5. The divisor cannot be 0, since the
            // last case is reached only with the previous threshold at or below x and this one
            // above it.
            if (i == 0)
                weights[i] = 1.0f;
            else if (x < thresholds[i - 1])
                weights[i] = 0.0f;
            else
                weights[i] = (x - thresholds[i - 1]) / (t - thresholds[i - 1]);
        }
    }
}

// The two directions on either side of the input share it by their coordinates; the rest goes
// to the centre child at the origin, or to every child equally without one.
void SimpleDirectionalWeights(const Vector2f* positions, uint32_t count, float x, float y, float* weights)
{
    std::fill_n(weights, count, 0.0f);
    if (count < 2)
    {
        if (count == 1)
            weights[0] = 1.0f;
        return;
    }
    // The origin has no direction, so it is settled before the search. The first child placed
    // there takes everything; without one, all children share equally.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (AtOrigin(positions[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        }
        std::fill_n(weights, count, 1.0f / static_cast<float>(count));
        return;
    }
    int32_t a = -1, b = -1, centre = -1;
    float bestA = kNoDirection, bestB = kNoDirection;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vector2f& p = positions[i];
        if (AtOrigin(p))
        {
            if (centre != -1)
                return; // two centres: no weights at all
            centre = static_cast<int32_t>(i);
            continue;
        }
        // The origin was skipped above, so the length is not 0 here unless squaring a tiny
        // position underflows.
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        const float ux = p.x / length, uy = p.y / length;
        // d is the input's extent along the child's direction. The input is not normalised, but
        // its length scales every d alike, so the largest still marks the closest direction. c is
        // positive when the input lies counterclockwise from the child.
        const float d = x * ux + y * uy;
        const float c = y * ux - x * uy;
        // Splits the children into the two sides of the input, keeping the closest of each: a has
        // the input counterclockwise from it, b clockwise. A child exactly in line with the input
        // has c = 0 and goes to b.
        if (c > 0.0f)
        {
            if (d > bestA)
            {
                bestA = d;
                a = static_cast<int32_t>(i);
            }
        }
        else if (d > bestB)
        {
            bestB = d;
            b = static_cast<int32_t>(i);
        }
    }
    // Stays at 1 when one side has no child or when the two directions are parallel, so the centre
    // share below then covers everything.
    float centreWeight = 1.0f;
    if (a != -1 && b != -1)
    {
        const float l = positions[b].x, m = positions[b].y;
        const float o = positions[a].x, t = positions[a].y;
        // Solves weightA * a + weightB * b = input by Cramer's rule, with a = (o, t) and b = (l,
        // m). For a = (1, 0), b = (0, 1) and input (0.5, 0.25) the determinant is 1, the weights
        // are 0.5 and 0.25, and the centre keeps 0.25.
        const float determinant = m * o - l * t;
        float weightA = 0.0f, weightB = 0.0f;
        if (determinant != 0.0f)
        {
            weightA = (x * m - y * l) / determinant;
            weightB = (y * o - x * t) / determinant;
            centreWeight = 1.0f - weightA - weightB;
            // The input lies beyond the line between a and b. The two weights then add up to more
            // than 1, so the sum is a valid divisor: input (1, 1) in the example above gives 1 and
            // 1, scaled to 0.5 each.
            if (centreWeight < 0.0f)
            {
                centreWeight = 0.0f;
                const float sum = weightA + weightB;
                weightA /= sum;
                weightB /= sum;
            }
            else if (centreWeight > 1.0f)
            {
                centreWeight = 1.0f;
                weightA = weightB = 0.0f;
            }
        }
        weights[a] = weightA;
        weights[b] = weightB;
    }
    if (centre != -1)
        weights[centre] = centreWeight;
    else
    {
        // Added rather than assigned, so a and b keep their own share. A remainder of 0.25 over
        // five children adds 0.05 to each, and the total stays 1.
        for (uint32_t i = 0; i < count; ++i)
            weights[i] += centreWeight / static_cast<float>(count);
    }
}

// Divides the weights by their sum, or gives every child 1/n when the sum is not above 0.
void NormalizeWeights(float* weights, uint32_t count)
{
    // Weights of 0.6 and 0.2 become 0.75 and 0.25. The equal split covers an input that every
    // child's bands exclude, which would otherwise divide 0 by 0.
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        sum += weights[i];
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / static_cast<float>(count);
}

// Child i's weight in a gradient band blend: the smallest of `initial` and its bands toward
// its neighbours, which band(j, value) computes (false: neighbour j bounds nothing); 0 as soon
// as a band is negative, or also 0 when `closedAtZero`.
template<class Band>
float SmallestBand(const Blend2dDataConstant& data, uint32_t i, uint32_t count, float initial, bool closedAtZero, Band band)
{
    float weight = initial;
    const MotionNeighborList& neighbours = data.m_ChildNeighborListArray[i];
    for (uint32_t k = 0; k < neighbours.m_NeighborCount; ++k)
    {
        const uint32_t j = neighbours.m_NeighborArray[k];
        float value = 0.0f;
        // A neighbour list may hold the child itself or an index past the node's children; both
        // are skipped before `band` uses j as an array index.
        if (j == i || j >= count || !band(j, value))
            continue;
        // The minimum could only fall further, so the remaining neighbours need no look.
        if (value < 0.0f || (closedAtZero && value == 0.0f))
            return 0.0f;
        weight = std::min(weight, value);
    }
    return weight;
}

// Gradient bands in the plane: each child's weight is the smallest of its bands toward its
// neighbours, 0 once the input lies beyond one of them.
void FreeformCartesianWeights(const Blend2dDataConstant& data, uint32_t count, float x, float y, Vector2f* offsets,
                              float* weights)
{
    const Vector2f* const positions = data.m_ChildPositionArray.Get();
    for (uint32_t i = 0; i < count; ++i)
        offsets[i] = Vector2f(x - positions[i].x, y - positions[i].y);
    for (uint32_t i = 0; i < count; ++i)
    {
        weights[i] = SmallestBand(data, i, count, 1.0f, false, [&](uint32_t j, float& band) {
            const Vector2f& pair = data.m_ChildPairVectorArray[i + j * count];
            // With the input on the child itself the offset is 0 and each band is 1, the full
            // weight. As the input moves along the pair vector the band falls: a pair (2, 0) with
            // factor 0.25 and offset (1, 0) gives 1 - 0.25 * 2 = 0.5.
            band = 1.0f - data.m_ChildPairAvgMagInvArray[i + j * count] * (pair.x * offsets[i].x + pair.y * offsets[i].y);
            return true;
        });
    }
    NormalizeWeights(weights, count);
}

// Gradient bands in polar space: each child's point is (signed angle from the child to the
// input, input magnitude − child magnitude).
void FreeformDirectionalWeights(const Blend2dDataConstant& data, uint32_t count, float x, float y, Vector2f* points,
                                float* weights)
{
    const Vector2f* const positions = data.m_ChildPositionArray.Get();
    const float* const magnitudes = data.m_ChildMagnitudeArray.Get();
    const float inputMagnitude = std::sqrt(x * x + y * y);
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vector2f& p = positions[i];
        float angle = 0.0f;
        // Either vector being 0 would make the divisor 0, so the angle stays 0 in those cases.
        if (!inputAtOrigin && !AtOrigin(p))
        {
            const float cosine = (p.x * x + p.y * y) / (std::sqrt(p.x * p.x + p.y * p.y) * inputMagnitude);
            // Rounding can push the cosine slightly outside -1 to 1, where acos returns NaN, hence
            // the clamp. acos gives no sign; the cross product below does, positive when the input
            // is counterclockwise from the child. Child (1, 0) with input (0, 2) gives +pi/2 and a
            // magnitude difference of 1.
            angle = std::acos(std::min(1.0f, std::max(-1.0f, cosine)));
            if (p.x * y - p.y * x < 0.0f)
                angle = -angle;
        }
        points[i] = Vector2f(angle, inputMagnitude - magnitudes[i]);
    }
    // A second loop, because a band may read the point of neighbour j, which can come after i.
    for (uint32_t i = 0; i < count; ++i)
    {
        // The starting weight falls with the angle alone: 1 when the input is in line with the
        // child, 0.5 at a quarter turn, 0 when opposite. A band of exactly 0 closes the child
        // here, unlike in the plane version.
        weights[i] = SmallestBand(data, i, count, 1.0f - std::fabs(points[i].x) / kPi, true, [&](uint32_t j, float& band) {
            const Vector2f& pair = data.m_ChildPairVectorArray[i + j * count];
            float a = points[i].x;
            float angleSpan = pair.x;
            // A position at the origin has no angle, so the stored pair angle is replaced by the
            // angle between the input and the other child. For child i at the origin its own angle
            // is 0, which leaves only the magnitude to decide. For children in the same direction
            // the angle is dropped, and for an input at the origin the full pair angle is charged.
            // The order matters: the origin tests must come before those on pair.x.
            if (AtOrigin(positions[i]))
                angleSpan = points[j].x;
            else if (AtOrigin(positions[j]))
                angleSpan = points[i].x;
            else if (pair.x == 0.0f)
                a = 0.0f;
            else if (inputAtOrigin)
                a = pair.x;
            const float span = angleSpan * angleSpan + pair.y * pair.y;
            if (span == 0.0f)
                return false; // two children at one place bound nothing
            band = 1.0f - (angleSpan * a + pair.y * data.m_ChildPairAvgMagInvArray[i + j * count] * points[i].y) / span;
            return true;
        });
    }
    NormalizeWeights(weights, count);
}

// Whether the 2D data holds every array for `count` children.
bool Covers(const Blend2dDataConstant* data, uint32_t count)
{
    // Computed in 64 bits so that a large child count cannot wrap to a small one and pass the
    // checks.
    const uint64_t pairs = static_cast<uint64_t>(count) * count;
    return data != nullptr && data->m_ChildPositionCount >= count && !data->m_ChildPositionArray.IsNull() &&
           data->m_ChildMagnitudeCount >= count && !data->m_ChildMagnitudeArray.IsNull() &&
           data->m_ChildPairVectorCount >= pairs && !data->m_ChildPairVectorArray.IsNull() &&
           data->m_ChildPairAvgMagInvCount >= pairs && !data->m_ChildPairAvgMagInvArray.IsNull() &&
           data->m_ChildNeighborListCount >= count && !data->m_ChildNeighborListArray.IsNull();
}

// The float input of the event entry with `id`; 0 when there is none.
float AxisValue(const ValueArrayConstant* events, const ValueArray* inputs, uint32_t id)
{
    // `id` is looked up in the tree's event constant, whose entry then gives the position in the
    // float inputs. An entry of another kind reads as 0, because its m_Index does not refer to the
    // float array.
    const int32_t index = FindValueIndex(events, id);
    if (index < 0 || inputs == nullptr)
        return 0.0f;
    const ValueConstant& entry = events->m_ValueArray[index];
    if (KindOfValueType(entry.m_Type) != ValueKind::Float || entry.m_Index >= inputs->m_FloatCount)
        return 0.0f;
    return inputs->m_FloatValues[entry.m_Index];
}
}

BlendTreeInstance* CreateBlendTreeInstance(const BlendTreeConstant& tree, memory::Allocator& allocator)
{
    return memory::NewRecordWithArray(allocator, &BlendTreeInstance::leafCount, &BlendTreeInstance::leafClipLengths,
                                      CountLeaves(tree));
}

void DestroyBlendTreeInstance(BlendTreeInstance* instance, memory::Allocator& allocator)
{
    if (instance == nullptr)
        return;
    memory::DeleteArray(allocator, instance->leafClipLengths);
    allocator.Deallocate(instance);
}

LeafList* CreateLeafList(uint32_t capacity, memory::Allocator& allocator)
{
    return memory::NewRecordWithArray(allocator, &LeafList::capacity, &LeafList::entries, capacity);
}

void DestroyLeafList(LeafList* list, memory::Allocator& allocator)
{
    if (list == nullptr)
        return;
    memory::DeleteArray(allocator, list->entries);
    allocator.Deallocate(list);
}

BlendTreeWeightScratch* CreateBlendTreeWeightScratch(const BlendTreeConstant& tree, memory::Allocator& allocator)
{
    BlendTreeWeightScratch* const scratch = memory::NewRecord<BlendTreeWeightScratch>(allocator);
    if (scratch == nullptr)
        return nullptr;
    // childWeights and planeScratch are indexed by child, not by node. The node count is enough
    // for them because ComputeLeafList skips a node that claims more children than the tree has
    // nodes.
    const uint32_t count = tree.m_NodeCount;
    scratch->nodeCount = count;
    scratch->nodeWeights.Set(memory::NewArray<float>(allocator, count));
    scratch->childWeights.Set(memory::NewArray<float>(allocator, count));
    scratch->planeScratch.Set(memory::NewArray<Vector2f>(allocator, count));
    if (!memory::HasArray(scratch->nodeWeights, count) || !memory::HasArray(scratch->childWeights, count) ||
        !memory::HasArray(scratch->planeScratch, count))
    {
        DestroyBlendTreeWeightScratch(scratch, allocator);
        return nullptr;
    }
    return scratch;
}

void DestroyBlendTreeWeightScratch(BlendTreeWeightScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    memory::DeleteArray(allocator, scratch->planeScratch);
    memory::DeleteArray(allocator, scratch->childWeights);
    memory::DeleteArray(allocator, scratch->nodeWeights);
    allocator.Deallocate(scratch);
}

void ComputeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWeightScratch& scratch, float* weights, float x,
                         float y)
{
    const uint32_t count = node.m_ChildCount;
    if (count == 0)
        return;
    // Cleared first, so a node whose blend data is absent or too short, or whose type is not
    // handled, leaves every child at 0. `weights` must hold `count` entries, and for the two
    // freeform types so must the plane scratch.
    std::fill_n(weights, count, 0.0f);
    switch (node.m_BlendType)
    {
    case BlendType::OneD:
    {
        const Blend1dDataConstant* const data = node.m_Blend1dData.Get();
        if (data != nullptr && data->m_ChildThresholdCount >= count && !data->m_ChildThresholdArray.IsNull())
            OneDWeights(data->m_ChildThresholdArray.Get(), count, x, weights);
        break;
    }
    case BlendType::SimpleDirectional2D:
    {
        const Blend2dDataConstant* const data = node.m_Blend2dData.Get();
        if (data != nullptr && data->m_ChildPositionCount >= count && !data->m_ChildPositionArray.IsNull())
            SimpleDirectionalWeights(data->m_ChildPositionArray.Get(), count, x, y, weights);
        break;
    }
    case BlendType::FreeformDirectional2D:
        if (Covers(node.m_Blend2dData.Get(), count))
            FreeformDirectionalWeights(*node.m_Blend2dData, count, x, y, scratch.planeScratch.Get(), weights);
        break;
    case BlendType::FreeformCartesian2D:
        if (Covers(node.m_Blend2dData.Get(), count))
            FreeformCartesianWeights(*node.m_Blend2dData, count, x, y, scratch.planeScratch.Get(), weights);
        break;
    }
}

void ComputeLeafList(const BlendTreeConstant& tree, const ValueArray* inputs, const BlendTreeInstance* instance,
                     LeafList& list, BlendTreeWeightScratch& scratch)
{
    LeafEntry* const entries = list.entries.Get();
    // Only the clip IDs are reset; the other fields keep values from an earlier evaluation.
    // Entries are filled from the front, so the first kNoClipID marks the end of the list.
    for (uint32_t k = 0; k < list.capacity; ++k)
        entries[k].clipID = kNoClipID;
    list.duration = 0.0f;
    const uint32_t nodeCount = tree.m_NodeCount;
    uint32_t appended = 0;
    // An empty tree, or a scratch made for a smaller one, skips the pass and leaves an empty list.
    if (nodeCount != 0 && scratch.nodeCount >= nodeCount)
    {
        float* const nodeWeights = scratch.nodeWeights.Get();
        float* const childWeights = scratch.childWeights.Get();
        std::fill_n(nodeWeights, nodeCount, 0.0f);
        nodeWeights[0] = 1.0f;
        const ValueArrayConstant* const events = tree.m_BlendEventArrayConstant.Get();
        uint32_t leaf = 0;
        for (uint32_t i = 0; i < nodeCount; ++i)
        {
            const BlendTreeNodeConstant* const node = tree.m_NodeArray[i].Get();
            if (node == nullptr)
                continue;
            const float weight = nodeWeights[i];
            if (node->m_ClipID != kNoClipID)
            {
                // `leaf` numbers the nodes with a clip as CountLeaves does, which is how
                // leafClipLengths is indexed. It therefore advances below even for leaves that are
                // not listed.
                const float length = instance != nullptr && leaf < instance->leafCount ? instance->leafClipLengths[leaf] : 0.0f;
                const float playedLength = node->m_Duration * length;
                // Once the list is full, further leaves are dropped together with their part of
                // the duration; the weights already written are not rescaled.
                if (weight > 0.0f && appended < list.capacity)
                {
                    LeafEntry& entry = entries[appended++];
                    entry.weight = weight;
                    entry.clipID = node->m_ClipID;
                    entry.reverse = playedLength < 0.0f;
                    entry.mirror = node->m_Mirror;
                    entry.cycleOffset = node->m_CycleOffset;
                    // The list's duration is the weighted sum of played lengths, with the sign
                    // dropped because `reverse` carries it. Lengths 1 and 3 at weights 0.25 and
                    // 0.75 give 2.5.
                    list.duration += std::fabs(playedLength) * weight;
                }
                ++leaf;
                continue;
            }
            if (node->m_ChildCount == 0 || node->m_ChildCount > nodeCount)
                continue;
            const float x = AxisValue(events, inputs, node->m_BlendEventID);
            const float y = node->m_BlendType == BlendType::OneD ? 0.0f : AxisValue(events, inputs, node->m_BlendEventYID);
            ComputeChildWeights(*node, scratch, childWeights, x, y);
            for (uint32_t c = 0; c < node->m_ChildCount; ++c)
            {
                const uint32_t child = node->m_ChildIndices[c];
                // Weights multiply down the tree: a child with half of a node that has 0.5 gets
                // 0.25. The value is assigned, not added, so a child named by two parents keeps
                // the later one's share. A child before its parent was already visited and gains
                // nothing.
                if (child < nodeCount)
                    nodeWeights[child] = weight * childWeights[c];
            }
        }
    }
    // An empty list reports 1 rather than 0. A list with entries whose clip lengths are all 0
    // still reports 0.
    if (appended == 0)
        list.duration = 1.0f;
}
}
