#pragma once

#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleAccess.h"
#include "Runtime/Utilities/EngineString.h"

class WebStream;

// Turning bytes into asset bundles: bytes in memory decoded in the background, a packed web
// stream a download filled, an uncompressed bundle file read at once. Each registers the bundle's
// member files with the persistent manager, finds the bundle object in the first member or makes
// an empty one, and checks that the bundle fits the running scripts, engine classes and runtime.
// Main thread.

// A bundle made of the stream's members; asked twice for one stream, the same bundle.
AssetBundle* CreateAssetBundleFromWebStream(WebStream* stream, const char* name, bool compatibilityChecks);
// An uncompressed ("TamsoRaw") bundle file; a file that cannot be opened gives null silently.
AssetBundle* LoadAssetBundleFromFile(const char* path);
// The bundle object of the first member (local ID 1, else 2, when it is of class 142), or a new
// empty one that fails the runtime check; it takes the directory (may be null) and a reference of
// the stream (may be null). A failed check unloads it with its objects and gives null.
AssetBundle* CreateOrFindAssetBundle(const char* name, const char* firstMember, AssetBundleDirectory* directory,
                                     WebStream* stream, bool compatibilityChecks);
// The scripts, then the engine classes, then the runtime flag; message gets the reason of a
// failure (emptied first). Mismatching hashes are logged as warnings.
bool CheckAssetBundleCompatibility(const AssetBundle& bundle, const char* name, EngineString& message);

// The loader behind the managed AssetBundle calls.
class AssetBundleLoader : public AssetBundleAccess
{
public:
    AssetBundleCreateRequest* CreateFromMemory(const uint8_t* bytes, size_t size) override;
    AssetBundle* CreateFromFile(const char* path) override;
    bool Contains(AssetBundle& bundle, std::string_view name) override;
    Object* Load(AssetBundle& bundle, std::string_view name, ScriptingClassPtr klass) override;
    void LoadAll(AssetBundle& bundle, ScriptingClassPtr klass, dynamic_array<Object*>& found) override;
    Object* GetMainAsset(AssetBundle& bundle) override;
    AsyncOperation* LoadAsync(AssetBundle& bundle, std::string_view name) override;
    void Unload(AssetBundle& bundle, bool unloadAllLoadedObjects) override;
};

// Hands the loader to the managed calls (the player's start-up).
void InstallAssetBundleLoader();
