#include <gtest/gtest.h>

#include <string>

#include "AppScriptingEnvironment.h"
#include "Platform/Application/PlatformObject.h"
#include "Support/ScriptCalls.h"

namespace
{
MonoClass* Reader()
{
    return AppScriptingTest::AppClass("PlatformObjects");
}

std::string ReadExport(const char* method, PlatformObject* object)
{
    void* handle = object;
    return TestSupport::CallStaticText(Reader(), method, {&handle});
}

TEST(PlatformObjectExports, ManagedCodeReadsErrorsAndNotificationsByName)
{
    struct Case
    {
        PlatformError* error;
        const char* text;
    };
    const Case cases[] = {
        {new PlatformError("ADErrorDomain", 3, std::string("Ad inventory unavailable"), std::string("No ads today")),
         "3 Ad inventory unavailable / No ads today"},
        {new PlatformError("NSCocoaErrorDomain", 3010, std::nullopt), "3010  / null"},
        {nullptr, "0 null / null"},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(ReadExport("DescribeError", test.error), test.text);
        if (test.error != nullptr)
            test.error->Release();
    }
    PlatformNotification* const notification = new PlatformNotification("kTamsoViewDidRotate");
    EXPECT_EQ(ReadExport("NotificationName", notification), "kTamsoViewDidRotate");
    notification->Release();
}

TEST(PlatformObjectExports, RetainAndReleaseCountReferences)
{
    PlatformNotification* const notification = new PlatformNotification("held");
    void* handle = notification;
    MonoObject* const same = TestSupport::CallStatic(Reader(), "RetainReturnsTheObject", {&handle});
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(same)));
    EXPECT_EQ(notification->GetRetainCount(), 2);
    TestSupport::CallStatic(Reader(), "Release", {&handle});
    EXPECT_EQ(notification->GetRetainCount(), 1);
    notification->Release();
}
}
