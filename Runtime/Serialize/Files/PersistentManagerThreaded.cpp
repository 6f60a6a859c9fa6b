/*
 * Reads objects on the loading thread and hands them to the main thread. Each read parks an entry
 * in a list, with a map by instance ID beside it, and marks the entry completed after the threaded
 * awake. The main thread then takes entries out singly, within a time limit or by ID, or all at
 * once as a batch; objects are registered first, then checked, then awoken. The thread-loading set
 * remembers objects pulled in by ReadObjectThreaded, so that the surrounding batch does not read
 * them twice. List and map change together under the integration mutex, while the loading
 * operations hold the manager mutex throughout.
 */
#include <algorithm>
#include <climits>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/LoadProgress.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Pause between two looks at the list in AllowIntegrationAndWait, so the loading thread may notice
// the end of integration up to about this much late.
constexpr double kIntegrationWaitSeconds = 0.1;
constexpr AwakeFromLoadMode kThreadedAwakeMode = kDidLoadFromDisk | kDidLoadThreaded;

void CountProcessed(LoadProgress* progress)
{
    if (progress != nullptr)
        progress->ItemProcessed(1);
}
}

// Parks an empty entry at the end of the list. If the ID is parked already, both entries stay in
// the list and the map points to the newer.
ThreadLoadedEntry* PersistentManager::AddThreadLoadedEntry(int instanceID, int32_t pathID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    const ThreadLoadedList::iterator entry = m_ThreadLoadedList.emplace(m_ThreadLoadedList.end(), instanceID, pathID);
    // Batches load in ascending instance IDs, so the end is nearly always the place.
    m_ThreadLoadedMap.insert_or_assign(m_ThreadLoadedMap.end(), instanceID, entry);
    // List nodes do not move, so the pointer stays valid while other entries come and go, until
    // this entry itself is removed.
    return &*entry;
}

// The caller holds the integration mutex. The map is cleared of the ID only if it points to this
// very entry; with two entries for one ID, removing the older must not hide the newer.
void PersistentManager::RemoveThreadLoadedEntry(ThreadLoadedList::iterator entry)
{
    const auto mapped = m_ThreadLoadedMap.find(entry->instanceID);
    if (mapped != m_ThreadLoadedMap.end() && mapped->second == entry)
        m_ThreadLoadedMap.erase(mapped);
    m_ThreadLoadedList.erase(entry);
}

// Null is ambiguous: the ID is not parked, its read is still running, or its read produced
// nothing. IsThreadLoading tells whether an entry exists at all.
Object* PersistentManager::FindThreadLoadedObject(int instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    const auto found = m_ThreadLoadedMap.find(instanceID);
    return found != m_ThreadLoadedMap.end() ? found->second->object.load(std::memory_order_acquire) : nullptr;
}

bool PersistentManager::IsThreadLoading(int instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_ThreadLoadedMap.count(instanceID) != 0 || m_ThreadLoadingSet.count(instanceID) != 0;
}

bool PersistentManager::IsInThreadLoadingSet(int instanceID) const
{
    return m_ThreadLoadingSet.count(instanceID) != 0;
}

void PersistentManager::ClearThreadLoadingSet()
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_ThreadLoadingSet.clear();
}

bool PersistentManager::HasThreadLoadedObjects()
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    return !m_ThreadLoadedList.empty();
}

// Zeroes IDs in the caller's array, and zero then means "skip" to the loading loops. The parked
// objects are tested first: IntegrateEntry registers an object before it releases the integration
// mutex, so one that leaves the list that way between the two tests is still caught by the second.
void PersistentManager::FilterLoadedInstanceIDs(int* instanceIDs, int count)
{
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        for (int i = 0; i < count; ++i)
        {
            if (m_ThreadLoadedMap.count(instanceIDs[i]) != 0)
                instanceIDs[i] = 0;
        }
    }
    ObjectLifetimeLock lifetime;
    Object::ClearLoadedInstanceIDs(instanceIDs, count);
}

Object* PersistentManager::ReadObjectOnLoadingThread(SerializedFile& file, int pathID, int instanceID, bool isPersistent)
{
    // The entry is parked before the read starts, so IsThreadLoading already answers true while
    // the object is being read.
    ThreadLoadedEntry* entry = AddThreadLoadedEntry(instanceID, pathID);
    Object* object = nullptr;
    file.ReadObject(pathID, instanceID, kCreateObjectFromNonMainThread, isPersistent, object);
    // Only this thread writes the entry, and it is removed only once completed or under the manager
    // mutex held here, so the stores need no lock; the release orders the read object before them.
    entry->object.store(object, std::memory_order_release);
    if (object != nullptr)
        object->AwakeAfterLoadThreaded();
    // Set even when the read produced nothing. An entry that never completed would block the front
    // of the list, and AllowIntegrationAndWait would wait for it without end.
    entry->completed.store(true, std::memory_order_release);
    return object;
}

