#pragma once

#include "Runtime/Math/AnimationCurve.h"

// Key editing that keeps curves smooth.

// Sets both slopes of key `index` from its neighbours: at the first key the slope towards the
// second, at the last key the slope from the one before; in between the incoming and the
// outgoing slope weighted by bias (1 the incoming, -1 the outgoing, 0 their mean), a neighbour
// less than 0.00001 s away giving 0. Nothing happens with fewer than two keys. The caller
// invalidates the curve's caches.
template<class T>
void RecalculateSplineSlope(AnimationCurveTpl<T>& curve, int index, float bias);

// Puts every key's rotation on the hemisphere of the key before it, the first key on that of
// the last, negating values where needed; then smooth slopes (bias 0) on every key. Curves of
// fewer than two keys stay as they are.
void EnsureQuaternionContinuity(AnimationCurveQuat& curve);
