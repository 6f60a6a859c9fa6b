#include "Runtime/Loading/GarbageCollectSharedAssets.h"

#include <unordered_map>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/Coroutines/Coroutine.h"
#include "Runtime/Mono/Marshalling/ScriptingHeapWalk.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
constexpr uint32_t kClassIDMask = 0xFFF;
constexpr uint32_t kLiveBit = 1u << 29;
constexpr uint32_t kPersistentBit = 1u << 30;
constexpr int kDirectTableLimit = 64000;
constexpr TransferOptions kCollectorTransferOptions = 0x2002000;

bool IsLeafClass(int classID)
{
    switch (classID)
    {
    case 27: case 28: case 43: case 78: case 84: case 89: case 94:
    case 115: case 117: case 142: case 147: case 149: case 150: case 158:
        return true;
    default:
        return false;
    }
}

float Milliseconds(double seconds)
{
    return static_cast<float>(seconds) * 1000.0F;
}

int LoadedObjectCount()
{
    return Object::FindAllDerivedObjectPointers(ClassID(Object), nullptr, 0);
}

bool HasDontSaveFlag(const Object& object)
{
    return (object.GetHideFlags() & kHideFlagDontSave) != 0;
}

// A loaded object and its collection word: class ID, live mark, persistent.
struct Candidate
{
    Object* object;
    uint32_t word;

    int GetClassID() const { return static_cast<int>(word & kClassIDMask); }
    bool IsLive() const { return (word & kLiveBit) != 0; }
};

// The marking state of one collection: candidates, the instance-ID index of those not yet live
// after the root pass, and the work stack. As the ID functor of the reference walk it marks every
// reference it is offered.
class GenericSlowGarbageCollector : public GenerateIDFunctor, public IScriptingHeapWalkListener
{
public:
    GenericSlowGarbageCollector() : m_Transfer(kCollectorTransferOptions, false) { m_Transfer.SetGenerateIDFunctor(this); }

    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        MarkInstanceID(instanceID);
        return instanceID;
    }
    void OnEngineObjectReached(int instanceID) override { MarkInstanceID(instanceID); }

    void FindLiveObjects();
    void CreateObjectMapping();
    void MarkObjects();
    // The IDs that stay unmarked, after the scriptable objects among them got their disable calls.
    void CollectUnmarked(dynamic_array<int>& instanceIDs) const;

    size_t CandidateCount() const { return m_Candidates.size(); }

private:
    void MarkRoot(size_t index);
    void MarkInstanceID(int instanceID);
    void MarkObject(const Object* object)
    {
        if (object != nullptr)
            MarkInstanceID(object->GetInstanceID());
    }
    void TraverseObject(size_t index);

    dynamic_array<Candidate> m_Candidates{kMemTempAlloc};
    dynamic_array<int> m_DirectIndex{kMemTempAlloc};
    std::unordered_map<int, int, std::hash<int>, std::equal_to<int>, stl_allocator<std::pair<const int, int>, kMemTempAlloc>>
        m_HashIndex;
    dynamic_array<int> m_WorkStack{kMemTempAlloc};
    ScriptingHeapWalk* m_ManagedWalk = nullptr;
    RemapPPtrTransfer m_Transfer;
};

void GenericSlowGarbageCollector::FindLiveObjects()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(Object), &objects, 0);
    m_Candidates.reserve(objects.size());
    for (Object* object : objects)
        m_Candidates.push_back(Candidate{object, (static_cast<uint32_t>(object->GetClassID()) & kClassIDMask) |
                                                     (object->IsPersistent() ? kPersistentBit : 0)});

    for (size_t i = 0; i < m_Candidates.size();)
    {
        Object& object = *m_Candidates[i].object;
        const int classID = m_Candidates[i].GetClassID();
        bool root;
        if (object.IsPersistent())
            root = classID == ClassID(AssetBundle) || HasDontSaveFlag(object);
        else if (classID == ClassID(GameObject) || classID == ClassID(Transform))
        {
            m_Candidates[i] = m_Candidates.back();
            m_Candidates.pop_back();
            continue;
        }
        else if (classID == ClassID(MonoBehaviour))
            root = static_cast<MonoBehaviour&>(object).GetGameObjectInstanceID() != 0 || HasDontSaveFlag(object);
        else
            root = Object::IsDerivedFromClassID(classID, ClassID(Component)) || classID == ClassID(AssetBundle) ||
                   HasDontSaveFlag(object);
        if (root)
            MarkRoot(i);
        ++i;
    }
}

void GenericSlowGarbageCollector::MarkRoot(size_t index)
{
    m_Candidates[index].word |= kLiveBit;
    if (!IsLeafClass(m_Candidates[index].GetClassID()))
        m_WorkStack.push_back(static_cast<int>(index));
}

