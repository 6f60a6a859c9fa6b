#pragma once

#include <optional>

#include "Runtime/Textures/RenderTextureServices.h"
#include "Runtime/Utilities/Seam.h"

// The cameras' side of render textures as a test sets it: a window rectangle and the current
// camera's pixel size, each absent (no render manager, no current camera) until given.
class StubRenderTextureCameras final : public IRenderTextureCameras
{
public:
    struct PixelSize
    {
        int width;
        int height;
    };
    std::optional<Rectf> windowRect;
    std::optional<PixelSize> cameraPixelSize;

    bool GetWindowRect(Rectf& rect) override
    {
        if (!windowRect)
            return false;
        rect = *windowRect;
        return true;
    }
    bool GetCurrentCameraPixelSize(int& width, int& height) override
    {
        if (!cameraPixelSize)
            return false;
        width = cameraPixelSize->width;
        height = cameraPixelSize->height;
        return true;
    }
};

// Registers the stub cameras and no global texture properties for its lifetime, then puts back
// what was registered before.
class ScopedRenderTextureSeams
{
public:
    ScopedRenderTextureSeams()
        : m_SavedCameras(Seams::Get<IRenderTextureCameras>()), m_SavedProperties(Seams::Get<IGlobalTextureProperties>())
    {
        Seams::Set<IRenderTextureCameras>(&cameras);
        Seams::Set<IGlobalTextureProperties>(nullptr);
    }
    ~ScopedRenderTextureSeams()
    {
        Seams::Set<IRenderTextureCameras>(m_SavedCameras);
        Seams::Set<IGlobalTextureProperties>(m_SavedProperties);
    }
    ScopedRenderTextureSeams(const ScopedRenderTextureSeams&) = delete;
    ScopedRenderTextureSeams& operator=(const ScopedRenderTextureSeams&) = delete;

    StubRenderTextureCameras cameras;

private:
    IRenderTextureCameras* m_SavedCameras;
    IGlobalTextureProperties* m_SavedProperties;
};
