#include "SceneTestClasses.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/EngineMessages.h"

std::vector<SceneEvent>& SceneEvents()
{
    // Created on first use, so it exists whatever the order in which other static objects are
    // initialized.
    static std::vector<SceneEvent> events;
    return events;
}

std::vector<std::string> SceneEventNames()
{
    std::vector<std::string> names;
    for (const SceneEvent& event : SceneEvents())
        names.push_back(event.what);
    return names;
}

std::vector<intptr_t> SceneEventData(const std::string& what)
{
    std::vector<intptr_t> data;
    // Log order is kept: for the events "Update" 5, "Awake" 3, "Update" 7, asking for "Update"
    // gives 5, 7. An unknown name gives an empty list.
    for (const SceneEvent& event : SceneEvents())
    {
        if (event.what == what)
            data.push_back(event.data);
    }
    return data;
}

namespace
{
void Record(const Object& object, const std::string& what, intptr_t data = 0)
{
    // The ID is stored rather than the object, so an entry stays readable after the object is
    // deleted.
    SceneEvents().push_back({what, object.GetInstanceID(), data});
}

void RecordScriptMessage(Object* receiver, int messageID, MessageData& data)
{
    Record(*receiver, GetMessageHandler().GetMessageName(messageID), data.data);
}

// Compares names at the moment of the query, so a test can change handledMessages between
// messages; while the list is empty the answer is false for each message.
bool ScriptHasMethod(Object*, int messageID, MessageData&)
{
    const std::string name = GetMessageHandler().GetMessageName(messageID);
    for (const std::string& handled : TestScriptBehaviour::handledMessages)
    {
        if (handled == name)
            return true;
    }
    return false;
}
}

std::vector<std::string> TestScriptBehaviour::handledMessages;
std::function<void(TestRenderer&)> TestRenderer::onLayersChanged;

void TestRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnLayersChanged, &ForwardMessage<TestRenderer, &TestRenderer::OnLayersChanged>);
    RegisterMessageCallback(kClassID, kOnTransformChanged,
                            &ForwardMessage<TestRenderer, &TestRenderer::OnTransformChanged>, kMessageParamInt);
    RegisterMessageCallback(kClassID, kOnDidAddComponent,
                            &ForwardMessage<TestRenderer, &TestRenderer::OnDidAddComponent>);
}

void TestRenderer::OnLayersChanged(MessageData& data)
{
    Record(*this, "Renderer.OnLayersChanged", data.data);
    // Runs last, so whatever the action triggers is logged after this event.
    if (onLayersChanged)
        onLayersChanged(*this);
}

void TestRenderer::OnTransformChanged(MessageData& data)
{
    Record(*this, "Renderer.OnTransformChanged", data.GetInt());
}

void TestRenderer::OnDidAddComponent(MessageData& data)
{
    Record(*this, "Renderer.OnDidAddComponent", data.GetPointer<Object>()->GetInstanceID());
}

void TestMeshRenderer::InitializeClass()
{
    // Registers its own handler under its own class ID; the different event name shows which of
    // the two handlers ran.
    RegisterMessageCallback(kClassID, kOnTransformChanged,
                            &ForwardMessage<TestMeshRenderer, &TestMeshRenderer::OnOwnTransformChanged>,
                            kMessageParamInt);
}

void TestMeshRenderer::OnOwnTransformChanged(MessageData& data)
{
    Record(*this, "MeshRenderer.OnTransformChanged", data.GetInt());
}

void TestMeshFilter::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnLayersChanged, &ForwardMessage<TestMeshFilter, &TestMeshFilter::OnLayersChanged>,
                            kMessageParamInt);
}

void TestMeshFilter::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    Record(*this, "Awake", awakeMode);
}

void TestMeshFilter::Deactivate(DeactivateOperation operation)
{
    Record(*this, "Deactivate", operation);
    if (onDeactivate)
        onDeactivate();
}

void TestMeshFilter::OnLayersChanged(MessageData& data)
{
    Record(*this, "MeshFilter.OnLayersChanged", data.data);
}

void TestScriptBehaviour::InitializeClass()
{
    RegisterAllMessagesCallback(kClassID, &RecordScriptMessage, &ScriptHasMethod);
}

// One node for each manager lets the behaviour sit in three lists at once.
TestPhaseBehaviour::TestPhaseBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

void TestPhaseBehaviour::Update()
{
    // Logging the order as data lets SceneEventData("Update") show the sequence: 5, 7 means the
    // behaviour with order 5 ran first.
    Record(*this, "Update", executionOrder);
    if (onUpdate)
        onUpdate();
}

void TestPhaseBehaviour::FixedUpdate()
{
    Record(*this, "FixedUpdate", executionOrder);
}

void TestPhaseBehaviour::LateUpdate()
{
    Record(*this, "LateUpdate", executionOrder);
}

void TestPhaseBehaviour::AddToManager()
{
    // executionOrder is read here, so it must be set before the behaviour joins the managers.
    GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
}

void TestPhaseBehaviour::RemoveFromManager()
{
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
}

void RegisterSceneTestClasses()
{
    RegisterClassImplementation<TestRenderer>(&TestRenderer::InitializeClass);
    RegisterClassImplementation<TestMeshRenderer>(&TestMeshRenderer::InitializeClass);
    RegisterClassImplementation<TestMeshFilter>(&TestMeshFilter::InitializeClass);
    RegisterClassImplementation<TestScriptBehaviour>(&TestScriptBehaviour::InitializeClass);
    // Registers no message handlers, so it has no initialize callback.
    RegisterClassImplementation<TestPhaseBehaviour>();
}
