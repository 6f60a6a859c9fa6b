#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

class Object;
class Texture2D;
struct LightmapData;

// The Texture2D behind a managed texture wrapper: its cached native pointer, else the object
// of its instance ID, each taken only when it is a Texture2D; null for a null wrapper.
Texture2D* ScriptingObjectToTexture2D(ScriptingObjectPtr wrapper);

// The rule of ScriptingObjectToTexture2D over the two wrapper fields.
Texture2D* WrapperFieldsToTexture2D(Object* cachedPointer, int instanceID);

// The managed LightmapData: its two texture fields, in managed field order.
struct LightmapDataScripting
{
    ScriptingObjectPtr m_Lightmap;
    ScriptingObjectPtr m_IndirectLightmap;
};

// Each of the two references becomes its managed texture, or null.
LightmapDataScripting LightmapDataToScripting(const LightmapData& data);
// Each managed texture becomes its instance ID when it is a Texture2D, else 0; the third
// reference stays null.
LightmapData LightmapDataFromScripting(const LightmapDataScripting& data);
