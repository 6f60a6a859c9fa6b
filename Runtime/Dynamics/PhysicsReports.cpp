/*
 * Collects the kit's trigger, contact and joint-break callbacks as records and later turns them
 * into messages to game objects. The callbacks only append records and run no handlers.
 * ProcessRecordedReports then takes the three lists and sends triggers first, contacts next and
 * joint breaks last. Immediate destruction is blocked during the dispatch, because trigger and
 * contact records hold raw pointers to components that a handler might otherwise destroy at once.
 */
#include "Runtime/Dynamics/PhysicsReports.h"

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Serialize/Files/PPtr.h"

namespace
{
// The first shape stands for the whole actor; an actor without shapes gives null. The result
// becomes the message target when the actor has no rigidbody.
Collider* FirstColliderOf(const PhysicsKit::Actor& actor)
{
    return actor.GetShapeCount() != 0 ? ColliderOfShape(actor.GetShapes()[0]) : nullptr;
}

// Actors that are not dynamic count as standing still, whatever velocity the pair carries for
// them.
Vector3f DynamicVelocity(const PhysicsKit::Actor& actor, const Vector3f& velocity)
{
    return actor.IsDynamic() ? velocity : Vector3f(0.0f, 0.0f, 0.0f);
}

Rigidbody* BodyOf(const PhysicsKit::Shape& shape)
{
    // An actor's userData holds its Rigidbody, or null when it has none, and the senders below
    // then fall back to the collider.
    return static_cast<Rigidbody*>(shape.GetActor().userData);
}

Tamso::GameObject* GameObjectOf(const Tamso::Component* component)
{
    return component != nullptr ? component->GetGameObject() : nullptr;
}

// Compares whole values, not bits, so the status must hold a single state. Anything other than
// leave or enter counts as stay.
const MessageIdentifier& TriggerMessageFor(uint32_t status)
{
    if (status == PhysicsKit::kTriggerLeave)
        return kOnTriggerExit;
    if (status == PhysicsKit::kTriggerEnter)
        return kOnTriggerEnter;
    return kOnTriggerStay;
}

// Lifts the block on immediate destruction when the dispatch ends, whichever way it ends.
class ImmediateDestroyBlock
{
public:
    ImmediateDestroyBlock() { SetImmediateDestroyBlocked(true); }
    ~ImmediateDestroyBlock() { SetImmediateDestroyBlocked(false); }
    // Not copyable, because the first copy to be destroyed would lift the block while the dispatch
    // still runs.
    ImmediateDestroyBlock(const ImmediateDestroyBlock&) = delete;
    ImmediateDestroyBlock& operator=(const ImmediateDestroyBlock&) = delete;
};
}

void TriggerMessage::OnTrigger(PhysicsKit::Shape& triggerShape, PhysicsKit::Shape& otherShape, PhysicsKit::TriggerStatus status)
{
    // Keeps the components behind the shapes, not the shapes themselves, so the dispatch does not
    // touch the kit's shapes.
    m_Records.push_back({status, ColliderOfShape(&triggerShape), ColliderOfShape(&otherShape), BodyOf(triggerShape), BodyOf(otherShape)});
}

void ContactMessage::OnContactNotify(const PhysicsKit::ContactPair& pair, uint32_t events)
{
    const PhysicsKit::Actor& a = *pair.actors[0];
    const PhysicsKit::Actor& b = *pair.actors[1];
    // The reference stays valid because nothing else is appended to m_Records before this function
    // returns.
    ContactRecord& record = m_Records.emplace_back();
    record.events = events;
    record.rigidbodyA = static_cast<Rigidbody*>(a.userData);
    record.rigidbodyB = static_cast<Rigidbody*>(b.userData);
    record.colliderA = FirstColliderOf(a);
    record.colliderB = FirstColliderOf(b);
    record.normalForce = pair.sumNormalForce;
    record.frictionForce = pair.sumFrictionForce;
    // Velocity of A relative to B: A moving at (3, 0, 0) against a static B gives (3, 0, 0).
    record.relativeVelocity = DynamicVelocity(a, pair.linearVelocities[0]) - DynamicVelocity(b, pair.linearVelocities[1]);
    for (uint32_t s = 0; s < pair.shapePairCount; ++s)
    {
        const PhysicsKit::ContactShapePair& shapes = pair.shapePairs[s];
        // A shape marked as deleted must not be looked up. Its points are still recorded, with a
        // null collider on that side.
        Collider* colliderA = shapes.shapeDeleted[0] ? nullptr : ColliderOfShape(shapes.shapes[0]);
        Collider* colliderB = shapes.shapeDeleted[1] ? nullptr : ColliderOfShape(shapes.shapes[1]);
        // Flattens the points of all shape pairs into one list: pairs with 2 and 3 points give 5
        // contacts.
        for (uint32_t p = 0; p < shapes.pointCount; ++p)
            record.contacts.push_back({colliderA, colliderB, shapes.points[p].position, shapes.points[p].normal});
    }
}

// The kit releases the broken joint: the component forgets it at once.
bool BrokenJointMessage::OnJointBreak(float breakingImpulse, PhysicsKit::Joint& joint)
{
    Tamso::Joint* component = static_cast<Tamso::Joint*>(joint.userData);
    if (component != nullptr)
    {
        component->PhysicsJointBroke();
        // Stores the ID and not the pointer, since the component may be gone when the record is
        // dispatched.
        m_Records.push_back({breakingImpulse, component->GetInstanceID()});
    }
    return true;
}

