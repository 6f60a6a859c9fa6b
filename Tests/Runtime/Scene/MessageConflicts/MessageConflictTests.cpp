/*
 * Defines two engine messages a second time, with differing options or parameter, and checks what
 * is reported when the message handler is created. The environment prepares the runtime and its
 * class registry before the test runs. The definitions are globals, so they exist before the
 * handler does, and its creation compares them, logs the conflicts and writes a number into every
 * definition.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

// Second definitions of engine messages, as another part of the program could make them.
MessageIdentifier kSecondLayersChanged("OnLayersChanged", kMessageOptionScripts);
MessageIdentifier kSecondLevelWasLoaded("OnLevelWasLoaded", kMessageOptionScripts, kMessageParamFloat, "Level");

namespace
{
class MessageConflictEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The initialize callbacks run first, then the classes are registered, and only then is
        // the registry built from them.
        RunInitializeCallbacks();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
    }

    void TearDown() override { RunCleanupCallbacks(); }
};

// Registered while globals are initialized, so it is in place before the tests start. The test
// framework takes ownership of the environment and deletes it.
const testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new MessageConflictEnvironment);

TEST(MessageConflicts, ConflictingDefinitionsAreReportedAndTheFirstStays)
{
    // The capture has to start before the handler is created, because the conflicts are logged
    // during that call.
    LogCapture capture;
    CreateMessageHandler();
    const MessageHandler& handler = GetMessageHandler();

    EXPECT_EQ(2, capture.Count("There are conflicting definitions of the message: OnLevelWasLoaded. The parameter of "
                               "one message has to be the same across all definitions of that message."));
    EXPECT_EQ(1, capture.Count("There are conflicting options of the message: OnLayersChanged"));
    // A conflict in the parameter is not reported as a conflict in the options as well.
    EXPECT_EQ(0, capture.Count("conflicting options of the message: OnLevelWasLoaded"));
    // Each name is numbered once and every definition of it carries the number.
    EXPECT_EQ(52, handler.MessageNameToID("ShiftLightmapIndex"));
    EXPECT_EQ(31, kOnLayersChanged.messageID);
    EXPECT_EQ(31, kSecondLayersChanged.messageID);
    EXPECT_EQ(kOnLevelWasLoaded.messageID, kSecondLevelWasLoaded.messageID);
    DestroyMessageHandler();
}
}
