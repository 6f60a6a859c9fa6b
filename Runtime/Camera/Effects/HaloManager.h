#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Tamso
{
class Material;
}

// One registered halo.
struct HaloEntry
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
    float size = 1.0f;
    int handle = 0;
    // 1 << the owner's layer.
    uint32_t layerMask = 1;
};

// One vertex of the halo strip, in view space.
struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};

enum
{
    kHaloRenderQueue = 3000,
    kHaloVertexCount = 21,
    // Every halo of one draw fits one chunk of 16-bit vertex indices.
    kMaxHalosPerDraw = 3120
};

// The scene's halos (manager-context slot 19): camera-facing discs drawn, after the queues up to
// 3000, as one strip of fans in view space, fading out as the camera comes close.
class HaloManager : public LevelGameManager, public Renderable
{
    TAMSO_OBJECT_CLASS(HaloManager, LevelGameManager)

public:
    HaloManager(MemLabelId label, ObjectCreationMode mode);
    ~HaloManager() override;

    // Joins the render manager's camera renderables at queue 3000.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    // 1 for the first halo, else one more than the last; the entry starts opaque black, size 1.
    int AddHalo();
    void UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask);
    void DeleteHalo(int handle);
    const dynamic_array<HaloEntry>& GetHalos() const { return m_Halos; }

    // The halo material from "Hidden/Internal-Halo", made on first request; null while the shader
    // is missing.
    static Tamso::Material* GetMaterial();

    // Draws what the current camera sees of the halos.
    void RenderRenderable(const CullResults& results) override;

private:
    dynamic_array<HaloEntry> m_Halos{kMemRenderer};
    bool m_Registered = false;
};

// The halos in front of the camera whose layer the culling mask holds, as strips of 21 vertices
// each, at most kMaxHalosPerDraw of the entries; returns the number of halos written.
int BuildHaloVertices(const HaloEntry* halos, int count, const Matrix4x4f& worldToCamera, uint32_t cullingMask, HaloVertex* out);

// The scene's halo manager, or null.
HaloManager* GetHaloManager();

void RegisterHaloManagerClass();
