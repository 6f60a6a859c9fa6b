/*
 * Builds small 2D physics scenes for tests and records the trigger and collision messages that
 * reach a recorder component. SetUp puts fresh settings and a time manager into their context
 * slots; the helpers that make objects track them, and TearDown deletes them in reverse order.
 * When a message arrives, the recorder's callback stores a copy in a list shared by the whole
 * file, then runs the one pending action if a test has set one.
 */
#include "Physics2DFixture.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"

namespace
{
std::vector<Received2D> s_Received;
std::function<void()> s_OnNextMessage;

Received2D Make(Object* receiver, int messageID)
{
    Received2D received;
    received.message = GetMessageHandler().GetMessageName(messageID);
    received.receiver = static_cast<Tamso::Component*>(receiver)->GetGameObject()->GetName();
    return received;
}

void React()
{
    if (s_OnNextMessage)
    {
        // Moved to a local and cleared before the call, so the action runs once and may itself
        // call OnNextMessage without replacing the function that is running. The explicit nullptr
        // is needed because a moved-from std::function has no specified content.
        const std::function<void()> action = std::move(s_OnNextMessage);
        s_OnNextMessage = nullptr;
        action();
    }
}
}

// Stands in for a 3D joint class, whose class initialization runs; the suite supplies it.
class MessageRecorder2D : public Tamso::Component
{
public:
    static constexpr int kClassID = ClassID(ConfigurableJoint);
    MessageRecorder2D(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    // Like a script with 2D collision handlers: the listener sends collision messages only to
    // game objects that announce them.
    uint32_t GetMessageMask() override { return 0x100; }

    static void InitializeClass()
    {
        for (const MessageIdentifier* message : {&kOnTriggerEnter2D, &kOnTriggerExit2D, &kOnTriggerStay2D})
            RegisterMessageCallback(kClassID, *message, &OnTrigger, ClassID(Collider2D));
        for (const MessageIdentifier* message : {&kOnCollisionEnter2D, &kOnCollisionExit2D, &kOnCollisionStay2D})
            RegisterMessageCallback(kClassID, *message, &OnCollision, kMessageParamCollision2D);
    }

private:
    static void OnTrigger(Object* receiver, int messageID, MessageData& data)
    {
        Received2D received = Make(receiver, messageID);
        received.partner = data.GetPointer<Collider2D>()->GetGameObject()->GetName();
        // Stored before React, so the action finds the message that set it off already in the
        // list, and messages it causes come later.
        s_Received.push_back(received);
        React();
    }
    static void OnCollision(Object* receiver, int messageID, MessageData& data)
    {
        Received2D received = Make(receiver, messageID);
        const Collision2DRecord& record = *data.GetPointer<Collision2DRecord>();
        received.swapped = record.swapped != 0;
        // Unswapped, the partner is colliderA; swapped, it is colliderB. The normal is kept as the
        // record gives it, with no sign change for a swapped one.
        received.partner = (record.swapped ? record.colliderB : record.colliderA)->GetGameObject()->GetName();
        received.normal = record.normal;
        received.pointCount = record.pointCount;
        s_Received.push_back(received);
        React();
    }
};

std::vector<Received2D>& ReceivedMessages()
{
    return s_Received;
}

std::vector<std::string> ReceivedLines()
{
    std::vector<std::string> lines;
    for (const Received2D& received : s_Received)
        lines.push_back(received.message + " " + received.receiver + " " + received.partner);
    return lines;
}

void OnNextMessage(std::function<void()> action)
{
    s_OnNextMessage = std::move(action);
}

int RecorderClassID()
{
    // The header only declares MessageRecorder2D, so tests add it through AddComponentOfClass with
    // this ID, not through the AddComponent template.
    return MessageRecorder2D::kClassID;
}

void SupplyTestRecorderClasses()
{
    RegisterClassImplementation<MessageRecorder2D>(&MessageRecorder2D::InitializeClass);
}

void Physics2DFixture::SetUp()
{
    m_Settings = static_cast<Physics2DSettings*>(Object::Produce(ClassID(Physics2DSettings), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerPtrInContext(kPhysics2DSettingsSlot, m_Settings);
    m_Settings->Reset();
    m_Settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerPtrInContext(kTimeManagerSlot, m_Time);
    m_Time->SetFixedDeltaTime(kFixedDelta);
    s_Received.clear();
    s_OnNextMessage = nullptr;
}

void Physics2DFixture::TearDown()
{
    // Newest first: components go before the game object they were added to, and a child from
    // MakeChild before its parent.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DeleteObject(*object);
    m_Objects.clear();
    GetCollisionListener2D()->Clear();
    // Each slot is emptied before its manager is deleted, so a lookup through the context cannot
    // reach a deleted object.
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DeleteObject(m_Time);
    SetManagerPtrInContext(kPhysics2DSettingsSlot, nullptr);
    DeleteObject(m_Settings);
    // The one body left is the ground body, which must carry no fixtures. A leaked body shows up
    // in the test that left it.
    EXPECT_EQ(BodyCount(), 1);
    EXPECT_EQ(GetPhysics2DGroundBody()->GetFixtureList(), nullptr);
    // The world outlives the test, so a gravity set through the settings would otherwise carry
    // over to the next one.
    GetPhysics2DWorld()->SetGravity(b2Vec2(0.0f, -9.81f));
}

Object& Physics2DFixture::Track(Object& object)
{
    m_Objects.push_back(&object);
    return object;
}

void Physics2DFixture::Destroy(Object& object)
{
    // The object must be tracked, since erase needs a position that was found. Taking it out keeps
    // TearDown from deleting it a second time.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &object));
    DeleteObject(&object);
}

Tamso::Component& Physics2DFixture::AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Object& produced = Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    Tamso::Component& component = static_cast<Tamso::Component&>(produced);
    // Defaults are set before the component joins the game object. The class ID must name a
    // Component class, as the cast above is unchecked.
    component.Reset();
    gameObject.AddComponentInternal(&component);
    return component;
}

Tamso::GameObject& Physics2DFixture::MakeGameObject(const char* name, const Vector3f& position)
{
    Tamso::GameObject& gameObject =
        static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    gameObject.SetName(name);
    AddComponent<Transform>(gameObject);
    gameObject.Activate();
    TransformOf(gameObject).SetPosition(position);
    return gameObject;
}

Tamso::GameObject& Physics2DFixture::MakeChild(Tamso::GameObject& parent, const char* name, const Vector3f& localPosition)
{
    Tamso::GameObject& child = MakeGameObject(name);
    TransformOf(child).SetParent(&TransformOf(parent));
    // Set after SetParent, because a local position is measured from the parent: local (1, 0)
    // under an unrotated, unscaled parent at (2, 0) gives world (3, 0).
    TransformOf(child).SetLocalPosition(localPosition);
    return child;
}

void Physics2DFixture::FixedSteps(int count)
{
    for (int i = 0; i < count; ++i)
        Manager().FixedUpdate();
}

int Physics2DFixture::BodyCount()
{
    return GetPhysics2DWorld()->GetBodyCount();
}
