/*
 * Converts between world, screen and viewport coordinates and loads the viewports and matrices the
 * device draws with. Free functions do the arithmetic on matrices and integer rectangles they are
 * handed; the Camera methods feed them the camera's cached matrices and pixel rectangle. Screen
 * points carry in z the distance ahead of the camera in world units, not a clip depth, so
 * projecting and unprojecting agree on it. Rectangles count y from the bottom and are flipped only
 * just before they reach the back buffer. Two scope objects put device matrices back when they
 * end.
 */
#include "Runtime/Camera/CameraProjection.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Math/PixelCoordinate.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr float kProjectEpsilon = 0.0000001f;

// Toward zero after adding 0.5; 0 for negative values.
int TruncateNonNegative(float value)
{
    return value > 0.0f ? PixelCoordinate(value) : 0;
}

// Floor makes halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2.
int RoundedPixel(float value)
{
    return PixelCoordinate(std::floor(value + 0.5f));
}

Vector4f Multiply(const Matrix4x4f& m, const Vector4f& v)
{
    return Vector4f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z + m.Get(0, 3) * v.w,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z + m.Get(1, 3) * v.w,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z + m.Get(2, 3) * v.w,
                    m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3) * v.w);
}

Rectf WindowRect()
{
    const RenderManager* const manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetWindowRect() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

RectInt IntegerPixelRect(const Camera& camera)
{
    return RectfToRectInt(camera.GetPixelRect(true));
}

// The rectangle is taken by value, so the flip does not reach the caller's copy.
void SetViewport(GfxDevice& device, RectInt rect)
{
    FlipRectForBackBuffer(device, rect);
    device.SetViewport(rect.x, rect.y, rect.width, rect.height);
}
}

// Rounds the edges, not the size, so that rectangles sharing an edge also share it in pixels. With
// x 0.4 and width 10.3 the right edge 10.7 becomes 11 and the width 11, and a neighbour starting
// at 10.7 begins at 11; rounding the width alone would give 10 and leave a gap.
RectInt RectfToRectInt(const Rectf& rect)
{
    RectInt result;
    result.x = RoundedPixel(rect.x);
    result.y = RoundedPixel(rect.y);
    result.width = TruncateNonNegative(rect.x + rect.width + 0.5f) - result.x;
    result.height = TruncateNonNegative(rect.y + rect.height + 0.5f) - result.y;
    return result;
}

// Turns a y counted from the bottom into one counted from the top, for the back buffer only. On a
// screen 600 high, y 100 with height 200 becomes y 300 with height 200. A part above the screen is
// cut off: y 500 with height 200 becomes y 0 with height 100.
void FlipRectForBackBuffer(const GfxDevice& device, RectInt& rect)
{
    if (device.GetActiveRenderTexture() != nullptr)
        return;
    const ScreenManager* const screen = Seams::Get<ScreenManager>();
    const int height = screen != nullptr ? screen->GetHeight() : 0;
    const int top = height - rect.y - rect.height;
    const int bottom = height - rect.y;
    const int y = std::max(0, std::min(top, bottom));
    rect.height = std::max(top, bottom) - y;
    rect.y = y;
}

// Rounds the size by itself, unlike RectfToRectInt, so a width of 10.3 is 10 wherever the
// rectangle starts.
void SetGLViewport(GfxDevice& device, const Rectf& rect)
{
    RectInt viewport;
    viewport.x = RoundedPixel(rect.x);
    viewport.y = RoundedPixel(rect.y);
    viewport.width = TruncateNonNegative(rect.width + 0.5f);
    viewport.height = TruncateNonNegative(rect.height + 0.5f);
    SetViewport(device, viewport);
}

// Maps the rectangle's edges to -1 and 1, one unit per pixel: for x 100 and width 200, x = 100
// gives 100 * 0.01 - 2 = -1. In depth, z = 1 maps to -1 and z = -100 to 1. Width and height are
// divisors and must not be zero.
Matrix4x4f BuildPixelMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetZero();
    m.Get(0, 0) = 2.0f / rect.width;
    m.Get(1, 1) = 2.0f / rect.height;
    m.Get(2, 2) = -2.0f / 101.0f;
    m.Get(0, 3) = -(2.0f * rect.x + rect.width) / rect.width;
    m.Get(1, 3) = -(2.0f * rect.y + rect.height) / rect.height;
    m.Get(2, 3) = -99.0f / 101.0f;
    m.Get(3, 3) = 1.0f;
    return m;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool invertOffset)
{
    Matrix4x4f m = BuildPixelMatrix(rect);
    if (device.UsesHalfTexelOffset())
    {
        float yOffset = device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f;
        if (invertOffset)
            yOffset = -yOffset;
        // Half a pixel in clip units is half the scale term, 0.00125 for a width of 800. The y
        // shift changes sign between a render texture and the back buffer, and again with
        // invertOffset.
        m.Get(0, 3) -= 0.5f * m.Get(0, 0);
        m.Get(1, 3) -= yOffset * m.Get(1, 1);
    }
    device.SetProjectionMatrix(m);
    if (setIdentityView)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity.GetPtr());
    }
}

