#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/MessageHandler.h"

// Stand-ins registered under the IDs of listed classes whose own code arrives later. Their
// class initialize callbacks register message handlers as the real classes do.

// Every call a stand-in receives, in order, across all stand-ins.
struct SceneEvent
{
    std::string what;  // message or operation name
    int instanceID;
    intptr_t data;
};
std::vector<SceneEvent>& SceneEvents();
// Just the names, or just the data words, of the events named what.
std::vector<std::string> SceneEventNames();
std::vector<intptr_t> SceneEventData(const std::string& what);

// Registered as Renderer (25): "OnLayersChanged", "OnTransformChanged" (int) and
// "OnDidAddComponent" registered with parameter type 0.
class TestRenderer : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(Renderer);
    using Tamso::Component::Component;
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    void OnLayersChanged(MessageData& data);
    void OnTransformChanged(MessageData& data);
    void OnDidAddComponent(MessageData& data);

    // Runs inside "OnLayersChanged", after it is recorded.
    static std::function<void(TestRenderer&)> onLayersChanged;
};

// Registered as MeshRenderer (23), derived from Renderer: only its own "OnTransformChanged".
class TestMeshRenderer : public TestRenderer
{
public:
    static constexpr int kClassID = ClassID(MeshRenderer);
    using TestRenderer::TestRenderer;
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    void OnOwnTransformChanged(MessageData& data);
};

// Registered as MeshFilter (33): "OnLayersChanged" with a wrong parameter type. It records its
// awakenings and deactivations, and may run an action when deactivated.
class TestMeshFilter : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(MeshFilter);
    using Tamso::Component::Component;
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    void OnLayersChanged(MessageData& data);

    std::function<void()> onDeactivate;
};

// Registered as MonoBehaviour (114): a catch-all for every message delivered to scripts; the
// query answers true for the names in handledMessages.
class TestScriptBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = ClassID(MonoBehaviour);
    using Behaviour::Behaviour;
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    void AddToManager() override {}
    void RemoveFromManager() override {}

    static std::vector<std::string> handledMessages;
};

// Registered as FlareLayer (124): joins the Update, FixedUpdate and LateUpdate managers with its
// execution order and records each call; onUpdate runs inside Update.
class TestPhaseBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = ClassID(FlareLayer);
    TestPhaseBehaviour(MemLabelId label, ObjectCreationMode mode);
    int GetClassIDVirtual() const override { return kClassID; }

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int executionOrder = 0;
    std::function<void()> onUpdate;

private:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};

void RegisterSceneTestClasses();
