#pragma once

class Camera;
class GfxDevice;

// What the camera's drawing and its cubemap drawing share.

// A render texture's dimension when it is a cubemap.
inline constexpr int kCubeDimension = 4;

// The render manager's current camera (none without a render manager).
void SetCurrentCamera(Camera* camera);
// Begins a frame when the device is not inside one; false (the frame ended again) when the
// device cannot draw.
bool BeginFrameIfNeeded(GfxDevice& device, bool& began);
