#include "Runtime/Particles/Rendering/MeshParticles.h"

#include <cmath>
#include <cstring>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr uint32_t kNormalBit = 1u << kShaderChannelNormal;
constexpr uint32_t kTangentBit = 1u << kShaderChannelTangent;
// Position, colour and UV0.
constexpr uint32_t kMeshParticleBaseChannels = 0x0D;
constexpr float kMinimumRotationAxisLength = 1e-5f;
// The stream of the mesh choice.
constexpr uint32_t kMeshChoiceStream = 0xBC524E5Fu;

template<class T>
void Put(uint8_t*& out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}

uint32_t ColorWord(ColorRGBA32 color)
{
    uint32_t word;
    std::memcpy(&word, &color, sizeof(word));
    return word;
}

// Per byte channel: particle channel x (mesh channel + 1) >> 8.
ColorRGBA32 Tint(ColorRGBA32 particle, ColorRGBA32 mesh)
{
    const auto channel = [](uint8_t p, uint8_t m) { return static_cast<uint8_t>((p * (m + 1)) >> 8); };
    return ColorRGBA32(channel(particle.r, mesh.r), channel(particle.g, mesh.g), channel(particle.b, mesh.b),
                       channel(particle.a, mesh.a));
}

template<class T>
StridedIterator<T> ChannelOr(const StridedIterator<T>& channel, T& constant)
{
    return channel.GetPointer() != nullptr ? channel : StridedIterator<T>(&constant, 0);
}

}

Quaternionf MeshParticleRotation(const ParticleArrays& particles, size_t i)
{
    Vector3f axis(0.0f, 1.0f, 0.0f);
    if (particles.usesRotationAxis())
    {
        const float length = Magnitude(particles.rotationAxis[i]);
        if (length > kMinimumRotationAxisLength)
            axis = particles.rotationAxis[i] / length;
    }
    const float half = particles.rotation[i] * 0.5f;
    const float s = std::sin(half);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

void MeshParticleSource::Bind(const Mesh& mesh, const uint16_t* triangleIndices, uint32_t triangleIndexCount)
{
    vertexCount = mesh.GetVertexCount();
    positions = mesh.GetVertexBegin();
    normals = ChannelOr(mesh.GetNormalBegin(), zeroNormal);
    tangents = ChannelOr(mesh.GetTangentBegin(), zeroTangent);
    uvs = ChannelOr(mesh.GetUvBegin(0), zeroUV);
    colors = ChannelOr(mesh.GetColorBegin(), white);
    indices = triangleIndices;
    indexCount = triangleIndexCount;
}

uint32_t MeshParticleNormalTangentMask(const ChannelAssigns& channels)
{
    uint32_t mask = channels.sourceMask & (kNormalBit | kTangentBit);
    if ((mask & kTangentBit) != 0)
        mask |= kNormalBit;
    return mask;
}

int ChooseParticleMesh(uint32_t seed, int meshCount)
{
    Rand random(seed + kMeshChoiceStream);
    return MeshIndexForDraw(random.GetFloat(), meshCount);
}

int MeshIndexForDraw(float r, int meshCount)
{
    const float invN = 1.0f / static_cast<float>(meshCount);
    for (int m = 0; m < meshCount; ++m)
    {
        if (static_cast<float>(m) * invN <= r && r <= static_cast<float>(m + 1) * invN)
            return m;
    }
    return meshCount - 1;
}

uint8_t* WriteMeshParticleVertices(const MeshParticleSource& source, uint32_t mask, const Matrix4x4f& placement,
                                   const Matrix4x4f& rotation, uint32_t particleColor, uint8_t* out)
{
    if (mask != 0 && mask != kNormalBit && mask != (kNormalBit | kTangentBit))
    {
        ErrorString("Invalid normalTangentMask");
        return out;
    }
    ColorRGBA32 particle;
    std::memcpy(&particle, &particleColor, sizeof(particle));
    for (uint32_t j = 0; j < source.vertexCount; ++j)
    {
        Put(out, placement.MultiplyPoint3(source.positions[j]));
        if (mask != 0)
            Put(out, rotation.MultiplyVector3(source.normals[j]));
        Put(out, ColorWord(Tint(particle, source.colors[j])));
        Put(out, source.uvs[j]);
        if (mask == (kNormalBit | kTangentBit))
        {
            const Vector4f& tangent = source.tangents[j];
            const Vector3f turned = rotation.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z));
            Put(out, Vector4f(turned, tangent.w));
        }
    }
    return out;
}

