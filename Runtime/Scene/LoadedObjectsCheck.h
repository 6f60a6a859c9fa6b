#pragma once

class AwakeAfterLoadQueue;

// Damaged data must not reach the scene: before the objects of a loaded file are awoken, the
// game objects' component lists, the components' owners and the transform hierarchy are checked
// against each other and mended (GameObject::CheckLoadedComponents, Transform::CheckLoadedHierarchy,
// Transform::BreakParentCycle), and the transforms' stored values are brought into range
// (Transform::CheckLoadedValues). A component left without a game object that lists it, and a game
// object left without a transform, are destroyed (with its components) before any of them is
// awoken: the engine takes every component's game object and every game object's transform for
// granted. Each mend logs one error (a value brought into range one warning) naming the file they
// were read from, and a destroyed component's path ID in it. With no path name each object's own
// file is named (objects of asset bundles, which keep their tie to their files). The queue's
// objects are registered.
void CheckLoadedObjects(const AwakeAfterLoadQueue& queue, const char* pathName);
