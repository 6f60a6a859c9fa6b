/*
 * Builds a primitive from one row of a table: the type picks the name, collider class, mesh and
 * way of fitting the collider. CreatePrimitive makes the game object with its components, then
 * fills the mesh filter, fits the collider and sets the material, in that order. Each step looks
 * its component up and is passed over when that component or the interface it needs is missing.
 */
#include "Runtime/Scene/PrimitiveObjects.h"

#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/RendererComponents.h"
#include "Runtime/Utilities/Seam.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
enum ColliderFit
{
    kKeepCollider,
    kCapsuleHeightTwo,
    kRefitCollider
};

struct PrimitiveRecipe
{
    const char* name;
    const char* collider;
    const char* mesh;
    ColliderFit fit;
};

// Indexed by PrimitiveType, so the rows must stay in the enum's order: kPrimitiveCube is 3 and
// picks the fourth row, "Cube" with a BoxCollider.
constexpr PrimitiveRecipe kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx", kKeepCollider},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx", kCapsuleHeightTwo},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx", kCapsuleHeightTwo},
    {"Cube", "BoxCollider", "Cube.fbx", kRefitCollider},
    {"Plane", "MeshCollider", "New-Plane.fbx", kRefitCollider},
    {"Quad", "MeshCollider", "Quad.fbx", kRefitCollider}};

constexpr float kCapsuleHeight = 2.0F;

// Called once the mesh filter has been filled, so the mesh is in place when a collider is reset
// here. A sphere's collider stays as it was created.
void FitCollider(GameObject& gameObject, ColliderFit fit)
{
    if (fit == kCapsuleHeightTwo)
    {
        Component* const capsule = gameObject.QueryComponentDerivedFrom(ClassID(CapsuleCollider));
        if (IPhysics* physics = Seams::Get<IPhysics>(); capsule != nullptr && physics != nullptr)
            physics->SetCapsuleColliderHeight(*capsule, kCapsuleHeight);
    }
    else if (fit == kRefitCollider)
    {
        if (Component* const collider = gameObject.QueryComponentDerivedFrom(ClassID(Collider)))
            ResetAndAwakeObject(*collider);
    }
}
}

GameObject* CreatePrimitive(PrimitiveType type)
{
    // Keeps the table index within 0-5, since an int cast to the enum can hold other values.
    if (type < kPrimitiveSphere || type > kPrimitiveQuad)
        return nullptr;
    const PrimitiveRecipe& recipe = kPrimitives[type];
    // The null pointer ends the list of component class names.
    GameObject& gameObject = CreateGameObject(recipe.name, "MeshFilter", recipe.collider, "MeshRenderer", nullptr);

    IRendererComponents* const components = Seams::Get<IRendererComponents>();
    if (Component* const filter = gameObject.QueryComponentDerivedFrom(ClassID(MeshFilter)); filter != nullptr && components != nullptr)
        components->SetMeshFilterMesh(*filter, FindRegisteredBuiltinResource(ClassID(Mesh), recipe.mesh));
    FitCollider(gameObject, recipe.fit);
    if (Component* const renderer = gameObject.QueryComponentDerivedFrom(ClassID(Renderer)); renderer != nullptr && components != nullptr)
        components->SetRendererMaterial(*renderer, components->GetDefaultMaterial(), 0);
    return &gameObject;
}
