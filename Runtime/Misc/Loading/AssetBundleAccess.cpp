#include "Runtime/Misc/Loading/AssetBundleAccess.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/Loading/LoadSceneOperation.h"
#include "Runtime/Utilities/Log.h"

namespace
{
AssetBundleAccess s_BuiltinBundleAccess;
AssetBundleAccess* s_BundleAccess = nullptr;
}

Object* AssetBundleCreateRequest::GetAssetBundle() const
{
    return ResolveAssetBundleReference(m_Result.load());
}

AssetBundleCreateRequest* AssetBundleAccess::CreateFromMemory(const uint8_t*, size_t)
{
    AssetBundleCreateRequest* const request = TAMSO_NEW(AssetBundleCreateRequest, kMemAsyncOperation)();
    request->FinishWithoutBundle();
    return request;
}

AssetBundle* AssetBundleAccess::CreateFromFile(const char*)
{
    return nullptr;
}

bool AssetBundleAccess::Contains(AssetBundle&, std::string_view)
{
    return false;
}

Object* AssetBundleAccess::Load(AssetBundle&, std::string_view, ScriptingClassPtr)
{
    return nullptr;
}

void AssetBundleAccess::LoadAll(AssetBundle&, ScriptingClassPtr, dynamic_array<Object*>&)
{
}

Object* AssetBundleAccess::GetMainAsset(AssetBundle&)
{
    return nullptr;
}

AsyncOperation* AssetBundleAccess::LoadAsync(AssetBundle&, std::string_view)
{
    PreloadLevelOperation* const operation = TAMSO_NEW(PreloadLevelOperation, kMemAsyncOperation)("", "", -1, kLoadObjectList, false);
    operation->MarkCompleted();
    return operation;
}

void AssetBundleAccess::Unload(AssetBundle&, bool)
{
    ErrorString("Resource file has already been unloaded.");
}

AssetBundleAccess& GetAssetBundleAccess()
{
    return s_BundleAccess != nullptr ? *s_BundleAccess : s_BuiltinBundleAccess;
}

void SetAssetBundleAccess(AssetBundleAccess* access)
{
    s_BundleAccess = access;
}

Object* ResolveAssetBundleReference(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* const object = Object::IDToPointer(instanceID))
        return object;
    return ReadObjectByInstanceID(instanceID);
}