void DrawMeshParticles(const ParticleSystemRenderer& renderer, const ParticleArrays& particles,
                       const ParticleRenderData& renderData, const Matrix4x4f& world, const Matrix4x4f& view,
                       const ChannelAssigns& channels)
{
    MeshParticleSource sources[ParticleSystemRenderer::kMeshSlots];
    int meshCount = 0;
    for (; meshCount < ParticleSystemRenderer::kMeshSlots; ++meshCount)
    {
        const Mesh* const mesh = renderer.GetCachedMesh(meshCount);
        const dynamic_array<uint16_t>& indices = renderer.GetCachedIndices(meshCount);
        if (mesh == nullptr || !mesh->HasVertexData() || indices.empty())
            break;
        sources[meshCount].Bind(*mesh, indices.data(), static_cast<uint32_t>(indices.size()));
    }
    if (meshCount == 0)
        return;

    const uint32_t mask = MeshParticleNormalTangentMask(channels);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const size_t count = particles.count();
    for (size_t start = 0; start < count;)
    {
        // As many particles as 16-bit indices and the index limit allow; always the first.
        uint32_t vertices = 0;
        uint32_t indices = 0;
        size_t end = start;
        for (; end < count; ++end)
        {
            const MeshParticleSource& source = sources[ChooseParticleMesh(particles.seed[end], meshCount)];
            const uint32_t moreVertices = vertices + source.vertexCount;
            const uint32_t moreIndices = indices + source.indexCount;
            if (end > start && (moreVertices > kMaxMeshParticleVertices || moreIndices > kMaxMeshParticleIndices))
                break;
            vertices = moreVertices;
            indices = moreIndices;
        }
        void* vertexData = nullptr;
        void* indexData = nullptr;
        if (!vbo.GetChunk(mask | kMeshParticleBaseChannels, vertices, indices, kDrawIndexedTriangles, &vertexData, &indexData))
            return;
        uint8_t* vertexOut = static_cast<uint8_t*>(vertexData);
        uint16_t* indexOut = static_cast<uint16_t*>(indexData);
        uint32_t written = 0;
        for (size_t i = start; i < end; ++i)
        {
            const MeshParticleSource& source = sources[ChooseParticleMesh(particles.seed[i], meshCount)];
            Matrix4x4f rotation;
            rotation.SetTranslationRotation(particles.position[i], MeshParticleRotation(particles, i));
            Matrix4x4f placement = rotation;
            const float size = renderData.size[i];
            for (int k = 0; k < 12; ++k)
            {
                if (k % 4 != 3)
                    placement[k] *= size;
            }
            vertexOut = WriteMeshParticleVertices(source, mask, placement, rotation, ColorWord(renderData.color[i]), vertexOut);
            for (uint32_t k = 0; k + 2 < source.indexCount; k += 3)
            {
                indexOut[0] = static_cast<uint16_t>(source.indices[k] + written);
                indexOut[1] = static_cast<uint16_t>(source.indices[k + 1] + written);
                indexOut[2] = static_cast<uint16_t>(source.indices[k + 2] + written);
                indexOut += 3;
            }
            written += source.vertexCount;
        }
        vbo.ReleaseChunk(vertices, indices);
        device.SetViewMatrix(view.GetPtr());
        device.SetWorldMatrix(world.GetPtr());
        vbo.DrawChunk(channels);
        start = end;
    }
}
