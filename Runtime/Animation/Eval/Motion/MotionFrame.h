#pragma once

#include "Runtime/Animation/Eval/Math/Float4.h"

// The pieces a clip's motion transform is made of: the heading of a rotation on the ground
// plane, and the clip's fixed turn about the vertical axis.
namespace velmoro
{
// normalize(0, q.y, 0, q.w): the rotation's turn about y. A rotation with no turn about y at
// all (y = w = 0, a half turn about a horizontal axis) takes the identity.
math::float4 YawRotation(const math::float4& q);

// The turn of `offsetDegrees` about y, from the tangent of the half angle; the half angle is
// rounded to single precision and kept just below π/2, so the tangent stays finite.
math::float4 OrientationOffsetRotation(float offsetDegrees);
}
