#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Serialize/Transfer/ContainerNodePool.h"
#include "Runtime/Serialize/Remapping/PersistentIdentifier.h"
#include "Runtime/Serialize/Remapping/Remapper.h"
#include "Runtime/Serialize/Files/SerializedFileFormat.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Files/File.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/EngineString.h"

class AwakeAfterLoadQueue;
class Object;
class SerializedFile;
struct LoadProgress;

// Level files load in level mode: their objects take a preallocated range of instance IDs and are
// not persistent. Asset files load in asset mode.
enum LoadFileMode
{
    kLoadAssetMode = 0,
    kLoadLevelMode = 1
};

// An object read on the loading thread, parked until the main thread integrates it. The loading
// thread stores the object and the completed flag without a lock (the object first); every other
// access holds the integration mutex.
struct ThreadLoadedEntry
{
    ThreadLoadedEntry(int id, int32_t localID) : instanceID(id), pathID(localID) {}

    int instanceID;
    int32_t pathID;  // in the file being read, for the checks that name it
    std::atomic<Object*> object{nullptr};   // null until the read produced one, for good when it produced none
    std::atomic<bool> completed{false};     // the read and the threaded awake have finished
};

// Ties loaded objects to their serialized files: the serialized-file indices and the file open for
// each, the remapper between instance IDs and identities in files, the translation between each
// file's file IDs and global file indices, loading on demand on the main thread and on the loading
// thread, and the integration of thread-loaded objects on the main thread. The one concrete kind is
// PathNamePersistentManager, which names files by path.
//
// Locks: the manager mutex guards the files, the index maps, the remapper and the active-file
// stack; the integration mutex the thread-loaded list, its map, the thread-loading set and the
// integration flag; the streams mutex the loaded-stream names. The thread-loading set is written
// only under both the manager and the integration mutex, so either one suffices to read it. Order: manager, integration,
// object lifetime; manager, streams.
class PersistentManager : public IPersistentObjectStore, public PersistentIdentifierMapper
{
public:
    explicit PersistentManager(int cacheBlockCount);
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // What the path-name manager supplies: the index of a reference's or a path's name (created
    // when asked; -1 when unknown) and the name of an index.
    virtual int InsertFileIdentifierInternal(const FileIdentifier& file, bool create) = 0;
    virtual int InsertPathNameInternal(const char* pathName, bool create) = 0;
    virtual EngineString PathIndexToPathNameInternal(int serializedFileIndex) = 0;

