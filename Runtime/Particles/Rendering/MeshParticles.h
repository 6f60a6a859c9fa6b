#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Mesh/VertexData.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Matrix4x4f;
class Mesh;
class ParticleArrays;
class ParticleSystemRenderer;
struct ParticleRenderData;

// Mesh particles: every particle a copy of one of the renderer's cached meshes, placed at its
// position, turned about its rotation axis, scaled by its size and tinted by its colour, in
// simulation space.

// Particles per dynamic-buffer chunk are limited by 16-bit indices and this many indices.
inline constexpr uint32_t kMaxMeshParticleIndices = 32000;
inline constexpr uint32_t kMaxMeshParticleVertices = 65536;

// The normal and tangent bits the shader's channels ask for (the tangent brings the normal).
uint32_t MeshParticleNormalTangentMask(const ChannelAssigns& channels);

// The mesh a particle of the seed shows among meshCount usable meshes.
int ChooseParticleMesh(uint32_t seed, int meshCount);
// The first mesh m whose share [m / n, (m + 1) / n] holds the draw r of 0..1.
int MeshIndexForDraw(float r, int meshCount);
// The particle's turn about its rotation axis, about (0, 1, 0) when the axis is about zero or
// the particles carry none.
Quaternionf MeshParticleRotation(const ParticleArrays& particles, size_t index);

// Draws the particles in batches of at most 65536 vertices and 32000 indices; world takes them
// to world space, view is the draw's view matrix. Nothing without a usable mesh.
void DrawMeshParticles(const ParticleSystemRenderer& renderer, const ParticleArrays& particles,
                       const ParticleRenderData& renderData, const Matrix4x4f& world, const Matrix4x4f& view,
                       const ChannelAssigns& channels);

// One usable cached mesh as the vertex writing reads it: channels a mesh lacks read a constant
// (zero normal and tangent and UV, opaque white colour) through a stride of 0.
struct MeshParticleSource
{
    uint32_t vertexCount = 0;
    StridedIterator<Vector3f> positions;
    StridedIterator<Vector3f> normals;
    StridedIterator<Vector4f> tangents;
    StridedIterator<Vector2f> uvs;
    StridedIterator<ColorRGBA32> colors;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;

    // The constants behind the absent channels.
    Vector3f zeroNormal = Vector3f::zero;
    Vector4f zeroTangent = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    Vector2f zeroUV = Vector2f(0.0f, 0.0f);
    ColorRGBA32 white = ColorRGBA32(255, 255, 255, 255);

    MeshParticleSource() = default;
    MeshParticleSource(const MeshParticleSource&) = delete;
    MeshParticleSource& operator=(const MeshParticleSource&) = delete;
    // The mesh's channels and the cached triangle list.
    void Bind(const Mesh& mesh, const uint16_t* triangleIndices, uint32_t triangleIndexCount);
};

// The mesh vertices of one particle in the layout of the mask (0, 0x02 or 0x22), returning the
// end of what was written; any other mask logs "Invalid normalTangentMask" and writes nothing.
uint8_t* WriteMeshParticleVertices(const MeshParticleSource& source, uint32_t mask, const Matrix4x4f& placement,
                                   const Matrix4x4f& rotation, uint32_t particleColor, uint8_t* out);
