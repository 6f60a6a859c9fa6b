#pragma once

#include "Runtime/Utilities/Seam.h"

class Object;

// What the object model needs of the persistent manager, which loads objects from serialized files.
// The persistent manager installs itself with SetPersistentObjectStore; until then no object is
// loaded from a file.
class IPersistentObjectStore
{
public:
    virtual ~IPersistentObjectStore() = default;

    // Forgets the object's file identity; mode 1 when it is destroyed, 0 when its file is unloaded.
    virtual void MakeObjectUnpersistent(int instanceID, int mode) = 0;
    // Loads the object on the main thread, or null.
    virtual Object* ReadObject(int instanceID) = 0;
    // Loads the object from a thread other than the main thread, or null.
    virtual Object* ReadObjectThreaded(int instanceID) = 0;
    virtual bool IsObjectAvailable(int instanceID) = 0;
};
template<> Seam<IPersistentObjectStore> Seams::Slot<IPersistentObjectStore>;

