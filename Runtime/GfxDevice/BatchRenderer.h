#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/TransformType.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

// Renderer types that can batch.
enum BatchRendererType
{
    kRendererTypeNone = 0,
    kRendererTypeMesh = 1,
    kRendererTypeSprite = 4,
    kRendererTypeParticleSystem = 8
};

// What a render loop's batcher needs of a renderer.
class BatchableRenderer
{
public:
    virtual ~BatchableRenderer() = default;
    virtual int GetRendererType() const = 0;
    // Particle system renderers in render mode 4 never batch; others answer false.
    virtual bool RefusesBatching() const { return false; }
    // Draws one subset with the device's current matrices.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
};

struct BatchInstance
{
    Matrix4x4f xform;
    BatchableRenderer* renderer;
    int subsetIndex;
    TransformType transformType;
};

// The batch routine of a renderer type: merges a run of at least two instances into batches.
typedef void (*BatchRoutine)(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);

// The routines of the renderer types, supplied by the renderer code; a missing routine draws
// its instances one by one. The render loops' table is listed as seam fields, one a routine
// (Runtime/Camera/Renderers/PassHelpers.cpp).
struct BatchRoutines
{
    BatchRoutine meshes = nullptr;
    BatchRoutine sprites = nullptr;
    BatchRoutine particleSystems = nullptr;
};

// Collects consecutive draws with the same channel binding and renderer type and hands each run
// to its type's batch routine; a run of one is drawn directly.
class BatchRenderer
{
public:
    explicit BatchRenderer(const BatchRoutines& routines);
    ~BatchRenderer() = default;
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // The stored record, or null when the object was drawn at once.
    BatchInstance* Add(BatchableRenderer& renderer, int subsetIndex, const ChannelAssigns& channels,
                       const Matrix4x4f& xform, TransformType transformType);
    // Draws and empties the current run; the render loop calls it after its last object.
    void Flush();

    size_t GetInstanceCount() const { return m_Instances.size(); }

private:
    BatchRoutine RoutineOf(int rendererType) const;

    const BatchRoutines m_Routines;
    dynamic_array<BatchInstance> m_Instances;
    const ChannelAssigns* m_ActiveChannels = nullptr;
    int m_ActiveType = kRendererTypeNone;
};
