#pragma once

#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/Matrix4x4.h"

// CPU skinning of packed vertices: position (3 floats), then normal (3 floats) for the normal
// and tangent kernels, then tangent (4 floats) for the tangent kernels; 12, 24 or 40 bytes.
// Every kernel takes (bone matrices, input begin, input end, influences, output): the input
// end is begin + count * vertex size (count >= 1); influences are one record per vertex (an
// int32 bone index, BoneInfluence2 or BoneInfluence); exactly count * vertex size bytes of
// output are written, and the output does not overlap the input. Every bone index of every
// record must be valid, also under a zero weight.
//
// Skinning matrix: ((b0 w0 + b1 w1) + b2 w2) + b3 w3 (weights as stored). Position:
// ((col0 x + col1 y) + col2 z) + col3; normal and tangent xyz: (col0 x + col1 y) + col2 z,
// not renormalized; tangent w unchanged. Products are rounded before they are added.

typedef void (*SkinVerticesFunc)(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences,
                                 void* out);

// Each kernel is a constant pointer to its specialised loop.
extern const SkinVerticesFunc SkinVerticesPos1;
extern const SkinVerticesFunc SkinVerticesPosNormal1;
extern const SkinVerticesFunc SkinVerticesPosNormalTangent1;
extern const SkinVerticesFunc SkinVerticesPos2;
extern const SkinVerticesFunc SkinVerticesPosNormal2;
extern const SkinVerticesFunc SkinVerticesPosNormalTangent2;
extern const SkinVerticesFunc SkinVerticesPos4;
extern const SkinVerticesFunc SkinVerticesPosNormal4;
extern const SkinVerticesFunc SkinVerticesPosNormalTangent4;

// Scalar forms: the same, except that positions add the translation first,
// ((col3 + col0 x) + col1 y) + col2 z, and only the first three rows are blended.
namespace Scalar
{
extern const SkinVerticesFunc SkinVerticesPos1;
extern const SkinVerticesFunc SkinVerticesPosNormal1;
extern const SkinVerticesFunc SkinVerticesPosNormalTangent1;
extern const SkinVerticesFunc SkinVerticesPos2;
extern const SkinVerticesFunc SkinVerticesPosNormal2;
extern const SkinVerticesFunc SkinVerticesPosNormalTangent2;
extern const SkinVerticesFunc SkinVerticesPos4;
extern const SkinVerticesFunc SkinVerticesPosNormal4;
extern const SkinVerticesFunc SkinVerticesPosNormalTangent4;
}