// Reads one object on demand, opening its file if needed. An object that is already parked is
// returned without a second read.
Object* PersistentManager::ReadObjectThreaded(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    if (Object* parked = FindThreadLoadedObject(instanceID))
        return parked;

    SerializedObjectIdentifier identifier;
    SerializedFile* file = FindFileOf(instanceID, identifier);
    if (file == nullptr)
        return nullptr;

    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        // The ID stays in the set until the batch operation ends. The batch filtered its IDs
        // before its first read, so only this set tells it that the object has been read since.
        m_ThreadLoadingSet.insert(instanceID);
    }
    // An ID inside the preallocated range belongs to the level being loaded, and such objects are
    // not persistent.
    const bool isPersistent = !m_Remapper.IsInPreallocatedRange(instanceID);
    // The object may live in another file than the one being read. Its index goes on top of the
    // stack for this read and comes off afterwards, so the outer read again converts pointers in
    // its own file's terms.
    ActiveFileScope active(*this, identifier.serializedFileIndex);
    return ReadObjectOnLoadingThread(*file, identifier.localIdentifierInFile, instanceID, isPersistent);
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    dynamic_array<int> pending(kMemTempAlloc);
    // A copy, because the filter overwrites IDs with zero and the caller's array is const.
    pending.assign(instanceIDs, instanceIDs + count);
    FilterLoadedInstanceIDs(pending.data(), count);

    for (const int instanceID : pending)
    {
        SerializedObjectIdentifier identifier;
        SerializedFile* file = instanceID != 0 && !IsInThreadLoadingSet(instanceID) ? FindFileOf(instanceID, identifier) : nullptr;
        if (file != nullptr)
        {
            ActiveFileScope active(*this, identifier.serializedFileIndex);
            ReadObjectOnLoadingThread(*file, identifier.localIdentifierInFile, instanceID, true);
        }
        // Skipped and unresolvable IDs are counted too, so the progress still advances by the full
        // count.
        CountProcessed(progress);
    }
    ClearThreadLoadingSet();
}

// Assigns instance IDs to the path IDs, then reads the objects in array order. The caller's
// instanceIDs array is output: a level gets its new IDs, while in asset mode an entry is zero when
// its object was already parked or loaded.
bool PersistentManager::LoadFileCompletelyThreaded(const char* pathName, const int* pathIDs, int* instanceIDs, int count,
                                                   LoadFileMode mode, LoadProgress* progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathNameInternal(pathName, true);
    SerializedFile* file = index == -1 ? nullptr : GetSerializedFile(index);
    if (file == nullptr)
        return false;

    dynamic_array<int> allPathIDs(kMemTempAlloc);
    dynamic_array<int> allInstanceIDs(kMemTempAlloc);
    if (count == -1)
    {
        file->GetAllFileIDs(allPathIDs);
        count = static_cast<int>(allPathIDs.size());
        allInstanceIDs.resize_initialized(allPathIDs.size(), 0);
        pathIDs = allPathIDs.data();
        instanceIDs = allInstanceIDs.data();
        // Only here is the number of objects news to the caller; with a count given, the total is
        // left as it is.
        if (progress != nullptr)
            progress->total += static_cast<float>(count);
    }

    if (mode == kLoadLevelMode)
    {
        // The range must reach the largest path ID, not the number of objects, since path IDs may
        // have gaps.
        int largestPathID = 0;
        for (int i = 0; i < count; ++i)
            largestPathID = std::max(largestPathID, pathIDs[i]);
        const bool negativePathID = std::any_of(pathIDs, pathIDs + count, [](int pathID) { return pathID < 0; });
        if (negativePathID || !m_Remapper.PreallocateRange(index, largestPathID))
        {
            ErrorString(FormatString("Failed to load the level '%s': its path IDs do not fit in instance IDs.", pathName).c_str());
            return false;
        }
        const int start = m_Remapper.GetPreallocatedRangeStart();
        // IDs advance by two per path ID. If the range started at 20000, path IDs 1, 2 and 5 would
        // become 20002, 20004 and 20010.
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = start + 2 * pathIDs[i];
    }
    else
    {
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_Remapper.SerializedObjectIdentifierToInstanceID({index, pathIDs[i]});
        FilterLoadedInstanceIDs(instanceIDs, count);
    }

    {
        ActiveFileScope active(*this, index);
        for (int i = 0; i < count; ++i)
        {
            // Tested again for each object, as reading an earlier one may have pulled this one in
            // through ReadObjectThreaded.
            if (instanceIDs[i] != 0 && !IsInThreadLoadingSet(instanceIDs[i]))
                ReadObjectOnLoadingThread(*file, pathIDs[i], instanceIDs[i], mode != kLoadLevelMode);
            CountProcessed(progress);
        }
    }
    ClearThreadLoadingSet();
    // The range serves this load only; ReadObjectThreaded would otherwise go on treating IDs
    // inside it as belonging to a level.
    if (mode == kLoadLevelMode)
        m_Remapper.ClearPreallocatedRange();
    return true;
}

