#pragma once

#include "Runtime/Math/Rect.h"

class RenderTexture;

// What render textures and their pool need from the systems above them: the render manager's
// window rectangle and its current camera, and the global shader properties. The camera and
// shader layers install their parts at start-up; a missing part answers as if there were no
// render manager, no current camera or no global properties.
struct RenderTextureServices
{
    // The window rectangle in pixels; false without a render manager.
    bool (*getWindowRect)(Rectf& rect) = nullptr;
    // The current camera's pixel rectangle rounded to whole pixels; false without a current camera.
    bool (*getCurrentCameraPixelSize)(int& width, int& height) = nullptr;
    // Binds the texture to the global property of the name with an identity texture matrix,
    // scale (1, 1) and offset (0, 0).
    void (*setGlobalTexture)(const char* name, RenderTexture& texture) = nullptr;
};

// Each installer sets only its own entries; a null entry removes that part.
RenderTextureServices& GetRenderTextureServices();
