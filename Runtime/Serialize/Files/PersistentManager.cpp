/*
 * Maps instance IDs to objects stored in serialized files and brings those objects into memory on
 * demand. A file's index selects its slot in several parallel arrays, while the remapper pairs an
 * instance ID with a file index and a path ID. ReadObject looks up that pair, makes the file
 * active while its data is read, and has the new object checked and awoken after releasing the
 * lock. References inside a file use small local file IDs, which two index maps per file convert
 * to and from the global indices. Helpers such as FindFileOf and DestroyFromFile take no lock, so
 * their callers must hold m_Mutex.
 */
#include "Runtime/Serialize/Files/PersistentManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/LoadedObjectsCheckSeam.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Serialize/TypeTrees/AllowedTypeNameConversions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ILoadedObjectsCheck> Seams::Slot<ILoadedObjectsCheck>{"ILoadedObjectsCheck", SeamNeed::kRequired};

namespace
{
PersistentManager* s_PersistentManager = nullptr;
const SeamListing s_LoadedObjectsCheckListing{Seams::Slot<ILoadedObjectsCheck>};
}

// Keeps the pairs sorted by key with one pair per key, which the binary search in Find depends on.
// With keys 0 and 2 present, setting 1 inserts between them, while setting 2 again only replaces
// its value.
void PersistentManager::IndexMap::Set(int key, int value)
{
    Pair* found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key, [](const Pair& pair, int k) { return pair.key < k; });
    if (found != m_Pairs.end() && found->key == key)
        found->value = value;
    else
        m_Pairs.insert(found, Pair{key, value});
}

// Leaves value untouched when the key is absent, so a caller must look at the result before using
// it.
bool PersistentManager::IndexMap::Find(int key, int& value) const
{
    const Pair* found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key, [](const Pair& pair, int k) { return pair.key < k; });
    if (found == m_Pairs.end() || found->key != key)
        return false;
    value = found->value;
    return true;
}

PersistentManager::PersistentManager(int cacheBlockCount)
    : m_CacheBlockCount(cacheBlockCount)
{
    // The newest manager becomes the global one, and the object store and identifier mapper are
    // pointed at it in the same step so that all three agree.
    s_PersistentManager = this;
    Seams::Set<IPersistentObjectStore>(this);
    SetPersistentManagerIdentifierMapper(this);
    RegisterAllowedTypeNameConversions();
}

PersistentManager::~PersistentManager()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        for (int index = 0; index < static_cast<int>(m_Files.size()); ++index)
            CloseSerializedFile(index);
        ClearTypeTreeRenamings();
    }
    // A manager that a later one has replaced must leave the global registrations alone, because
    // they now belong to its successor.
    if (s_PersistentManager == this)
    {
        s_PersistentManager = nullptr;
        Seams::Set<IPersistentObjectStore>(nullptr);
        SetPersistentManagerIdentifierMapper(nullptr);
    }
}

PersistentManager* GetPersistentManager()
{
    return s_PersistentManager;
}

// Supplies an optional suffix for log messages. It only tries the lock, so logging does not wait
// for a thread that is busy loading; the text is then simply empty, as it is for an object without
// a file.
EngineString InFileOfObject(int instanceID)
{
    PersistentManager* const manager = GetPersistentManager();
    if (manager == nullptr || !manager->TryLock())
        return EngineString();
    EngineString text;
    SerializedObjectIdentifier identifier;
    if (manager->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        text = EngineString(" in '") + manager->PathIndexToPathNameInternal(identifier.serializedFileIndex).c_str() + "'";
    manager->Unlock();
    return text;
}

void CleanupPersistentManager()
{
    // The destructor itself resets the global pointer.
    TAMSO_DELETE(s_PersistentManager, kMemManager);
}

void PersistentManager::AdvanceInstanceIDCounters()
{
    m_Remapper.AdvanceHighestInstanceID();
    Object::AdvanceInstanceIDCounter();
}

int PersistentManager::GetHighestInstanceID()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Remapper.GetHighestInstanceID();
}

