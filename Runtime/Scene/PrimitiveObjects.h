#pragma once

class Object;
namespace Tamso
{
class Component;
class GameObject;
}

// The six ready-made game objects of the scripts' primitive creation: a mesh filter with a
// built-in mesh, a fitting collider and a mesh renderer with the default material.
enum PrimitiveType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5
};

// What primitive creation needs of the built-in resources, meshes, renderers and materials. Their
// subsystems install it; a missing operation skips its step (a missing lookup leaves the mesh or
// material reference empty). The capsule's height goes through the physics module's interface.
struct PrimitiveObjectServices
{
    // The built-in resource of that class and name, or null (the lookup reports the failure).
    Object* (*getBuiltinResource)(int classID, const char* name);
    // Stores the mesh and passes it on to the renderers of the game object.
    void (*setSharedMesh)(Tamso::Component& meshFilter, Object* mesh);
    // The material with the "Diffuse" shader, created once, or null.
    Object* (*getDefaultMaterial)();
    // Stores the material at an index the renderer already has.
    void (*setMaterial)(Tamso::Component& renderer, Object* material, int index);
};
void SetPrimitiveObjectServices(const PrimitiveObjectServices& services);
// The installed operations, for a subsystem that supplies only its own.
PrimitiveObjectServices& GetPrimitiveObjectServices();

// Null, creating nothing, for a type outside 0-5.
Tamso::GameObject* CreatePrimitive(int type);