// Maps the unit square, 0 to 1 in x and y, onto the whole viewport and replaces the view with
// identity. The half-texel shift is read from the device's current viewport, so that has to be set
// before this call.
void LoadOrthoMatrix(GfxDevice& device, float nearPlane, float farPlane, bool noHalfTexelOffset)
{
    float c = 0.0f, d = 0.0f;
    if (device.UsesHalfTexelOffset() && !noHalfTexelOffset)
    {
        int viewport[4];
        device.GetViewport(viewport);
        // In a viewport 100 wide d is 0.005, which moves the x offset from -1 to -1.01, half a
        // pixel. An empty side gets no shift, which avoids a division by zero.
        d = viewport[2] != 0 ? 0.5f / static_cast<float>(viewport[2]) : 0.0f;
        c = viewport[3] != 0 ? 0.5f / static_cast<float>(viewport[3]) : 0.0f;
        if (device.GetActiveRenderTexture() == nullptr)
        {
            c = -c;
            d = -d;
        }
    }
    Matrix4x4f m;
    m.SetZero();
    m.Get(0, 0) = 2.0f;
    m.Get(1, 1) = 2.0f;
    m.Get(2, 2) = -2.0f / (farPlane - nearPlane);
    m.Get(0, 3) = -(2.0f * d + 1.0f);
    m.Get(1, 3) = -(2.0f * c + 1.0f);
    m.Get(2, 3) = -(nearPlane + farPlane) / (farPlane - nearPlane);
    m.Get(3, 3) = 1.0f;
    device.SetProjectionMatrix(m);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
}

void LoadWindowPixelMatrix(GfxDevice& device)
{
    const Rectf window = WindowRect();
    SetViewport(device, RectfToRectInt(window));
    LoadPixelMatrix(window, device, true, false);
}

// Reads the matrices from the device, so it has to run after the projection and view are set;
// otherwise the planes describe the previous ones.
void UpdateCameraWorldClipPlanes(GfxDevice& device)
{
    Matrix4x4f viewProjection = device.GetDeviceProjectionMatrix();
    viewProjection.MultiplyInPlace(device.GetViewMatrix());
    Plane planes[kPlaneFrustumNum];
    ExtractProjectionPlanes(viewProjection, planes);
    BuiltinShaderParamValues& params = device.GetBuiltinParamValues();
    for (int i = 0; i < kPlaneFrustumNum; ++i)
        params.SetVectorParam(kShaderVecCameraWorldClipPlanes0 + i,
                              Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance));
}

bool CameraProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out)
{
    const Vector4f clip = Multiply(worldToClip, Vector4f(point.x, point.y, point.z, 1.0f));
    // With w this close to zero the divide would blow up, so the result is the zero vector and
    // false.
    if (std::fabs(clip.w) <= kProjectEpsilon)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    // Clip -1 to 1 is stretched over the viewport: with x 0 and width 800, a ratio of 0.5 gives
    // 600.
    out.x = viewport.x + (clip.x / clip.w + 1.0f) * viewport.width * 0.5f;
    out.y = viewport.y + (clip.y / clip.w + 1.0f) * viewport.height * 0.5f;
    // The camera's z axis points backwards, hence the minus sign. A point behind a perspective
    // camera still returns true and shows itself only by a negative z.
    out.z = -Dot(cameraToWorld.GetAxisZ(), point - cameraToWorld.GetPosition());
    return true;
}

// Finds some world point under the pixel, then slides it to the distance asked for in point.z. On
// failure out is the zero vector.
bool CameraUnProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out)
{
    out = Vector3f(0.0f, 0.0f, 0.0f);
    // No point of a viewport without area maps back into the world.
    if (viewport.width <= 0 || viewport.height <= 0)
        return false;
    const float nx = (point.x - viewport.x) * 2.0f / viewport.width - 1.0f;
    const float ny = (point.y - viewport.y) * 2.0f / viewport.height - 1.0f;
    // The depth 0.95 is only a sample inside the clip range; the steps below correct for whichever
    // distance it lands on.
    const Vector4f q4 = Multiply(clipToWorld, Vector4f(nx, ny, 0.95f, 1.0f));
    if (std::fabs(q4.w) <= kProjectEpsilon)
        return false;
    const Vector3f q(q4.x / q4.w, q4.y / q4.w, q4.z / q4.w);
    const Vector3f origin = cameraToWorld.GetPosition();
    const Vector3f z = cameraToWorld.GetAxisZ();
    const Vector3f d = q - origin;
    // How far the sample lies ahead of the camera. It divides below, so a value near zero is
    // refused.
    const float g = -Dot(z, d);
    if (std::fabs(g) < 0.000001f)
        return false;
    // The inverse of an orthographic transform keeps the bottom row 0, 0, 0, 1; anything else
    // counts as perspective.
    const bool perspective = clipToWorld.Get(3, 0) != 0.0f || clipToWorld.Get(3, 1) != 0.0f ||
                             clipToWorld.Get(3, 2) != 0.0f || clipToWorld.Get(3, 3) != 1.0f;
    // Say the sample is 40 ahead and 10 is wanted. In perspective the pixel's ray starts at the
    // camera, so a quarter of d is taken; in orthographic the rays are parallel, so the sample
    // moves back 30 along z.
    out = perspective ? origin + d * (point.z / g) : q + z * (g - point.z);
    return true;
}

