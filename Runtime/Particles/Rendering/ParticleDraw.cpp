#include "Runtime/Particles/Rendering/ParticleDraw.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleConversions.h"
#include "Runtime/Particles/Rendering/MeshParticles.h"
#include "Runtime/Particles/Rendering/ParticleQuads.h"
#include "Runtime/Particles/Rendering/ParticleRenderPass.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
struct ParticleSortKey
{
    int index;
    int key;
};

// Keys of up to this many particles stay on the stack.
constexpr size_t kStackSortKeys = 248;
// Sort keys are depths and ages in units of 1/40000.
constexpr float kSortKeyScale = 40000.0f;

const Matrix4x4f& IdentityMatrix()
{
    static const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    return identity;
}

const ParticleSystemRenderer& RendererOf(const BatchInstance& instance)
{
    return *static_cast<const ParticleSystemRenderer*>(instance.renderer);
}

ParticleSystem* ParticleSystemOf(const Tamso::GameObject& gameObject)
{
    return static_cast<ParticleSystem*>(gameObject.QueryComponentExactType(ClassID(ParticleSystem)));
}

// The per-draw arrays: colour and size per particle, and the sheet positions once needed.
struct RenderDataStorage
{
    explicit RenderDataStorage(size_t n)
    {
        colors.resize_uninitialized(n);
        sizes.resize_uninitialized(n);
        data.color = colors.data();
        data.size = sizes.data();
        data.count = n;
    }

    dynamic_array<ColorRGBA32> colors{kMemTempAlloc};
    dynamic_array<float> sizes{kMemTempAlloc};
    dynamic_array<float> frames{kMemTempAlloc};
    ParticleRenderData data;
};

// Appends the system and the renderer-less descendants it draws at offset, in world space,
// with their render data.
void MergeSystems(ParticleSystem& system, ParticleArrays& merged, RenderDataStorage& renderData, size_t& offset,
                  bool isTop, bool meshMode)
{
    const Tamso::GameObject* const gameObject = system.GetGameObject();
    if (gameObject == nullptr)
        return;
    if (!isTop && gameObject->QueryComponentExactType(ClassID(ParticleSystemRenderer)) != nullptr)
        return;
    const ParticleArrays& particles = system.GetParticles();
    const size_t count = particles.count();
    merged.appendFrom(particles, offset, meshMode && particles.usesRotationAxis(), false);
    const Transform* const transform = gameObject->GetTransform();
    if (system.GetSettings().moveWithTransform && transform != nullptr)
    {
        Matrix4x4f toWorld;
        transform->GetLocalToWorldMatrixNoScale(toWorld);
        for (size_t i = offset; i < offset + count; ++i)
        {
            merged.position[i] = toWorld.MultiplyPoint3(merged.position[i]);
            merged.velocity[i] = toWorld.MultiplyVector3(merged.velocity[i]);
            merged.moduleVelocity[i] = toWorld.MultiplyVector3(merged.moduleVelocity[i]);
            if (merged.usesRotationAxis())
                merged.rotationAxis[i] = toWorld.MultiplyVector3(merged.rotationAxis[i]);
        }
    }
    FillRenderData(system, merged, renderData.data, offset, offset + count, renderData.frames);
    offset += count;
    if (transform == nullptr)
        return;
    for (int c = 0; c < transform->GetChildrenCount(); ++c)
    {
        const Transform* const child = transform->GetChild(c);
        const Tamso::GameObject* const childObject = child != nullptr ? child->GetGameObject() : nullptr;
        ParticleSystem* const childSystem = childObject != nullptr ? ParticleSystemOf(*childObject) : nullptr;
        if (childSystem != nullptr)
            MergeSystems(*childSystem, merged, renderData, offset, false, meshMode);
    }
}

ParticleQuadSettings QuadSettingsOf(const ParticleSystemRenderer& renderer)
{
    ParticleQuadSettings settings;
    settings.renderMode = renderer.GetRenderMode();
    settings.maxParticleSize = renderer.GetMaxParticleSize();
    settings.cameraVelocityScale = renderer.GetCameraVelocityScale();
    settings.velocityScale = renderer.GetVelocityScale();
    settings.lengthScale = renderer.GetLengthScale();
    settings.normalDirection = renderer.GetNormalDirection();
    return settings;
}

