#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;

// Every light that is enabled on an active game object, in order of registration. One instance
// exists between CreateLightManager and DestroyLightManager (the render settings' class
// initialize and clean-up callbacks). Main thread only.
class LightManager
{
public:
    LightManager() = default;
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Appends at the end, unlinking the light first when it is linked.
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    // Every listed light of the type whose culling mask has the layer's bit, in list order.
    void GetLights(LightType type, int layer, dynamic_array<Light*>& out) const;

    const List<Light>& GetAllLights() const { return m_Lights; }

private:
    List<Light> m_Lights;
};

// Makes the one light manager; a second call keeps the first.
void CreateLightManager();
// Unlinks every light and frees the manager.
void DestroyLightManager();
// The manager; only between CreateLightManager and DestroyLightManager.
LightManager& GetLightManager();
// The manager, or null outside that span.
LightManager* GetLightManagerPtr();

// The fixed-function lights of a script's draw: ambient (the render settings' ambient colour in
// the active colour space, red, green and blue halved), then each non-null light as the next light
// index with multiplier 1, then every later index switched off. No limit on the count.
void SetupVertexLights(const dynamic_array<Light*>& lights);
