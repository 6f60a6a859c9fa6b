#pragma once

#include <cstdint>

#include "Runtime/Camera/Culling/LightEnums.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;

// One light that survived a camera's light culling, with what the render loops need of it.
struct ActiveLight
{
    Light* light = nullptr;
    // Set by the shadow code when the light casts shadows in this view.
    void* shadowedLight = nullptr;
    bool isShadowCandidate = false;
    bool hasScreenRect = false;
    // 2 for a baked-only light; the light's lightmapping mode once it is baked; else 0.
    LightmappingMode lightmappingMode = kLightmappingRealtimeOnly;
    uint32_t cullingMask = 0;
    // The light's volume reaches the camera's near or far plane (spot and point lights only).
    bool nearClipped = false;
    bool farClipped = false;
    AABB bounds = AABB::zero;
    // Viewport units (0..1).
    Rectf screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    bool hasCookie = false;
    LightRenderMode renderMode = kLightRenderModeAuto;
    LightType lightType = kLightSpot;
    // From the lights just outside the view.
    bool isOffscreen = false;
    float fade = 1.0f;
};

// The active lights of one camera cull, in group order: the main directional light (when there is
// one), the other directional lights, the on-screen spot lights, the on-screen point lights, the
// offscreen spot lights, the offscreen point lights. A record's group follows from its index.
struct ActiveLights
{
    enum Group
    {
        kDirectionalGroup = 0,
        kOnscreenSpotGroup,
        kOnscreenPointGroup,
        kOffscreenSpotGroup,
        kOffscreenPointGroup,
        kGroupCount
    };

    dynamic_array<ActiveLight> lights{kMemTempAlloc};
    bool hasMainLight = false;
    // Directional count includes the main light.
    int numDirLights = 0;
    int numSpotLights = 0;
    int numPointLights = 0;
    int numOffScreenSpotLights = 0;
    int numOffScreenPointLights = 0;

    // The first main light record, or null.
    const ActiveLight* GetMainLight() const { return hasMainLight ? &lights[0] : nullptr; }
    // One past the last index of the group.
    int GetGroupEnd(Group group) const;
    void Clear();
};
