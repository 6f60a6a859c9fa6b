#pragma once

#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/Seam.h"

class RenderTexture;

// What render textures and their pool need of the cameras above them: the render manager's
// window rectangle and its current camera. The camera class registers it at its class
// initialization; while none is registered they answer as if there were no render manager and no
// current camera.
class IRenderTextureCameras
{
public:
    // The window rectangle in pixels; false without a render manager.
    virtual bool GetWindowRect(Rectf& rect) = 0;
    // The current camera's pixel rectangle rounded to whole pixels; false without a current camera.
    virtual bool GetCurrentCameraPixelSize(int& width, int& height) = 0;

protected:
    ~IRenderTextureCameras() = default;
};
template<> Seam<IRenderTextureCameras> Seams::Slot<IRenderTextureCameras>;

// What a render texture published as a global shader property needs of the shader layer; the
// shader globals register it at their start-up. While none is registered publishing does nothing.
class IGlobalTextureProperties
{
public:
    // Binds the texture to the global property of the name with an identity texture matrix,
    // scale (1, 1) and offset (0, 0).
    virtual void SetGlobalTexture(const char* name, RenderTexture& texture) = 0;

protected:
    ~IGlobalTextureProperties() = default;
};
template<> Seam<IGlobalTextureProperties> Seams::Slot<IGlobalTextureProperties>;

