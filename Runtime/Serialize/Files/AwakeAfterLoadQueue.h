#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/AwakeFromLoadMode.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// The execution order of a script behaviour's script, supplied by the scripting host.
class IScriptExecutionOrder
{
public:
    virtual int GetExecutionOrder(Object& scriptBehaviour) = 0;

protected:
    ~IScriptExecutionOrder() = default;
};
template<> Seam<IScriptExecutionOrder> Seams::Slot<IScriptExecutionOrder>;

// Objects that come into existence together (a loaded file, a clone, an activated hierarchy)
// are collected here and awoken after all of them exist, bucket by bucket in dependency order:
// managers, assets, rigid bodies, game objects and components, animators, terrain data, scripts.
class AwakeAfterLoadQueue
{
public:
    enum Bucket
    {
        kManagersQueue = 0,
        kAssetsQueue = 1,
        kRigidbodyQueue = 2,
        kGameObjectAndComponentQueue = 3,
        kAnimatorQueue = 4,
        kTerrainDataQueue = 5,
        kScriptsQueue = 6,
        kBucketCount = 7
    };

    // The thread an object was read on. One read on the main thread had no threaded awake, so it
    // is awoken without kDidLoadThreaded whatever mode the queue is awoken with.
    enum class ReadOn : uint8_t
    {
        kLoadingThread,
        kMainThread
    };

    struct Item
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
        // The object's path ID in the file it was read from; 0 for one made in memory.
        int32_t pathID;
        ReadOn readOn;
    };

    explicit AwakeAfterLoadQueue(MemLabelId label);
    AwakeAfterLoadQueue(const AwakeAfterLoadQueue&) = delete;
    AwakeAfterLoadQueue& operator=(const AwakeAfterLoadQueue&) = delete;

    static int DetermineQueueIndex(int classID);

    // Room for count items in buckets 1 to 6.
    void Reserve(size_t count);
    // Takes the object's instance ID and its class ID from its header.
    void Add(Object& object, int32_t pathID = 0, ReadOn readOn = ReadOn::kLoadingThread);
    size_t GetTotalItemCount() const;
    size_t GetItemCount(int bucket) const { return m_Buckets[bucket].size(); }
    const dynamic_array<Item>& GetItems(int bucket) const { return m_Buckets[bucket]; }

    // Under the object-lifetime lock, refreshes each object's class ID and enters it into the
    // instance-ID map (objects read on the loading thread).
    void RegisterObjectInstanceIDs();
    // Each bucket sorted by ascending instance ID, then awoken.
    void PersistentManagerAwakeFromLoad(AwakeFromLoadMode awakeMode);
    void AwakeBucket(int bucket, AwakeFromLoadMode awakeMode);
    // Buckets in the order the objects were added, except that scripts go by ascending execution
    // order and, for equal orders, by descending instance ID.
    void AwakeFromLoad(AwakeFromLoadMode awakeMode);

    void ClearQueue(int bucket);
    void Clear();

    // 0 when the ID does not resolve, names no script behaviour, or no order is installed.
    static int GetScriptExecutionOrder(int instanceID);
    static void InvokeAwake(Object& object, AwakeFromLoadMode awakeMode);

private:
    // Awakes every item whose instance ID still resolves, in the bucket's order.
    void AwakeItems(int bucket, AwakeFromLoadMode awakeMode);
    static void AwakeItem(const Item& item, AwakeFromLoadMode awakeMode);

    dynamic_array<Item> m_Buckets[kBucketCount];
};
