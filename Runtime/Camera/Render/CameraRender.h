#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class Camera;
class GfxDevice;

// The device state script and cubemap rendering put back afterwards.
struct SavedRenderState
{
    int viewport[4] = {0, 0, 0, 0};
    int cameraID = 0;
    int renderTextureID = 0;
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};

void SaveRenderState(SavedRenderState& state);
// The saved camera becomes current again and sets itself up; then the target, viewport and
// matrices are restored.
void RestoreRenderState(const SavedRenderState& state);

// Clears the rectangle of the active target (colour, depth 1 and stencil 0, as the bits say).
void ClearRect(uint32_t clearBits, const Rectf& rect, const ColorRGBAf& color);

// Loads the camera's projection and view, clears depth and stencil when asked and draws the
// camera's sky; nothing without a sky material.
void ClearWithSkybox(bool clearDepth, Camera& camera);
