#pragma once

#include "Runtime/Animation/Eval/Human/HumanPoseMask.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"

// The root motion of one evaluation step (a clip, the blend of a layer's clips, a layer, the
// whole controller) of a character with a root-motion bone or a human, and the rule that
// decides which of its fields an operation touches.
namespace velmoro
{
// A new record is the reset state: every transform the identity, gravity weight 0.
struct alignas(16) MotionRecord
{
    math::xform m_DX;             // delta group: this step's root move
    math::xform m_MotionX;        // generic motion group
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::xform m_PrevRootX;      // previous feet group
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX;        // target group
    float m_GravityWeight = 0.0f; // delta group
};

MotionRecord* CreateMotionRecord(memory::Allocator& allocator);
void DestroyMotionRecord(MotionRecord* record, memory::Allocator& allocator);

// The field groups an operation may touch, from three selectors: `generic` (the character has
// a root-motion bone), `humanoid` (it has a human with at least one skeleton node) and the
// layer's body mask.
struct MotionGroups
{
    bool delta = false;        // m_DX, m_GravityWeight: generic, or humanoid with the root bit
    bool genericMotion = false; // m_MotionX, m_MotionStartX, m_MotionStopX: generic
    bool previousFeet = false; // m_PrevRootX, m_PrevLeftFootX, m_PrevRightFootX: humanoid with both legs
    bool target = false;       // m_TargetX: humanoid with the root bit
};
MotionGroups SelectMotionGroups(bool generic, bool humanoid, const HumanPoseMask& mask);

// Calls visit(member) for each transform member of the selected groups, in the order delta,
// generic motion, previous feet, target.
template<class Visit>
void ForEachSelectedTransform(const MotionGroups& groups, Visit visit)
{
    if (groups.delta)
        visit(&MotionRecord::m_DX);
    if (groups.genericMotion)
    {
        visit(&MotionRecord::m_MotionX);
        visit(&MotionRecord::m_MotionStartX);
        visit(&MotionRecord::m_MotionStopX);
    }
    if (groups.previousFeet)
    {
        visit(&MotionRecord::m_PrevRootX);
        visit(&MotionRecord::m_PrevLeftFootX);
        visit(&MotionRecord::m_PrevRightFootX);
    }
    if (groups.target)
        visit(&MotionRecord::m_TargetX);
}

// Whether all sixteen leg muscle bits are set: 19 to 26 (left leg) and 27 to 34 (right leg).
bool MaskHasBothLegs(const HumanPoseMask& mask);

// Copies the selected groups from `source` (whole transforms, and the gravity weight with the
// delta group); the fields of the other groups keep their values.
void CopyMotionMasked(MotionRecord& destination, const MotionRecord& source, bool generic, bool humanoid,
                      const HumanPoseMask& mask);
}
