/*
 * Fills the level loader's table with plain functions that reach the keyboard, the graphics device
 * and the lightmap settings. The lightmap functions receive untyped objects and cast them on each
 * call, so an object of another type counts as zero maps in mode 0.
 */
#include "Classes/AppLevelLoadServices.h"

#include "Classes/Keyboard.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Misc/LevelLoadServices.h"

namespace
{
void InvalidateDeviceState()
{
    // GetGfxDevice returns a reference, so the device's presence is tested first; without one
    // there is no state to reset.
    if (IsGfxDeviceAvailable())
        GetGfxDevice().InvalidateState();
}

// The loader hands over objects of class 157; anything else answers as settings without maps.
LightmapSettings* AsLightmapSettings(Object& object)
{
    return dynamic_cast<LightmapSettings*>(&object);
}

int LightmapCount(Object& object)
{
    const LightmapSettings* const settings = AsLightmapSettings(object);
    return settings != nullptr ? static_cast<int>(settings->GetLightmaps().size()) : 0;
}

int LightmapsMode(Object& object)
{
    const LightmapSettings* const settings = AsLightmapSettings(object);
    return settings != nullptr ? settings->GetLightmapsMode() : 0;
}

void AppendLightmaps(Object& current, Object& loaded)
{
    LightmapSettings* const target = AsLightmapSettings(current);
    const LightmapSettings* const source = AsLightmapSettings(loaded);
    // Both casts must succeed, otherwise the current settings stay as they were.
    if (target == nullptr || source == nullptr)
        return;
    // The list is borrowed from the loaded settings, which must therefore outlive the append.
    const dynamic_array<LightmapData>& lightmaps = source->GetLightmaps();
    target->AppendLightmaps(lightmaps.data(), static_cast<int>(lightmaps.size()));
}
}

void InstallApplicationLevelLoadServices()
{
    LevelLoadServices& services = GetLevelLoadServices();
    services.hideKeyboard = &HideKeyboardOnLevelLoad;
    services.invalidateGfxState = &InvalidateDeviceState;
    services.getLightmapCount = &LightmapCount;
    services.getLightmapsMode = &LightmapsMode;
    services.appendLightmaps = &AppendLightmaps;
}
