/*
 * Collects loaded objects into buckets by class and later wakes them bucket by bucket. Objects are
 * added first, then registered together, and only then awoken, because waking finds each object by
 * its instance ID. PersistentManagerAwakeFromLoad sorts each bucket by ID, while AwakeFromLoad
 * sorts only the scripts, by execution order. Neither empties the buckets, so without a Clear the
 * next call would wake the same items again.
 */
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/Seam.h"

// Constant initialization makes the slot ready before any dynamic initializer runs, so the listing
// below can refer to it.
template<> constinit Seam<IScriptExecutionOrder> Seams::Slot<IScriptExecutionOrder>{"IScriptExecutionOrder", SeamNeed::kRequired};

namespace
{
const SeamListing s_ScriptExecutionOrderListing{Seams::Slot<IScriptExecutionOrder>};
}

AwakeAfterLoadQueue::AwakeAfterLoadQueue(MemLabelId label)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket.set_label(label);
}

int AwakeAfterLoadQueue::DetermineQueueIndex(int classID)
{
    if (classID == ClassID(GameObject))
        return kGameObjectAndComponentQueue;
    if (classID == ClassID(Animator))
        return kAnimatorQueue;
    if (classID == ClassID(MonoBehaviour))
        return kScriptsQueue;
    if (classID == ClassID(TerrainData))
        return kTerrainDataQueue;
    if (classID == ClassID(Rigidbody2D) || classID == ClassID(Rigidbody))
        return kRigidbodyQueue;
    // Animator, MonoBehaviour and the rigidbodies are components too, so their exact tests must
    // stand above this one, or they would land in the general component queue.
    if (Object::IsDerivedFromClassID(classID, ClassID(Component)))
        return kGameObjectAndComponentQueue;
    if (Object::IsDerivedFromClassID(classID, ClassID(GameManager)))
        return kManagersQueue;
    return kAssetsQueue;
}

void AwakeAfterLoadQueue::Reserve(size_t count)
{
    // The split over the classes is not known yet, so each of these buckets gets room for the full
    // count.
    for (int bucket = kAssetsQueue; bucket < kBucketCount; ++bucket)
        m_Buckets[bucket].reserve(count);
}

void AwakeAfterLoadQueue::Add(Object& object, int32_t pathID, ReadOn readOn)
{
    const Item item = {&object, object.GetInstanceID(), object.GetClassID(), pathID, readOn};
    m_Buckets[DetermineQueueIndex(item.classID)].push_back(item);
}

size_t AwakeAfterLoadQueue::GetTotalItemCount() const
{
    size_t count = 0;
    for (const dynamic_array<Item>& bucket : m_Buckets)
        count += bucket.size();
    return count;
}

void AwakeAfterLoadQueue::RegisterObjectInstanceIDs()
{
    const size_t count = GetTotalItemCount();
    // One lock covers the reservation and all registrations, since the NoLock calls rely on the
    // caller holding it.
    ObjectLifetimeLock lock;
    ReserveInstanceIDsNoLock(count);
    for (const dynamic_array<Item>& bucket : m_Buckets)
        for (const Item& item : bucket)
            Object::RegisterInstanceIDNoLock(item.object);
}

void AwakeAfterLoadQueue::AwakeItems(int bucket, AwakeFromLoadMode awakeMode)
{
    // The loop walks the bucket itself, so an awake must not add to this bucket or clear it.
    for (const Item& item : m_Buckets[bucket])
        AwakeItem(item, awakeMode);
}

void AwakeAfterLoadQueue::AwakeItem(const Item& item, AwakeFromLoadMode awakeMode)
{
    // An earlier awake may have destroyed the object, which would leave the stored pointer
    // dangling. The lookup by ID gives null then, and the item is skipped.
    Object* object = PPtrToObject(item.instanceID);
    if (object == nullptr)
        return;
    // Objects read on the main thread lose the threaded flag even when the rest of the load was
    // threaded; the other mode bits stay.
    const AwakeFromLoadMode withoutThreaded = static_cast<AwakeFromLoadMode>(awakeMode & ~kDidLoadThreaded);
    InvokeAwake(*object, item.readOn == ReadOn::kMainThread ? withoutThreaded : awakeMode);
}

void AwakeAfterLoadQueue::AwakeBucket(int bucket, AwakeFromLoadMode awakeMode)
{
    dynamic_array<Item>& items = m_Buckets[bucket];
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
    AwakeItems(bucket, awakeMode);
}

void AwakeAfterLoadQueue::PersistentManagerAwakeFromLoad(AwakeFromLoadMode awakeMode)
{
    // The bucket numbers are the awake order, so renumbering the queues changes which objects wake
    // first.
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        AwakeBucket(bucket, awakeMode);
}

void AwakeAfterLoadQueue::AwakeFromLoad(AwakeFromLoadMode awakeMode)
{
    struct OrderedItem
    {
        int executionOrder;
        Item item;
    };
    dynamic_array<Item>& scripts = m_Buckets[kScriptsQueue];
    dynamic_array<OrderedItem> ordered(kMemTempAlloc);
    ordered.reserve(scripts.size());
    // The orders are fetched once before sorting, which keeps lookups out of the comparison and
    // its answers consistent.
    for (const Item& item : scripts)
        ordered.push_back({GetScriptExecutionOrder(item.instanceID), item});
    // Lower execution orders wake first, and ties go to the higher instance ID, the reverse of
    // AwakeBucket. Scripts as (order, ID) of (0, 10), (-5, 12) and (0, 14) wake as 12, 14, 10.
    std::sort(ordered.begin(), ordered.end(), [](const OrderedItem& a, const OrderedItem& b) {
        return a.executionOrder != b.executionOrder ? a.executionOrder < b.executionOrder
                                                    : a.item.instanceID > b.item.instanceID;
    });
    for (size_t i = 0; i < ordered.size(); ++i)
        scripts[i] = ordered[i].item;

    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        AwakeItems(bucket, awakeMode);
}

void AwakeAfterLoadQueue::ClearQueue(int bucket)
{
    // Frees the bucket's memory as well; the objects themselves are not destroyed.
    m_Buckets[bucket].clear_dealloc();
}

void AwakeAfterLoadQueue::Clear()
{
    for (int bucket = kBucketCount - 1; bucket >= 0; --bucket)
        ClearQueue(bucket);
}

int AwakeAfterLoadQueue::GetScriptExecutionOrder(int instanceID)
{
    Object* object = PPtrToObject(instanceID);
    IScriptExecutionOrder* const order = Seams::Get<IScriptExecutionOrder>();
    // Without a live script or a provider the order is 0, which sorts after negative orders and
    // before positive ones.
    if (object == nullptr || object->GetClassID() != ClassID(MonoBehaviour) || order == nullptr)
        return 0;
    return order->GetExecutionOrder(*object);
}

void AwakeAfterLoadQueue::InvokeAwake(Object& object, AwakeFromLoadMode awakeMode)
{
    object.AwakeAfterLoad(awakeMode);
}
