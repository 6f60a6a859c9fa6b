#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class GfxDevice;

struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const RectInt&) const = default;
};

// x and y rounded to the nearest; the far edges rounded toward zero after adding 0.5 (negative
// edges give 0), so the size follows the far edge.
RectInt RectfToRectInt(const Rectf& rect);
// Flips the rect vertically against the screen height, clipping it to the screen; nothing while
// a render texture is active or while the device flips on its own.
void FlipRectForBackBuffer(const GfxDevice& device, RectInt& rect);
// The viewport from a float rect: the origin rounded to the nearest, the size rounded on its own.
void SetGLViewport(GfxDevice& device, const Rectf& rect);

// Orthographic projection of the rect with near -1 and far 100.
Matrix4x4f BuildPixelMatrix(const Rectf& rect);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool invertOffset);
// Projection of the unit square; the half-texel offset when the device uses it and it is not refused.
void LoadOrthoMatrix(GfxDevice& device, float nearPlane, float farPlane, bool noHalfTexelOffset);
// The window rectangle as viewport and pixel matrix.
void LoadWindowPixelMatrix(GfxDevice& device);

// The device's world clip planes ("tamso_CameraWorldClipPlanes0" to "5") from its projection and view.
void UpdateCameraWorldClipPlanes(GfxDevice& device);

// Screen point (pixels, z the forward distance) of a world point; false and zero when w is ~0.
bool CameraProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out);
// World point of a screen point at the forward distance z; false and zero when undefined.
bool CameraUnProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out);

// The camera's pixel rect with zero origin, or the window rectangle without a camera.
Rectf GetCameraScreenRect(const Camera* camera);

// The device's world, view and projection matrices, restored when it goes.
class DeviceMVPMatricesState
{
public:
    explicit DeviceMVPMatricesState(GfxDevice& device);
    ~DeviceMVPMatricesState();
    DeviceMVPMatricesState(const DeviceMVPMatricesState&) = delete;
    DeviceMVPMatricesState& operator=(const DeviceMVPMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The device's view and projection matrices, restored when it goes.
class DeviceViewProjMatricesState
{
public:
    explicit DeviceViewProjMatricesState(GfxDevice& device);
    ~DeviceViewProjMatricesState();
    DeviceViewProjMatricesState(const DeviceViewProjMatricesState&) = delete;
    DeviceViewProjMatricesState& operator=(const DeviceViewProjMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
