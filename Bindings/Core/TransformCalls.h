#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Transform;

// Hand-written bodies of the internal calls of Bindings/Core/Transform.bindings. Main thread.

// The child at the index; an index outside the children raises TamsoEngine.TamsoException
// "Transform child out of bounds".
Transform* ChildOfTransform(Transform& transform, int index);
Matrix4x4f WorldToLocalMatrix(const Transform& transform);
Matrix4x4f LocalToWorldMatrix(const Transform& transform);
// Turns the transform to look along the way to the world position with the up vector; without a
// usable up vector, the turn from the forward axis to that way; at the position itself nothing.
void LookAtWorldPosition(Transform& transform, const Vector3f& worldPosition, const Vector3f& worldUp);
// Makes each child a root in turn, keeping its world pose; stops at the first child the engine
// refuses to detach.
void DetachChildrenOfTransform(Transform& transform);
