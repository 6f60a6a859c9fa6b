#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/EngineString.h"

// One per registered class, kept for the whole run.
struct ClassRecord
{
    const ClassRecord* base;   // null when the base was not registered first (only Object has none by design)
    ClassFactory factory;      // null for Object; abstract classes produce nothing
    int classID;
    EngineString className;
    int size;
    bool isAbstract;
};

typedef void (*ClassCallback)();

// The callbacks kept per class ID that drive engine start-up and shutdown.
struct ClassCallbackEntry
{
    ClassCallback registerClass;
    ClassCallback initializeClass;
    ClassCallback postInitializeClass;
    ClassCallback cleanupClass;
};

// Records the callbacks of a class ID before InitializeEngine. A second recording for an ID logs
// "ClassID: %d is already registered. ClassID's have to be unique" and replaces the earlier ones.
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initializeClass,
                            ClassCallback postInitializeClass, ClassCallback cleanupClass);

// The class map and class-name map, created and freed with the object model's statics.
void CreateClassMaps();
void DestroyClassMaps();
