#pragma once

#include <cstdint>

// What kind of drawable a renderer is.
enum RendererType : uint8_t
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9
};

// The interface through which culling and the render loops see anything drawable; the scene's
// renderer components carry it as a second base. It holds the renderer's kind and its lightmap
// index (serialized by the renderer components as "m_LightmapIndex").
class BaseRenderer
{
public:
    static constexpr uint8_t kNoLightmapIndex = 255;
    // Has an index, but no lightmap of its own.
    static constexpr uint8_t kFirstNonLightmappedIndex = 254;

    explicit BaseRenderer(RendererType type) : m_RendererType(type) {}
    virtual ~BaseRenderer() = default;

    RendererType GetRendererType() const { return m_RendererType; }

    // The stored index, with 255 read as -1.
    int GetLightmapIndexInt() const;
    // -1 stores 255 and 0..255 store the value; anything else is an error and stores nothing.
    void SetLightmapIndexInt(int index);
    bool IsLightmapped() const { return m_LightmapIndex < kFirstNonLightmappedIndex; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmapIndex; }

protected:
    uint8_t m_LightmapIndex = kNoLightmapIndex;

private:
    RendererType m_RendererType;
};
