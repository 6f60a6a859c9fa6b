/*
 * Gives callers one access object for asset bundles: the implementation registered in the seam, or
 * a built-in one that knows no bundles. The built-in methods return null, false or an already
 * finished operation, so callers need no separate path when nothing is registered. Bundle
 * references are kept as instance IDs and resolved on demand.
 */
#include "Runtime/Loading/AssetBundleAccess.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<AssetBundleAccess> Seams::Slot<AssetBundleAccess>{"AssetBundleAccess", SeamNeed::kRequired};

namespace
{
AssetBundleAccess s_BuiltinBundleAccess;
const SeamListing s_BundleAccessListing{Seams::Slot<AssetBundleAccess>};
}

// The request stores an instance ID, not a pointer, so each call resolves the bundle afresh.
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

// Leaves the caller's array as it is, which reads as nothing found.
void AssetBundleAccess::LoadAll(AssetBundle&, ScriptingClassPtr, dynamic_array<Object*>&)
{
}

Object* AssetBundleAccess::GetMainAsset(AssetBundle&)
{
    return nullptr;
}

// Returns a completed operation instead of null, so a caller waiting on it can go on at once.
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
    AssetBundleAccess* const access = Seams::Get<AssetBundleAccess>();
    return access != nullptr ? *access : s_BuiltinBundleAccess;
}

// Tries the live objects first and reads the object only when it is not in memory; ID 0 gives null
// without a read.
Object* ResolveAssetBundleReference(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* const object = Object::IDToPointer(instanceID))
        return object;
    return ReadObjectByInstanceID(instanceID);
}
