#pragma once

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Shaders/RenderingPath.h"

// What a camera clears before drawing.
enum CameraClearFlags : int
{
    kClearSkybox = 1,   // or the colour without a skybox material
    kClearSolidColor = 2,
    kClearDepthOnly = 3,
    kClearNothing = 4
};

enum TransparencySortMode : int
{
    kSortByProjection = 0,
    kSortPerspective = 1,
    kSortOrthographic = 2
};

// What Camera::Render, Camera::SetupRender and Camera::DoRender are asked to do.
enum CameraRenderFlags
{
    kRenderFlagExplicit = 0x01,                // even when the camera is disabled (script rendering)
    kRenderFlagSetTargetAndViewport = 0x02,    // activate the target and set the viewport
    kRenderFlagPrepareImageFilters = 0x04,
    kRenderFlagKeepRenderState = 0x08,         // script rendering: no save and restore of the state
    kRenderFlagSavedFilterTarget = 0x10,       // the target the image filters saved, not their first
    kRenderFlagReplacementShader = 0x20        // no OnPreRender, OnPostRender and GUI layer
};

// The textures a camera renders of its depth, as bits; scripts may set any number.
enum DepthTextureMode : int
{
    kDepthTextureNone = 0,
    kDepthTextureDepth = 1,
    kDepthTextureDepthNormals = 2
};

constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b)
{
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}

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
