#include <gtest/gtest.h>

#include <map>

#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Utilities/Seam.h"
#include "SerializeTestObjects.h"

namespace
{
std::map<int, int> s_ExecutionOrders;

class TableExecutionOrder final : public IScriptExecutionOrder
{
public:
    int GetExecutionOrder(Object& behaviour) override
    {
        const auto found = s_ExecutionOrders.find(behaviour.GetInstanceID());
        return found != s_ExecutionOrders.end() ? found->second : 0;
    }
};
TableExecutionOrder s_TableExecutionOrder;

class AwakeAfterLoadQueueTest : public testing::Test
{
protected:
    void SetUp() override { Seams::Set<IScriptExecutionOrder>(&s_TableExecutionOrder); }
    void TearDown() override
    {
        Seams::Set<IScriptExecutionOrder>(nullptr);
        s_ExecutionOrders.clear();
        for (Object* object : m_Objects)
            DeleteObject(object);
    }

    // A loaded object with a given instance ID, registered unless asked otherwise.
    Object* Make(int classID, int instanceID, bool registered = true)
    {
        AwakeRecorder* object = TAMSO_NEW(AwakeRecorder, kMemBaseObject)(classID, m_Log);
        object->SetInstanceID(instanceID);
        if (registered)
            Object::RegisterInstanceID(object);
        m_Objects.push_back(object);
        return object;
    }

    std::vector<int> AwokenIDs() const
    {
        std::vector<int> ids;
        for (const auto& entry : m_Log)
            ids.push_back(entry.first);
        return ids;
    }

    std::vector<std::pair<int, int>> m_Log;
    std::vector<Object*> m_Objects;
};
}

TEST(AwakeAfterLoadQueueBuckets, ClassesGoToTheirBuckets)
{
    const std::pair<int, int> cases[] = {
        {ClassID(GameObject), 3},  {ClassID(Animator), 4}, {ClassID(MonoBehaviour), 6}, {ClassID(TerrainData), 5},
        {ClassID(Rigidbody2D), 2}, {ClassID(Rigidbody), 2}, {ClassID(Transform), 3},    {ClassID(BoxCollider), 3},
        {ClassID(TimeManager), 0}, {ClassID(Mesh), 1},      {ClassID(Material), 1},     {ClassID(MonoScript), 1}};
    for (const auto& [classID, bucket] : cases)
        EXPECT_EQ(AwakeAfterLoadQueue::DetermineQueueIndex(classID), bucket) << classID;
}

TEST_F(AwakeAfterLoadQueueTest, LoadedFileAwakesByBucketThenInstanceID)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Reserve(16);
    const std::pair<int, int> objects[] = {
        {ClassID(MonoBehaviour), 40}, {ClassID(BoxCollider), 30}, {ClassID(Animator), 34},  {ClassID(TerrainData), 4},
        {ClassID(Transform), 26},     {ClassID(MonoBehaviour), 38}, {ClassID(Rigidbody), 28}, {ClassID(GameObject), 24},
        {ClassID(Mesh), 22},          {ClassID(TimeManager), 20}};
    for (const auto& [classID, instanceID] : objects)
        queue.Add(*Make(classID, instanceID));
    s_ExecutionOrders[38] = 50;
    s_ExecutionOrders[40] = -50;

    queue.PersistentManagerAwakeFromLoad(kDidLoadFromDisk | kDidLoadThreaded);
    EXPECT_EQ(AwokenIDs(), (std::vector<int>{20, 22, 28, 24, 26, 30, 34, 4, 38, 40}));
    for (const auto& entry : m_Log)
        EXPECT_EQ(entry.second, 3);
}

TEST_F(AwakeAfterLoadQueueTest, ActivationKeepsAddingOrderButSortsScripts)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    const std::pair<int, int> objects[] = {
        {ClassID(MonoBehaviour), -20}, {ClassID(Transform), -14}, {ClassID(GameObject), -12},
        {ClassID(MonoBehaviour), -16}, {ClassID(MonoBehaviour), -18}, {ClassID(MonoBehaviour), -22}};
    for (const auto& [classID, instanceID] : objects)
        queue.Add(*Make(classID, instanceID));
    s_ExecutionOrders[-22] = -100;

    queue.AwakeFromLoad(kActivateAwakeFromLoad);
    EXPECT_EQ(AwokenIDs(), (std::vector<int>{-14, -12, -22, -16, -18, -20}));
}

TEST_F(AwakeAfterLoadQueueTest, DestroyedObjectsAreSkipped)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(*Make(ClassID(Mesh), 50));
    Object* doomed = Make(ClassID(Mesh), 52);
    queue.Add(*doomed);
    m_Objects.pop_back();
    DeleteObject(doomed);
    queue.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(AwokenIDs(), (std::vector<int>{50}));
}

TEST_F(AwakeAfterLoadQueueTest, ThreadLoadedObjectsAreRegisteredBeforeAwaking)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    Object* object = Make(ClassID(Transform), 60, false);
    queue.Add(*object);
    EXPECT_EQ(Object::IDToPointer(60), nullptr);
    queue.RegisterObjectInstanceIDs();
    EXPECT_EQ(Object::IDToPointer(60), object);
    EXPECT_EQ(object->GetClassID(), ClassID(Transform));
    queue.PersistentManagerAwakeFromLoad(kDidLoadFromDisk | kDidLoadThreaded);
    EXPECT_EQ(AwokenIDs(), (std::vector<int>{60}));

    queue.Clear();
    for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
        EXPECT_EQ(queue.GetItemCount(bucket), 0u);
}

TEST_F(AwakeAfterLoadQueueTest, ExecutionOrderIsZeroWithoutAResolvableScript)
{
    s_ExecutionOrders[70] = 5;
    s_ExecutionOrders[72] = 6;
    Make(ClassID(MonoBehaviour), 70);
    Make(ClassID(Mesh), 72);
    EXPECT_EQ(AwakeAfterLoadQueue::GetScriptExecutionOrder(70), 5);
    EXPECT_EQ(AwakeAfterLoadQueue::GetScriptExecutionOrder(72), 0);
    EXPECT_EQ(AwakeAfterLoadQueue::GetScriptExecutionOrder(-4000), 0);
    Seams::Set<IScriptExecutionOrder>(nullptr);
    EXPECT_EQ(AwakeAfterLoadQueue::GetScriptExecutionOrder(70), 0);
}
