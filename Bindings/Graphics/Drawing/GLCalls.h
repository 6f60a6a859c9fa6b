#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class Camera;

// The bodies of the GL internal calls that are more than a forward to the device.

// 1 lines, 4 triangles, 5 a triangle strip, 7 quads; any other mode raises TamsoException
// "Invalid mode for GL.Begin" before the device hears of it.
void BeginImmediateForScripts(int mode);
// The unit square over the whole target, near -1 and far 100, with an identity view.
void LoadOrthoForScripts();
// The current camera's pixel rectangle, with an identity view; nothing without a current camera.
void LoadCameraPixelMatrixForScripts();
void LoadPixelMatrixForScripts(float left, float right, float bottom, float top);
void SetViewportForScripts(const Rectf& pixelRect);
// The view becomes the identity; the world matrix stays.
void LoadIdentityViewForScripts();
// The device's view times world matrix.
Matrix4x4f DeviceWorldViewMatrix();
// The device's view, world and projection matrices onto their stacks / back from them. A push at
// full depth, and a pop at depth 1, logs once per stack and changes that stack nothing.
void PushMatricesForScripts();
void PopMatricesForScripts();
// The projection as the device wants it; this device takes GL's conventions and so the input.
Matrix4x4f GPUProjectionMatrixForScripts(const Matrix4x4f& projection, bool renderIntoTexture);
// Colour (flag 1) and depth with stencil (flags 6) as asked, stencil to 0.
void ClearTargetForScripts(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth);
// Nothing for a null camera.
void ClearWithSkyboxForScripts(bool clearDepth, Camera* camera);
// The device forgets its cached state; the three matrices stay.
void InvalidateDeviceStateForScripts();
