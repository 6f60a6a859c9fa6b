/*
 * Finds a bundle's assets by name, loads them together with their slice of the preload table, and
 * takes the bundle apart again. For a synchronous load the container is narrowed to a range,
 * PreloadRange reads and awakes an entry's objects, and only then is the asset matched against the
 * requested class. LoadAsync hands the slice to the preload manager instead. Unloading needs one
 * of the three source records to name the member files, and it follows a fixed order: objects,
 * file registrations, the bundle, the streams, the directory.
 */
#include "Runtime/Loading/AssetBundle.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/ComponentsByScriptingType.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Remapping/Remapper.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Utilities/Log.h"

namespace
{
typedef std::vector<EngineString, stl_allocator<EngineString, kMemTempAlloc>> MemberNames;

// Folds ASCII capitals only, independent of locale; bytes of other characters pass unchanged.
// "Icons/Sword.PNG" becomes "icons/sword.png". Container keys are compared as stored, so a lookup
// by name reaches only keys that hold no A-Z.
EngineString FoldedName(std::string_view name)
{
    EngineString folded(name.data(), name.size());
    for (char& c : folded)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// The member names of the bundle's first source that lists them; false when none does.
bool CollectMemberNames(const AssetBundle& bundle, MemberNames& names)
{
    if (WebStream* const stream = bundle.GetSourceStream())
    {
        const FileStream* const files = stream->GetFileStream();
        // A stream without files, or of another kind, falls through to the next source. A source
        // with an empty list still counts as found.
        if (files != nullptr &&
            (files->GetKind() == kFileStreamCompressedMemory || files->GetKind() == kFileStreamUncompressedMemory))
        {
            // The names are copied while the mutex is held, so the result no longer depends on the
            // stream.
            Mutex::AutoLock lock(files->GetMutex());
            for (const FileStreamEntry& entry : files->GetEntries())
                names.push_back(entry.name);
            return true;
        }
    }
    if (const CachedAssetBundleFiles* const cached = bundle.GetCachedFiles())
    {
        names.assign(cached->names.begin(), cached->names.end());
        return true;
    }
    if (const AssetBundleDirectory* const directory = bundle.GetMemberDirectory())
    {
        for (const AssetBundleDirectoryEntry& entry : *directory)
            names.push_back(entry.name);
        return true;
    }
    return false;
}

// Deletes every live object loaded from the file but the bundle itself, all together, so that a
// game object and its components go at once; while a camera draws them, when it is done.
void DestroyObjectsLoadedFrom(PersistentManager& manager, const EngineString& name, int bundleID)
{
    InstanceIDSet loaded;
    manager.GetLoadedInstanceIDsAtPath(name.c_str(), loaded);
    // The bundle may be among the objects of this file. UnloadAssetBundle still uses it after this
    // call and destroys it later.
    loaded.erase(bundleID);
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    for (const int instanceID : loaded)
        instanceIDs.push_back(instanceID);
    DestroyObjectsByInstanceIDs(instanceIDs.data(), static_cast<int>(instanceIDs.size()));
}
}

template<class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

template<class TransferFunction>
void AssetBundleScriptInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(className, "className");
    transfer.Transfer(nameSpace, "nameSpace");
    transfer.Transfer(assemblyName, "assemblyName");
    transfer.Transfer(hash, "hash");
}

AssetBundle::AssetBundle(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    SetHideFlags(kHideFlagDontSave);
}

AssetBundle::~AssetBundle()
{
    if (m_SourceStream != nullptr)
        m_SourceStream->Release();
    TAMSO_DELETE(m_CachedFiles, kMemFile);
    // Null after UnloadAssetBundle has detached the directory, which then frees it itself.
    TAMSO_DELETE(m_MemberDirectory, kMemFile);
}

// The three source pointers are not transferred: they describe where this copy was opened from and
// stay null until a setter fills them.
template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
}

IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

AssetBundle::Range AssetBundle::GetPathRange(std::string_view name) const
{
    return m_Container.equal_range(FoldedName(name));
}

void AssetBundle::PreloadRange(const AssetInfo& entry) const
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    instanceIDs.push_back(entry.asset.GetInstanceID());
    for (int32_t i = 0; i < entry.preloadSize; ++i)
    {
        // Added in 64 bits, so a large preloadIndex cannot wrap around. With index 4, size 3 and a
        // table of 6, entries 4 and 5 are taken and the loop stops at 6.
        const int64_t index = static_cast<int64_t>(entry.preloadIndex) + i;
        if (index < 0 || index >= static_cast<int64_t>(m_PreloadTable.size()))
            break;
        instanceIDs.push_back(m_PreloadTable[static_cast<size_t>(index)].GetInstanceID());
    }
    PersistentManager& manager = *GetPersistentManager();
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    manager.ReadObjectsIntoQueue(instanceIDs.data(), static_cast<int>(instanceIDs.size()), queue);
    // The objects keep their tie to their member files: the checks name each object's own.
    manager.CheckQueuedObjects(queue, nullptr);
    manager.AwakeQueuedObjects(queue);
}

