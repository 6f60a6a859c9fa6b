#pragma once

#include <string_view>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Loading/AssetBundleAccess.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Utilities/dynamic_array.h"

class AssetBundle;
class Object;

// Hand-written bodies of the internal calls of Bindings/Assets/AssetBundle.bindings, over the
// access the loader hands over. Main thread.

// AssetBundle.CreateFromMemory: null for a null array, else a request over a copy of the bytes.
AssetBundleCreateRequest* CreateAssetBundleFromMemory(const ScriptingArrayArg<uint8_t>& bytes);
// The managed AssetBundleCreateRequest taking over the caller's reference; null for null.
ScriptingObjectPtr CreateScriptingAssetBundleCreateRequest(AssetBundleCreateRequest* request);
// The request of a managed AssetBundleCreateRequest; one without raises the null-reference
// exception "(null)".
AssetBundleCreateRequest& AssetBundleCreateRequestOfManaged(ScriptingObjectPtr managed);

// The lookups: a null type raises the null-reference exception "(null)".
Object* LoadAssetBundleAsset(AssetBundle& bundle, std::string_view name, ScriptingObjectPtr systemType);
dynamic_array<Object*> LoadAllAssetBundleAssets(AssetBundle& bundle, ScriptingObjectPtr systemType);
// A managed AssetBundleRequest holding the operation, the bundle, the name and the type.
ScriptingObjectPtr LoadAssetBundleAssetAsync(AssetBundle& bundle, const ScriptingStringArg& name, ScriptingObjectPtr systemType);
