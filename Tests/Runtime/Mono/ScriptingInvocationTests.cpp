/*
 * Exercises calls from native code into managed methods: argument and target checks, exceptions
 * and their log entries, return values, static calls by name, and default constructors. Many tests
 * wrap a method from the manager's registry in an invocation, add arguments, and then either ask
 * Check for a verdict or invoke it. The static-call and constructor tests use free helper
 * functions instead. A LogCapture local to a test shows whether a failure was reported or stayed
 * silent, which is part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <thread>

#include "LogCapture.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "ScriptingTestEnvironment.h"

namespace
{
ScriptingMethod* Method(const char* className, const char* methodName)
{
    return GetMonoManager().GetScriptingMethodRegistry().GetMethod("TamsoTests", className, methodName);
}

// Allocation and construction are separate steps in this API; callers get the object after both.
ScriptingObjectPtr NewObject(const char* className)
{
    ScriptingObjectPtr object = ScriptingObjectNew(AsScripting(ScriptingTest::TestClass(className)));
    CallDefaultConstructorLogged(object);
    return object;
}

int UnboxInt(ScriptingObjectPtr boxed)
{
    // Unboxing gives a pointer into the managed object, so the value is copied out at once. The
    // object must be a boxed 32-bit integer, since nothing here checks its class.
    return *static_cast<int*>(mono_object_unbox(AsMono(boxed)));
}

TEST(ScriptingInvocation, ExtraArgumentsFailTheCheckSilentlyUntilAdjusted)
{
    LogCapture capture;
    ScriptingInvocation invocation(Method("Invoked", "Add"));
    invocation.arguments.AddInt(2);
    invocation.arguments.AddInt(40);
    invocation.arguments.AddInt(1000);
    EXPECT_FALSE(invocation.Check());
    EXPECT_TRUE(capture.Text().empty()) << capture.Text();
    // The method takes two parameters, so the adjustment drops the trailing 1000 and keeps the
    // order of the rest: 2 + 40 = 42.
    invocation.AdjustArgumentCount();
    EXPECT_EQ(invocation.arguments.GetCount(), 2);
    ASSERT_TRUE(invocation.Check());
    EXPECT_EQ(UnboxInt(invocation.InvokeChecked()), 42);
}

TEST(ScriptingInvocation, ObjectArgumentsMustDeriveFromTheParameterClass)
{
    ScriptingInvocation byInterface(Method("Invoked", "TakesProbe"));
    byInterface.arguments.AddObject(NewObject("ProbeImplementation"));
    // Implementing the parameter's interface is not enough. The check follows the chain of base
    // classes, so an interface-typed parameter refuses even an object that implements it.
    EXPECT_FALSE(byInterface.Check());

    ScriptingInvocation byBase(Method("Invoked", "Describe"));
    byBase.arguments.AddObject(NewObject("Derived"));
    EXPECT_TRUE(byBase.Check());
    // The invocation is used again, so its arguments are emptied first. Otherwise the next object
    // would be a second argument, and the check could fail for the count instead of the class.
    byBase.arguments.SetCount(0);
    byBase.arguments.AddObject(NewObject("ProbeImplementation"));
    EXPECT_FALSE(byBase.Check());
}

TEST(ScriptingInvocation, TargetMustFitTheMethod)
{
    LogCapture capture;
    ScriptingInvocationNoArgs missing;
    EXPECT_FALSE(missing.Check());
    EXPECT_TRUE(capture.Contains("Failed to call function because it was null"));

    ScriptingInvocationNoArgs instance(Method("Invoked", "IsTrue"));
    // An instance method without a target is refused; the static method below is refused for the
    // opposite reason, a target it cannot use.
    EXPECT_FALSE(instance.Check());
    EXPECT_TRUE(capture.Contains("Failed to call instance function IsTrue because the no object was provided"));

    ScriptingInvocationNoArgs staticCall(Method("Invoked", "Throw"));
    staticCall.object = NewObject("Invoked");
    EXPECT_FALSE(staticCall.Check());
    EXPECT_TRUE(capture.Contains("Failed to call static function Throw because an object was provided"));
}

TEST(ScriptingInvocation, AnExceptionIsKeptAndLoggedWithItsStackTrace)
{
    LogCapture capture;
    ScriptingInvocationNoArgs invocation(Method("Invoked", "Throw"));
    invocation.logContext = 1234;
    // Null alone does not prove a failure, because a method may also return null or nothing. The
    // exception field is what tells the two apart.
    EXPECT_EQ(invocation.InvokeDefault(), nullptr);
    ASSERT_NE(invocation.exception, nullptr);
    EXPECT_STREQ(GetScriptingClassName(GetScriptingObjectClass(invocation.exception)), "InvalidOperationException");
    EXPECT_TRUE(capture.Contains("InvalidOperationException: boom\n")) << capture.Text();
    EXPECT_TRUE(capture.Contains("TamsoTests.Invoked.Throw ()")) << capture.Text();
    EXPECT_TRUE(capture.Contains("InvocationProbes.cs:")) << capture.Text();
    // Only the text before the line number is matched, so edits that move the throwing line in the
    // probe source do not break the test.
    EXPECT_TRUE(capture.Contains("(Filename: /") && capture.Contains("InvocationProbes.cs Line: ")) << capture.Text();
}

TEST(ScriptingInvocation, AnExceptionWithoutLoggingLeavesNoEntry)
{
    LogCapture capture;
    ScriptingInvocationNoArgs invocation(Method("Invoked", "Throw"));
    invocation.logException = false;
    ScriptingObjectPtr exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    EXPECT_NE(exception, nullptr);
    // The same exception is handed out twice, through the out parameter and in the invocation's
    // own field.
    EXPECT_EQ(invocation.exception, exception);
    EXPECT_TRUE(capture.Text().empty()) << capture.Text();
}

// When the text of an exception cannot be extracted, one entry names the class the extractor
// raised and the first exception leaves no entry of its own.
TEST(ScriptingInvocation, AnExceptionWhoseTextCannotBeExtractedLeavesOneEntryNamingTheSecond)
{
    LogCapture capture;
    // The object passed is not an exception at all, which makes the managed extractor raise an
    // ArgumentException of its own. The prefix belongs to the normal entry and so must not appear.
    LogScriptingException(NewObject("Invoked"), 0, "prefix: ");
    EXPECT_EQ(capture.Entries().size(), 1u) << capture.Text();
    EXPECT_TRUE(capture.Contains("Couldn't extract exception string from exception (another exception of class "
                                 "'ArgumentException' was thrown while processing the stack trace)"))
        << capture.Text();
    EXPECT_FALSE(capture.Contains("prefix: "));
}

TEST(ScriptingInvocation, ReturnsBooleansFromTheBoxedValue)
{
    ScriptingInvocationNoArgs invocation(Method("Invoked", "IsTrue"));
    invocation.object = NewObject("Invoked");
    ScriptingObjectPtr exception = nullptr;
    EXPECT_TRUE(invocation.InvokeReturningBool(&exception));
    // The returned boolean has no value for "failed", so the exception is checked as well.
    EXPECT_EQ(exception, nullptr);
}

TEST(ScriptingInvocation, StringArgumentsCrossAsManagedStrings)
{
    ScriptingInvocation invocation(Method("Invoked", "Echo"));
    invocation.arguments.AddString(nullptr);
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(invocation.InvokeChecked())), "");
    ScriptingInvocation named("TamsoTests", "Invoked", "Echo");
    // The letters ü and ß take two bytes each in UTF-8 but one UTF-16 unit each in a managed
    // string, so this fails if either direction copies bytes without converting.
    named.arguments.AddString("grüße");
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(named.InvokeChecked())), "grüße");
}

TEST(ScriptingArgumentsBound, AnEleventhArgumentIsRefused)
{
    LogCapture capture;
    ScriptingArguments arguments;
    for (int i = 0; i < ScriptingArguments::kMaxArguments; ++i)
        arguments.AddInt(i);
    // Filling all ten places, with the values 0 to 9, is still within the bound and logs nothing.
    EXPECT_FALSE(capture.Contains("at most 10"));
    arguments.AddFloat(1.0f);
    arguments.AddObject(nullptr);
    EXPECT_EQ(arguments.GetCount(), ScriptingArguments::kMaxArguments);
    EXPECT_EQ(capture.Count("A scripting call takes at most 10 arguments"), 2);
    // A refused argument overwrites nothing: the last place still points at the integer 9 after
    // both attempts. Each refusal has logged its own entry, whatever the argument's type.
    EXPECT_EQ(*static_cast<int*>(arguments.InArgs()[9]), 9);
}

TEST(ScriptingStaticCalls, MissingMethodsAreReported)
{
    LogCapture capture;
    EXPECT_EQ(CallStaticMethod(AsScripting(ScriptingTest::TestClass("Invoked")), "Nope", nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Couldn't call method Nope in class Invoked because it wasn't found."));
    EXPECT_EQ(CallStaticMethodByClassName("StackTraceUtility", "Nope", nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Couldn't call method Nope because the class StackTraceUtility couldn't be found."));
    EXPECT_EQ(CallStaticMethodByClassName("NoSuchClass", "Nope", nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Couldn't call method Nope because the class NoSuchClass couldn't be found."));
}

TEST(ScriptingStaticCalls, CallsByClassNameInTheEngineNamespace)
{
    void* arguments[] = {AsMono(CreateScriptingString("at TamsoTests.Invoked.Nested () [0x00001] in /x/Game.cs:9 "))};
    const std::string folder = ScriptingTest::DataFolder() + "/";
    void* folderArguments[] = {AsMono(CreateScriptingString(folder.c_str()))};
    CallStaticMethodByClassName("StackTraceUtility", "SetProjectFolder", folderArguments);
    bool strip = true;
    // Mono takes an object argument as the object pointer itself and a value type by address, so
    // the string goes in directly and the flag through a pointer.
    void* postprocessArguments[] = {arguments[0], &strip};
    ScriptingObjectPtr result = CallStaticMethodByClassName("StackTraceUtility", "PostprocessStacktrace", postprocessArguments);
    // The leading "at " and the "[0x00001]" offset are gone, the source position has moved into
    // "(at ...)", and a newline ends the frame. The path stays whole because it does not lie under
    // the project folder set above.
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(result)),
              "TamsoTests.Invoked.Nested () (at /x/Game.cs:9)\n");
}

TEST(ScriptingStaticCalls, AnUnattachedThreadCallsNothing)
{
    LogCapture capture;
    // This non-null marker is never dereferenced. It proves that the null checked below was
    // returned by the call and was not just the initial value.
    ScriptingObjectPtr result = AsScripting(reinterpret_cast<MonoObject*>(1));
    // A new native thread is unknown to Mono until it is attached. Joining before the checks makes
    // it safe to read the result and the log that the thread wrote.
    std::thread([&] { result = CallStaticMethodByClassName("StackTraceUtility", "ExtractStackTrace", nullptr); }).join();
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(capture.Contains("Thread is not attached to scripting runtime"));
}

TEST(ScriptingConstructors, RunsOnlyAParameterlessConstructor)
{
    MonoClass* invoked = ScriptingTest::TestClass("Invoked");
    ScriptingObjectPtr object = ScriptingObjectNew(AsScripting(invoked));
    ScriptingObjectPtr exception = AsScripting(reinterpret_cast<MonoObject*>(1));
    CallDefaultConstructor(object, &exception);
    EXPECT_EQ(exception, nullptr);
    int constructed = 0;
    mono_field_get_value(AsMono(object), mono_class_get_field_from_name(invoked, "constructed"), &constructed);
    // The constructor's own value shows that it ran, and the marker in the exception variable has
    // been replaced by null.
    EXPECT_EQ(constructed, 7);

    MonoClass* parameterized = ScriptingTest::TestClass("OnlyParameterizedConstructor");
    ScriptingObjectPtr other = ScriptingObjectNew(AsScripting(parameterized));
    exception = AsScripting(reinterpret_cast<MonoObject*>(1));
    // With no parameterless constructor there is nothing to run. That is not an error: the
    // exception is still reset to null, and the object keeps its zeroed fields.
    CallDefaultConstructor(other, &exception);
    EXPECT_EQ(exception, nullptr);
    constructed = -1;
    mono_field_get_value(AsMono(other), mono_class_get_field_from_name(parameterized, "constructed"), &constructed);
    EXPECT_EQ(constructed, 0);
}
}
