/*
 * Translates between managed texture wrappers and native Texture2D objects, and uses that to
 * convert the two textures of a lightmap record in both directions. Native references are held as
 * instance IDs, so going out resolves an ID to an object and coming in stores the object's ID.
 */
#include "Bindings/Graphics/Textures/TextureConversion.h"

#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/Texture2D.h"

Texture2D* WrapperFieldsToTexture2D(Object* cachedPointer, int instanceID)
{
    // A set cached pointer settles the result: if its object is not a Texture2D the answer is
    // null, and the instance ID is not tried.
    if (cachedPointer != nullptr)
        return CastToTexture2D(cachedPointer);
    return CastToTexture2D(PPtrToObject(instanceID));
}

Texture2D* ScriptingObjectToTexture2D(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    return WrapperFieldsToTexture2D(GetCachedPtrFromScriptingWrapper(wrapper), GetInstanceIDFromScriptingWrapper(wrapper));
}

namespace
{
ScriptingObjectPtr TextureToScripting(const PPtr<Texture2D>& texture)
{
    return GetOrCreateScriptingWrapper(CastToTexture2D(PPtrToObject(texture.GetInstanceID())));
}

PPtr<Texture2D> TextureFromScripting(ScriptingObjectPtr wrapper)
{
    PPtr<Texture2D> texture;
    const Texture2D* const native = ScriptingObjectToTexture2D(wrapper);
    // ID 0 means no texture, so a null wrapper gives an empty reference.
    texture.SetInstanceID(native != nullptr ? native->GetInstanceID() : 0);
    return texture;
}
}

LightmapDataScripting LightmapDataToScripting(const LightmapData& data)
{
    return {TextureToScripting(data.m_Lightmap), TextureToScripting(data.m_IndirectLightmap)};
}

LightmapData LightmapDataFromScripting(const LightmapDataScripting& data)
{
    LightmapData result;
    result.m_Lightmap = TextureFromScripting(data.m_Lightmap);
    result.m_IndirectLightmap = TextureFromScripting(data.m_IndirectLightmap);
    return result;
}