    void Lock() { m_Mutex.Lock(); }
    bool TryLock() { return m_Mutex.TryLock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // Called once the global managers are loaded: loaded objects get 10002 and above, run-time
    // objects -10002 and below.
    void AdvanceInstanceIDCounters();

    // File slots; the caller holds the manager mutex. A slot without an open file is opened on
    // demand; null when it cannot be. A file refused once (its refusal logged) stays refused
    // without another message while it is the same on disk (its length and time of writing); a
    // file written anew is tried again.
    SerializedFile* GetSerializedFile(int serializedFileIndex);
    SerializedFile* GetSerializedFile(const char* pathName);
    void AddFileSlot();
    void PostLoadFile(int serializedFileIndex);
    void CloseSerializedFile(int serializedFileIndex);

    // Identity.
    int GetInstanceIDFromPathAndFileID(const char* pathName, int pathID);
    int GetClassIDFromPathAndFileID(const char* pathName, int pathID);
    int LocalToInstanceID(int serializedFileIndex, const LocalSerializedObjectIdentifier& identifier);
    // The persistent-pointer conversions of the file on top of the active-file stack; they run
    // inside an object read, which holds the manager mutex.
    LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) override;
    int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier) override;
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier);
    bool RemoveObjectsFromPath(const char* pathName);
    void GetLoadedInstanceIDsAtPath(const char* pathName, InstanceIDSet& instanceIDs);
    bool IsObjectAvailable(int instanceID) override;

    // Loading on the main thread. Every load is a batch: its objects are registered, checked
    // together (CheckQueuedObjects) and only then awoken, so that no object of a damaged
    // hierarchy wakes before the check has mended it or destroyed it. An object read on demand
    // makes a batch of its own with what its check reads; one read while a check runs joins that
    // check's batch. An object already in memory is returned as it is. Null when the object
    // cannot be read, or when its check destroyed it.
    Object* ReadObject(int instanceID) override;
    // Reads the objects of the IDs that are neither in memory nor being loaded on the loading
    // thread, registered but not awoken, into the queue with their path IDs: a batch that is
    // checked before it is awoken (CheckQueuedObjects, AwakeQueuedObjects), as a level's objects are.
    void ReadObjectsIntoQueue(const int* instanceIDs, int count, AwakeAfterLoadQueue& queue);
    // Runs the scene's structural check (the ILoadedObjectsCheck seam) on a batch of registered
    // objects; the objects read meanwhile join the queue. pathName names the file of the objects
    // that keep no tie to theirs (a level's); null when each keeps its own.
    void CheckQueuedObjects(AwakeAfterLoadQueue& queue, const char* pathName);
    bool ReloadFromDisk(Object* object);
    // Mode 0 drops the object's tie to its file; mode 1 also marks it destroyed in the open file.
    void MakeObjectUnpersistent(int instanceID, int mode) override;

    // Path remaps: a name standing for a file elsewhere. Set at start-up, without a lock.
    void SetPathRemap(const char* name, const char* filePath);
    EngineString RemapToAbsolutePath(const char* name) const;

    // External streams: serialized files opened under a chosen name.
    bool LoadExternalStream(const char* name, const char* filePath);
    bool LoadExternalStream(const char* name, const char* filePath, TransferOptions options, uint32_t baseOffset);
    bool LoadExternalStreamFromMemory(const char* name, uint8_t* const* blocks, uint32_t baseOffset, size_t size);
    bool IsFileLoaded(const char* name);
    // Why the file of the name was refused the last time it was opened; kNotRefused when it was
    // not, or was never opened.
    SerializedFileRefusal GetRefusal(const char* name);
    bool IsStreamLoaded(const char* name);
    void UnloadStream(const char* name);
    void UnloadNonStreamFiles();
    // Closes every file (but streams and memory-backed ones) from which no object is loaded; a
    // closed file opens again when one of its objects is asked for.
    void UnloadUnusedSerializedFiles();

    // Loading thread; each holds the manager mutex for its whole run.
    Object* ReadObjectThreaded(int instanceID) override;
    void LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress* progress);
    // Count -1 loads every object of the file and ignores the arrays. True when it ran; false when
    // the path has no index, its file cannot be opened or a level's IDs do not fit.
    bool LoadFileCompletelyThreaded(const char* pathName, const int* pathIDs, int* instanceIDs, int count,
                                    LoadFileMode mode, LoadProgress* progress);
    // Lets the main thread integrate and waits until it has integrated everything; no mutex held.
    void AllowIntegrationAndWait();
    // Moves every parked object into the queue, neither registered nor awoken.
    void ExtractAwakeAfterLoadQueue(AwakeAfterLoadQueue& queue);

    // Main thread.
    // Integrates parked objects while integration is allowed, at least one, until the time limit
    // (seconds) is passed; never waits for the loading thread.
    void IntegrateThreadedObjects(float timeLimit);
    // Integrates one parked object as a batch (or into the batch being checked); null when it is
    // not parked, not completely read, or destroyed by its check.
    Object* IntegrateThreadLoadedObject(int instanceID);
    // Every parked object, as one batch.
    void IntegrateAllThreadedObjects();
    // Awakes a queue whose objects the caller has registered and checked.
    void AwakeQueuedObjects(AwakeAfterLoadQueue& queue);
    bool HasThreadLoadedObjects();

    // Either thread.
    Object* FindThreadLoadedObject(int instanceID);
    bool IsThreadLoading(int instanceID);
    ThreadLoadedEntry* AddThreadLoadedEntry(int instanceID, int32_t pathID = 0);
    // Sets to 0 every ID that is parked or in the instance-ID map.
    void FilterLoadedInstanceIDs(int* instanceIDs, int count);

    int GetHighestInstanceID();

