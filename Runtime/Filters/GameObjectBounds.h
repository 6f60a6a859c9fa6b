#pragma once

#include "Runtime/Math/AABB.h"

namespace Tamso
{
class GameObject;
}

// The size of a game object from whatever draws it, for colliders, navigation agents and
// obstacles fitting themselves to it and for the scripts' renderer bounds.

// The world bounds of the object's renderer when its game object is active and it has content
// (enabled or not); else its mesh filter's mesh bounds moved into the world. False, with zero
// bounds, when neither gives any.
bool CalculateWorldAABB(Tamso::GameObject& gameObject, AABB& out);

// The same in the space of the game object's own transform; the mesh filter's bounds are taken
// as they are.
bool CalculateLocalAABB(Tamso::GameObject& gameObject, AABB& out);
