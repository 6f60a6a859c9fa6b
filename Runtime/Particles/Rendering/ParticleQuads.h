#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Particles/Data/ParticleRenderMode.h"

class Camera;
class ParticleArrays;
struct ParticleRenderData;

// The camera-space quads of the four quad render modes: billboard, stretched, horizontal and
// vertical. Four vertices per particle, corners q0..q3 in order.

// One quad corner: position, normal, colour, UV0 and tangent (channel mask 0x2F). The tangent
// carries the next sheet frame's corner, the blend fraction towards it and 0.
struct ParticleQuadVertex
{
    Vector3f position;   // camera space
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    Vector4f tangent;
};

static_assert(sizeof(ParticleQuadVertex) == 52, "a particle quad vertex is 52 bytes");

// Position, normal, colour, UV0 and tangent.
inline constexpr uint32_t kParticleQuadChannelMask = 0x2F;
// Particles of one dynamic-buffer chunk of quads.
inline constexpr size_t kMaxParticlesPerChunk = 5333;

// The renderer settings the quads use.
struct ParticleQuadSettings
{
    ParticleRenderMode renderMode = kParticleRenderBillboard;
    float maxParticleSize = 0.5f;       // fraction of the view's width
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float normalDirection = 1.0f;       // 0..1
};

// What the quads need of the camera: the view's world width at the far plane, the far plane's
// distance, the projection kind and the camera's world velocity (units per second).
struct ParticleViewInfo
{
    float viewWidth = 0.0f;
    float farClip = 1.0f;
    bool orthographic = false;
    Vector3f velocity = Vector3f::zero;
};

// The camera's view width from its pixel rect turned into world points at the far plane.
ParticleViewInfo ViewInfoFromCamera(const Camera& camera);

// Computed once per draw.
struct ParticleQuadParams
{
    ParticleQuadSettings settings;
    Matrix4x4f particleToView;   // view x simulation-to-world
    Matrix4x4f inverseView;      // for the normals; zero when the view is not invertible
    Vector3f cameraVelocity;     // in camera space
    int tilesX = 1;
    int tilesY = 1;
    float tileCount = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    float sizeSlope = 0.0f;      // size limit = slope x camera-space depth + intercept
    float sizeIntercept = 0.0f;
    Vector3f axisR;              // edge axes of the horizontal and vertical quads, camera space
    Vector3f axisU;
    bool hasFrames = false;
    float cornerWeight = 0.0f;   // normal bending
    Vector3f facingTerm;
};

// The draw's parameters for view matrix view and simulation-to-world matrix world; tiles are
// the sheet's (1 by 1 without sheet animation).
ParticleQuadParams ComputeQuadParams(const ParticleQuadSettings& settings, const Matrix4x4f& view, const Matrix4x4f& world,
                                     const ParticleViewInfo& viewInfo, int tilesX, int tilesY, bool hasFrames);

// Writes the quads of particles [from, to) (4 vertices each) from out on; render-data entries
// are indexed like the particles.
void GenerateParticleQuads(const ParticleQuadParams& params, const ParticleArrays& particles,
                           const ParticleRenderData& renderData, size_t from, size_t to, ParticleQuadVertex* out);
