/*
 * Passes asset bundle calls from scripts to the loader's access object and prepares the results
 * for the script. The direct lookups turn the System.Type object into a class first, so a null
 * type raises before the bundle is searched. Asynchronous work comes back as an operation wrapped
 * in a managed request object.
 */
#include "Bindings/Assets/AssetBundleCalls.h"

#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Bindings/Scripting/AsyncOperationConversion.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"

namespace
{
ScriptingClassPtr ClassOfRequiredType(ScriptingObjectPtr systemType)
{
    return GetClassFromSystemType(GetScriptingManager().GetScriptingTypeRegistry(), CheckArgumentNotNull(systemType));
}
}

AssetBundleCreateRequest* CreateAssetBundleFromMemory(const ScriptingArrayArg<uint8_t>& bytes)
{
    // Null and empty differ: an empty array still goes to CreateFromMemory, with a size of 0.
    if (bytes.IsNull())
        return nullptr;
    return GetAssetBundleAccess().CreateFromMemory(bytes.data(), bytes.size());
}

ScriptingObjectPtr CreateScriptingAssetBundleCreateRequest(AssetBundleCreateRequest* request)
{
    return CreateScriptingAsyncOperation(request, GetScriptingManager().GetCommonClasses().assetBundleCreateRequest);
}

AssetBundleCreateRequest& AssetBundleCreateRequestOfManaged(ScriptingObjectPtr managed)
{
    // The cast is not checked at run time, so the managed object must be one made for a create
    // request.
    return static_cast<AssetBundleCreateRequest&>(AsyncOperationOfManaged(managed));
}

Object* LoadAssetBundleAsset(AssetBundle& bundle, std::string_view name, ScriptingObjectPtr systemType)
{
    const ScriptingClassPtr klass = ClassOfRequiredType(systemType);
    return GetAssetBundleAccess().Load(bundle, name, klass);
}

dynamic_array<Object*> LoadAllAssetBundleAssets(AssetBundle& bundle, ScriptingObjectPtr systemType)
{
    const ScriptingClassPtr klass = ClassOfRequiredType(systemType);
    // The list uses the temporary allocator, so it should be used up soon after the call.
    dynamic_array<Object*> found(kMemTempAlloc);
    GetAssetBundleAccess().LoadAll(bundle, klass, found);
    return found;
}

ScriptingObjectPtr LoadAssetBundleAssetAsync(AssetBundle& bundle, const ScriptingStringArg& name, ScriptingObjectPtr systemType)
{
    const ScriptingClassPtr requestClass = GetScriptingManager().GetCommonClasses().assetBundleRequest;
    const ScriptingObjectPtr request =
        CreateScriptingAsyncOperation(GetAssetBundleAccess().LoadAsync(bundle, name.view()), requestClass);
    // Without a request object there is nothing to store the fields in, so this must come before
    // the writes below.
    if (request == nullptr)
        return nullptr;
    // A null name stays null in the request instead of turning into an empty string.
    const ScriptingStringPtr managedName = name.IsNull() ? nullptr : ScriptingStringResult(name.c_str());
    // Offsets are looked up by name, so these strings must match the managed fields. Storing the
    // bundle's wrapper keeps it reachable for as long as the request is.
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(request, GetScriptingFieldOffset(requestClass, "m_AssetBundle")),
                            GetOrCreateScriptingWrapper(&bundle));
    // A managed string is an object as well, so the cast changes only the pointer's type.
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(request, GetScriptingFieldOffset(requestClass, "m_Path")),
                            reinterpret_cast<ScriptingObjectPtr>(managedName));
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(request, GetScriptingFieldOffset(requestClass, "m_Type")),
                            systemType);
    return request;
}
