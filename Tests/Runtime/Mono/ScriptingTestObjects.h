/*
 * Gives tests small engine objects that carry real class IDs, and a function that makes them
 * through the engine's own object factory.
 */
#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"

// Stand-ins for listed classes whose own code lives elsewhere: only their class ID.
class ScriptingTestTransform : public EditorExtension
{
public:
    static constexpr int kClassID = ClassID(Transform);
    ScriptingTestTransform(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

class ScriptingTestScriptComponent : public EditorExtension
{
public:
    static constexpr int kClassID = ClassID(MonoBehaviour);
    ScriptingTestScriptComponent(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

// The cast is unchecked: it holds because RegisterTestClasses registers T under T::kClassID. The
// caller destroys the object.
template<class T>
T* NewScriptingTestObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