private:
    class IndexMap
    {
    public:
        void Set(int key, int value);
        bool Find(int key, int& value) const;
        void Clear() { m_Pairs.clear_dealloc(); }

    private:
        struct Pair
        {
            int key;
            int value;
        };
        dynamic_array<Pair> m_Pairs{kMemSerialization};
    };

    // Makes a file the one whose terms persistent pointers are converted in, for one read.
    class ActiveFileScope
    {
    public:
        ActiveFileScope(PersistentManager& manager, int serializedFileIndex) : m_Stack(manager.m_ActiveFileStack)
        {
            m_Stack.push_back(serializedFileIndex);
        }
        ~ActiveFileScope() { m_Stack.pop_back(); }
        ActiveFileScope(const ActiveFileScope&) = delete;
        ActiveFileScope& operator=(const ActiveFileScope&) = delete;

    private:
        dynamic_array<int>& m_Stack;
    };

    typedef std::list<ThreadLoadedEntry, PoolNodeAllocator<ThreadLoadedEntry>> ThreadLoadedList;
    typedef std::map<int, ThreadLoadedList::iterator, std::less<int>, PoolNodeAllocator<std::pair<const int, ThreadLoadedList::iterator>>>
        ThreadLoadedMap;
    typedef std::pair<EngineString, EngineString> PathRemap;

    bool OpenExternalStream(int serializedFileIndex, const char* filePath, TransferOptions options, uint32_t baseOffset);
    void FinishStreamLoad(int serializedFileIndex, const char* name);
    void CloseFileAndForgetReferences(int serializedFileIndex);
    // Closes the open files whose index the predicate picks and reports the counts.
    template<class Predicate>
    void UnloadFilesWhere(Predicate unload);
    bool IsExternalReferenceAllowed(const FileIdentifier& file) const;
    void DestroyFromFile(int instanceID);
    // The open file of a known instance ID (opened when needed); null when there is none.
    SerializedFile* FindFileOf(int instanceID, SerializedObjectIdentifier& identifier);
    // The common step of the loading operations: read, threaded awake, completion.
    Object* ReadObjectOnLoadingThread(SerializedFile& file, int pathID, int instanceID, bool isPersistent);
    // The caller holds the manager mutex: the set is written only under both mutexes.
    bool IsInThreadLoadingSet(int instanceID) const;
    void ClearThreadLoadingSet();
    // Called with the integration mutex held, for the object (or null) of a removed entry;
    // registers it and releases the mutex.
    void IntegrateEntry(Object* object);
    // Takes the object parked under the ID out of the list and registers it: false when none is
    // parked; the object null when its read produced none or is not complete (after the error).
    bool TakeThreadLoadedObject(int instanceID, Object*& object, int32_t& pathID);
    // Main thread: an object just read or integrated joins the batch being checked, or is checked
    // and awoken in a batch of its own.
    void AwakeLoadedObject(Object& object, int32_t pathID, bool readOnMainThread);
    void RemoveThreadLoadedEntry(ThreadLoadedList::iterator entry);

    dynamic_array<SerializedFile*> m_Files{kMemSerialization};
    // Per file slot: why its file was refused when it was last opened, and which version of the
    // file on disk was refused.
    struct Refused
    {
        SerializedFileRefusal refusal = SerializedFileRefusal::kNotRefused;
        FileStamp stamp;
    };
    dynamic_array<Refused> m_Refusals{kMemSerialization};
    std::vector<IndexMap, stl_allocator<IndexMap, kMemSerialization>> m_GlobalToLocal;
    std::vector<IndexMap, stl_allocator<IndexMap, kMemSerialization>> m_LocalToGlobal;
    Remapper m_Remapper;
    std::vector<PathRemap, stl_allocator<PathRemap, kMemSerialization>> m_PathRemaps;
    int m_CacheBlockCount;
    dynamic_array<int> m_ActiveFileStack{kMemSerialization};
    std::set<EngineString, std::less<>, stl_allocator<EngineString, kMemSerialization>> m_LoadedStreams;
    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_StreamsMutex;
    std::atomic<bool> m_AllowIntegration{false};
    ContainerNodePool m_ThreadLoadedListPool{"Remapper pool"};
    ContainerNodePool m_ThreadLoadedMapPool{"RemapperMap pool"};
    ThreadLoadedList m_ThreadLoadedList{ThreadLoadedList::allocator_type(m_ThreadLoadedListPool)};
    ThreadLoadedMap m_ThreadLoadedMap{ThreadLoadedMap::allocator_type(m_ThreadLoadedMapPool)};
    InstanceIDSet m_ThreadLoadingSet;
    // Main thread: the batch whose check is running, which the objects read meanwhile join.
    AwakeAfterLoadQueue* m_CheckedBatch = nullptr;
};

// The global manager: null before it is created and after CleanupPersistentManager.
PersistentManager* GetPersistentManager();
void CleanupPersistentManager();

// For error messages about damaged data: " in 'name'" with the name of the file the object was
// loaded from; empty for an object made at run time, without a manager, and while another
// thread holds the manager (a message never waits for a load).
EngineString InFileOfObject(int instanceID);

// One of "library/tamso default resources", "library/tamso_web_old" or "library/tamso editor
// resources", ignoring ASCII case.
bool IsBuiltinResourcesFile(const char* name);
