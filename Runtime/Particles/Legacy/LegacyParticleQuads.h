#pragma once

#include <cstddef>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"

// The pieces of the legacy renderer's quads.

// The largest drawn size as a linear function of camera-space depth z: the size limit's share of
// the view's width at that depth (the same at every depth for an orthographic view).
struct LegacySizeLimit
{
    float slope = 0.0f;
    float constant = 0.0f;
    float At(float z) const { return z * slope + constant; }
};
// viewWidthAtNear in world units at the near clip distance.
LegacySizeLimit LegacySizeLimitFor(float viewWidthAtNear, float nearClip, bool orthographic, float maxParticleSize);

// Back to front by camera depth (m from particle space to camera space): the particles move
// with their keys, farthest first.
void SortLegacyParticlesByDepth(ParticleArray& particles, const Matrix4x4f& m);

// Corners C0..C3 of a camera-facing square (top left first, clockwise as seen), turned by the
// particle's rotation when rotating.
void LegacyBillboardCorners(const Matrix4x4f& m, const LegacySizeLimit& limit, const Particle& particle, bool rotating,
                            Vector3f corners[4]);

// The sheet tile a particle shows: the tiles run through frames times over its life from tile 0.
size_t LegacyTileFrame(float energy, float startEnergy, float frames, size_t tileCount);
