/*
 * Calls static methods of managed reader classes with native PlatformError and
 * PlatformNotification pointers, and checks the returned text and the native retain counts. The
 * test owns the first reference of an object it creates with new and gives it back with Release,
 * while managed wrappers hold references of their own until they are finalized. The later tests
 * raise managed exceptions that nothing catches. On a worker the process goes on; on the main
 * thread and in a finalizer it must end by SIGABRT, so those two run as death tests with the crash
 * reporter installed inside the dying process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "AppScriptingEnvironment.h"
#include "Platform/Application/PlatformObject.h"
#include "Platform/CrashReports/CrashReporter.h"
#include "Support/ScriptCalls.h"

namespace
{
MonoClass* Reader()
{
    return AppScriptingTest::AppClass("PlatformObjects");
}

// The argument list holds the address of the local handle, not the handle itself, because Mono's
// invoke takes value arguments by pointer. The managed method therefore receives the object's
// address, and a null object arrives as zero.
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
    // The text is the code, then the description and the reason, with "null" for a string the
    // error does not carry. A null handle reads like an error with code 0 and no strings.
    const Case cases[] = {
        {new PlatformError("ADErrorDomain", 3, std::string("Ad inventory unavailable"), std::string("No ads today")),
         "3 Ad inventory unavailable / No ads today"},
        {new PlatformError("NSCocoaErrorDomain", 3010, std::nullopt), "3010 null / null"},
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
    // A new object starts with one reference: the managed retain below brings the count to 2 and
    // the managed release brings it back to 1.
    PlatformNotification* const notification = new PlatformNotification("held");
    void* handle = notification;
    MonoObject* const same = TestSupport::CallStatic(Reader(), "RetainReturnsTheObject", {&handle});
    ASSERT_NE(same, nullptr);
    // The managed bool comes back boxed, so the result object is unboxed before it is read.
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(same)));
    EXPECT_EQ(notification->GetRetainCount(), 2);
    TestSupport::CallStatic(Reader(), "Release", {&handle});
    EXPECT_EQ(notification->GetRetainCount(), 1);
    notification->Release();
}

// Handles that name no live object of the asked kind are refused, retain and release included.
TEST(PlatformObjectExports, UnknownHandlesAndHandlesOfTheWrongKindGiveNothing)
{
    PlatformNotification* const notification = new PlatformNotification("not an error");
    // The address of a plain int is readable memory that is no platform object. Its value is
    // checked again at the end, since a retain or release that wrote a count there would change
    // it.
    int unrelated = 7;
    // The first handle is live but of the wrong kind, the second was never an object. Both must
    // read exactly like a null error.
    for (void* handle : {static_cast<void*>(notification), static_cast<void*>(&unrelated)})
        EXPECT_EQ(TestSupport::CallStaticText(Reader(), "DescribeError", {&handle}), "0 null / null");
    PlatformError* const error = new PlatformError("ADErrorDomain", 3, std::string("gone"));
    void* errorHandle = error;
    EXPECT_EQ(TestSupport::CallStaticText(Reader(), "NotificationName", {&errorHandle}), "null");

    void* unknown = &unrelated;
    MonoObject* const same = TestSupport::CallStatic(Reader(), "RetainReturnsTheObject", {&unknown});
    ASSERT_NE(same, nullptr);
    EXPECT_FALSE(*static_cast<bool*>(mono_object_unbox(same))) << "an unknown handle is not retained";
    TestSupport::CallStatic(Reader(), "Release", {&unknown});
    EXPECT_EQ(unrelated, 7);

    // This drops the last reference, while errorHandle keeps the old address. The next call must
    // recognise from the address alone that the object is gone.
    error->Release();
    EXPECT_EQ(TestSupport::CallStaticText(Reader(), "DescribeError", {&errorHandle}), "0 null / null")
        << "a released object is no longer live";
    notification->Release();
}
}

namespace
{
MonoClass* WrapperReader()
{
    return AppScriptingTest::AppClass("WrapperReader");
}

TEST(PlatformObjectWrappers, TheZeroPointerGivesNoWrapper)
{
    EXPECT_EQ(TestSupport::CallStaticText(WrapperReader(), "ZeroPointers"), "True|True");
}

TEST(PlatformObjectWrappers, WrappersReadTheirObjectAndHoldOneReferenceUntilFinalized)
{
    PlatformError* const error = new PlatformError("NSCocoaErrorDomain", 3010, std::nullopt, std::string("no reason"));
    void* handle = error;
    // The wrapper made by this call takes its own reference, so the retain count is not compared
    // until Drop has run.
    EXPECT_EQ(TestSupport::CallStaticText(WrapperReader(), "DescribeError", {&handle}), "3010|null|no reason");
    PlatformNotification* const notification = new PlatformNotification("kTamsoViewDidRotate");
    void* notificationHandle = notification;
    EXPECT_EQ(TestSupport::CallStaticText(WrapperReader(), "NotificationName", {&notificationHandle}), "kTamsoViewDidRotate");

    // Drop must come before the count is read: wrappers that still wait for their finalizer would
    // be counted as well. Afterwards only the test's own reference is left.
    TestSupport::CallStatic(WrapperReader(), "Drop");
    EXPECT_EQ(error->GetRetainCount(), 1) << "finalized wrappers gave their references back";
    // One kept wrapper adds one reference, so the count goes from 1 to 2 and returns to 1 after
    // the next Drop.
    TestSupport::CallStatic(WrapperReader(), "Keep", {&handle});
    EXPECT_EQ(error->GetRetainCount(), 2);
    TestSupport::CallStatic(WrapperReader(), "Drop");
    EXPECT_EQ(error->GetRetainCount(), 1);
    error->Release();
    notification->Release();
}

// The text is returned only if the managed method runs on after its worker has thrown, so
// receiving "alive" shows that the process survived.
TEST(UnhandledScriptExceptions, AWorkersUnhandledExceptionLeavesTheProcessRunning)
{
    EXPECT_EQ(TestSupport::CallStaticText(WrapperReader(), "ThrowOnAWorker"), "alive");
}
}

namespace
{
// The runtime's unhandled-exception event raised on the main thread, as for an exception that
// escaped everything there: the registered handler ends the process at once by abort, which the
// crash reporter records.
void RaiseUnhandledExceptionOnTheMainThread(const std::string& reportFolder)
{
    // The reporter is installed here and not in the test body, so its handlers exist only in the
    // child process that is going to die.
    InstallCrashReporter(reportFolder.c_str());
    MonoException* const exception = mono_get_exception_invalid_operation("escaped everything");
    // The exception is never thrown; handing it to the runtime raises the event directly. If this
    // call returned, the function would end normally and the death test would fail.
    mono_unhandled_exception(reinterpret_cast<MonoObject*>(exception));
}

TEST(UnhandledScriptExceptions, OneOnTheMainThreadEndsTheProcessThroughTheCrashPath)
{
    // The threadsafe style starts the test program again for the child instead of continuing from
    // a bare fork, which would lose the runtime's other threads. The child runs this body from the
    // top, so it also clears the folder, but before any report is written.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path folder = std::filesystem::path(TAMSO_TEST_ATTRIBUTE_DIR) / "unhandled-exception-reports";
    std::filesystem::remove_all(folder);
    // The empty pattern accepts whatever the child prints; only the signal that ended it matters.
    EXPECT_EXIT(RaiseUnhandledExceptionOnTheMainThread(folder.string()), testing::KilledBySignal(SIGABRT), "");
    // The reports are counted in the parent after the child has died. The folder check keeps
    // directory_iterator from throwing when no folder was made, so that case fails as 0 reports
    // instead.
    int reports = 0;
    if (std::filesystem::is_directory(folder))
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
            reports += entry.path().extension() == ".tcr" ? 1 : 0;
    EXPECT_EQ(reports, 1);
    std::filesystem::remove_all(folder);
}

// The finalizer thread cannot end by itself: its uncaught exception takes the crash path too.
void FinalizeAThrowingObject(const std::string& reportFolder)
{
    InstallCrashReporter(reportFolder.c_str());
    // The sleep loop below lasts at most 200 x 50 ms = 10 s, and the abort cuts it short. Without
    // an abort the function returns and the death test fails.
    TestSupport::CallStatic(WrapperReader(), "FinalizeAThrowingObject");
    // The finalizer thread's abort may land after the wait for the finalizers returned.
    for (int waited = 0; waited < 200; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(UnhandledScriptExceptions, OneInAFinalizerEndsTheProcessThroughTheCrashPath)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The folder differs from that of the main thread test, so neither test removes the other's
    // reports.
    const std::filesystem::path folder = std::filesystem::path(TAMSO_TEST_ATTRIBUTE_DIR) / "finalizer-exception-reports";
    std::filesystem::remove_all(folder);
    EXPECT_EXIT(FinalizeAThrowingObject(folder.string()), testing::KilledBySignal(SIGABRT), "");
    std::filesystem::remove_all(folder);
}
}
