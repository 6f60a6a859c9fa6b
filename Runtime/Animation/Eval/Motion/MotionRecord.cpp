/*
 * Allocates and frees motion records and settles which of their fields an operation touches.
 * SelectMotionGroups reduces two character flags and a body mask to four group flags, and
 * CopyMotionMasked follows those flags through the shared transform walk.
 */
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
constexpr uint32_t kLeftLegFirstBit = 19;
constexpr uint32_t kRightLegFirstBit = 27;
constexpr uint32_t kLegMuscleCount = 8;
}

MotionRecord* CreateMotionRecord(memory::Allocator& allocator)
{
    return memory::NewRecord<MotionRecord>(allocator, 16);
}

void DestroyMotionRecord(MotionRecord* record, memory::Allocator& allocator)
{
    if (record != nullptr)
        allocator.Deallocate(record);
}

bool MaskHasBothLegs(const HumanPoseMask& mask)
{
    // Step i tests bits 19 + i and 27 + i together, so one clear bit in either leg rejects the
    // mask.
    for (uint32_t i = 0; i < kLegMuscleCount; ++i)
    {
        if (!HumanPoseMaskBit(mask, kLeftLegFirstBit + i) || !HumanPoseMaskBit(mask, kRightLegFirstBit + i))
            return false;
    }
    return true;
}

MotionGroups SelectMotionGroups(bool generic, bool humanoid, const HumanPoseMask& mask)
{
    // The mask counts for a humanoid alone: a purely generic character keeps its delta group
    // whatever the mask holds.
    const bool root = humanoid && HumanPoseMaskBit(mask, kHumanPoseMaskRootBit);
    MotionGroups groups;
    groups.delta = generic || root;
    groups.genericMotion = generic;
    groups.previousFeet = humanoid && MaskHasBothLegs(mask);
    groups.target = root;
    return groups;
}

void CopyMotionMasked(MotionRecord& destination, const MotionRecord& source, bool generic, bool humanoid,
                      const HumanPoseMask& mask)
{
    const MotionGroups groups = SelectMotionGroups(generic, humanoid, mask);
    ForEachSelectedTransform(groups, [&](math::xform MotionRecord::*member) { destination.*member = source.*member; });
    // The weight is a float, so the transform walk above does not reach it.
    if (groups.delta)
        destination.m_GravityWeight = source.m_GravityWeight;
}
}
