/*
 * Drives the delayed-call manager with a clock the tests set by hand and checks which callbacks
 * and cleanups run, and in what order. The fixture's clock reads s_Time and s_Frame, so a test
 * moves time by assigning them and then calls Update with a pass value. Callbacks and cleanups
 * append text to the shared log s_Runs, which most expectations compare whole. These globals
 * outlive each fixture instance, so SetUp resets them first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/FunctionGameClock.h"

namespace
{
double s_Time = 0.0;
int s_Frame = 0;

double TestTime()
{
    return s_Time;
}

int TestFrame()
{
    return s_Frame;
}
TestSupport::FunctionGameClock s_Clock(&TestTime, &TestFrame);

// Every callback run and every cleanup, in order.
std::vector<std::string> s_Runs;
// Called by Record after it logs, which lets a test schedule or cancel calls while a pass is still
// running.
std::function<void()> s_OnRun;

void Record(Object*, void* userData)
{
    s_Runs.push_back(static_cast<const char*>(userData));
    if (s_OnRun)
        s_OnRun();
}

void RecordOther(Object*, void* userData)
{
    s_Runs.push_back(std::string("other ") + static_cast<const char*>(userData));
}

void RecordCleanup(void* userData)
{
    s_Runs.push_back(std::string("cleanup ") + static_cast<const char*>(userData));
}

// Compares the text, not the pointers, so a call matches whichever literal its name came from.
bool SameText(void* callUserData, void* userData)
{
    return std::string(static_cast<const char*>(callUserData)) == static_cast<const char*>(userData);
}

class DelayedCallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Time = 0.0;
        s_Frame = 0;
        s_Runs.clear();
        s_OnRun = nullptr;
        Seams::Set<IGameClock>(&s_Clock);
        m_Manager = static_cast<DelayedCallManager*>(
            Object::Produce(ClassID(DelayedCallManager), 0, kMemManager, kCreateObjectDefault));
        // ScheduleDelayedCall takes no manager argument, so the new instance has to be in the
        // context slot before a test schedules anything.
        SetManagerPtrInContext(kDelayedCallManagerSlot, m_Manager);
        m_Target = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        m_TargetInstanceID = m_Target->GetInstanceID();
    }

    void TearDown() override
    {
        s_OnRun = nullptr;
        // Looked up again by ID because a test may have deleted the target already, which leaves
        // m_Target dangling.
        DeleteObject(Object::IDToPointer(m_TargetInstanceID));
        DeleteObject(m_Manager);
        Seams::Set<IGameClock>(nullptr);
    }

    void Schedule(const char* name, float delay, int mode, float repeatRate = 0.0F,
                  CleanupUserData* cleanup = nullptr, DelayedFunction* callback = &Record)
    {
        ScheduleDelayedCall(callback, PPtr<Object>(m_TargetInstanceID), delay, const_cast<char*>(name), repeatRate,
                            cleanup, mode);
    }

    DelayedCallManager& Manager() { return *m_Manager; }

    DelayedCallManager* m_Manager = nullptr;
    Tamso::GameObject* m_Target = nullptr;
    int m_TargetInstanceID = 0;
};

typedef std::vector<std::string> Runs;

TEST_F(DelayedCallTest, RunsDueCallsInTimeOrderAndEqualTimesInSchedulingOrder)
{
    Schedule("late", 2.0F, 2);
    Schedule("first", 1.0F, 2);
    Schedule("second", 1.0F, 2);
    s_Time = 0.5;
    Manager().Update(2);
    EXPECT_TRUE(s_Runs.empty());
    // Due times are inclusive: 0 + 1.0 is reached exactly at 1.0. The call scheduled first is due
    // at 2.0 and so still waits.
    s_Time = 1.0;
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"first", "second"}));
    s_Time = 3.0;
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"first", "second", "late"}));
    EXPECT_EQ(Manager().GetCallCount(), 0U);
}

TEST_F(DelayedCallTest, ZeroDelayScheduledInsideAPassRunsInTheNextMatchingPass)
{
    s_OnRun = [&] {
        s_OnRun = nullptr;
        Schedule("inner", 0.0F, 2);
    };
    Schedule("outer", 0.0F, 2);
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"outer"}));
    // The inner call was due at once, but the pass that scheduled it did not pick it up, and pass
    // 4 shares no bit with its mode 2.
    Manager().Update(4);
    EXPECT_EQ(s_Runs, (Runs{"outer"}));
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"outer", "inner"}));
}

TEST_F(DelayedCallTest, ModeSelectsThePasses)
{
    struct Case
    {
        int mode;
        int pass;
        bool runs;
    };
    // A call runs when its mode and the pass share a bit: 3 is 1 | 2, so passes 1 and 2 run it
    // while 4 and 32 do not.
    const Case cases[] = {{3, 1, true},  {3, 2, true},  {3, 4, false}, {3, 32, false},
                          {7, 4, true},  {32, 32, true}, {32, 2, false}, {16, 16, true}, {1, 2, false}};
    for (const Case& c : cases)
    {
        s_Runs.clear();
        Manager().ClearAll();
        Schedule("call", 0.0F, c.mode);
        Manager().Update(c.pass);
        EXPECT_EQ(s_Runs.size(), c.runs ? 1U : 0U) << "mode " << c.mode << " pass " << c.pass;
    }
}

TEST_F(DelayedCallTest, RepeatingCallCatchesUpWithinOnePassUnlessBoundToFrames)
{
    Schedule("fast", 0.1F, 2, 0.1F);
    s_Time = 0.35;
    Manager().Update(2);
    // Due at 0.1, 0.2 and 0.3; the next repeat at 0.4 lies beyond 0.35.
    EXPECT_EQ(s_Runs, (Runs{"fast", "fast", "fast"}));

    s_Runs.clear();
    Manager().ClearAll();
    s_Time = 0.0;
    Schedule("framed", 0.1F, 2 | 8, 0.1F);
    s_Frame = 1;
    s_Time = 0.35;
    Manager().Update(2);
    // Bit 8 limits the call to one run per frame, so this second pass in frame 1 adds nothing
    // although 0.2 has passed.
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"framed"}));
    s_Frame = 2;
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"framed", "framed"}));
}

TEST_F(DelayedCallTest, PollingCallRunsOncePerFrameUntilCancelled)
{
    // Mode 10 is 2 | 8: pass 2 runs it, at most once per frame. Three frames with two such passes
    // each therefore give three runs.
    Schedule("poll", 0.0F, 10, -1.0F);
    for (int frame = 1; frame <= 3; ++frame)
    {
        s_Frame = frame;
        s_Time = frame * 0.02;
        Manager().Update(4);
        Manager().Update(2);
        Manager().Update(2);
    }
    EXPECT_EQ(s_Runs, (Runs{"poll", "poll", "poll"}));
    Manager().CancelDelayedCalls(PPtr<Object>(m_Target), &Record, nullptr, nullptr);
    s_Frame = 4;
    Manager().Update(2);
    EXPECT_EQ(s_Runs.size(), 3U);
}

TEST_F(DelayedCallTest, RepeatingCallsWhoseTimeCannotAdvanceRunOncePerPass)
{
    s_Time = 1.0e8;
    // 1e8 + 0.001 rounds back to 1e8 in single precision.
    Schedule("a", 1.0F, 2, 0.001F);
    Schedule("b", 1.0F, 2, 0.001F);
    // Floats near 1e8 are 8 apart, so the delay of 1.0 is lost as well and both calls are due at
    // once. Repeating until a call is no longer due would never end here.
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"a", "b"}));
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"a", "b", "a", "b"}));
    EXPECT_EQ(Manager().GetCallCount(), 2U);
}

TEST_F(DelayedCallTest, CancelWithPredicateRemovesOnlyAcceptedCallsAndRunsTheirCleanup)
{
    Schedule("keep", 1.0F, 2, 0.0F, &RecordCleanup);
    Schedule("drop", 1.0F, 2, 0.0F, &RecordCleanup);
    Schedule("drop", 2.0F, 2, 0.0F, &RecordCleanup);
    Schedule("drop", 1.0F, 2, 0.0F, &RecordCleanup, &RecordOther);
    EXPECT_TRUE(Manager().HasDelayedCall(PPtr<Object>(m_Target), &Record, &SameText, const_cast<char*>("drop")));
    Manager().CancelDelayedCalls(PPtr<Object>(m_Target), &Record, &SameText, const_cast<char*>("drop"));
    // The call named drop that uses RecordOther stays, because the callback must match as well as
    // the text.
    EXPECT_EQ(s_Runs, (Runs{"cleanup drop", "cleanup drop"}));
    EXPECT_FALSE(Manager().HasDelayedCall(PPtr<Object>(m_Target), &Record, &SameText, const_cast<char*>("drop")));
    EXPECT_TRUE(Manager().HasDelayedCall(PPtr<Object>(m_Target), &Record, nullptr, nullptr));

    s_Runs.clear();
    Manager().CancelCallsOfObject(PPtr<Object>(m_Target), &RecordOther, &Record);
    EXPECT_EQ(s_Runs, (Runs{"cleanup keep", "cleanup drop"}));
    EXPECT_EQ(Manager().GetCallCount(), 0U);
}

TEST_F(DelayedCallTest, CallOfADestroyedObjectRunsOnlyItsCleanup)
{
    Schedule("gone", 0.5F, 2, 0.0F, &RecordCleanup);
    DeleteObject(m_Target);
    s_Time = 1.0;
    Manager().Update(2);
    // The target reference no longer resolves, so the callback is skipped, yet the cleanup still
    // receives the user data.
    EXPECT_EQ(s_Runs, (Runs{"cleanup gone"}));
    EXPECT_EQ(Manager().GetCallCount(), 0U);
}

TEST_F(DelayedCallTest, SingleCallRunsItsCleanupAfterTheCallback)
{
    Schedule("once", 0.0F, 2, 0.0F, &RecordCleanup);
    Manager().Update(2);
    EXPECT_EQ(s_Runs, (Runs{"once", "cleanup once"}));
}

TEST_F(DelayedCallTest, CallbackMayCancelTheCallThatWouldRunNext)
{
    s_OnRun = [&] {
        s_OnRun = nullptr;
        Manager().CancelDelayedCalls(PPtr<Object>(m_Target), &Record, &SameText, const_cast<char*>("next"));
    };
    Schedule("first", 0.0F, 2);
    Schedule("next", 0.0F, 2, 0.0F, &RecordCleanup);
    Schedule("last", 0.0F, 2);
    Manager().Update(2);
    // The cancelled call's cleanup runs inside the cancel, between the two callbacks, and the pass
    // carries on with the call after it.
    EXPECT_EQ(s_Runs, (Runs{"first", "cleanup next", "last"}));
}

TEST_F(DelayedCallTest, DestroyingTheManagerRunsPendingCleanups)
{
    Schedule("pending", 5.0F, 2, 1.0F, &RecordCleanup);
    DeleteObject(m_Manager);
    // Cleared so that TearDown does not delete the manager a second time.
    m_Manager = nullptr;
    EXPECT_EQ(s_Runs, (Runs{"cleanup pending"}));
    EXPECT_EQ(GetDelayedCallManagerPtr(), nullptr);
}
}
