#include "Runtime/GfxDevice/ScriptingTextureConversion.h"

#include "Runtime/GfxDevice/Texture2D.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialize/PPtr.h"

Texture2D* CastToTexture2D(Object* object)
{
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Texture2D::kClassID))
        return nullptr;
    return static_cast<Texture2D*>(object);
}

Texture2D* WrapperFieldsToTexture2D(Object* cachedPointer, int instanceID)
{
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
