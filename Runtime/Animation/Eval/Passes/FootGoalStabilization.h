#pragma once

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"

namespace velmoro
{
// One foot goal of the output pose (the left with `left`) switched fully on, held near the
// instance's stored goal unless the foot moves fast enough, and pushed sideways by the feet
// spacing. Holding needs stabilizeFeet, an established pivot and a positive delta time; each
// step lets the goal follow by none of the way below 0.1 m/s (10°/s), by the motion itself up
// to 1 m/s (100°/s) and twice the motion above, and stores the held goal. The spacing moves
// the left foot along its goal's −z and the right along +z by m_Scale × m_FeetSpacing, on the
// ground plane only.
void StabilizeFootGoal(bool left, const AvatarConstant& avatar, const AnimatorEvalInput& input, AnimatorInstance& instance,
                       const AnimatorScratch& scratch, AnimatorResult& result);
}
