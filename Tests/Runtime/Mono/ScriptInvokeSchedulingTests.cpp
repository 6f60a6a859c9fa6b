/*
 * Drives delayed script calls from a hand-set clock and checks when a named method is called,
 * repeated, refused or cancelled. The fixture installs the clock, the call manager and the call
 * recorder before each test and takes them out afterwards. Scheduling goes mostly through a
 * managed probe, so that an exception raised inside the internal call comes back as text.
 * File-level variables carry the state that the clock's lambdas, the recorder and the internal
 * call share with the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Invocation/ScriptInvokeScheduling.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Utilities/Seam.h"
#include "ScriptingTestEnvironment.h"
#include "ScriptingTestObjects.h"
#include "Support/FunctionGameClock.h"

namespace
{
double s_Time = 0.0;
int s_Frame = 0;
TestSupport::FunctionGameClock s_Clock([] { return s_Time; }, [] { return s_Frame; });
std::vector<std::string> s_CalledMethods;

// The script components' named calls, noted by name.
class CalledMethods final : public IScriptMethodByNameCall
{
public:
    void CallMethodByName(Object&, const char* methodName) override { s_CalledMethods.push_back(methodName); }
};

CalledMethods s_CalledMethodsRecorder;

// The internal call is a plain function without access to the fixture, so SetUp publishes the
// current test's component here.
ScriptingTestScriptComponent* s_Component = nullptr;

void Schedule(float repeatRate)
{
    ScheduleScriptInvoke(s_Component, "Fire", 0.5f, repeatRate);
}

class ScriptInvokes : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Time = 0.0;
        s_Frame = 0;
        s_CalledMethods.clear();
        Seams::Set<IGameClock>(&s_Clock);
        SetManagerPtrInContext(kDelayedCallManagerSlot, m_Manager);
        Seams::Set<IScriptMethodByNameCall>(&s_CalledMethodsRecorder);
        s_Component = m_Component;
    }
    void TearDown() override
    {
        Seams::Set<IScriptMethodByNameCall>(nullptr);
        // The slot is emptied before the manager is deleted, so the context never points at a
        // deleted manager.
        SetManagerPtrInContext(kDelayedCallManagerSlot, nullptr);
        DeleteObject(m_Manager);
        Seams::Set<IGameClock>(nullptr);
        DestroyAndDeleteObject(m_Component);
    }

    // The exception class raised by scheduling through an internal call, or "".
    std::string ScheduleFromScript(float repeatRate)
    {
        // A function-local static is initialized once per process, so the internal call is
        // registered a single time however many tests come through here.
        static const bool registered = [] {
            mono_add_internal_call("TamsoTests.InvokeProbe::Schedule", reinterpret_cast<const void*>(&Schedule));
            return true;
        }();
        (void)registered;
        MonoMethod* method = mono_class_get_method_from_name(ScriptingTest::TestClass("InvokeProbe"), "Schedule", 1);
        // mono_runtime_invoke takes a value-type argument as a pointer to the value, hence the
        // address of the float.
        void* arguments[] = {&repeatRate};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &exception);
        if (exception == nullptr)
            return "";
        // Mono allocates this UTF-8 text, so it is copied into a std::string and then given back
        // with mono_free.
        char* message = mono_string_to_utf8(mono_object_to_string(exception, nullptr));
        std::string text = message;
        mono_free(message);
        return text;
    }

    // One pass of a phase at a game time in a new frame.
    void RunPass(double time, int mask)
    {
        s_Time = time;
        ++s_Frame;
        m_Manager->Update(mask);
    }

    ScriptingTestScriptComponent* m_Component = NewScriptingTestObject<ScriptingTestScriptComponent>();
    DelayedCallManager* m_Manager = NewScriptingTestObject<DelayedCallManager>();
};

TEST_F(ScriptInvokes, InvokeCallsTheMethodByNameOnceWhenDueInTheFixedStepOrAfterUpdate)
{
    EXPECT_EQ(ScheduleFromScript(0.0f), "");
    EXPECT_TRUE(IsScriptInvokePending(m_Component, "Fire"));
    EXPECT_TRUE(IsAnyScriptInvokePending(m_Component));
    RunPass(0.4, kDelayedCallFixedStep | kDelayedCallAfterUpdate);
    // The call is due at 0.5 and the time is already past it, but this mask names neither phase in
    // which script invokes run, so it stays pending.
    RunPass(0.6, kDelayedCallFrameStart | kDelayedCallEndOfFrame);
    EXPECT_TRUE(s_CalledMethods.empty());
    RunPass(0.6, kDelayedCallFixedStep);
    EXPECT_EQ(s_CalledMethods, std::vector<std::string>{"Fire"});
    // A repeat rate of zero means a single call: it left the manager when it ran, and a much later
    // pass finds nothing.
    RunPass(5.0, kDelayedCallFixedStep | kDelayedCallAfterUpdate);
    EXPECT_EQ(s_CalledMethods.size(), 1u);
    EXPECT_FALSE(IsAnyScriptInvokePending(m_Component));
}

TEST_F(ScriptInvokes, InvokeRepeatingRunsAtEveryRepeat)
{
    EXPECT_EQ(ScheduleFromScript(0.25f), "");
    RunPass(0.5, kDelayedCallAfterUpdate);
    RunPass(1.0, kDelayedCallAfterUpdate);
    // The calls fall due at 0.5, 0.75 and 1.0. The first pass makes one, and the second catches up
    // with the other two.
    EXPECT_EQ(s_CalledMethods.size(), 3u);
    EXPECT_TRUE(IsScriptInvokePending(m_Component, "Fire"));
}

TEST_F(ScriptInvokes, ARepeatRateAtTheLimitRaisesAndSchedulesNothing)
{
    // The limit itself is refused, and so is a negative rate, while exactly zero is accepted by
    // the other tests as "no repeat".
    const std::string raised = ScheduleFromScript(0.00001f);
    EXPECT_NE(raised.find("TamsoEngine.TamsoException: Invoke repeat rate has to be larger than 0.00001F)"), std::string::npos) << raised;
    EXPECT_NE(ScheduleFromScript(-1.0f), "");
    EXPECT_EQ(m_Manager->GetCallCount(), 0u);
    EXPECT_EQ(ScheduleFromScript(0.5f), "");
    EXPECT_EQ(m_Manager->GetCallCount(), 1u);
}

TEST_F(ScriptInvokes, CancelByNameLeavesOtherNames)
{
    ScheduleFromScript(0.0f);
    ScheduleScriptInvoke(m_Component, "Other", 1.0f, 2.0f);
    CancelScriptInvoke(m_Component, "Nothing");
    EXPECT_EQ(m_Manager->GetCallCount(), 2u);
    EXPECT_FALSE(IsScriptInvokePending(m_Component, "Nothing"));
    CancelScriptInvoke(m_Component, "Fire");
    EXPECT_EQ(m_Manager->GetCallCount(), 1u);
    EXPECT_FALSE(IsScriptInvokePending(m_Component, "Fire"));
    EXPECT_TRUE(IsScriptInvokePending(m_Component, "Other"));
    CancelAllScriptInvokes(m_Component);
    EXPECT_FALSE(IsAnyScriptInvokePending(m_Component));
}
}
