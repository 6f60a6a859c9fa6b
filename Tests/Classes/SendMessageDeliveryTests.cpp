/*
 * Checks messages that native plugins send to scripts by object and method name. TamsoSendMessage
 * only queues; DrainSendMessageQueue finds the object and calls the method, and the scripts write
 * what they received to a trace that TakeTrace returns and empties. Messages queued during a drain
 * wait for the next one. The last tests leave the queue out and check how ConvertMessageArgument
 * turns native arguments into managed values, which Describe renders as text.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "AppScriptingEnvironment.h"
#include "Classes/Base/SendMessageQueue.h"
#include "LogCapture.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectScripting.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"

namespace
{
using AppScriptingTest::TakeTrace;

// Receivers in a small scene: "Receiver" at the root, "Parent" with a child "Twin"; both
// receivers carry the MessageReceiver script. Every object is destroyed after the test.
class PluginMessageDelivery : public testing::Test
{
protected:
    void SetUp() override
    {
        LogCapture quiet;
        m_Receiver = &MakeReceiver("Receiver");
        Tamso::GameObject& parent = CreateGameObjectFromScript("Parent");
        m_Objects.push_back(&parent);
        Tamso::GameObject& twin = MakeReceiver("Twin");
        twin.GetTransform()->SetParent(parent.GetTransform());
        // Empties the trace, so that anything the scripts wrote while the scene was built does not
        // show up in a test.
        TakeTrace();
    }

    void TearDown() override
    {
        // Some tests end with a message still queued. It is discarded without being delivered, as
        // it would otherwise reach the objects of the next test.
        GetSendMessageQueue().Drain([](const QueuedMessage&) {});
        // The objects are destroyed in reverse order of creation, so the child Twin goes before
        // Parent.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectWithChecks(*it, true);
    }

    Tamso::GameObject& MakeReceiver(const char* name)
    {
        Tamso::GameObject& gameObject = CreateGameObjectFromScript(name);
        m_Objects.push_back(&gameObject);
        MonoClass* receiver = AppScriptingTest::AppClass("MessageReceiver");
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_NE(AddComponentWithTypeFromScript(gameObject, ScriptingClassToSystemType(AsScripting(receiver))), nullptr);
        return gameObject;
    }

    static void Drain() { DrainSendMessageQueue(GetSendMessageQueue()); }

    Tamso::GameObject* m_Receiver = nullptr;
    std::vector<Tamso::GameObject*> m_Objects;
};

TEST_F(PluginMessageDelivery, MessagesArriveInQueueOrderInTheNextDrain)
{
    TamsoSendMessage("Receiver", "Take", "first");
    TamsoSendMessage("Receiver", "Take", "second");
    TamsoSendMessage("Receiver", "Take", "");
    // Nothing may be delivered while queuing; the calls happen only in the drain. An empty
    // argument is still a message and arrives as empty text.
    EXPECT_EQ(TakeTrace(), "");
    Drain();
    EXPECT_EQ(TakeTrace(), "Take first;Take second;Take ;");
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 0);
    Drain();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(PluginMessageDelivery, MessagesWithoutTargetOrReceiverAreReportedAndDropped)
{
    // An inactive object is not found by name, so the message to Receiver is reported as "not
    // found" although the object exists.
    m_Receiver->SetActive(false);
    LogCapture capture;
    TamsoSendMessage("Nobody", "Take", "x");
    // A null object name is treated as an empty one, which leaves the two spaces in the expected
    // message. A null method name likewise shows as nothing before the exclamation mark.
    TamsoSendMessage(nullptr, "Take", "x");
    TamsoSendMessage("Parent", "Take", "x");
    TamsoSendMessage("Receiver", "Take", "x");
    TamsoSendMessage("Parent/Twin", nullptr, "x");
    Drain();
    EXPECT_EQ(capture.Text(), "SendMessage: object Nobody not found!\n"
                              "SendMessage: object  not found!\n"
                              "SendMessage: object Parent does not have receiver for function Take!\n"
                              "SendMessage: object Receiver not found!\n"
                              "SendMessage: object Parent/Twin does not have receiver for function !\n");
    EXPECT_EQ(TakeTrace(), "");
    // The second drain adds no reports, so undeliverable messages are dropped and not tried again.
    Drain();
    EXPECT_EQ(capture.Count("SendMessage"), 5);
}

TEST_F(PluginMessageDelivery, ALeadingSlashLimitsThePathToRootObjects)
{
    LogCapture capture;
    // Twin is a child, so the rooted path does not match it. Without the slash the path through
    // its parent does, and Receiver is reached because it is a root object.
    TamsoSendMessage("/Twin", "Take", "rooted");
    TamsoSendMessage("Parent/Twin", "Take", "child");
    TamsoSendMessage("/Receiver", "Take", "root");
    Drain();
    EXPECT_EQ(capture.Text(), "SendMessage: object /Twin not found!\n");
    EXPECT_EQ(TakeTrace(), "Take child;Take root;");
}

TEST_F(PluginMessageDelivery, AMessageQueuedByAReceiverWaitsForTheNextDrain)
{
    TamsoSendMessage("Receiver", "Echo", "hello");
    TamsoSendMessage("Receiver", "Take", "after");
    // Echo queues a new message while this drain runs. "after" was already waiting and is still
    // delivered now, and the new message stays behind as the one counted below.
    Drain();
    EXPECT_EQ(TakeTrace(), "Echo hello;Take after;");
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 1);
    Drain();
    EXPECT_EQ(TakeTrace(), "Take echoed hello;");
}

TEST_F(PluginMessageDelivery, AReceiverThatAlwaysQueuesAgainGetsOneCallPerDrain)
{
    TamsoSendMessage("Receiver", "Forever", "again");
    // A drain that also took messages added while it ran would never end here. Three drains give
    // three calls, and the message queued by the last one is left for TearDown.
    for (int frame = 0; frame < 3; ++frame)
        Drain();
    EXPECT_EQ(TakeTrace(), "Forever;Forever;Forever;");
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 1);
}

// The managed value as text: "null", "int 7", "float 2.5", "string 'x'", "[a, b]".
std::string Describe(MonoObject* value)
{
    if (value == nullptr)
        return "null";
    MonoClass* klass = mono_object_get_class(value);
    // Classes are compared exactly, so a value of any other type falls through to "other" and its
    // class name and cannot pass for an int or a float.
    if (klass == mono_get_int32_class())
        return "int " + std::to_string(*static_cast<int32_t*>(mono_object_unbox(value)));
    if (klass == mono_get_single_class())
        return "float " + std::to_string(*static_cast<float*>(mono_object_unbox(value)));
    if (klass == mono_get_string_class())
    {
        // Mono allocates the UTF-8 copy, so it is freed with mono_free once the text has been
        // built from it.
        char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(value));
        const std::string text = "string '" + std::string(utf8) + "'";
        mono_free(utf8);
        return text;
    }
    // Only one-dimensional arrays of object are listed. Their elements are described by the same
    // function, so nested arrays come out as nested brackets.
    if (mono_class_get_rank(klass) == 1 && mono_class_get_element_class(klass) == mono_get_object_class())
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(value);
        std::string text = "[";
        for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            text += (i != 0 ? ", " : "") + Describe(mono_array_get(array, MonoObject*, i));
        return text + "]";
    }
    return std::string("other ") + mono_class_get_name(klass);
}

MessageArgument Argument(int kind)
{
    // Sets the kind alone and leaves the value fields at their defaults, so an unknown kind can be
    // built as well.
    MessageArgument argument;
    argument.kind = kind;
    return argument;
}

MessageArgument Integer(int value)
{
    MessageArgument argument = Argument(MessageArgument::kInteger);
    argument.intValue = value;
    return argument;
}

MessageArgument TextArgument(const char* text)
{
    MessageArgument argument = Argument(MessageArgument::kString);
    argument.stringValue = text;
    return argument;
}

MessageArgument Array(std::initializer_list<MessageArgument> elements)
{
    MessageArgument argument = Argument(MessageArgument::kArray);
    // The elements are copied into the argument, so nested arguments may be temporaries.
    argument.arrayValue.assign(elements.begin(), elements.end());
    return argument;
}

std::string Converted(const MessageArgument& argument)
{
    return Describe(AsMono(ConvertMessageArgument(argument)));
}

TEST(PluginMessageArguments, EachKindBecomesItsManagedValue)
{
    MessageArgument decimal = Argument(MessageArgument::kFloat);
    decimal.floatValue = 2.5f;
    EXPECT_EQ(Converted(Integer(-7)), "int -7");
    // std::to_string prints a float with six decimals, hence 2.500000 for 2.5.
    EXPECT_EQ(Converted(decimal), "float 2.500000");
    EXPECT_EQ(Converted(TextArgument("maze")), "string 'maze'");
    EXPECT_EQ(Converted(TextArgument("")), "string ''");
    // Bytes that are not valid UTF-8 give an empty string, not null. An unknown kind such as 9
    // does give null.
    EXPECT_EQ(Converted(TextArgument("\xff\xfe broken")), "string ''");
    EXPECT_EQ(Converted(Argument(MessageArgument::kNone)), "null");
    EXPECT_EQ(Converted(Argument(9)), "null");
    EXPECT_EQ(Converted(Array({Integer(1), TextArgument("x"), Argument(0), Array({})})), "[int 1, string 'x', null, []]");
}

TEST(PluginMessageArguments, ValuesBelowTheTenthLevelBecomeNull)
{
    MessageArgument nested = Integer(5);
    // Each round wraps a copy of the value so far in one more array, so the integer moves down one
    // level per round.
    for (int level = 0; level < 10; ++level)
        nested = Array({nested});
    // Ten arrays: the integer is level 11.
    EXPECT_EQ(Converted(nested), "[[[[[[[[[[null]]]]]]]]]]");
    // Taking off the outermost array leaves nine, which puts the integer at level 10, the last one
    // that is still converted.
    EXPECT_EQ(Converted(nested.arrayValue[0]), "[[[[[[[[[int 5]]]]]]]]]");
    EXPECT_EQ(Converted(Integer(3)), "int 3");
}
}