// One chunk of count quads: taken, written by fill, released and drawn in camera space.
template<class Fill>
bool DrawQuadChunk(size_t count, const Matrix4x4f& view, const ChannelAssigns& channels, Fill&& fill)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t vertexCount = static_cast<uint32_t>(4 * count);
    if (!vbo.GetChunk(kParticleQuadChannelMask, vertexCount, 0, kDrawQuads, &vertices, &indices))
        return false;
    fill(static_cast<ParticleQuadVertex*>(vertices));
    vbo.ReleaseChunk(vertexCount, 0);
    // Setting the view matrix also makes the world matrix the identity.
    device.SetViewMatrix(IdentityMatrix().GetPtr());
    vbo.DrawChunk(channels);
    device.SetViewMatrix(view.GetPtr());
    return true;
}

// Draws the entries [first, first + k) with sum particles, sharing one chunk when they fit.
void DrawGroup(const BatchInstance* first, size_t k, size_t sum, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    if (k > 0)
        RendererOf(first[0]).ApplyCustomProperties(device);
    const Matrix4x4f view = device.GetViewMatrix();
    const auto drawEntries = [&](ParticleQuadVertex* chunk) {
        size_t offset = 0;
        for (size_t e = 0; e < k; ++e)
        {
            const ParticleSystemRenderer& renderer = RendererOf(first[e]);
            ParticleSystem* const system = renderer.GetParticleSystem();
            if (system == nullptr)
                continue;
            const size_t c = ParticleSystemRenderer::CountMergedParticles(*system);
            if (c == 0)
                continue;
            DrawParticles(*system, renderer, channels, chunk != nullptr ? chunk + 4 * offset : nullptr, c);
            offset += c;
        }
    };
    if (sum > kMaxParticlesPerChunk)
    {
        drawEntries(nullptr);
        return;
    }
    if (DrawQuadChunk(sum, view, channels, drawEntries) && k > 1)
        device.AddBatchingStats(static_cast<int>(2 * sum), static_cast<int>(4 * sum), static_cast<int>(k));
}
}

void SortParticles(const Matrix4x4f& matrix, ParticleArrays& particles, ParticleSortMode sortMode, ParticleRenderData* renderData)
{
    if (sortMode < kParticleSortByDepth || sortMode > kParticleSortYoungestLast)
        return;
    const size_t n = particles.count();
    ParticleSortKey stackKeys[kStackSortKeys];
    dynamic_array<ParticleSortKey> heapKeys(kMemTempAlloc);
    ParticleSortKey* keys = stackKeys;
    if (n > kStackSortKeys)
    {
        heapKeys.resize_uninitialized(n);
        keys = heapKeys.data();
    }
    const Vector3f depthRow(matrix.Get(2, 0), matrix.Get(2, 1), matrix.Get(2, 2));
    for (size_t i = 0; i < n; ++i)
    {
        float key;
        if (sortMode == kParticleSortByDepth)
            key = Dot(depthRow, particles.position[i]) * kSortKeyScale;
        else
        {
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            key = sortMode == kParticleSortOldestLast ? age * kSortKeyScale : age * -kSortKeyScale;
        }
        keys[i] = {static_cast<int>(i), SaturatingTruncate<int>(key)};
    }
    std::sort(keys, keys + n, [](const ParticleSortKey& a, const ParticleSortKey& b) { return a.key < b.key; });
    // Each key now names where its particle must go; the permutation is applied by cycles.
    for (size_t i = 0; i < n; ++i)
        keys[keys[i].index].key = static_cast<int>(i);
    for (size_t i = 0; i < n; ++i)
    {
        while (keys[i].key != static_cast<int>(i))
        {
            const size_t j = static_cast<size_t>(keys[i].key);
            std::swap(keys[i], keys[j]);
            keys[j].key = static_cast<int>(j);
            particles.swapParticles(i, j);
            if (renderData != nullptr)
                renderData->Swap(i, j);
        }
    }
}

