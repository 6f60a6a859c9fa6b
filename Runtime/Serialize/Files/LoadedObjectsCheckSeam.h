#pragma once

class AwakeAfterLoadQueue;

// The structural check that every load runs on its objects once they are registered and before
// any of them is awoken, supplied by the scene layer, where game objects, components and
// transforms live (PersistentManager::CheckQueuedObjects runs it). pathName names the file for
// the objects that keep no tie to theirs (a level's); null when each keeps its own. Objects the
// check reads while it runs join the queue, and it checks them too.
class ILoadedObjectsCheck
{
public:
    virtual void CheckLoadedObjects(AwakeAfterLoadQueue& queue, const char* pathName) = 0;

protected:
    ~ILoadedObjectsCheck() = default;
};

// Null empties the seam: loads then awake their objects unchecked.
void SetLoadedObjectsCheck(ILoadedObjectsCheck* check);
ILoadedObjectsCheck* GetLoadedObjectsCheck();
