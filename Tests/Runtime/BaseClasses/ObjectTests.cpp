/*
 * Checks what an object carries besides its own data: its event list, its header fields, and its
 * link to a scripting wrapper. The event tests share a fixture that makes a new object for each
 * test. Two recording callbacks write into a log passed as user data, so the order and number of
 * calls can be compared as strings. The wrapper tests create a FakeScriptingHost first and then
 * ask it which handles are live and which wrappers were cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeScriptingHost.h"
#include "TestObjects.h"

namespace
{
struct EventLog
{
    // One letter for the callback and the number of the event type: RecordB called with type 7
    // leaves "B7".
    std::vector<std::string> calls;
    // Filled by RecordA only: the object's instance ID if that ID still led to the object during
    // the call, otherwise 0.
    std::vector<int> idsAtCall;
};

void RecordA(void* userData, Object* object, ObjectEventType eventType)
{
    EventLog& log = *static_cast<EventLog*>(userData);
    log.calls.push_back("A" + std::to_string(eventType));
    log.idsAtCall.push_back(Object::IDToPointer(object->GetInstanceID()) == object ? object->GetInstanceID() : 0);
}

void RecordB(void* userData, Object*, ObjectEventType eventType)
{
    static_cast<EventLog*>(userData)->calls.push_back("B" + std::to_string(eventType));
}

class ObjectEvents : public testing::Test
{
protected:
    // Also runs after a test that deleted the object itself. Such a test sets the pointer to null,
    // or the object would be deleted twice.
    void TearDown() override { DeleteObject(object); }

    Object* object = NewTestObject<TestComponent>();
    EventLog log;
    EventLog other;
};
}

TEST_F(ObjectEvents, InvokeCallsTheNewestEntryFirst)
{
    object->AddEvent(&RecordA, &log);
    object->AddEvent(&RecordB, &log);
    object->InvokeEvent(static_cast<ObjectEventType>(7));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"B7", "A7"}));
}

TEST_F(ObjectEvents, RemoveTakesOutTheNewestMatchingRegistrationOnly)
{
    // The same callback is registered twice with log and once with other in between. Callback and
    // user data together identify an entry, so one removal leaves one entry for each log, and each
    // gets one call.
    object->AddEvent(&RecordA, &log);
    object->AddEvent(&RecordA, &other);
    object->AddEvent(&RecordA, &log);
    object->RemoveEvent(&RecordA, &log);
    EXPECT_TRUE(object->HasEvent(&RecordA, &log));
    object->InvokeEvent(kObjectEventBecameInvisible);
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(other.calls.size(), 1u);

    object->RemoveEvent(&RecordA, &log);
    EXPECT_FALSE(object->HasEvent(&RecordA, &log));
    // RecordB was never added, so removing it must leave the entry for other in place.
    object->RemoveEvent(&RecordB, &log);
    EXPECT_TRUE(object->HasEvent(&RecordA, &other));
}

TEST_F(ObjectEvents, DeletionFiresDestroyedOnceWhileStillRegistered)
{
    object->AddEvent(&RecordA, &log);
    object->AddEvent(&RecordA, &other);
    const int instanceID = object->GetInstanceID();
    DeleteObject(object);
    object = nullptr;
    EXPECT_EQ(log.calls, std::vector<std::string>{"A2"});
    EXPECT_EQ(other.calls, std::vector<std::string>{"A2"});
    // RecordA notes 0 for an object that its ID no longer finds, so this shows that the ID is
    // dropped only after the callbacks have run.
    EXPECT_EQ(log.idsAtCall, std::vector<int>{instanceID});
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
}

TEST(ObjectHeader, HideFlagsKeepTheLow4BitsBesideTheOtherFields)
{
    Object* object = Object::Produce(ClassID(Transform), 0, kMemRenderer, kCreateObjectDefault);
    // 0x1D is 1 1101 in binary: the fifth bit is cut off and 1101, which is 0xD, stays. The later
    // checks show that the flags, the persistent bit, the label and the class ID don't disturb
    // each other.
    object->SetHideFlags(static_cast<HideFlags>(0x1D));
    EXPECT_EQ(object->GetHideFlags(), 0xD);
    object->SetIsPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetHideFlags(), 0xD);
    EXPECT_EQ(object->GetMemoryLabel(), kMemRenderer);
    EXPECT_EQ(object->GetClassID(), ClassID(Transform));
    object->SetIsPersistent(false);
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_EQ(object->GetClassName(), "Transform");
    DeleteObject(object);
}

TEST(ObjectHeader, ConstructionLeavesTheObjectUnregistered)
{
    // Built directly and not through Object::Produce, so it has no instance ID and ends with the
    // scope, without DeleteObject.
    const TestComponent object(kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(object.GetInstanceID(), 0);
    EXPECT_EQ(object.GetHideFlags(), 0);
    EXPECT_FALSE(object.IsPersistent());
    EXPECT_STREQ(object.GetName(), "");
    EXPECT_FALSE(object.IsScriptInstance());
}

TEST(ObjectHeader, TheTrackedBitTellsWhetherTheLabelsAllocatorTracksTheBlock)
{
    struct Case
    {
        MemLabelId label;
        bool tracked;
    };
    // The general heaps track their blocks; the system allocator of plain new and the thread's
    // temporary stack do not.
    const Case cases[] = {{kMemBaseObject, true}, {kMemTexture, true}, {kMemNewDelete, false}, {kMemTempAlloc, false}};
    for (const Case& test : cases)
    {
        Object* object = Object::Produce(ClassID(Transform), 0, test.label, kCreateObjectDefault);
        EXPECT_EQ(object->IsTrackedBlock(), test.tracked) << test.label;
        EXPECT_EQ(object->GetMemoryLabel(), test.label);
        DeleteObject(object);
    }
}

TEST(ObjectScriptingWrapper, ABoundWrapperIsHeldAndReleasedOnDestruction)
{
    FakeScriptingHost host;
    Object* object = NewTestObject<TestComponent>();
    const ScriptingObjectPtr wrapper = host.GetOrCreateScriptingWrapper(object);
    EXPECT_EQ(object->GetCachedScriptingObject(), wrapper);
    EXPECT_NE(object->GetScriptingGCHandle(), 0u);
    EXPECT_TRUE(host.HoldsHandleFor(wrapper));
    EXPECT_EQ(host.GetOrCreateScriptingWrapper(object), wrapper);

    DeleteObject(object);
    EXPECT_EQ(host.LiveHandleCount(), 0u);
    EXPECT_EQ(host.ClearedWrappers(), std::vector<ScriptingObjectPtr>{wrapper});
}

TEST(ObjectScriptingWrapper, DetachingClearsTheWrapperOnce)
{
    FakeScriptingHost host;
    Object* object = NewTestObject<TestComponent>();
    host.GetOrCreateScriptingWrapper(object);
    object->SetCachedScriptingObject(nullptr);
    // The second call finds nothing attached and must not count as another clearing; nor must the
    // deletion below.
    object->SetCachedScriptingObject(nullptr);
    EXPECT_EQ(object->GetCachedScriptingObject(), nullptr);
    EXPECT_EQ(object->GetScriptingGCHandle(), 0u);
    EXPECT_EQ(host.ClearedWrappers().size(), 1u);
    EXPECT_EQ(host.LiveHandleCount(), 0u);
    DeleteObject(object);
    EXPECT_EQ(host.ClearedWrappers().size(), 1u);
}

TEST(ObjectScriptingWrapper, RaiseTamsoExceptionFormatsThroughTheHost)
{
    FakeScriptingHost host;
    try
    {
        RaiseTamsoException("object %d is gone", 12);
        // FAIL records the failure and leaves the test. It is reached only when no exception was
        // thrown.
        FAIL() << "RaiseTamsoException returned";
    }
    catch (const FakeScriptingHost::RaisedException& raised)
    {
        EXPECT_STREQ(raised.what(), "object 12 is gone");
    }
}
