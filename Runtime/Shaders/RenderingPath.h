#pragma once

// How a camera draws its scene, by the numbers cameras store and scripts exchange; the device
// and the camera may fall back to a simpler path. Shaders keep a preferred subshader per path.
enum RenderingPath : int
{
    kRenderPathUsePlayerSettings = -1,
    kRenderPathVertex = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2  // deferred lighting
};
