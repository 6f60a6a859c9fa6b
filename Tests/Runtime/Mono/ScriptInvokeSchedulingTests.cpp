#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptInvokeScheduling.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "ScriptingTestEnvironment.h"
#include "ScriptingTestObjects.h"

namespace
{
// A delayed-call manager reduced to a list.
struct RecordedCall
{
    DelayedCallFunction callback;
    int instanceID;
    float delay;
    void* userData;
    float repeatRate;
    DelayedCallCleanup cleanup;
    int mode;
};

std::vector<RecordedCall> s_Calls;
std::vector<std::string> s_CalledMethods;

bool Matches(const RecordedCall& call, int instanceID, DelayedCallFunction callback, DelayedCallMatch match, void* userData)
{
    return call.instanceID == instanceID && call.callback == callback && (match == nullptr || match(call.userData, userData));
}

const DelayedCallService kRecordingService = {
    [](DelayedCallFunction callback, int instanceID, float delay, void* userData, float repeatRate, DelayedCallCleanup cleanup, int mode) {
        s_Calls.push_back({callback, instanceID, delay, userData, repeatRate, cleanup, mode});
    },
    [](int instanceID, DelayedCallFunction callback, DelayedCallMatch match, void* userData) {
        for (auto call = s_Calls.begin(); call != s_Calls.end();)
        {
            if (!Matches(*call, instanceID, callback, match, userData))
            {
                ++call;
                continue;
            }
            call->cleanup(call->userData);
            call = s_Calls.erase(call);
        }
    },
    [](int instanceID, DelayedCallFunction callback, DelayedCallMatch match, void* userData) {
        for (const RecordedCall& call : s_Calls)
        {
            if (Matches(call, instanceID, callback, match, userData))
                return true;
        }
        return false;
    }};

ScriptingTestScriptComponent* s_Component = nullptr;

void Schedule(float repeatRate)
{
    ScheduleScriptInvoke(s_Component, CreateScriptingString("Fire"), 0.5f, repeatRate);
}

class ScriptInvokes : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        s_CalledMethods.clear();
        SetDelayedCallService(kRecordingService);
        SetScriptMethodByNameCall([](Object*, const char* name) { s_CalledMethods.push_back(name); });
        s_Component = m_Component;
    }
    void TearDown() override
    {
        CancelAllScriptInvokes(m_Component);
        SetDelayedCallService({});
        SetScriptMethodByNameCall(nullptr);
        DestroyAndDeleteObject(m_Component);
    }

    // The exception class raised by scheduling through an internal call, or "".
    std::string ScheduleFromScript(float repeatRate)
    {
        static const bool registered = [] {
            mono_add_internal_call("TamsoTests.InvokeProbe::Schedule", reinterpret_cast<const void*>(&Schedule));
            return true;
        }();
        (void)registered;
        MonoMethod* method = mono_class_get_method_from_name(ScriptingTest::TestClass("InvokeProbe"), "Schedule", 1);
        void* arguments[] = {&repeatRate};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &exception);
        if (exception == nullptr)
            return "";
        char* message = mono_string_to_utf8(mono_object_to_string(exception, nullptr));
        std::string text = message;
        mono_free(message);
        return text;
    }

    ScriptingTestScriptComponent* m_Component = NewScriptingTestObject<ScriptingTestScriptComponent>();
};

TEST_F(ScriptInvokes, InvokeSchedulesOneCallByName)
{
    EXPECT_EQ(ScheduleFromScript(0.0f), "");
    ASSERT_EQ(s_Calls.size(), 1u);
    const RecordedCall& call = s_Calls[0];
    EXPECT_EQ(call.instanceID, m_Component->GetInstanceID());
    EXPECT_EQ(call.delay, 0.5f);
    EXPECT_EQ(call.repeatRate, 0.0f);
    EXPECT_EQ(call.mode, 3);
    EXPECT_STREQ(static_cast<const char*>(call.userData), "Fire");
    call.callback(m_Component, call.userData);
    EXPECT_EQ(s_CalledMethods, std::vector<std::string>{"Fire"});
    EXPECT_TRUE(IsScriptInvokePending(m_Component, CreateScriptingString("Fire")));
    EXPECT_TRUE(IsAnyScriptInvokePending(m_Component));
}

TEST_F(ScriptInvokes, ARepeatRateAtTheLimitRaisesAndSchedulesNothing)
{
    const std::string raised = ScheduleFromScript(0.00001f);
    EXPECT_NE(raised.find("TamsoEngine.TamsoException: Invoke repeat rate has to be larger than 0.00001F)"), std::string::npos) << raised;
    EXPECT_NE(ScheduleFromScript(-1.0f), "");
    EXPECT_TRUE(s_Calls.empty());
    EXPECT_EQ(ScheduleFromScript(0.5f), "");
    EXPECT_EQ(s_Calls.size(), 1u);
}

TEST_F(ScriptInvokes, CancelByNameLeavesOtherNames)
{
    ScheduleFromScript(0.0f);
    ScheduleScriptInvoke(m_Component, CreateScriptingString("Other"), 1.0f, 2.0f);
    CancelScriptInvoke(m_Component, CreateScriptingString("Nothing"));
    EXPECT_EQ(s_Calls.size(), 2u);
    EXPECT_FALSE(IsScriptInvokePending(m_Component, CreateScriptingString("Nothing")));
    CancelScriptInvoke(m_Component, CreateScriptingString("Fire"));
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_STREQ(static_cast<const char*>(s_Calls[0].userData), "Other");
    CancelAllScriptInvokes(m_Component);
    EXPECT_FALSE(IsAnyScriptInvokePending(m_Component));
}
}
