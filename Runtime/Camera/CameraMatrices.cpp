// A camera's matrices: world to camera (from its transform unless set), the projection
// (implicit from the field of view or size, the clip planes and the aspect, unless set), and
// those derived from them.
#include "Runtime/Camera/Camera.h"

#include <cmath>

#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

// Rebuilds the cached matrix only when it is both dirty and implicit; a matrix set by hand is
// returned as it is, whatever the dirty flag says.
const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        Matrix4x4f worldToLocal;
        GetGameObject()->GetTransform()->GetWorldToLocalMatrixNoScale(worldToLocal);
        // View space looks down negative z while the transform looks down positive z, so z is
        // negated after the move into local space: a point 5 units in front has local z 5 and view
        // z -5.
        m_WorldToCameraMatrix.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        m_WorldToCameraMatrix.MultiplyInPlace(worldToLocal);
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// An orthographic size is half the view height: size 5 with aspect 2 gives a half width of 10, so
// x = 10 lands on clip x = 1. With planes at 1 and 11 the z terms are -0.2 and -1.2, which take
// view z -1 to -1 and view z -11 to 1.
void Camera::BuildImplicitProjection(float nearPlane, float farPlane, Matrix4x4f& out) const
{
    if (!m_Orthographic)
    {
        out.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
        return;
    }
    // Centred on the camera: no x and y translation.
    const float halfWidth = m_OrthographicSize * m_Aspect;
    out.SetZero();
    out.Get(0, 0) = 1.0f / halfWidth;
    out.Get(1, 1) = 1.0f / m_OrthographicSize;
    out.Get(2, 2) = -2.0f / (farPlane - nearPlane);
    out.Get(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    out.Get(3, 3) = 1.0f;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        BuildImplicitProjection(m_NearClip, m_FarClip, m_ProjectionMatrix);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    SetProjectionDirty();
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClipMatrix)
    {
        // Projection times view, in that order, so that a point passes through camera space first.
        // Both getters refresh their own caches before they are used here.
        m_WorldToClipMatrix = GetProjectionMatrix();
        m_WorldToClipMatrix.MultiplyInPlace(GetWorldToCameraMatrix());
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f cameraToWorld;
    Matrix4x4f::InvertGeneral(GetWorldToCameraMatrix(), cameraToWorld);
    return cameraToWorld;
}

Matrix4x4f Camera::GetProjectionMatrixWithNear(float nearPlane) const
{
    return GetProjectionMatrixWithNearFar(nearPlane, m_FarClip);
}

// Starts from the field of view or size even when a projection was set by hand, and leaves the
// cached projection alone.
Matrix4x4f Camera::GetProjectionMatrixWithNearFar(float nearPlane, float farPlane) const
{
    Matrix4x4f projection;
    BuildImplicitProjection(nearPlane, farPlane, projection);
    return projection;
}

namespace
{
bool HasOffDiagonalRotation(const Matrix4x4f& m)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && m.Get(row, column) != 0.0f)
                return true;
    return false;
}
}

// A hand-set matrix yields its near plane as row 2 plus row 3, scaled by the length of the normal.
// For the orthographic planes 1 and 11 that is -(-1.2 + 1) / 0.2 = 1. Any off-diagonal term in the
// upper 3x3, as in an off-centre perspective, falls back to the stored clip value.
float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjectionMatrix)
        return m_NearClip;
    const Matrix4x4f& m = GetProjectionMatrix();
    if (HasOffDiagonalRotation(m))
        return m_NearClip;
    const Vector3f normal(m.Get(2, 0) + m.Get(3, 0), m.Get(2, 1) + m.Get(3, 1), m.Get(2, 2) + m.Get(3, 2));
    return -(m.Get(2, 3) + m.Get(3, 3)) / Magnitude(normal);
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix)
        return m_FarClip;
    const Matrix4x4f& m = GetProjectionMatrix();
    if (HasOffDiagonalRotation(m))
        return m_FarClip;
    // The far plane is row 3 minus row 2; the same example gives (1 + 1.2) / 0.2 = 11.
    const Vector3f normal(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    return (m.Get(3, 3) - m.Get(2, 3)) / Magnitude(normal);
}