void PersistentManager::AllowIntegrationAndWait()
{
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_AllowIntegration = true;
    }
    // The list empties only through the main thread, which needs the integration mutex for it;
    // HasThreadLoadedObjects holds that mutex just for the look, and the sleep happens without it.
    while (HasThreadLoadedObjects())
        Thread::Sleep(kIntegrationWaitSeconds);
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_AllowIntegration = false;
}

void PersistentManager::ExtractAwakeAfterLoadQueue(AwakeAfterLoadQueue& queue)
{
    // The manager mutex keeps the loading thread from filling an entry while it is moved.
    Mutex::AutoLock lock(m_Mutex);
    Mutex::AutoLock integration(m_IntegrationMutex);
    queue.Reserve(m_ThreadLoadedList.size());
    for (const ThreadLoadedEntry& entry : m_ThreadLoadedList)
    {
        // Entries whose read produced nothing are dropped here.
        if (Object* object = entry.object.load(std::memory_order_acquire))
            queue.Add(*object, entry.pathID);
    }
    // The map holds iterators into the list, so both must be emptied under the same lock.
    m_ThreadLoadedList.clear();
    m_ThreadLoadedMap.clear();
}

// Registration happens before the unlock, so other threads find the object either parked or
// registered, with no gap between. The unlock leaves the caller free to run checks that take the
// mutex again.
void PersistentManager::IntegrateEntry(Object* object)
{
    if (object != nullptr)
        Object::RegisterInstanceID(object);
    m_IntegrationMutex.Unlock();
}

bool PersistentManager::TakeThreadLoadedObject(int instanceID, Object*& object, int32_t& pathID)
{
    object = nullptr;
    m_IntegrationMutex.Lock();
    const auto found = m_ThreadLoadedMap.find(instanceID);
    if (found == m_ThreadLoadedMap.end())
    {
        m_IntegrationMutex.Unlock();
        return false;
    }
    const ThreadLoadedEntry& entry = *found->second;
    // Acquiring the completed flag makes everything the loading thread wrote before it visible, so
    // the object pointer can then be read relaxed.
    if (!entry.completed.load(std::memory_order_acquire))
    {
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        m_IntegrationMutex.Unlock();
        // True with a null object: the entry exists but stays parked, to be taken once it is
        // complete.
        return true;
    }
    object = entry.object.load(std::memory_order_relaxed);
    pathID = entry.pathID;
    RemoveThreadLoadedEntry(found->second);
    IntegrateEntry(object);
    return true;
}

void PersistentManager::IntegrateThreadedObjects(float timeLimit)
{
    // TryLock keeps the main thread from waiting; if the mutex is taken, integration simply
    // resumes at a later call.
    if (!m_AllowIntegration || !m_IntegrationMutex.TryLock())
        return;
    // The flag is read again because it may have been cleared between the first test and the lock.
    if (m_ThreadLoadedList.empty() || !m_AllowIntegration)
    {
        m_IntegrationMutex.Unlock();
        return;
    }
    const double start = GetTimeSinceStartup();
    for (;;)
    {
        const ThreadLoadedEntry& entry = m_ThreadLoadedList.front();
        // Entries leave in list order, so an unfinished front entry holds back completed ones
        // behind it. TakeThreadLoadedObject can still fetch those by ID.
        if (!entry.completed.load(std::memory_order_acquire))
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            m_IntegrationMutex.Unlock();
            return;
        }
        Object* const object = entry.object.load(std::memory_order_relaxed);
        const int32_t pathID = entry.pathID;
        RemoveThreadLoadedEntry(m_ThreadLoadedList.begin());
        IntegrateEntry(object);
        // The objects its check reads (its hierarchy, parked or not) join its batch.
        if (object != nullptr)
            AwakeLoadedObject(*object, pathID, false);

        if (!m_AllowIntegration || !m_IntegrationMutex.TryLock())
            return;
        // The time is tested after an object, not before, so at least one is integrated. With a
        // limit of 0.25 seconds and 0.1 per object, the third ends at 0.3 and the loop stops
        // there.
        if (m_ThreadLoadedList.empty() || GetTimeSinceStartup() - start > timeLimit)
        {
            m_IntegrationMutex.Unlock();
            return;
        }
    }
}

Object* PersistentManager::IntegrateThreadLoadedObject(int instanceID)
{
    Object* object = nullptr;
    int32_t pathID = 0;
    if (!TakeThreadLoadedObject(instanceID, object, pathID) || object == nullptr)
        return nullptr;
    AwakeLoadedObject(*object, pathID, false);
    // Looked up afresh, since the check inside AwakeLoadedObject may have destroyed the object and
    // left the local pointer dangling.
    return Object::IDToPointer(instanceID);
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    ExtractAwakeAfterLoadQueue(queue);
    // All objects are registered before the check, so that it can find them by instance ID
    // whatever their order in the queue.
    queue.RegisterObjectInstanceIDs();
    CheckQueuedObjects(queue, nullptr);
    AwakeQueuedObjects(queue);
}

void PersistentManager::AwakeQueuedObjects(AwakeAfterLoadQueue& queue)
{
    queue.PersistentManagerAwakeFromLoad(kThreadedAwakeMode);
}
