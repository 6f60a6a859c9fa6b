#pragma once

class AwakeAfterLoadQueue;

// Damaged data must not reach the scene: before the objects of a loaded file are awoken, the
// game objects' component lists, the components' owners and the transform hierarchy are checked
// against each other and mended (GameObject::CheckLoadedComponents,
// Component::DetachWhenUnlisted, Transform::CheckLoadedHierarchy, Transform::BreakParentCycle).
// A game object left without a transform is destroyed with its components before any of them is
// awoken: the engine takes every game object's transform for granted. Each mend logs an error
// naming the file they were read from. The queue's objects are registered.
void CheckLoadedObjects(const AwakeAfterLoadQueue& queue, const char* pathName);
