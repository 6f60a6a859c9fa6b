/*
 * Exercises CallbackArray, a fixed row of function slots called in order, and the global table
 * that groups five of them. Each callback appends its own number to s_Calls, so one vector shows
 * which ran and in what order. The fixture resets that vector and points s_Array at its own array
 * before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"

namespace
{
std::vector<int> s_Calls;
// Callbacks take no arguments, so those that change the running array reach it through this
// pointer.
CallbackArray* s_Array = nullptr;

void First() { s_Calls.push_back(1); }
void Second() { s_Calls.push_back(2); }
void Third() { s_Calls.push_back(3); }
// Changes the array it is called from.
void DropsThird()
{
    s_Calls.push_back(4);
    // Third is in slot 1 while slot 0 is running, so Invoke finds that slot empty and only 4 is
    // recorded.
    s_Array->Unregister(&Third);
}
// Frees slot 0, already passed, and registers into it.
void MovesFirstOut()
{
    s_Calls.push_back(5);
    s_Array->Unregister(&First);
    // Register takes the first free slot, here 0. Invoke is already at slot 1, so Second does not
    // run in this pass.
    s_Array->Register(&Second);
}

class CallbackArrayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        s_Array = &m_Array;
    }

    CallbackArray m_Array{"testArray"};
};

TEST_F(CallbackArrayTest, CallsTheSlotsInOrderAndTakesRepeats)
{
    m_Array.Register(&Second);
    m_Array.Register(&First);
    m_Array.Register(&Second);
    m_Array.Invoke();
    EXPECT_EQ(s_Calls, (std::vector<int>{2, 1, 2}));
}

TEST_F(CallbackArrayTest, UnregisterClearsEverySlotOfTheFunction)
{
    for (GlobalCallback callback : {&First, &Second, &Third, &First, &Second})
        m_Array.Register(callback);
    // The slots go from 1, 2, 3, 1, 2 to 1, empty, 3, 1, empty.
    m_Array.Unregister(&Second);
    EXPECT_EQ(m_Array.GetSlot(1), nullptr);
    EXPECT_EQ(m_Array.GetSlot(4), nullptr);
    // Fills the first hole, slot 1, and leaves slot 4 empty, which gives the calls 1, 3, 3, 1.
    m_Array.Register(&Third);
    EXPECT_EQ(m_Array.GetSlot(1), &Third);
    m_Array.Invoke();
    EXPECT_EQ(s_Calls, (std::vector<int>{1, 3, 3, 1}));
}

TEST_F(CallbackArrayTest, AFullArrayLogsAndLeavesTheFunctionOut)
{
    for (int i = 0; i < CallbackArray::kSlotCount; ++i)
        m_Array.Register(&First);
    LogCapture capture;
    m_Array.Register(&Second);
    EXPECT_TRUE(capture.Contains("Callback array testArray is full"));
    m_Array.Invoke();
    // One call for each of the six slots, and no 2 from the refused function.
    EXPECT_EQ(s_Calls, std::vector<int>(6, 1));
}

TEST_F(CallbackArrayTest, ChangesDuringInvokeAffectOnlyTheSlotsNotYetReached)
{
    m_Array.Register(&DropsThird);
    m_Array.Register(&Third);
    m_Array.Invoke();
    EXPECT_EQ(s_Calls, std::vector<int>{4});

    s_Calls.clear();
    // Empties the slots so that First lands in 0 and MovesFirstOut in 1, the positions this case
    // depends on.
    m_Array.Clear();
    m_Array.Register(&First);
    m_Array.Register(&MovesFirstOut);
    m_Array.Invoke();
    EXPECT_EQ(s_Calls, (std::vector<int>{1, 5}));
    EXPECT_EQ(m_Array.GetSlot(0), &Second);
}

TEST(GlobalCallbacksTable, EveryArrayClearedTogether)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    EXPECT_STREQ(callbacks.willRebindGlobalManagers.GetName(), "willRebindGlobalManagers");
    callbacks.didLoadLevel.Register(&First);
    callbacks.didInitializeEngineGraphics.Register(&Second);
    ClearGlobalCallbacks();
    EXPECT_EQ(callbacks.didLoadLevel.GetSlot(0), nullptr);
    EXPECT_EQ(callbacks.didInitializeEngineGraphics.GetSlot(0), nullptr);
    // Stops the build when an array is added or removed, as a reminder to revisit this test.
    static_assert(sizeof(GlobalCallbacks) == 5 * sizeof(CallbackArray), "the five named arrays");
}
}