void GenericSlowGarbageCollector::CreateObjectMapping()
{
    int highest = 0;
    for (const Candidate& candidate : m_Candidates)
        if (!candidate.IsLive() && candidate.object->GetInstanceID() > highest)
            highest = candidate.object->GetInstanceID();
    // Every candidate is pushed at most once: the stack never grows while the managed world is stopped.
    m_WorkStack.reserve(m_Candidates.size());
    const bool direct = highest < kDirectTableLimit;
    if (direct)
        m_DirectIndex.resize_initialized(static_cast<size_t>(highest) + 1, -1);
    for (size_t i = 0; i < m_Candidates.size(); ++i)
    {
        if (m_Candidates[i].IsLive())
            continue;
        const int instanceID = m_Candidates[i].object->GetInstanceID();
        if (direct && instanceID > 0)
            m_DirectIndex[instanceID] = static_cast<int>(i);
        else
            m_HashIndex.emplace(instanceID, static_cast<int>(i));
    }
}

void GenericSlowGarbageCollector::MarkInstanceID(int instanceID)
{
    if (instanceID == 0)
        return;
    int index = -1;
    if (instanceID > 0 && !m_DirectIndex.empty())
    {
        if (static_cast<size_t>(instanceID) < m_DirectIndex.size())
            index = m_DirectIndex[instanceID];
    }
    else
    {
        const auto found = m_HashIndex.find(instanceID);
        if (found != m_HashIndex.end())
            index = found->second;
    }
    if (index < 0 || m_Candidates[index].IsLive())
        return;
    MarkRoot(static_cast<size_t>(index));
}

void GenericSlowGarbageCollector::TraverseObject(size_t index)
{
    Object& object = *m_Candidates[index].object;
    if (m_Candidates[index].GetClassID() != ClassID(MonoBehaviour))
    {
        object.TransferRemapPPtr(m_Transfer);
        return;
    }
    // Instance IDs only: resolving a reference could load from disk while the world is stopped.
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
    MarkInstanceID(behaviour.GetGameObjectInstanceID());
    MarkInstanceID(behaviour.GetScript().GetInstanceID());
    if (m_ManagedWalk == nullptr)
        return;
    m_ManagedWalk->WalkFromRoot(behaviour.GetInstance());
    const MonoBehaviour::CoroutineList& coroutines = behaviour.GetCoroutines();
    for (const ListNode<Coroutine>* node = coroutines.Begin(); node != coroutines.End(); node = node->GetNext())
        m_ManagedWalk->WalkFromRoot(node->GetOwner()->enumerator);
}

void GenericSlowGarbageCollector::MarkObjects()
{
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
        MarkObject(GetManagerPtrFromContext(slot));

    ScriptingHeapWalk managedWalk(*this, static_cast<int>(m_Candidates.size()));
    if (managedWalk.IsActive())
    {
        m_ManagedWalk = &managedWalk;
        managedWalk.WalkFromStatics();
    }
    while (!m_WorkStack.empty())
    {
        const int index = m_WorkStack.back();
        m_WorkStack.pop_back();
        TraverseObject(static_cast<size_t>(index));
    }
    m_ManagedWalk = nullptr;
}

void GenericSlowGarbageCollector::CollectUnmarked(dynamic_array<int>& instanceIDs) const
{
    dynamic_array<int> scripts(kMemTempAlloc);
    for (const Candidate& candidate : m_Candidates)
    {
        if (candidate.IsLive())
            continue;
        instanceIDs.push_back(candidate.object->GetInstanceID());
        if (candidate.GetClassID() == ClassID(MonoBehaviour))
            scripts.push_back(candidate.object->GetInstanceID());
    }
    for (int instanceID : scripts)
        if (MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::IDToPointer(instanceID)))
            behaviour->WillUnloadScriptableObject();
}

// Deletes the loaded ones among the objects, without destroy checks; their files keep them.
void UnloadObjectsByInstanceID(const dynamic_array<int>& instanceIDs)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    for (int instanceID : instanceIDs)
        if (Object* object = Object::IDToPointer(instanceID))
            objects.push_back(object);
    ObjectLifetimeLock lock;
    for (Object* object : objects)
        DeleteObjectInternal(object);
}
}

void CollectUnusedAssets()
{
    const double start = GetTimeSinceStartup();
    const int loadedBefore = LoadedObjectCount();
    GenericSlowGarbageCollector collector;

    collector.FindLiveObjects();
    const double rootsDone = GetTimeSinceStartup();
    collector.CreateObjectMapping();
    const double mappingDone = GetTimeSinceStartup();
    collector.MarkObjects();
    const double markingDone = GetTimeSinceStartup();
    if (LoadedObjectCount() != loadedBefore)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    dynamic_array<int> unused(kMemTempAlloc);
    collector.CollectUnmarked(unused);
    UnloadObjectsByInstanceID(unused);
    const int loadedAfter = LoadedObjectCount();
    const double deletionDone = GetTimeSinceStartup();
    if (PersistentManager* manager = GetPersistentManager())
        manager->UnloadUnusedSerializedFiles();
    const double end = GetTimeSinceStartup();

    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", loadedBefore - loadedAfter,
                 loadedAfter);
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                 Milliseconds(end - start), Milliseconds(rootsDone - start), Milliseconds(mappingDone - rootsDone),
                 Milliseconds(markingDone - mappingDone), Milliseconds(deletionDone - markingDone));
}
