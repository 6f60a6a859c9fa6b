#pragma once

#include "Runtime/GfxDevice/RenderSurface.h"

// What a camera clears before drawing.
enum CameraClearFlags
{
    kClearSkybox = 1,   // or the colour without a skybox material
    kClearSolidColor = 2,
    kClearDepthOnly = 3,
    kClearNothing = 4
};

enum RenderingPath
{
    kRenderPathUsePlayerSettings = -1,
    kRenderPathVertex = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2
};

enum TransparencySortMode
{
    kSortByProjection = 0,
    kSortPerspective = 1,
    kSortOrthographic = 2
};

enum DepthTextureModeBits
{
    kDepthTextureDepth = 1,
    kDepthTextureDepthNormals = 2
};

// One buffer of Camera::SetTargetBuffers: the render texture that owns the surface (0 for the
// screen) and the surface; a null surface stands for the device back buffer.
struct CameraRenderBuffer
{
    int renderTextureID = 0;
    RenderSurfaceHandle surface;
};

enum
{
    kMaxCameraColorBuffers = kMaxSupportedRenderTargets,
    kCameraLayerCount = 32
};
