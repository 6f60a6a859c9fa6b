#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Files/FileLock.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AsyncOperation;
class WebStream;

// One asset of a bundle: the asset and the slice of the preload table it depends on.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;  // 0: none
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A script whose serialized layout the bundle was built against.
struct AssetBundleScriptInfo
{
    EngineString className;
    EngineString nameSpace;
    EngineString assemblyName;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "AssetBundleScriptInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A member of an uncompressed bundle file; the offset counts from the start of the file.
struct AssetBundleDirectoryEntry
{
    EngineString name;
    uint32_t offset = 0;
    uint32_t size = 0;
};
typedef std::vector<AssetBundleDirectoryEntry, stl_allocator<AssetBundleDirectoryEntry, kMemFile>> AssetBundleDirectory;

// The members of a bundle opened from the disk cache, with the version it was cached under, and
// shared locks on the member files while they are registered, so that the cache does not evict
// or clean them meanwhile.
struct CachedAssetBundleFiles
{
    int version = 0;
    std::vector<EngineString, stl_allocator<EngineString, kMemFile>> names;
    std::vector<FileLock> memberLocks;
};

// The table of contents of a group of serialized files that scripts load assets from by name
// (class 142), stored in the group's first file. Besides its stored fields it remembers where its
// member files came from, at most one source: the packed web stream it was created from (a counted
// reference), the member list of a bundle opened from the disk cache, or the member directory of an
// uncompressed file. Lookups and unloading run on the main thread.
class AssetBundle : public NamedObject
{
    TAMSO_OBJECT_CLASS(AssetBundle, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Keys in plain byte order; equal keys keep their file order.
    typedef std::multimap<EngineString, AssetInfo, std::less<EngineString>,
                          stl_allocator<std::pair<const EngineString, AssetInfo>, kMemFile>>
        Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;
    typedef std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemFile>> PreloadTable;
    typedef std::vector<AssetBundleScriptInfo, stl_allocator<AssetBundleScriptInfo, kMemFile>> ScriptCompatibility;
    typedef std::vector<std::pair<int32_t, uint32_t>, stl_allocator<std::pair<int32_t, uint32_t>, kMemFile>> ClassCompatibility;

    AssetBundle(MemLabelId label, ObjectCreationMode mode);
    ~AssetBundle() override;

    bool ExcludeFromReferenceScan() const override { return true; }

    // The entries of the name with A-Z folded to a-z; nothing else of the name changes.
    Range GetPathRange(std::string_view name) const;
    Range GetAllRange() const { return {m_Container.begin(), m_Container.end()}; }
    // Loads the entry's asset and slice of the preload table as a level's objects are loaded: all
    // of them read before any is awoken, and checked and mended in between (CheckQueuedObjects),
    // so that a damaged prefab is refused or mended with errors naming its member file instead of
    // reaching the scene. Objects already in memory are left as they are.
    void PreloadRange(const AssetInfo& entry) const;
    // For each entry of the range: the asset when its managed class is the class or derives from it,
    // then, for a game object, its first component of the class; the entry's slice is loaded with
    // the asset before it is looked at. With first only, the first one taken ends the search.
    void CollectObjectsOfType(Range range, ScriptingClassPtr klass, dynamic_array<Object*>& found, bool firstOnly) const;
    Object* LoadObject(std::string_view name, ScriptingClassPtr klass) const;
    void LoadAllObjects(ScriptingClassPtr klass, dynamic_array<Object*>& found) const;
    // The main asset, its slice loaded first unless it is in memory.
    Object* GetMainAsset() const;
    // Loads the slice of the name (the main asset's for an empty name) in the background: an
    // operation holding the caller's reference, done at once when nothing needs loading.
    AsyncOperation* LoadAsync(std::string_view name) const;

    // Sources.
    void SetSourceStream(WebStream* stream);  // takes its own reference
    WebStream* GetSourceStream() const { return m_SourceStream; }
    void SetCachedFiles(CachedAssetBundleFiles* files);  // takes ownership
    const CachedAssetBundleFiles* GetCachedFiles() const { return m_CachedFiles; }
    // The directory is owned by the bundle; the unloading takes it out and frees it after the
    // bundle is gone, since the member files are unloaded only then.
    void SetMemberDirectory(AssetBundleDirectory* directory) { m_MemberDirectory = directory; }
    AssetBundleDirectory* GetMemberDirectory() const { return m_MemberDirectory; }

    PreloadTable m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    ScriptCompatibility m_ScriptCompatibility;
    ClassCompatibility m_ClassCompatibility;
    uint32_t m_RuntimeCompatibility = 1;

private:
    WebStream* m_SourceStream = nullptr;
    CachedAssetBundleFiles* m_CachedFiles = nullptr;
    AssetBundleDirectory* m_MemberDirectory = nullptr;
};

// Drops the bundle's member files and the bundle itself under the background-loading lock. With
// unloadAllLoadedObjects the objects loaded from those files are destroyed; without, they stay in
// memory with no link to their files. A bundle whose source is gone logs "Resource file has
// already been unloaded." and changes nothing.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);

// Whether the object of the instance ID is in memory.
bool IsAssetInMemory(const PPtr<Object>& asset);

void RegisterAssetBundleClass();
