#pragma once

#include "Runtime/Animation/Eval/Math/Float4.h"

namespace velmoro::math
{
// A rigid transform with scale: translation (w 0), rotation quaternion and scale (w 1), applied
// to a point as scale, then rotation, then translation. A new xform is the identity.
struct xform
{
    float4 t = float4(0.0f, 0.0f, 0.0f, 0.0f);
    float4 q = quatIdentity();
    float4 s = float4(1.0f, 1.0f, 1.0f, 1.0f);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

// a · b, b applied inside a: the child translation is scaled by the parent scale, rotated by
// the parent rotation and offset by the parent translation.
inline xform xformMul(const xform& a, const xform& b)
{
    xform r;
    r.t = a.t + quatMulVec(a.q, a.s * b.t);
    r.q = normalize(quatMul(a.q, b.q));
    r.s = a.s * b.s;
    return r;
}

// a⁻¹ · b, b expressed in the frame of a; the inverse of xformMul: xformInvMul(a, xformMul(a, b))
// gives b back up to rounding.
inline xform xformInvMul(const xform& a, const xform& b)
{
    const float4 inverseScale = rcp(a.s);
    const float4 inverseRotation = quatConj(a.q);
    xform r;
    r.t = inverseScale * quatMulVec(inverseRotation, b.t - a.t);
    r.q = normalize(quatMul(inverseRotation, b.q));
    r.s = inverseScale * b.s;
    return r;
}
}
