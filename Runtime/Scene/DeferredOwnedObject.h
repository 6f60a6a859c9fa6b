#pragma once

#include <memory>

class Object;

// The engine objects a subsystem makes for drawing (materials, meshes, textures): a camera's
// render queue holds them by pointer from its culling to the end of its drawing, so while
// destruction is deferred (DestructionDeferral: a camera culls and draws) their owner lets go of
// them only when the deferral ends. Main thread only.

// DestroyAndDeleteObject at once, or, while destruction is deferred, when the outermost deferral
// ends; a registered object destroyed by something else meanwhile is skipped. Null does nothing.
void DestroyAndDeleteObjectWhenAllowed(Object* object);

// The owner of such an object: its object goes through DestroyAndDeleteObjectWhenAllowed.
struct DeferredObjectDestroyer
{
    void operator()(Object* object) const { DestroyAndDeleteObjectWhenAllowed(object); }
};

template<class T>
using DeferredOwnedObject = std::unique_ptr<T, DeferredObjectDestroyer>;