// Appends to found without clearing it or removing duplicates, so an object listed under two keys
// appears twice. A null class matches nothing and loads nothing.
void AssetBundle::CollectObjectsOfType(Range range, ScriptingClassPtr klass, dynamic_array<Object*>& found,
                                       bool firstOnly) const
{
    if (klass == nullptr)
        return;
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        // The slice is loaded before the asset reference is turned into a pointer. Entries are
        // loaded one at a time, so a search that stops at its first match leaves the later ones
        // unread.
        PreloadRange(entry->second);
        Object* const object = entry->second.asset;
        if (object == nullptr)
            continue;
        if (IsScriptingWrapperOfClass(*object, klass))
        {
            found.push_back(object);
            if (firstOnly)
                return;
        }
        Tamso::GameObject* const gameObject = DynamicCastToGameObject(object);
        Tamso::Component* component = nullptr;
        if (gameObject != nullptr && FindComponentByScriptingClass(*gameObject, klass, component) && component != nullptr)
        {
            found.push_back(component);
            if (firstOnly)
                return;
        }
    }
}

// When several entries share a name, the first in file order that fits the class wins. If a
// texture precedes a prefab under "hero", asking for the prefab's class loads the texture too,
// then passes over it.
Object* AssetBundle::LoadObject(std::string_view name, ScriptingClassPtr klass) const
{
    dynamic_array<Object*> found(kMemTempAlloc);
    CollectObjectsOfType(GetPathRange(name), klass, found, true);
    return found.empty() ? nullptr : found[0];
}

void AssetBundle::LoadAllObjects(ScriptingClassPtr klass, dynamic_array<Object*>& found) const
{
    CollectObjectsOfType(GetAllRange(), klass, found, false);
}

Object* AssetBundle::GetMainAsset() const
{
    if (!IsAssetInMemory(m_MainAsset.asset))
        PreloadRange(m_MainAsset);
    return m_MainAsset.asset;
}

AsyncOperation* AssetBundle::LoadAsync(std::string_view name) const
{
    const AssetInfo* entry = &m_MainAsset;
    if (!name.empty())
    {
        const Range range = GetPathRange(name);
        // Among equal names only the first entry is used, since no class is given to choose by.
        entry = range.first != range.second ? &range.first->second : nullptr;
    }
    // An unknown name, an asset already in memory and an empty slice all give the caller a
    // finished operation rather than null.
    const bool nothingToLoad = entry == nullptr || IsAssetInMemory(entry->asset) || entry->preloadSize <= 0;
    PreloadLevelOperation* const operation =
        TAMSO_NEW(PreloadLevelOperation, kMemAsyncOperation)("", "", -1, kLoadObjectList, false);
    if (nothingToLoad)
    {
        operation->MarkCompleted();
        return operation;
    }
    // The list is filled before the operation is queued, so the preload manager receives it
    // complete.
    dynamic_array<int>& instanceIDs = operation->GetPreloadInstanceIDs();
    for (int32_t i = 0; i < entry->preloadSize; ++i)
    {
        const int64_t index = static_cast<int64_t>(entry->preloadIndex) + i;
        if (index >= 0 && index < static_cast<int64_t>(m_PreloadTable.size()))
            instanceIDs.push_back(m_PreloadTable[static_cast<size_t>(index)].GetInstanceID());
    }
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void AssetBundle::SetSourceStream(WebStream* stream)
{
    // Retaining before releasing keeps the stream alive when the same one is set again and the
    // bundle holds its last reference.
    if (stream != nullptr)
        stream->Retain();
    if (m_SourceStream != nullptr)
        m_SourceStream->Release();
    m_SourceStream = stream;
}

void AssetBundle::SetCachedFiles(CachedAssetBundleFiles* files)
{
    // The old list is freed first, so the argument must be a different object from the one held.
    TAMSO_DELETE(m_CachedFiles, kMemFile);
    m_CachedFiles = files;
}

// Checks the instance ID instead of dereferencing the PPtr, so that asking does not trigger a
// load. ID 0 stands for no asset.
bool IsAssetInMemory(const PPtr<Object>& asset)
{
    return asset.GetInstanceID() != 0 && Object::IDToPointer(asset.GetInstanceID()) != nullptr;
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    PreloadManager& preload = GetPreloadManager();
    // Each way out below has to unlock again, the early return included.
    preload.LockIntegration();
    // Own copies of the names, because the records they come from may go away with the bundle
    // while the last loop still needs them.
    MemberNames names;
    if (!CollectMemberNames(bundle, names))
    {
        ErrorString("Resource file has already been unloaded.");
        preload.UnlockIntegration();
        return;
    }
    PersistentManager& manager = *GetPersistentManager();
    const int bundleID = bundle.GetInstanceID();
    for (const EngineString& name : names)
    {
        // Has to precede RemoveObjectsFromPath, since the objects to destroy are found through
        // their registration under this path.
        if (unloadAllLoadedObjects)
            DestroyObjectsLoadedFrom(manager, name, bundleID);
        manager.RemoveObjectsFromPath(name.c_str());
    }
    AssetBundleDirectory* const directory = bundle.GetMemberDirectory();
    // Detached so that the bundle's destructor does not free the directory before the streams are
    // unloaded.
    bundle.SetMemberDirectory(nullptr);
    // The reference is dead from here on; the rest works from the local names and directory.
    DestroyAndDeleteObject(&bundle);
    for (const EngineString& name : names)
        manager.UnloadStream(name.c_str());
    TAMSO_DELETE(directory, kMemFile);
    preload.UnlockIntegration();
}

void RegisterAssetBundleClass()
{
    RegisterClassImplementation<AssetBundle>();
}
