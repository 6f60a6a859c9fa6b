#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

class Object;
class Texture2D;

// The object when its class derives from Texture2D (class 28), else null.
Texture2D* CastToTexture2D(Object* object);

// The Texture2D behind a managed texture wrapper: its cached native pointer, else the object
// of its instance ID, each taken only when it is a Texture2D; null for a null wrapper.
Texture2D* ScriptingObjectToTexture2D(ScriptingObjectPtr wrapper);

// The rule of ScriptingObjectToTexture2D over the two wrapper fields.
Texture2D* WrapperFieldsToTexture2D(Object* cachedPointer, int instanceID);
