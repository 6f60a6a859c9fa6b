#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Creation flags of render surfaces.
enum RenderSurfaceFlags
{
    kSurfaceCreateMipmap = 2,
    kSurfaceCreateSRGB = 4,          // colour
    kSurfaceCreateShadowmap = 8,     // depth: compare against the reference
    kSurfaceCreateAutoGenMips = 0x80 // with kSurfaceCreateMipmap: regenerate after rendering
};

enum DepthBufferFormat : int
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2
};

enum
{
    kMaxSupportedRenderTargets = 4
};

// What every device's render surface holds: the colour or depth storage of one target.
struct RenderSurfaceBase
{
    TextureID textureID;    // 0 for a renderbuffer-only surface
    int width = 0;
    int height = 0;
    int samples = 1;        // 1 = no multisampling
    int flags = 0;          // RenderSurfaceFlags
    bool colorSurface = false;
    bool backBuffer = false;       // stands for the window-system framebuffer
    bool discardPending = false;   // discard the contents when the target is left
    bool clearPending = false;     // clear the contents when the target is next bound
};

// The engine's name for a render surface; null when there is none.
struct RenderSurfaceHandle
{
    RenderSurfaceHandle() = default;
    RenderSurfaceHandle(RenderSurfaceBase* surface) : object(surface) {}

    bool IsValid() const { return object != nullptr; }
    void Reset() { object = nullptr; }
    bool operator==(const RenderSurfaceHandle& other) const { return object == other.object; }
    bool operator!=(const RenderSurfaceHandle& other) const { return object != other.object; }

    RenderSurfaceBase* object = nullptr;
};
