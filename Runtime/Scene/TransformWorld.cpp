/*
 * Converts positions, rotations, scales and directions between local and world space. Only local
 * values are stored; getters combine them up the parent chain, and setters bring the world value
 * into the parent's space first. A point passes each level as scale, then rotation, then offset,
 * and the inverse undoes these in the opposite order. Plain setters end in SendTransformChanged,
 * while the WithoutNotification variants write the local fields alone and leave cached world
 * matrices as they are, so their callers have to see to both.
 */
#include <cmath>

#include "Runtime/Scene/Transform.h"

namespace
{
constexpr float kScaleEpsilon = 1e-5f;
// Compared with a squared length, so axes up to about 0.0032 long count as zero.
constexpr float kAxisEpsilon = 1e-5f;
}

// An axis too small to divide by gives 0, which flattens it instead of producing infinity: (2, 0,
// -4) becomes (0.5, 0, -0.25).
Vector3f InverseScaleSafe(const Vector3f& scale)
{
    Vector3f inverse;
    for (int i = 0; i < 3; ++i)
        inverse[i] = std::fabs(scale[i]) > kScaleEpsilon ? 1.0f / scale[i] : 0.0f;
    return inverse;
}

// Begins with the parent, because a transform's own rotation and scale act on its children and not
// on its own origin.
Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        position = RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
    return position;
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f position = point;
    for (const Transform* level = this; level != nullptr; level = level->GetParent())
        position = RotateVectorByQuat(level->m_LocalRotation, Scale(level->m_LocalScale, position)) +
                   level->m_LocalPosition;
    return position;
}

// The recursion reaches the root first, so the point enters one parent space after another on the
// way back down. The conjugate serves as the inverse rotation, which holds only for unit
// quaternions.
Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    const Transform* const parent = GetParent();
    Vector3f local = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    local = RotateVectorByQuat(Conjugate(m_LocalRotation), local - m_LocalPosition);
    if (m_InternalTransformType != kNoScaleTransform)
        local = Scale(local, InverseScaleSafe(m_LocalScale));
    return local;
}

void Transform::SetPosition(const Vector3f& position)
{
    SetPositionWithoutNotification(position);
    SendTransformChanged(TransformChangePosition);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    const Transform* const parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        rotation = ancestor->m_LocalRotation * rotation;
    return rotation;
}

// World rotation is parent times local, so the parent's conjugate on the left leaves the local
// part. With normalize set, rounding errors do not build up over repeated calls.
void Transform::StoreLocalRotationFromWorld(const Quaternionf& worldRotation, bool normalize)
{
    const Transform* const parent = GetParent();
    const Quaternionf local = parent != nullptr ? Conjugate(parent->GetRotation()) * worldRotation : worldRotation;
    m_LocalRotation = normalize ? NormalizeSafe(local) : local;
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    StoreLocalRotationFromWorld(rotation, false);
    SendTransformChanged(TransformChangeRotation);
}

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    StoreLocalRotationFromWorld(rotation, true);
    SendTransformChanged(TransformChangeRotation);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    StoreLocalRotationFromWorld(rotation, false);
}

// Gives the pose this transform would have under the given parent with its present local values.
// Its own m_Father is not read, so nothing has to be relinked to ask.
void Transform::GetPositionAndRotationUnder(const Transform& parent, Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* ancestor = &parent; ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        position = RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
        rotation = ancestor->m_LocalRotation * rotation;
    }
}

// Position and rotation can be stored in either order, since both conversions read only the
// parent.
void Transform::StorePositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    // Without a parent the world pose is the local one, stored as given.
    if (GetParent() == nullptr)
    {
        m_LocalPosition = position;
        m_LocalRotation = rotation;
    }
    else
    {
        SetPositionWithoutNotification(position);
        StoreLocalRotationFromWorld(rotation, false);
    }
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    StorePositionAndRotation(position, rotation);
    SendTransformChanged(TransformChangePosition | TransformChangeRotation);
}

void Transform::SetPositionAndRotationUnheard(const Vector3f& position, const Quaternionf& rotation)
{
    StorePositionAndRotation(position, rotation);
    // What SendTransformChanged does when no component takes the message.
    InvalidateWorldCacheRecursive();
}

void Transform::SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSafeWithoutNotification(position, rotation);
    SendTransformChanged(TransformChangePosition | TransformChangeRotation);
}

void Transform::SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionWithoutNotification(position);
    StoreLocalRotationFromWorld(rotation, true);
}

// Multiplies rotation and scale as full matrices, so the skew that arises when a rotated child
// sits under a non-uniform parent is kept, unlike in GetRotation.
Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f local;
    QuaternionToMatrix3x3(m_LocalRotation, local);
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    local.MultiplyInPlace(scale);
    const Transform* const parent = GetParent();
    if (parent == nullptr)
        return local;
    Matrix3x3f world = parent->GetWorldRotationAndScale();
    world.MultiplyInPlace(local);
    return world;
}

// Solves for the local scale that brings this transform closest to the given matrix, keeping the
// local rotation. With a parent scaled by 2, no rotation and a wanted scale of 6, the inverse is
// 0.5 and the result 3.
void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // With the scale set to one, the matrix read next holds just the parent's part and the local
    // rotation, and its inverse leaves the missing scale.
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    inverse.MultiplyInPlace(worldRotationAndScale);
    // Only the diagonal fits into a scale vector; skew in the other elements is lost.
    m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    // Has to follow each change of scale, because matrix code skips m_LocalScale while the type
    // says there is none.
    RecalculateTransformType();
    SendTransformChanged(TransformChangePosition | TransformChangeRotation | TransformChangeScale);
}

// Takes the world rotation out and reads the diagonal, so the result is exact only if no skew
// remains.
Vector3f Transform::GetWorldScaleLossy() const
{
    Matrix3x3f scale;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), scale);
    scale.MultiplyInPlace(GetWorldRotationAndScale());
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

// Applies rotation only, so neither scale nor position affects the direction.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

// Returns the position to set, not a difference. If the local point is now at x = 5, should be at
// 8, and the transform is at 2, the result is 5: the same shift of 3 moves both.
Vector3f Transform::GetPositionDeltaForLocalPoint(const Vector3f& localPoint, const Vector3f& worldPoint) const
{
    return worldPoint - TransformPoint(localPoint) + GetPosition();
}

void Transform::MoveLocalPointToWorld(const Vector3f& localPoint, const Vector3f& worldPoint)
{
    SetPosition(GetPositionDeltaForLocalPoint(localPoint, worldPoint));
}

// Multiplying on the left turns about an axis given in the parent's space.
void Transform::RotateAroundLocal(const Vector3f& axis, float angle)
{
    if (SqrMagnitude(axis) <= kAxisEpsilon)
        return;
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(axis), angle);
    m_LocalRotation = NormalizeSafe(turn * m_LocalRotation);
    SendTransformChanged(TransformChangeRotation);
}

// Takes a world axis, brings it into this transform's own space and multiplies on the right, which
// equals turning the world rotation about the original axis.
void Transform::RotateAround(const Vector3f& axis, float angle)
{
    const Vector3f localAxis = InverseTransformDirection(axis);
    if (SqrMagnitude(localAxis) <= kAxisEpsilon)
        return;
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(localAxis), angle);
    m_LocalRotation = NormalizeSafe(m_LocalRotation * turn);
    SendTransformChanged(TransformChangeRotation);
}
