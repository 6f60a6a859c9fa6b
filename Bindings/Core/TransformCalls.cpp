#include "Bindings/Core/TransformCalls.h"

#include "Bindings/Math/MathCalls.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Scene/Transform.h"

Transform* ChildOfTransform(Transform& transform, int index)
{
    if (index < 0 || index >= transform.GetChildrenCount())
        RaiseTamsoExceptionMessage("Transform child out of bounds");
    return transform.GetChild(index);
}

Matrix4x4f WorldToLocalMatrix(const Transform& transform)
{
    Matrix4x4f matrix;
    transform.GetWorldToLocalMatrix(matrix);
    return matrix;
}

Matrix4x4f LocalToWorldMatrix(const Transform& transform)
{
    Matrix4x4f matrix;
    transform.GetLocalToWorldMatrix(matrix);
    return matrix;
}

void LookAtWorldPosition(Transform& transform, const Vector3f& worldPosition, const Vector3f& worldUp)
{
    Quaternionf rotation = Quaternionf::identity();
    if (TryLookRotation(worldPosition - transform.GetPosition(), worldUp, rotation))
        transform.SetRotationSafe(rotation);
}

void DetachChildrenOfTransform(Transform& transform)
{
    while (transform.GetChildrenCount() > 0)
    {
        Transform* const child = transform.GetChild(0);
        if (child == nullptr || !child->SetParent(nullptr, SetParentKeepWorldPose))
            return;
    }
}
