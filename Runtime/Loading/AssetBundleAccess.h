#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

class AssetBundle;
class Object;

// What the managed AssetBundle and AssetBundleCreateRequest calls reach. The bundle loader hands
// its own over at start-up; until then, and in programs without it, the built-in access answers as
// a player without bundles: no bundle from a file, a memory request done at once with progress 1
// and no bundle. Main thread.

// Decodes a bundle from bytes in memory. The result is published with a full barrier before done.
class AssetBundleCreateRequest : public PreloadManagerOperation
{
public:
    void Perform() override {}

    // The bundle made, null while there is none (and for one that is gone).
    Object* GetAssetBundle() const;
    // Has an effect only before the bundle is made.
    void DisableCompatibilityChecks() { m_CompatibilityChecks.store(false); }
    bool GetCompatibilityChecks() const { return m_CompatibilityChecks.load(); }

    // Progress 1 and done without a bundle; the request is never queued.
    void FinishWithoutBundle() { Complete(1.0f); }

protected:
    std::atomic<int> m_Result{0};  // instance ID of the bundle, 0 for none
    std::atomic<bool> m_CompatibilityChecks{true};
};

class AssetBundleAccess
{
public:
    virtual ~AssetBundleAccess() = default;

    // A request over a copy of the bytes, holding the caller's reference.
    virtual AssetBundleCreateRequest* CreateFromMemory(const uint8_t* bytes, size_t size);
    // An uncompressed bundle file, or null.
    virtual AssetBundle* CreateFromFile(const char* path);

    // The lookups of a bundle; the class is the managed class asked for.
    virtual bool Contains(AssetBundle& bundle, std::string_view name);
    virtual Object* Load(AssetBundle& bundle, std::string_view name, ScriptingClassPtr klass);
    virtual void LoadAll(AssetBundle& bundle, ScriptingClassPtr klass, dynamic_array<Object*>& found);
    virtual Object* GetMainAsset(AssetBundle& bundle);
    // An operation holding the caller's reference; one with nothing to load is done at once.
    virtual AsyncOperation* LoadAsync(AssetBundle& bundle, std::string_view name);
    virtual void Unload(AssetBundle& bundle, bool unloadAllLoadedObjects);
};
// A seam that crosses no layer: the player's bundle loader, of this library, fills it. It stays a
// seam as the place where test programs put a stand-in loader whose bundles no file holds.
template<> Seam<AssetBundleAccess> Seams::Slot<AssetBundleAccess>;

// The access handed over (not owned), or the built-in one.
AssetBundleAccess& GetAssetBundleAccess();

// The object of a bundle's instance ID: 0 gives null; a live object, else one read from its file.
Object* ResolveAssetBundleReference(int instanceID);
