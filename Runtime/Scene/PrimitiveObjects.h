#pragma once

namespace Tamso
{
class GameObject;
}

// The six ready-made game objects of the scripts' primitive creation: a mesh filter with a
// built-in mesh, a fitting collider and a mesh renderer with the default material. The mesh comes
// from the built-in resources, the mesh and material go in through the renderer classes'
// interface and the capsule's height through the physics module's; a part not registered skips
// its step (a missing built-in mesh leaves the filter empty).
enum PrimitiveType : int
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5
};

// Null, creating nothing, for a type outside 0-5.
Tamso::GameObject* CreatePrimitive(PrimitiveType type);
