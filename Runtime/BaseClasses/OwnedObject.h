#pragma once

#include <memory>

#include "Runtime/BaseClasses/BaseObject.h"

// The owner of an engine object that one holder made from code and destroys when it goes
// (DestroyAndDeleteObject):
//
//     OwnedObject<Tamso::Material> material(Tamso::Material::CreateMaterial(shader, flags));
struct ObjectDestroyer
{
    void operator()(Object* object) const { DestroyAndDeleteObject(object); }
};

template<class T>
using OwnedObject = std::unique_ptr<T, ObjectDestroyer>;
