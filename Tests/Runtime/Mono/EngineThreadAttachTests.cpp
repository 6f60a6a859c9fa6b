#include <gtest/gtest.h>

#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Threads/Thread.h"
#include "ScriptingTestEnvironment.h"

namespace
{
constexpr size_t kLoadingThreadStackSize = 0x80000;

void CallProbe(MonoClass* probe, const char* method)
{
    MonoObject* exception = nullptr;
    mono_runtime_invoke(mono_class_get_method_from_name(probe, method, 0), nullptr, nullptr, &exception);
    ASSERT_EQ(exception, nullptr) << method;
}

// Attaches the calling engine thread to the runtime and allocates managed objects.
void* AttachAndAllocate(void* allAllocated)
{
    AttachCurrentThreadToScripting(mono_get_root_domain());
    bool all = true;
    for (int i = 0; i < 1000; ++i)
        all = mono_object_new(mono_domain_get(), mono_get_object_class()) != nullptr && all;
    *static_cast<bool*>(allAllocated) = all;
    DetachCurrentThreadFromScripting();
    return nullptr;
}

// The C library hands a new thread the cached stack of a thread that ended, and with it that
// thread's descriptor; the runtime's collector still holds the registration of a managed thread
// that ended there. Each round ends a managed thread, then attaches an engine thread (one with
// the loading thread's stack size, one with the default size) that allocates.
TEST(EngineThreadAttach, AnEngineThreadAttachesAndAllocatesAfterAManagedThreadEnded)
{
    MonoClass* probe = ScriptingTest::TestClass("ManagedThreadProbe");
    ASSERT_NE(probe, nullptr);
    for (const size_t stackSize : {kLoadingThreadStackSize, size_t(0)})
    {
        for (int round = 0; round < 2; ++round)
        {
            CallProbe(probe, "Start");
            CallProbe(probe, "EndAndJoin");

            bool allocated = false;
            Thread thread;
            thread.Run(&AttachAndAllocate, &allocated, stackSize);
            thread.WaitForExit();
            EXPECT_TRUE(allocated) << "stack size " << stackSize << ", round " << round;
        }
    }
}
}
