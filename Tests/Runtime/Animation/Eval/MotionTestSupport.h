#pragma once

#include <cstring>

#include "Runtime/Animation/Eval/Human/HumanPoseMask.h"
#include "Runtime/Animation/Eval/Math/Xform.h"

// What the motion tests share: the mask of the whole body, and transforms equal bit for bit.
namespace velmoro::test
{
inline HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    SetFullBodyMask(mask);
    return mask;
}

inline bool Same(const math::xform& a, const math::xform& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}