// Every array indexed by file gains one entry here, so a file index is valid in all of them or in
// none. A new slot starts without an open file.
void PersistentManager::AddFileSlot()
{
    m_Files.push_back(nullptr);
    m_Refusals.push_back(Refused());
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

SerializedFile* PersistentManager::GetSerializedFile(const char* pathName)
{
    const int index = InsertPathNameInternal(pathName, true);
    return index == -1 ? nullptr : GetSerializedFile(index);
}

// Only the reader goes away. The slot stays, so the indices of other files and the instance IDs
// mapped to this file keep their meaning.
void PersistentManager::CloseSerializedFile(int serializedFileIndex)
{
    TAMSO_DELETE(m_Files[serializedFileIndex], kMemSerialization);
    m_Files[serializedFileIndex] = nullptr;
}

// Also drops the file ID conversions, including the file's entry for itself; PostLoadFile fills
// them in again.
void PersistentManager::CloseFileAndForgetReferences(int serializedFileIndex)
{
    CloseSerializedFile(serializedFileIndex);
    m_GlobalToLocal[serializedFileIndex].Clear();
    m_LocalToGlobal[serializedFileIndex].Clear();
}

// Builds the two maps between the file's own reference numbers and global file indices. External
// reference i has file ID i + 1, because 0 stands for the file itself: if references 0 and 1 have
// global indices 7 and 4, then 1 maps to 7 and 2 to 4.
void PersistentManager::PostLoadFile(int serializedFileIndex)
{
    SerializedFile& file = *m_Files[serializedFileIndex];
    for (size_t i = 0; i < file.GetExternalRefCount(); ++i)
    {
        const FileIdentifier& reference = file.GetExternalRef(i);
        // A skipped reference still uses up its number, so the later ones keep the file IDs stored
        // in the data. With no entry in the map, LocalToInstanceID turns references through it
        // into 0.
        if (!IsExternalReferenceAllowed(reference))
            continue;
        // Inserting a new name adds slots, so the maps are indexed afresh each time.
        const int globalIndex = InsertFileIdentifierInternal(reference, true);
        if (globalIndex == -1)
            continue;
        const int fileID = static_cast<int>(i) + 1;
        m_GlobalToLocal[serializedFileIndex].Set(globalIndex, fileID);
        m_LocalToGlobal[serializedFileIndex].Set(fileID, globalIndex);
    }
    // Set after the loop, so that a file listing itself among its external references still
    // converts its own index to 0.
    m_GlobalToLocal[serializedFileIndex].Set(serializedFileIndex, 0);
    m_LocalToGlobal[serializedFileIndex].Set(0, serializedFileIndex);
}

int PersistentManager::GetInstanceIDFromPathAndFileID(const char* pathName, int pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    // The path is given an index even when it is new, so an instance ID can be had for a file that
    // is not open.
    const int index = InsertPathNameInternal(pathName, true);
    return m_Remapper.SerializedObjectIdentifierToInstanceID({index, pathID});
}

int PersistentManager::GetClassIDFromPathAndFileID(const char* pathName, int pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetSerializedFile(pathName);
    return file != nullptr && file->IsAvailable(pathID) ? file->GetClassID(pathID) : -1;
}

int PersistentManager::LocalToInstanceID(int serializedFileIndex, const LocalSerializedObjectIdentifier& identifier)
{
    // Path ID 0 is the null reference, whatever file ID comes with it.
    if (identifier.localIdentifierInFile == 0)
        return 0;
    int globalIndex = serializedFileIndex;
    // File ID 0 needs no lookup, as globalIndex already holds the file itself. An unknown file ID
    // yields a null reference.
    if (identifier.localSerializedFileIndex != 0 &&
        !m_LocalToGlobal[serializedFileIndex].Find(identifier.localSerializedFileIndex, globalIndex))
        return 0;
    return m_Remapper.SerializedObjectIdentifierToInstanceID({globalIndex, identifier.localIdentifierInFile});
}

int32_t PersistentManager::LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier)
{
    if (m_ActiveFileStack.empty())
        return 0;
    return LocalToInstanceID(m_ActiveFileStack.back(), identifier);
}

