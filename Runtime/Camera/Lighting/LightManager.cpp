/*
 * Keeps the registered lights in an intrusive list, owned by one global manager, and hands a list
 * of lights to the graphics device for fixed-function drawing.
 */
#include "Runtime/Camera/Lighting/LightManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/LightRenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Constant-initialised, so it can be queried even while other globals are being constructed.
constinit OwnedPtr<LightManager, kMemRenderer> s_LightManager;
}

void LightManager::AddLight(Light& light)
{
    m_Lights.PushBack(light.GetListNode());
}

// Unlinks through the light's own node, without searching the list.
void LightManager::RemoveLight(Light& light)
{
    light.GetListNode().RemoveFromList();
}

void LightManager::GetLights(LightType type, int layer, dynamic_array<Light*>& out) const
{
    // The layer must be from 0 to 31, or the shift is undefined.
    const uint32_t layerBit = 1u << layer;
    for (const List<Light>::Node* node = m_Lights.Begin(); node != m_Lights.End(); node = node->GetNext())
    {
        Light* const light = node->GetOwner();
        if (light->GetType() == type && (light->GetCullingMask() & layerBit) != 0)
            out.push_back(light);
    }
}

void CreateLightManager()
{
    if (s_LightManager == nullptr)
        s_LightManager = TAMSO_NEW_OWNED(LightManager, kMemRenderer)();
}

void DestroyLightManager()
{
    DestroyOwned(s_LightManager);
}

LightManager& GetLightManager()
{
    return *s_LightManager;
}

LightManager* GetLightManagerPtr()
{
    return s_LightManager.get();
}

void SetupVertexLights(const dynamic_array<Light*>& lights)
{
    GfxDevice& device = GetGfxDevice();
    const ColorRGBAf ambient = LightColorToActiveSpace(GetLightAmbientColor());
    const float deviceAmbient[4] = {ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a};
    device.SetAmbient(deviceAmbient);
    int count = 0;
    for (Light* const light : lights)
    {
        if (light == nullptr)
            continue;
        // Numbering skips null entries: for A, null, B the lights get indices 0 and 1, and
        // switching off starts at 2.
        light->SetupVertexLight(count, 1.0f);
        ++count;
    }
    device.DisableLights(count);
}
