#pragma once

#include "Runtime/Math/AnimationCurve.h"

class AnimationClip;

// Key editing that keeps curves smooth: cutting ranges, loop frames, slopes, and merging a float
// curve into one component of a vector or rotation curve. Every function that changes keys
// invalidates the curve's evaluation cache unless it says otherwise.

// The key a curve would have at the time on the segment from k0 to k1: the cubic Hermite value
// and its slope (both slopes alike) per component; a stepped component (an infinite out-slope of
// k0 or in-slope of k1) keeps k0's value with an infinite slope; a segment of 1.7453293e-7 s or
// less gives the slope 5729578. A time well before k0 (after k1) gives k0's (k1's) value with
// slopes 0.
template<class T>
KeyframeTpl<T> SplitCurveAt(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, float time);

// The key nearest to the time among the first key at or after it and the one before it (the
// earlier on a tie); the last key when every key lies before the time. The curve has keys.
template<class T>
int FindNearestKey(const AnimationCurveTpl<T>& curve, float time);

// The part of the source between start and end (clamped to its keys), moved to begin at start:
// ends within 0.001 s of a key copy it, others are split from their segment. False, with the
// destination untouched, for a source of fewer than two keys or a clamped range below 0.001 s.
template<class T>
bool CutCurveRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start, float end);

// Every curve of the source clip cut to [min, max] of the two times and added to the destination
// with its binding, a loop frame one source frame after the end when asked; curves whose cut
// fails are left out. The destination is not told of the change.
void CopyCurvesInRange(const AnimationClip& source, AnimationClip& destination, float firstTime, float lastTime, bool addLoopFrame);

// A key at the time repeating the first key's value (none when a key has that time), then loop
// slopes at the first and the last key. Nothing for fewer than two keys.
template<class T>
void AddLoopFrame(AnimationCurveTpl<T>& curve, float time);

// Sets both slopes of key `index` from its neighbours: at the first key the slope towards the
// second, at the last key the slope from the one before; in between the incoming and the
// outgoing slope weighted by bias (1 the incoming, -1 the outgoing, 0 their mean), a neighbour
// less than 0.00001 s away giving 0. Nothing happens with fewer than two keys. The caller
// invalidates the curve's caches.
template<class T>
void RecalculateSplineSlope(AnimationCurveTpl<T>& curve, int index, float bias);

// As the middle case above for every key, the neighbours taken around the loop: the key before
// the first is the one before the last, the key after the last is the second. The caller
// invalidates the curve's caches.
template<class T>
void RecalculateSplineSlopeLooped(AnimationCurveTpl<T>& curve, int index, float bias);

// Puts every key's rotation on the hemisphere of the key before it, the first key on that of
// the last, negating values where needed; then smooth slopes (bias 0) on every key. Curves of
// fewer than two keys stay as they are.
void EnsureQuaternionContinuity(AnimationCurveQuat& curve);

// Smooth slopes of one key, weighted by the bias.
void SmoothTangents(AnimationCurve& curve, int index, float bias);
// Inserts a key and smooths it and its neighbours; -1, nothing changed, when a key has that time.
int AddKeySmoothed(AnimationCurve& curve, float time, float value);
// Moves key `index` to the key given (no smoothing); a new time within 0.00001 s of a key next to
// where it lands keeps the old time. The key's new index, -1 when its time collides.
int MoveKeySmoothed(AnimationCurve& curve, int index, const Keyframe& key);
// The script curve's key move: key `index` goes to the key given (no smoothing). A new time
// strictly inside the remaining keys' range and within 0.00001 s of a key around the segment it
// lands in (or of the last key) takes the old time; a new time that collides with a key at or
// beyond the ends takes the old time too, so that the key is not lost. The key's new index.
int MoveKey(AnimationCurve& curve, int index, const Keyframe& key);

// Writes the float curve into component `component` (0-2 of a vector, 0-3 of a rotation) of
// the curve: an empty curve gets one key per float key; otherwise keys are split in at the float
// curve's key times and every key takes the float curve's value and slopes at its time. The
// first component also takes the float curve's wrap modes.
void MergeComponentCurve(const AnimationCurve& source, int component, AnimationCurveVec3& destination);
void MergeComponentCurve(const AnimationCurve& source, int component, AnimationCurveQuat& destination);
