#pragma once

#include "Runtime/Utilities/Seam.h"

class AwakeAfterLoadQueue;

// The structural check that every load runs on its objects once they are registered and before
// any of them is awoken, supplied by the scene layer, where game objects, components and
// transforms live (PersistentManager::CheckQueuedObjects runs it; while the seam is empty, loads
// awake their objects unchecked). pathName names the file for the objects that keep no tie to
// theirs (a level's); null when each keeps its own. Objects the check reads while it runs join the
// queue, and it checks them too.
class ILoadedObjectsCheck
{
public:
    virtual void CheckLoadedObjects(AwakeAfterLoadQueue& queue, const char* pathName) = 0;

protected:
    ~ILoadedObjectsCheck() = default;
};
template<> Seam<ILoadedObjectsCheck> Seams::Slot<ILoadedObjectsCheck>;
