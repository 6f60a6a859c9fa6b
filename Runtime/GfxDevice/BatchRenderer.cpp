/*
 * Gathers draws into runs that share a channel binding and a renderer type, then hands each run to
 * the routine for that type. Add closes the old run when either key changes, then stores the new
 * object or draws it directly; Flush empties the store and resets both keys. A run keeps pointers
 * to its renderers and its channel binding, so those must stay alive until it is flushed.
 */
#include "Runtime/GfxDevice/BatchRenderer.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
enum
{
    kTargetPosition = 1u << 1
};

void DrawDirectly(BatchableRenderer& renderer, int subsetIndex, const ChannelAssigns& channels,
                  const Matrix4x4f& xform, TransformType transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(xform.GetPtr(), transformType);
    renderer.Render(subsetIndex, channels);
}
}

BatchRenderer::BatchRenderer(const BatchRoutines& routines) : m_Routines(routines), m_Instances(kMemRenderer)
{
    m_Instances.reserve(128);
}

BatchRoutine BatchRenderer::RoutineOf(int rendererType) const
{
    switch (rendererType)
    {
    case kRendererTypeMesh: return m_Routines.meshes;
    case kRendererTypeSprite: return m_Routines.sprites;
    case kRendererTypeParticleSystem: return m_Routines.particleSystems;
    default: return nullptr;
    }
}

BatchInstance* BatchRenderer::Add(BatchableRenderer& renderer, int subsetIndex, const ChannelAssigns& channels,
                                  const Matrix4x4f& xform, TransformType transformType)
{
    const int type = renderer.GetRendererType();
    // Bindings are compared by address, so two ChannelAssigns objects with equal contents still
    // start separate runs.
    if (&channels != m_ActiveChannels || type != m_ActiveType)
    {
        Flush();
        m_ActiveChannels = &channels;
        m_ActiveType = type;
    }
    const GfxDevice& device = GetGfxDevice();
    // RoutineOf is tested here so that Flush can call the routine of a stored run without a null
    // check.
    const bool canBatch = (channels.targetMask & kTargetPosition) != 0 && !device.IsPositionRequiredForTexGenAny() &&
                          !device.IsNormalRequiredForTexGenAny() && RoutineOf(type) != nullptr &&
                          !renderer.RefusesBatching();
    if (!canBatch)
    {
        DrawDirectly(renderer, subsetIndex, channels, xform, transformType);
        return nullptr;
    }
    if (m_Instances.size() == m_Instances.capacity())
        m_Instances.reserve(m_Instances.capacity() * 2 + (m_Instances.capacity() == 0 ? 1 : 0));
    // The pointer reaches into m_Instances, so it goes stale once the run is flushed or a later
    // Add enlarges the array.
    return &m_Instances.push_back(BatchInstance{xform, &renderer, subsetIndex, transformType});
}

void BatchRenderer::Flush()
{
    if (m_Instances.size() == 1)
    {
        const BatchInstance& instance = m_Instances[0];
        DrawDirectly(*instance.renderer, instance.subsetIndex, *m_ActiveChannels, instance.xform,
                     instance.transformType);
    }
    else if (m_Instances.size() > 1)
    {
        RoutineOf(m_ActiveType)(m_Instances.data(), m_Instances.size(), *m_ActiveChannels);
    }
    m_Instances.clear();
    m_ActiveChannels = nullptr;
    m_ActiveType = kRendererTypeNone;
}
