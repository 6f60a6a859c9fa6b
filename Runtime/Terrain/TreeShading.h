#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// The per-tree values of a mesh tree's shading.

// The cross-fade progress of a tree at the squared horizontal distance: 1 (a mesh) up to the mesh
// distance, smoothly down to 0 at the end of the fade; 1 without a fade.
float TreeCrossFade(float meshDistance, float fadeLength, float cameraSqrDistance);
// How far the tree is squashed toward its billboard plane: 1 at fade 1, 0.04 at fade 0.
inline float TreeSquashAmount(float fade)
{
    return fade + (1.0f - fade) * 0.04f;
}
// The rotation bending the tree away from the horizontal wind, then swaying it by noise over the
// base position and the time since the level loaded (seconds); the identity without wind or
// with bend factor 0.
Quaternionf TreeBendRotation(const Vector4f& wind, float bendFactor, float fade, const Vector3f& base, float time);
// Instance colour tinted by the lightmap colour, channel by channel: (c x (l + 1)) >> 8, on 0..1.
ColorRGBAf TreeTint(const ColorRGBA32& color, const ColorRGBA32& lightmapColor);
