#pragma once

// Supplies the scene classes (game object, component, transform, behaviour, delayed-call
// manager) to the engine class list: factories, sizes and class callbacks. Call it before
// Object::InitializeClassRegistry.
void RegisterSceneClasses();
