#pragma once

#include "Runtime/Animation/Clips/ClipCurves.h"
#include "Runtime/Mesh/CompressedAnimationCurve.h"

class Object;

// The stored form of a compressed clip's rotation curves, converted whole in either direction.
typedef AnimationVector<CompressedAnimationCurve> CompressedRotationCurves;

// Every curve compressed, in order. Compression keeps no time before 0 s: when a curve with
// keys starts earlier, one message naming the clip says so.
void CompressRotationCurves(const QuaternionCurves& curves, CompressedRotationCurves& compressed,
                            const Object& clip);
// Every record as a curve, in order, with a binding hash of 0. A record whose arrays disagree on
// its keys is damaged: it is left out with an error naming the clip and the curve's path.
void DecompressRotationCurves(const CompressedRotationCurves& compressed, QuaternionCurves& curves,
                              const Object& clip);