void PhysicsManager::ProcessRecordedReports()
{
    // Handlers run below; the lists are taken first, so that each is empty afterwards whatever
    // a handler does.
    TriggerRecords triggers;
    ContactRecords contacts;
    JointBreakRecords jointBreaks;
    // Swapping leaves the member lists empty without copying. Whatever is recorded while handlers
    // run lands there and waits for the next call.
    triggers.swap(m_TriggerRecords);
    contacts.swap(m_ContactRecords);
    jointBreaks.swap(m_JointBreakRecords);
    const ImmediateDestroyBlock block;
    SendTriggerMessages(triggers);
    SendContactMessages(contacts);
    SendJointBreakMessages(jointBreaks);
}

void PhysicsManager::SendReport(Tamso::Component* target, const MessageIdentifier& message, MessageData& data)
{
    // A target that is null or has no game object is skipped and not counted, so the senders below
    // may pass null.
    if (target == nullptr || target->GetGameObject() == nullptr)
        return;
    target->SendMessageToGameObject(message, data);
    ++m_ReportMessageCount;
}

void PhysicsManager::SendTriggerMessages(const TriggerRecords& records)
{
    for (const TriggerRecord& record : records)
    {
        const MessageIdentifier& message = TriggerMessageFor(record.status);
        Tamso::Component* triggerTarget = record.triggerBody != nullptr ? static_cast<Tamso::Component*>(record.triggerBody)
                                                                        : record.triggerCollider;
        Tamso::Component* otherTarget = record.otherBody != nullptr ? static_cast<Tamso::Component*>(record.otherBody)
                                                                    : record.otherCollider;
        // Each side is told about the other: the trigger's side receives the other collider, the
        // other side receives the trigger's.
        MessageData otherCollider = MessageData::FromObject(record.otherCollider, ClassID(Collider));
        MessageData triggerCollider = MessageData::FromObject(record.triggerCollider, ClassID(Collider));
        SendReport(record.triggerCollider, message, otherCollider);
        SendReport(otherTarget, message, triggerCollider);
        // The other collider gets its own message only if it is a trigger too and sits on a
        // different game object from its body. On the same object the send above has already
        // reached it.
        if (GameObjectOf(otherTarget) != GameObjectOf(record.otherCollider) && record.otherCollider != nullptr &&
            record.otherCollider->GetIsTrigger())
            SendReport(record.otherCollider, message, triggerCollider);
        // With the trigger on a child object and its body on the parent, both are told. On one
        // object, or without a body, the first send was enough.
        if (GameObjectOf(triggerTarget) != GameObjectOf(record.triggerCollider))
            SendReport(triggerTarget, message, otherCollider);
    }
}

void PhysicsManager::SendContactMessages(ContactRecords& records)
{
    static const struct
    {
        // The table's order is the order of sending when several bits are set: enter, exit, stay.
        // A record with both the start and the touch bit sends enter to A and B, then stay to A
        // and B.
        uint32_t event;
        const MessageIdentifier* message;
    } kEventMessages[] = {{PhysicsKit::kContactStartTouch, &kOnCollisionEnter},
                          {PhysicsKit::kContactEndTouch, &kOnCollisionExit},
                          {PhysicsKit::kContactTouch, &kOnCollisionStay}};
    for (ContactRecord& record : records)
    {
        Tamso::Component* targetA = record.rigidbodyA != nullptr ? static_cast<Tamso::Component*>(record.rigidbodyA) : record.colliderA;
        Tamso::Component* targetB = record.rigidbodyB != nullptr ? static_cast<Tamso::Component*>(record.rigidbodyB) : record.colliderB;
        for (const auto& entry : kEventMessages)
        {
            if ((record.events & entry.event) == 0)
                continue;
            // The message carries a pointer to the record, not a copy, so swapped must be set
            // before each send. It tells the receiver whether it is looking from side A or side B.
            MessageData data = MessageData::FromPointer(&record, kMessageParamCollision);
            record.swapped = false;
            SendReport(targetA, *entry.message, data);
            record.swapped = true;
            SendReport(targetB, *entry.message, data);
        }
    }
}

// The joint component goes in the same step, whether or not it was told.
void PhysicsManager::SendJointBreakMessages(const JointBreakRecords& records)
{
    for (const JointBreakRecord& record : records)
    {
        // Gives null if the joint is gone by now, and the record is then passed over.
        Object* found = PPtr<Object>(record.jointInstanceID);
        if (found != nullptr && Object::IsDerivedFromClassID(found->GetClassID(), ClassID(Component)))
        {
            Tamso::GameObject* gameObject = static_cast<Tamso::Component*>(found)->GetGameObject();
            // An inactive game object gets no message, yet its joint component is still destroyed
            // below.
            if (gameObject != nullptr && gameObject->IsActive())
            {
                MessageData data = MessageData::FromFloat(record.breakImpulse);
                gameObject->SendMessageToComponents(kOnJointBreak, data);
            }
        }
        // Looked up again because the handlers just run may have removed the component or changed
        // its game object.
        found = PPtr<Object>(record.jointInstanceID);
        if (found != nullptr && Object::IsDerivedFromClassID(found->GetClassID(), ClassID(Component)) &&
            static_cast<Tamso::Component*>(found)->GetGameObject() != nullptr)
        {
            // Lifts the block for this one destruction and sets it again for the records that
            // follow. This relies on the block being on at entry, as ProcessRecordedReports
            // ensures; called without it, the function would leave destruction blocked.
            SetImmediateDestroyBlocked(false);
            DestroyObjectWithChecks(found, true);
            SetImmediateDestroyBlocked(true);
        }
    }
}