// Converts in the writing direction, relative to the file on top of the active stack. Without an
// active file, or for an ID the remapper doesn't know, the result is the default identifier.
LocalSerializedObjectIdentifier PersistentManager::InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID)
{
    SerializedObjectIdentifier identifier;
    if (instanceID == 0 || m_ActiveFileStack.empty() ||
        !m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return LocalSerializedObjectIdentifier();

    const int activeIndex = m_ActiveFileStack.back();
    int fileID;
    // The active file does not refer to the target's file yet, so a reference is added and entered
    // in both maps; later references to the same file then reuse its file ID.
    if (!m_GlobalToLocal[activeIndex].Find(identifier.serializedFileIndex, fileID))
    {
        SerializedFile* activeFile = m_Files[activeIndex];
        if (activeFile == nullptr)
            return LocalSerializedObjectIdentifier();
        FileIdentifier reference;
        reference.pathName = PathIndexToPathNameInternal(identifier.serializedFileIndex);
        fileID = activeFile->AddExternalRef(reference);
        m_GlobalToLocal[activeIndex].Set(identifier.serializedFileIndex, fileID);
        m_LocalToGlobal[activeIndex].Set(fileID, identifier.serializedFileIndex);
    }
    return {fileID, identifier.localIdentifierInFile};
}

bool PersistentManager::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier);
}

bool PersistentManager::RemoveObjectsFromPath(const char* pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    // Looks up without creating, so that asking about an unknown path does not use up an index.
    // True means the path is known, even if it had no objects to remove.
    const int index = InsertPathNameInternal(pathName, false);
    if (index == -1)
        return false;
    dynamic_array<int> removed(kMemTempAlloc);
    m_Remapper.RemoveCompleteSerializedFileIndex(index, removed);
    return true;
}

void PersistentManager::GetLoadedInstanceIDsAtPath(const char* pathName, InstanceIDSet& instanceIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathNameInternal(pathName, false);
    if (index != -1)
        m_Remapper.GetAllLoadedObjectsAtFileIndex(index, instanceIDs);
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    // An object the loading thread is handling counts as available without a look at the file.
    if (IsThreadLoading(instanceID))
        return true;
    SerializedObjectIdentifier identifier;
    SerializedFile* file = FindFileOf(instanceID, identifier);
    if (file == nullptr || !file->IsAvailable(identifier.localIdentifierInFile))
        return false;
    // Being in the file is not enough: its class must be registered and not abstract, or no object
    // could be made from the data.
    const ClassRecord* record = Object::FindClassRecord(file->GetClassID(identifier.localIdentifierInFile));
    return record != nullptr && !record->isAbstract;
}

Object* PersistentManager::ReadObject(int instanceID)
{
    // Read again, an object in memory would have a twin under its instance ID.
    if (Object* const loaded = Object::IDToPointer(instanceID))
        return loaded;
    Object* object = nullptr;
    int32_t pathID = 0;
    bool readOnMainThread = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        // An object already read by the loading thread is taken over instead of being read twice;
        // readOnMainThread then stays false, which later selects the matching awake mode.
        if (!TakeThreadLoadedObject(instanceID, object, pathID))
        {
            SerializedObjectIdentifier identifier;
            SerializedFile* file = FindFileOf(instanceID, identifier);
            if (file == nullptr)
                return nullptr;
            // References met during the read are converted relative to the top of the active file
            // stack, so the object's file has to be there for the whole read.
            ActiveFileScope active(*this, identifier.serializedFileIndex);
            file->ReadObject(identifier.localIdentifierInFile, instanceID, kCreateObjectDefault, true, object);
            pathID = identifier.localIdentifierInFile;
            readOnMainThread = true;
        }
    }
    if (object == nullptr)
        return nullptr;
    // Runs outside the locked block above, so the check and the awake do not execute under this
    // function's lock.
    AwakeLoadedObject(*object, pathID, readOnMainThread);
    // Looked up afresh because the check or the awake can run code that destroys the object, which
    // would leave the local pointer dangling.
    return Object::IDToPointer(instanceID);
}

