#pragma once

#include <memory>

class Object;

// The engine objects a terrain's databases and renderers make for drawing (materials, meshes,
// textures): a camera's render queue holds them by pointer from its culling to the end of its
// drawing, so while destruction is deferred (a camera culls and draws) the terrain lets go of
// them only when the deferral ends. Main thread only.

// DestroyAndDeleteObject at once, or, while destruction is deferred, when the outermost deferral
// ends; a registered object destroyed by something else meanwhile is skipped. Null does nothing.
void DestroyTerrainObjectWhenAllowed(Object* object);

// The owner of such an object: its object goes through DestroyTerrainObjectWhenAllowed.
struct TerrainObjectDestroyer
{
    void operator()(Object* object) const { DestroyTerrainObjectWhenAllowed(object); }
};

template<class T>
using TerrainOwnedObject = std::unique_ptr<T, TerrainObjectDestroyer>;