void DrawParticles(ParticleSystem& system, const ParticleSystemRenderer& renderer, const ChannelAssigns& channels,
                   ParticleQuadVertex* output, size_t total)
{
    const Camera* const camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = device.GetViewMatrix();
    const bool meshMode = renderer.GetRenderMode() == kParticleRenderMesh;
    if (meshMode)
        ParticleSystemRenderer::EnableRotationAxes(system);

    ParticleArrays* arrays = &system.GetParticles();
    ParticleArrays merged;
    dynamic_array<ScriptParticle> mergedBlock(kMemTempAlloc);
    const bool isMerged = arrays->count() < total;
    if (isMerged)
    {
        if (meshMode)
            merged.setUsesRotationAxis();
        mergedBlock.resize_uninitialized(total);
        merged.bindExternal(mergedBlock.data(), total);
        arrays = &merged;
    }
    const size_t n = arrays->count();
    if (n == 0)
        return;

    Matrix4x4f world = IdentityMatrix();
    const Transform* const transform = system.GetGameObject()->GetTransform();
    if (!isMerged && system.GetSettings().moveWithTransform && transform != nullptr)
        transform->GetLocalToWorldMatrixNoScale(world);

    RenderDataStorage renderData(n);
    if (isMerged)
    {
        size_t offset = 0;
        MergeSystems(system, merged, renderData, offset, true, meshMode);
        SortParticles(view, merged, renderer.GetSortMode(), &renderData.data);
    }
    else
    {
        if (system.GetUVModule().GetEnabled())
        {
            renderData.frames.resize_initialized(n, 0.0f);
            renderData.data.sheetFrame = renderData.frames.data();
        }
        Matrix4x4f viewWorld;
        Matrix4x4f::MultiplyAffine(view, world, viewWorld);
        SortParticles(viewWorld, *arrays, renderer.GetSortMode(), nullptr);
        FillRenderData(system, *arrays, renderData.data, 0, n, renderData.frames);
    }

    int tilesX = 1;
    int tilesY = 1;
    GetUVTiles(system, tilesX, tilesY);
    const ParticleQuadParams params = ComputeQuadParams(QuadSettingsOf(renderer), view, world, ViewInfoFromCamera(*camera),
                                                        tilesX, tilesY, renderData.data.sheetFrame != nullptr);
    if (meshMode)
    {
        DrawMeshParticles(renderer, *arrays, renderData.data, world, view, channels);
        return;
    }
    if (output != nullptr)
    {
        GenerateParticleQuads(params, *arrays, renderData.data, 0, n, output);
        return;
    }
    for (size_t start = 0; start < n;)
    {
        const size_t chunk = std::min(n - start, kMaxParticlesPerChunk);
        const bool drawn = DrawQuadChunk(chunk, view, channels, [&](ParticleQuadVertex* vertices) {
            GenerateParticleQuads(params, *arrays, renderData.data, start, start + chunk, vertices);
        });
        if (!drawn)
            return;
        start += chunk;
    }
}

void RenderParticleBatch(const BatchInstance* instances, size_t count, const ChannelAssigns& channels)
{
    GetParticleSystemDriver().SyncJobs();
    size_t groupStart = 0;
    size_t sum = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const ParticleSystem* const system = RendererOf(instances[i]).GetParticleSystem();
        if (system == nullptr)
            continue;
        const size_t c = ParticleSystemRenderer::CountMergedParticles(*system);
        if (sum + c <= kMaxParticlesPerChunk)
        {
            sum += c;
            continue;
        }
        if (sum > 0)
        {
            DrawGroup(instances + groupStart, i - groupStart, sum, channels);
            groupStart = i;
            sum = 0;
            --i;  // counted again in the new group
            continue;
        }
        DrawGroup(instances + i, 1, c, channels);
        groupStart = i + 1;
    }
    if (sum > 0)
        DrawGroup(instances + groupStart, count - groupStart, sum, channels);
}
