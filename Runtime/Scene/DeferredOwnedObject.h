#pragma once

#include <memory>

#include "Runtime/Scene/ObjectDestruction.h"

class Object;

// The owner of an engine object a subsystem makes for drawing (a material, a mesh, a texture): a
// camera's render queue holds such objects by pointer from its culling to the end of its drawing,
// so the owner lets go of its object through DestroyAndDeleteObjectWhenAllowed, which waits while
// destruction is deferred. Main thread only.
struct DeferredObjectDestroyer
{
    void operator()(Object* object) const { DestroyAndDeleteObjectWhenAllowed(object); }
};

template<class T>
using DeferredOwnedObject = std::unique_ptr<T, DeferredObjectDestroyer>;
