#pragma once

#include <type_traits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassRegistry.h"

// The fixed list of the 151 engine classes: class ID, name, base and abstract flag, and which class
// callbacks each has. The list is recorded in seven parts: the core list and one per module.
enum EngineClassList
{
    kCoreClassList,
    kNavigationClassList,
    kLegacyAnimationClassList,
    kPhysicsClassList,
    kTerrainClassList,
    kPhysics2DClassList,
    kAudioClassList
};

enum EngineClassCallbacks
{
    kInitialize = 1,
    kPostInitialize = 2,
    kCleanup = 4
};

struct EngineClassInfo
{
    int classID;
    const char* name;
    int baseClassID;  // -1 for Object only
    bool isAbstract;
    int callbacks;    // EngineClassCallbacks bits
};

// The entry of a listed class, or null.
const EngineClassInfo* FindEngineClassInfo(int classID);

// What a class's own code supplies: the factory, the object size and the class callbacks the list
// gives it. Supply it before InitializeEngine; a listed class without one registers with size 0 and
// no factory.
struct ClassImplementation
{
    ClassFactory factory;
    int size;
    ClassCallback initialize;
    ClassCallback postInitialize;
    ClassCallback cleanup;
};

void SetClassImplementation(int classID, const ClassImplementation& implementation);
// Keeps the class's implementation as it is now for the rest of the process: later supplies of it
// are ignored. For stand-ins that tests register under the IDs of listed classes.
void KeepClassImplementation(int classID);

// Allocates with the given label, 16-byte aligned, and constructs; no instance ID yet.
template<class T>
Object* ProduceObjectOfClass(MemLabelId label, ObjectCreationMode mode)
{
    return TAMSO_NEW_ALIGNED(T, label, 16)(label, mode);
}

// The usual way for a class to supply itself: RegisterClassImplementation<Transform>().
template<class T>
void RegisterClassImplementation(ClassCallback initialize = nullptr, ClassCallback postInitialize = nullptr,
                                 ClassCallback cleanup = nullptr)
{
    ClassFactory factory = nullptr;
    if constexpr (!std::is_abstract_v<T>)
        factory = &ProduceObjectOfClass<T>;
    SetClassImplementation(T::kClassID, {factory, static_cast<int>(sizeof(T)), initialize, postInitialize, cleanup});
}

// Records the callbacks of every class of one list, in the list's recording order.
void RecordEngineClassList(EngineClassList list);
// The first step of InitializeEngine: records the core list. The module lists are recorded by the
// modules' class-registration callbacks.
void RegisterAllClasses();