Rectf GetCameraScreenRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetPixelRect(true);
    const Rectf window = WindowRect();
    // Without a camera the window's size is used but its offset is dropped.
    return Rectf(0.0f, 0.0f, window.width, window.height);
}

DeviceMVPMatricesState::DeviceMVPMatricesState(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMVPMatricesState::~DeviceMVPMatricesState()
{
    m_Device.SetViewMatrix(m_View.GetPtr());
    m_Device.SetWorldMatrix(m_World.GetPtr());
    m_Device.SetProjectionMatrix(m_Projection);
    // The world clip planes derive from the view and projection, so they are computed again once
    // both are back.
    UpdateCameraWorldClipPlanes(m_Device);
}

DeviceViewProjMatricesState::DeviceViewProjMatricesState(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

// The world matrix is not restored here; code that changes it needs DeviceMVPMatricesState.
DeviceViewProjMatricesState::~DeviceViewProjMatricesState()
{
    m_Device.SetViewMatrix(m_View.GetPtr());
    m_Device.SetProjectionMatrix(m_Projection);
    UpdateCameraWorldClipPlanes(m_Device);
}

// ---- point conversions of a camera ----

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* canProject) const
{
    Vector3f screen;
    // A failed projection returns the zero vector, which only canProject tells apart from a real
    // screen point.
    const bool ok = CameraProject(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), IntegerPixelRect(*this), screen);
    if (canProject != nullptr)
        *canProject = ok;
    return screen;
}

// point.z is the distance ahead of the camera. A point that cannot be unprojected comes back as
// the world origin, with no other sign of failure.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& point) const
{
    Matrix4x4f clipToWorld;
    Matrix4x4f::InvertGeneral(GetWorldToClipMatrix(), clipToWorld);
    Vector3f world;
    CameraUnProject(point, GetCameraToWorldMatrix(), clipToWorld, IntegerPixelRect(*this), world);
    return world;
}

// Only x and y are rescaled, against the unrounded pixel rectangle; z stays a world distance.
Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f((point.x - r.x) / r.width, (point.y - r.y) / r.height, point.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f(r.width * point.x + r.x, r.height * point.y + r.y, point.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

// Only x and y come from the inverse projection; the result keeps the z it was given, positive
// ahead of the camera.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    Matrix4x4f inverseProjection;
    Matrix4x4f::InvertGeneral(GetProjectionMatrix(), inverseProjection);
    const Vector4f ndc(2.0f * point.x - 1.0f, 2.0f * point.y - 1.0f, 2.0f * (point.z - m_NearClip) / m_FarClip - 1.0f,
                       1.0f);
    const Vector4f v = Multiply(inverseProjection, ndc);
    if (std::fabs(v.w) <= kProjectEpsilon)
        return Vector3f(0.0f, 0.0f, point.z);
    return Vector3f(v.x / v.w, v.y / v.w, point.z);
}

// Unprojects the pixel at the near distance and one unit beyond; the first point is the origin and
// their difference the direction, which serves perspective and orthographic cameras alike. If
// either fails, as with an empty viewport, the ray starts at the camera and runs along world z.
Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    Matrix4x4f clipToWorld;
    Matrix4x4f::InvertGeneral(GetWorldToClipMatrix(), clipToWorld);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const RectInt viewport = IntegerPixelRect(*this);
    Vector3f nearPoint, farPoint;
    if (CameraUnProject(Vector3f(point.x, point.y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint) &&
        CameraUnProject(Vector3f(point.x, point.y, m_NearClip + 1.0f), cameraToWorld, clipToWorld, viewport, farPoint))
        return Ray(nearPoint, Normalize(farPoint - nearPoint));
    return Ray(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
}

Ray Camera::ViewportPointToRay(const Vector2f& point) const
{
    const Vector3f screen = ViewportToScreenPoint(Vector3f(point.x, point.y, 0.0f));
    return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

// Measures the width of the view at the far distance, between the two bottom corners of the pixel
// rectangle.
float Camera::CalculateFarPlaneWorldSpaceLength() const
{
    const Rectf r = GetPixelRect(true);
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(a - b);
}
