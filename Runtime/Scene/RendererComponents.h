#pragma once

#include "Runtime/Utilities/Seam.h"

class Mesh;
class Object;
namespace Tamso
{
class Component;
}

// What the code below the renderer classes does to their components: primitive creation fills a
// mesh filter and a renderer's first material, a text mesh hands its mesh to its mesh renderer.
// The renderer classes register it at their class initialization; while none is registered these
// steps are skipped.
class IRendererComponents
{
public:
    // Stores the mesh (null, or an object of another class, empties it) and passes it on to the
    // renderers of the game object.
    virtual void SetMeshFilterMesh(Tamso::Component& meshFilter, Object* mesh) = 0;
    // Makes the mesh the one the mesh renderer draws.
    virtual void SetMeshRendererMesh(Tamso::Component& meshRenderer, Mesh& mesh) = 0;
    // The material with the "Diffuse" shader, created once, or null.
    virtual Object* GetDefaultMaterial() = 0;
    // Stores the material (null, or an object of another class, empties the slot) at an index the
    // renderer already has.
    virtual void SetRendererMaterial(Tamso::Component& renderer, Object* material, int index) = 0;

protected:
    ~IRendererComponents() = default;
};
template<> Seam<IRendererComponents> Seams::Slot<IRendererComponents>;