void PersistentManager::AwakeLoadedObject(Object& object, int32_t pathID, bool readOnMainThread)
{
    const AwakeAfterLoadQueue::ReadOn readOn =
        readOnMainThread ? AwakeAfterLoadQueue::ReadOn::kMainThread : AwakeAfterLoadQueue::ReadOn::kLoadingThread;
    // A check is running and has caused this read. The object joins the batch under check, to be
    // checked and awoken with it rather than ahead of it.
    if (m_CheckedBatch != nullptr)
    {
        m_CheckedBatch->Add(object, pathID, readOn);
        return;
    }
    AwakeAfterLoadQueue batch(kMemTempAlloc);
    batch.Add(object, pathID, readOn);
    CheckQueuedObjects(batch, nullptr);
    AwakeQueuedObjects(batch);
}

void PersistentManager::CheckQueuedObjects(AwakeAfterLoadQueue& queue, const char* pathName)
{
    ILoadedObjectsCheck* const check = Seams::Get<ILoadedObjectsCheck>();
    if (check == nullptr)
        return;
    // Checks can nest, so the outer batch is remembered and put back afterwards; objects read
    // later in the outer check then join the right queue.
    AwakeAfterLoadQueue* const outer = m_CheckedBatch;
    m_CheckedBatch = &queue;
    check->CheckLoadedObjects(queue, pathName);
    m_CheckedBatch = outer;
}

// Reads a batch without checking or awaking it, both of which are left to the caller. IDs that are
// 0, already in memory, held by the loading thread or without a file are passed over silently, so
// the queue may gain fewer than count items.
void PersistentManager::ReadObjectsIntoQueue(const int* instanceIDs, int count, AwakeAfterLoadQueue& queue)
{
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < count; ++i)
    {
        const int instanceID = instanceIDs[i];
        if (instanceID == 0 || Object::IDToPointer(instanceID) != nullptr || IsThreadLoading(instanceID))
            continue;
        SerializedObjectIdentifier identifier;
        SerializedFile* const file = FindFileOf(instanceID, identifier);
        if (file == nullptr)
            continue;
        Object* object = nullptr;
        {
            ActiveFileScope active(*this, identifier.serializedFileIndex);
            file->ReadObject(identifier.localIdentifierInFile, instanceID, kCreateObjectDefault, true, object);
        }
        if (object != nullptr)
            queue.Add(*object, identifier.localIdentifierInFile, AwakeAfterLoadQueue::ReadOn::kMainThread);
    }
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    Mutex::AutoLock lock(m_Mutex);
    const int instanceID = object->GetInstanceID();
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = identifier.serializedFileIndex == -1 ? nullptr : GetSerializedFile(identifier.serializedFileIndex);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    {
        ActiveFileScope active(*this, identifier.serializedFileIndex);
        // Passes the existing object where the other reads pass null, since the reload is for this
        // object and its instance ID.
        Object* target = object;
        file->ReadObject(identifier.localIdentifierInFile, instanceID, kCreateObjectDefault, true, target);
    }
    object->AwakeAfterLoad(kDidLoadFromDisk);
    return true;
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    Object* object = Object::IDToPointer(instanceID);
    // An object in memory that is already unpersistent needs nothing. One that is not in memory
    // carries on, since its mapping may still have to be removed.
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex);
    // Must come before the mapping is removed, because DestroyFromFile finds the file and path ID
    // through it.
    if (mode == 1)
        DestroyFromFile(instanceID);
    m_Remapper.Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void PersistentManager::DestroyFromFile(int instanceID)
{
    SerializedObjectIdentifier identifier;
    if (SerializedFile* file = FindFileOf(instanceID, identifier))
        file->MarkObjectDestroyed(identifier.localIdentifierInFile);
}

// Fills in identifier as a side result for callers that need the path ID. A file index of -1 means
// the object has no file, and is caught before it can be used as an array index.
SerializedFile* PersistentManager::FindFileOf(int instanceID, SerializedObjectIdentifier& identifier)
{
    if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier) || identifier.serializedFileIndex == -1)
        return nullptr;
    return GetSerializedFile(identifier.serializedFileIndex);
}
