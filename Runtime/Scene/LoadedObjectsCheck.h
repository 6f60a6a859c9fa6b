#pragma once

class AwakeAfterLoadQueue;

// Damaged data must not reach the scene: before the objects of a load are awoken, the game
// objects' component lists, the components' owners and the transform hierarchy are checked
// against each other and mended (GameObject::CheckLoadedComponents, Transform::CheckLoadedHierarchy,
// Transform::BreakParentCycle), and the transforms' stored values are brought into range
// (Transform::CheckLoadedValues). A component left without a game object that lists it, and a game
// object left without a transform, are destroyed (with its components) before any of them is
// awoken: the engine takes every component's game object and every game object's transform for
// granted, so no load leaves one detached (a script behaviour that names no game object at all is
// a script asset, and stays). The objects the checks read (a component's game object,
// a game object's components, a transform's parent and children not loaded yet) join the queue
// while the check runs, and are checked in further rounds until none is added. Each mend logs one
// error (a value brought into range one warning) naming the object's own file, or pathName for an
// object that keeps no tie to its file (a level's), and a destroyed component's path ID in it.
// The queue's objects are registered. Loads run it through PersistentManager::CheckQueuedObjects,
// which keeps the queue open to the objects read meanwhile.
void CheckLoadedObjects(AwakeAfterLoadQueue& queue, const char* pathName);

// Fills the persistent manager's ILoadedObjectsCheck seam with CheckLoadedObjects, and empties it.
void InstallLoadedObjectsCheck();
void UninstallLoadedObjectsCheck();
