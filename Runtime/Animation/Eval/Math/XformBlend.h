#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Math/Xform.h"

// The two ways a layer's transform combines with the transform of the layers below it. Both
// change the destination in place; w is the layer's weight.
namespace velmoro::math
{
// The vector v rotated by q in the expanded form 2·((q.w² − ½)·v + (u·v)·u + q.w·(u × v)), u
// the vector part of q. For a unit quaternion it is q ⊗ v ⊗ conj(q); it is used as it stands
// for a quaternion that is not of unit length. All four lanes of v enter (w scales with
// 2·q.w² − 1).
float4 quatRotateExpanded(const float4& q, const float4& v);

// x weighted toward the identity: w·x.t, normalize(w·x.q.xyz, x.q.w) (the vector part scaled,
// no hemisphere test) and sign(x.s)·|x.s|^w per lane (the sign bit kept, so -0 stays -0).
xform TransformWeight(const xform& x, float w);

// b · a⁻¹ in the clip root's form: a's inverse translation rcp(a.s) ∘ (conj(a.q) ⊗ −a.t ⊗ a.q)
// is placed by b (scaled, rotated, offset), the rotation is normalize(b.q ⊗ conj(a.q)) and the
// scale b.s ∘ rcp(a.s).
xform TransformMulInverse(const xform& b, const xform& a);

// x composed with itself n times (x⁰ the identity), by repeated squaring: at most about
// 2·log2(n) products.
xform TransformPower(const xform& x, uint64_t n);

// Additive: d becomes d · (w·s.t, normalize(w·s.q.xyz, s.q.w), sign(s.s)·|s.s|^w). Only the
// vector part of the rotation is weighted and the source is never turned to d's hemisphere;
// weights above 1 extrapolate.
void xformLayerAdd(xform& d, const xform& s, float w);

// Override: d moves toward s by w: translations linearly, rotations by normalised linear
// interpolation with s turned to d's hemisphere (by the sign bit of their dot product),
// scale magnitudes geometrically (|d|^(1−w)·|s|^w) with s's sign above w = 0.5 and d's up to
// it. The formula is applied at any w; callers that copy at w ≥ 1 do so themselves.
void xformLayerOverride(xform& d, const xform& s, float w);
}
