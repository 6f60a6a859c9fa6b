#pragma once

#include <cstdint>

#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/DeviceOwners.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

class VBO;
namespace Tamso
{
class InteractiveCloth;
}

// Draws the interactive cloth of its game object from the cloth's world-space arrays with an
// identity world matrix, through a buffer of its own that it refills when the simulation has new
// vertices, the requested channels change or the buffer lost its contents; its bounds are the
// cloth's vertices'. While pause-when-not-visible is set, being invisible holds one pause on the
// cloth. Without an interactive cloth it draws nothing and holds no pause. Main thread only.
class ClothRenderer : public Renderer
{
    TAMSO_OBJECT_CLASS(ClothRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

public:
    ClothRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ClothRenderer() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // Takes effect at the next visibility change.
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    bool IsPausedByVisibility() const { return m_PausedByVisibility; }
    // Channel masks: those the buffer holds, and those last asked for that the cloth lacks.
    uint32_t GetChannelsInVBO() const { return m_ChannelsInVBO; }
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }

    // Consumes the cloth's new simulation data and recomputes the bounds.
    void UpdateClothData();
    void ComputeBounds();
    void FillVBO(uint32_t requestedChannels);

private:
    Tamso::InteractiveCloth* GetCloth() const;

    VBOPtr m_VBO;
    uint32_t m_ChannelsInVBO = 0;
    uint32_t m_MissingChannels = 0;
    AABB m_ClothBounds = AABB::zero;
    bool m_PauseWhenNotVisible = true;
    bool m_PausedByVisibility = false;
    bool m_BoundsDirty = true;
};
