/*
 * Pins down the engine messages: their definitions and numbers, the handler's tables of which
 * class takes which message, and the delivery of a message to the components of a game object. One
 * table of expected values drives the numbering tests, while the table tests query the handler
 * returned by GetMessageHandler. The dispatch tests build objects through SceneFixture, trigger a
 * message and read back the recorded events. The handler and the static hooks on the test
 * components are shared between tests, so a test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "SceneFixture.h"
#include "SceneTestEnvironment.h"

namespace
{
struct ExpectedMessage
{
    const MessageIdentifier* identifier;
    const char* name;
    int options;
    int parameterType;
    // Set only in rows whose parameterType is 100000; null elsewhere, including some rows of that
    // same type.
    const char* scriptParameterName;
    // Position of the name among the numbered messages in alphabetical order, from
    // ForceRecreateCollider at 0 to ShiftLightmapIndex at 52. Under that order, a message inserted
    // in the middle raises each later number by one. The value is -1 for OnDestroyedComponent,
    // which takes no number: OnControllerColliderHit is 16 and OnDidAddComponent, the next
    // numbered name, is 17.
    int messageID;
};

// Every engine message with its definition and the number the handler gives it.
const ExpectedMessage kExpectedMessages[] = {
    {&kOnTriggerEnter, "OnTriggerEnter", 1, 56, nullptr, 43},
    {&kOnTriggerExit, "OnTriggerExit", 1, 56, nullptr, 45},
    {&kOnTriggerStay, "OnTriggerStay", 1, 56, nullptr, 47},
    {&kOnCollisionEnter, "OnCollisionEnter", 1, 100004, nullptr, 9},
    {&kOnCollisionExit, "OnCollisionExit", 1, 100004, nullptr, 11},
    {&kOnCollisionStay, "OnCollisionStay", 1, 100004, nullptr, 13},
    {&kOnCollisionEnter2D, "OnCollisionEnter2D", 1, 100007, nullptr, 10},
    {&kOnCollisionExit2D, "OnCollisionExit2D", 1, 100007, nullptr, 12},
    {&kOnCollisionStay2D, "OnCollisionStay2D", 1, 100007, nullptr, 14},
    {&kOnTriggerEnter2D, "OnTriggerEnter2D", 1, 53, nullptr, 44},
    {&kOnTriggerExit2D, "OnTriggerExit2D", 1, 53, nullptr, 46},
    {&kOnTriggerStay2D, "OnTriggerStay2D", 1, 53, nullptr, 48},
    {&kOnJointBreak, "OnJointBreak", 1, 100002, nullptr, 30},
    {&kOnTransformChanged, "OnTransformChanged", 0, 100000, nullptr, 42},
    {&kOnParticleCollision, "OnParticleCollision", 1, 1, nullptr, 34},
    {&kOnDidModifyMeshValidity, "OnDidModifyMeshValidity", 0, 0, nullptr, 23},
    {&kOnDidModifyMeshDelete, "OnDidModifyMeshDelete", 0, 43, nullptr, 22},
    {&kOnDidModifyMeshBounds, "OnDidModifyMeshBounds", 0, 0, nullptr, 21},
    {&kOnDidModifyMesh, "OnDidModifyMesh", 0, 0, nullptr, 20},
    {&kOnLayersChanged, "OnLayersChanged", 0, 0, nullptr, 31},
    {&kOnDestroyedComponent, "OnDestroyedComponent", 2, 0, nullptr, -1},
    {&kOnDidAddComponent, "OnDidAddComponent", 0, 2, nullptr, 17},
    {&kOnBecameVisible, "OnBecameVisible", 1, 0, nullptr, 8},
    {&kOnBecameInvisible, "OnBecameInvisible", 1, 0, nullptr, 7},
    {&kOnWillRenderObject, "OnWillRenderObject", 5, 0, nullptr, 49},
    {&kOnPreCull, "OnPreCull", 5, 0, nullptr, 38},
    {&kOnPostRender, "OnPostRender", 5, 0, nullptr, 37},
    {&kOnPreRender, "OnPreRender", 5, 0, nullptr, 39},
    {&kOnControllerColliderHit, "OnControllerColliderHit", 1, 100003, nullptr, 16},
    {&kOnAnimatorMove, "OnAnimatorMove", 5, 0, nullptr, 2},
    {&kOnAnimatorMoveBuiltin, "OnAnimatorMoveBuiltin", 0, 100006, nullptr, 3},
    {&kOnAnimatorIK, "OnAnimatorIK", 5, 100000, nullptr, 1},
    {&kForceRecreateCollider, "ForceRecreateCollider", 0, 0, nullptr, 0},
    {&kRecreateRigidBodyDependencies2D, "RecreateRigidBodyDependencies2D", 0, 50, nullptr, 50},
    {&kOnServerInitialized, "OnServerInitialized", 1, 100000, "NetworkPlayer", 40},
    {&kOnPlayerConnected, "OnPlayerConnected", 1, 100000, "NetworkPlayer", 35},
    {&kOnConnectedToServer, "OnConnectedToServer", 1, 0, nullptr, 15},
    {&kOnPlayerDisconnected, "OnPlayerDisconnected", 1, 100000, "NetworkPlayer", 36},
    {&kOnDisconnectedFromServer, "OnDisconnectedFromServer", 1, 100000, "NetworkDisconnection", 27},
    {&kOnFailedToConnect, "OnFailedToConnect", 1, 100000, "NetworkConnectionError", 28},
    {&kOnFailedToConnectToMasterServer, "OnFailedToConnectToMasterServer", 1, 100000, "NetworkConnectionError", 29},
    {&kOnDisconnectedFromMasterServer, "OnDisconnectedFromMasterServer", 1, 100000, "NetworkDisconnection", 26},
    {&kOnMasterServerEvent, "OnMasterServerEvent", 1, 100000, "MasterServerEvent", 33},
    {&kOnLevelWasLoaded, "OnLevelWasLoaded", 1, 100000, nullptr, 32},
    {&kOnApplicationPause, "OnApplicationPause", 1, 100001, nullptr, 5},
    {&kOnApplicationFocus, "OnApplicationFocus", 1, 100001, nullptr, 4},
    {&kOnApplicationQuit, "OnApplicationQuit", 1, 0, nullptr, 6},
    {&kOnTerrainChanged, "OnTerrainChanged", 1, 100000, "TerrainChangedFlags", 41},
    {&kSetLightmapIndex, "SetLightmapIndex", 1, 100000, nullptr, 51},
    {&kShiftLightmapIndex, "ShiftLightmapIndex", 1, 100000, nullptr, 52},
    {&kOnDidModifyAnimatorController, "OnDidModifyAnimatorController", 0, 0, nullptr, 18},
    {&kOnDidModifyMotion, "OnDidModifyMotion", 0, 0, nullptr, 24},
    {&kOnDidVelocityChange, "OnDidVelocityChange", 4, 100005, nullptr, 25},
    {&kOnDidModifyAvatar, "OnDidModifyAvatar", 0, 0, nullptr, 19},
};

TEST(MessageNumbering, EveryEngineMessageHasItsDefinitionAndNumber)
{
    const MessageHandler& handler = GetMessageHandler();
    // The table has 54 rows, but the one with -1 is not counted.
    EXPECT_EQ(53, handler.GetMessageCount());
    EXPECT_EQ(235, handler.GetClassCount());
    for (const ExpectedMessage& expected : kExpectedMessages)
    {
        SCOPED_TRACE(expected.name);
        const MessageIdentifier& message = *expected.identifier;
        EXPECT_STREQ(expected.name, message.name);
        EXPECT_EQ(expected.options, message.options);
        EXPECT_EQ(expected.parameterType, message.parameterType);
        if (expected.scriptParameterName == nullptr)
            EXPECT_EQ(nullptr, message.scriptParameterName);
        else
            EXPECT_STREQ(expected.scriptParameterName, message.scriptParameterName);
        EXPECT_EQ(expected.messageID, message.messageID);
        // An unnumbered message has no index to look up, so the lookups are limited to IDs from 0
        // upwards; they check name to number and back.
        if (expected.messageID >= 0)
        {
            EXPECT_STREQ(expected.name, handler.GetMessageName(expected.messageID));
            EXPECT_EQ(expected.messageID, handler.MessageNameToID(expected.name));
            EXPECT_EQ(expected.messageID, handler.GetMessageIdentifier(expected.messageID).messageID);
        }
    }
    EXPECT_EQ(-1, handler.MessageNameToID("OnDestroyedComponent"));
}

TEST(MessageNumbering, TheListHoldsEachEngineMessageOnceInDefinitionOrder)
{
    const MessageIdentifierNode* const head = GetMessageIdentifierList();
    // The list is circular and its head is a sentinel, so the first entry is head->next and the
    // walk is complete on returning to the head.
    const MessageIdentifierNode* node = head->next;
    for (const ExpectedMessage& expected : kExpectedMessages)
    {
        // A list shorter than the table arrives back at the head here; the assertion stops before
        // the head is read as an entry.
        ASSERT_NE(head, node);
        EXPECT_EQ(expected.identifier, node->identifier);
        node = node->next;
    }
    // Catches surplus entries: with one too many, node would still point at it instead of the
    // head.
    EXPECT_EQ(head, node);
}

TEST(MessageTables, ADerivedClassTakesItsNearestBasesHandlersUnlessItHasItsOwn)
{
    const MessageHandler& handler = GetMessageHandler();
    const int renderer = ClassID(Renderer);
    const int meshRenderer = ClassID(MeshRenderer);
    // MeshRenderer has no handler of its own for this message and takes the one of Renderer; for
    // kOnTransformChanged below it has its own.
    EXPECT_TRUE(handler.HasMessageCallback(meshRenderer, kOnLayersChanged.messageID));
    EXPECT_TRUE(handler.HasMessageCallback(renderer, kOnLayersChanged.messageID));
    EXPECT_TRUE(handler.HasMessageCallback(meshRenderer, kOnTransformChanged.messageID));
    EXPECT_FALSE(handler.HasMessageCallback(meshRenderer, kOnBecameVisible.messageID));
    EXPECT_FALSE(handler.HasMessageCallback(ClassID(Transform), kOnLayersChanged.messageID));
    EXPECT_FALSE(handler.HasMessageCallback(ClassID(GameObject), kOnLayersChanged.messageID));
}

TEST(MessageTables, AHandlerOfAnotherParameterTypeIsReportedAndDropped)
{
    // The handler for class 33 expects type 100000 while kOnLayersChanged is defined with 0. The
    // complaint is read from the startup log because it arises when the tables are built, not
    // during this test.
    EXPECT_NE(std::string::npos,
              SceneStartupLog().find("The message: OnLayersChanged in the class with classID: 33 uses a parameter "
                                     "type that is different from the message's parameter type: 100000 != 0."));
    EXPECT_FALSE(GetMessageHandler().HasMessageCallback(ClassID(MeshFilter), kOnLayersChanged.messageID));
    // Registered with type 0: taken whatever the message's parameter.
    EXPECT_TRUE(GetMessageHandler().HasMessageCallback(ClassID(Renderer), kOnDidAddComponent.messageID));
}

TEST(MessageTables, TheCatchAllTakesOnlyMessagesForScripts)
{
    const MessageHandler& handler = GetMessageHandler();
    const int script = ClassID(MonoBehaviour);
    // Bit 1 of the message's options decides: 1 and 5 (4 | 1) are taken, while 0 and 4 below are
    // refused.
    EXPECT_TRUE(handler.HasMessageCallback(script, kOnBecameVisible.messageID));
    EXPECT_TRUE(handler.HasMessageCallback(script, kOnWillRenderObject.messageID));
    EXPECT_FALSE(handler.HasMessageCallback(script, kOnTransformChanged.messageID));
    EXPECT_FALSE(handler.HasMessageCallback(script, kOnDidVelocityChange.messageID));
}

// Switches the message off class by class until no class with objects takes it, then turns a
// single class on again to show that one is enough.
TEST(MessageTables, AMessagesReceiversAreTheClassesWithObjectsThatTakeItNow)
{
    MessageHandler& handler = GetMessageHandler();
    const int message = kOnTransformChanged.messageID;
    ASSERT_TRUE(handler.HasReceiverClasses(message));
    std::vector<int> switchedOff;
    bool anAbstractClassTakesIt = false;
    for (int classID = 0; classID < handler.GetClassCount(); ++classID)
    {
        if (!handler.HasMessageCallback(classID, message))
            continue;
        // A class ID without a record is treated like a concrete class and switched off. An
        // abstract class stays on, so the later check proves that it does not count as a receiver.
        const ClassRecord* const record = Object::FindClassRecord(classID);
        if (record != nullptr && record->isAbstract)
        {
            anAbstractClassTakesIt = true;
            continue;
        }
        handler.SetMessageEnabled(classID, message, false);
        switchedOff.push_back(classID);
    }
    // The renderer base takes it too, but has no objects of its own.
    EXPECT_TRUE(anAbstractClassTakesIt);
    EXPECT_FALSE(handler.HasReceiverClasses(message));
    // Switching acts on one pair of class and message, so another message keeps its receivers.
    EXPECT_TRUE(handler.HasReceiverClasses(kOnLayersChanged.messageID));
    ASSERT_FALSE(switchedOff.empty());
    handler.SetMessageEnabled(switchedOff.back(), message, true);
    EXPECT_TRUE(handler.HasReceiverClasses(message));
    // The handler is shared, so later tests need the original state back; the last class is
    // already on and is simply set again.
    for (const int classID : switchedOff)
        handler.SetMessageEnabled(classID, message, true);
}

TEST(MessageTables, RegistrationsAfterTheTablesAreBuiltChangeNothing)
{
    // The tables were built before this point, so the new callback never reaches them.
    // MeshRenderer must stay without kOnBecameVisible, which an earlier test expects too, whatever
    // order they run in.
    RegisterMessageCallback(ClassID(MeshRenderer), kOnBecameVisible,
                            &ForwardMessage<TestMeshRenderer, &TestMeshRenderer::OnOwnTransformChanged>);
    EXPECT_FALSE(GetMessageHandler().HasMessageCallback(ClassID(MeshRenderer), kOnBecameVisible.messageID));
}

class MessageDispatch : public SceneFixture
{
};

TEST_F(MessageDispatch, OnlyComponentsWhoseClassTakesTheMessageAreCalled)
{
    Tamso::GameObject& gameObject = MakeGameObject("Dispatch");
    TestMeshRenderer& renderer = AddComponent<TestMeshRenderer>(gameObject);
    AddComponent<TestMeshFilter>(gameObject);
    // Discards whatever creating the components recorded, so that the count below covers SetLayer
    // alone.
    SceneEvents().clear();

    gameObject.SetLayer(3);

    // Of the three components, the transform has no handler for the message and the mesh filter's
    // was dropped for its parameter type.
    ASSERT_EQ(1u, SceneEvents().size());
    EXPECT_EQ("Renderer.OnLayersChanged", SceneEvents()[0].what);
    EXPECT_EQ(renderer.GetInstanceID(), SceneEvents()[0].instanceID);
}

TEST_F(MessageDispatch, SendMessageToObjectTestsTheReceiversClass)
{
    Tamso::GameObject& gameObject = MakeGameObject("Receiver");
    TestMeshRenderer& renderer = AddComponent<TestMeshRenderer>(gameObject);
    SceneEvents().clear();

    MessageData data = MessageData::FromInt(7);
    SendMessageToObject(renderer, kOnTransformChanged, data);
    SendMessageToObject(TransformOf(gameObject), kOnTransformChanged, data);

    // Two sends but one event: the transform's class does not take the message, so the second send
    // is dropped. The integer reaches the renderer unchanged.
    ASSERT_EQ(1u, SceneEvents().size());
    EXPECT_EQ("MeshRenderer.OnTransformChanged", SceneEvents()[0].what);
    EXPECT_EQ(7, SceneEvents()[0].data);
}

TEST_F(MessageDispatch, ScriptsAreAskedWhetherTheyHandleAMessage)
{
    Tamso::GameObject& gameObject = MakeGameObject("Scripted");
    AddComponent<TestScriptBehaviour>(gameObject);
    TestScriptBehaviour::handledMessages = {"OnBecameVisible"};

    EXPECT_TRUE(gameObject.WillHandleMessage(kOnBecameVisible));
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnBecameInvisible));
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnTransformChanged));
    // The list is static and would leak into other tests. It shapes the answers of
    // WillHandleMessage, not the sending: the message below is delivered although the list is
    // empty.
    TestScriptBehaviour::handledMessages.clear();

    SceneEvents().clear();
    MessageData data = MessageData::FromBool(true);
    gameObject.SendMessageToComponents(kOnApplicationPause, data);
    ASSERT_EQ(1u, SceneEvents().size());
    EXPECT_EQ("OnApplicationPause", SceneEvents()[0].what);
    EXPECT_EQ(1, SceneEvents()[0].data);
}

TEST_F(MessageDispatch, WhenAHandlerRemovesAnEarlierEntryTheEntryLandingOnTheCurrentIndexIsSkipped)
{
    Tamso::GameObject& gameObject = MakeGameObject("Shifting");
    AddComponent<TestMeshFilter>(gameObject);
    TestMeshRenderer& first = AddComponent<TestMeshRenderer>(gameObject);
    AddComponent<TestMeshRenderer>(gameObject);
    TestMeshRenderer& third = AddComponent<TestMeshRenderer>(gameObject);
    // Components start as transform 0, filter 1, first 2, second 3, third 4. Removing index 1
    // during the call at index 2 shifts them to first 1, second 2, third 3. The loop continues at
    // index 3, so third is called and the second renderer is missed.
    TestRenderer::onLayersChanged = [&](TestRenderer& receiver) {
        if (&receiver == &first)
            gameObject.RemoveComponentAtIndex(1);
    };
    SceneEvents().clear();

    gameObject.SetLayer(2);
    // The static hook holds references to locals of this test, so it must not outlive them.
    TestRenderer::onLayersChanged = nullptr;

    ASSERT_EQ(2u, SceneEvents().size());
    EXPECT_EQ(first.GetInstanceID(), SceneEvents()[0].instanceID);
    EXPECT_EQ(third.GetInstanceID(), SceneEvents()[1].instanceID);
    EXPECT_EQ(4, gameObject.GetComponentCount());
}
}
