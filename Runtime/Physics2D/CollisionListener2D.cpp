#include "Runtime/Physics2D/CollisionListener2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Utilities/Prefetch.h"

namespace
{
// The game object's message mask bit for scripts with OnCollisionEnter2D, OnCollisionExit2D or
// OnCollisionStay2D: no other component takes the collision messages.
constexpr uint32_t kSupportsOnCollision2D = 0x100;
// How many records ahead of the dispatch each stage of its memory requests runs.
constexpr size_t kRecordsAhead = 8;

bool IsLive(const Collider2D& collider)
{
    const Tamso::GameObject* gameObject = collider.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive() && collider.GetEnabled();
}

// The velocity of the rigid body's body at the world point; zero without a body.
b2Vec2 VelocityAt(const Rigidbody2D* rigidbody, const b2Vec2& point)
{
    const b2Body* body = rigidbody != nullptr ? rigidbody->GetBody() : nullptr;
    if (body == nullptr)
        return b2Vec2(0.0f, 0.0f);
    const b2Vec2& velocity = body->GetLinearVelocity();
    const float angularVelocity = body->GetAngularVelocity();
    const b2Vec2& centre = body->GetWorldCenter();
    return b2Vec2(velocity.x - angularVelocity * (point.y - centre.y), velocity.y + angularVelocity * (point.x - centre.x));
}

const MessageIdentifier& MessageFor(const Collision2DRecord& record)
{
    if (record.trigger != 0)
    {
        if (record.state == kCollision2DEntered)
            return kOnTriggerEnter2D;
        return record.state == kCollision2DExited ? kOnTriggerExit2D : kOnTriggerStay2D;
    }
    if (record.state == kCollision2DEntered)
        return kOnCollisionEnter2D;
    return record.state == kCollision2DExited ? kOnCollisionExit2D : kOnCollisionStay2D;
}

bool TakesCollisionMessages(const Collider2D& collider)
{
    const Tamso::GameObject* const gameObject = collider.GetGameObject();
    return gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsOnCollision2D) != 0;
}

// Trigger messages go to every pair; collision messages only where a script takes them.
bool HasReceiver(const Collision2DRecord& record)
{
    return record.trigger != 0 || TakesCollisionMessages(*record.colliderA) || TakesCollisionMessages(*record.colliderB);
}

// Whether any class that objects are made of takes a collision or trigger message. When none
// does, no message of a dispatch can reach a component, and no handler runs to change that.
bool AnyClassTakesContactMessages()
{
    const MessageHandler& handler = GetMessageHandler();
    for (const MessageIdentifier* message : {&kOnCollisionEnter2D, &kOnCollisionExit2D, &kOnCollisionStay2D,
                                             &kOnTriggerEnter2D, &kOnTriggerExit2D, &kOnTriggerStay2D})
    {
        if (handler.HasReceiverClasses(message->messageID))
            return true;
    }
    return false;
}

// After its messages a pair that entered or stays goes on staying; one that exited or ended goes.
bool StaysAfterDispatch(Collision2DRecord& record)
{
    if (record.state != kCollision2DEntered && record.state != kCollision2DStaying)
        return false;
    record.state = kCollision2DStaying;
    return true;
}

void SendMessages(Collision2DRecord& record)
{
    const MessageIdentifier& message = MessageFor(record);
    if (record.trigger != 0)
    {
        MessageData toA = MessageData::FromObject(record.colliderB, ClassID(Collider2D));
        record.colliderA->SendMessageToGameObject(message, toA);
        MessageData toB = MessageData::FromObject(record.colliderA, ClassID(Collider2D));
        record.colliderB->SendMessageToGameObject(message, toB);
        return;
    }
    MessageData data = MessageData::FromPointer(&record, kMessageParamCollision2D);
    record.swapped = 1;
    record.colliderA->SendMessageToGameObject(message, data);
    record.swapped = 0;
    record.colliderB->SendMessageToGameObject(message, data);
}
}

CollisionListener2D::PairKey CollisionListener2D::MakeKey(const Collider2D* a, const Collider2D* b)
{
    if (b->GetInstanceID() < a->GetInstanceID())
        return PairKey(b, a);
    return PairKey(a, b);
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* colliderA = ColliderOfFixture(*contact->GetFixtureA());
    Collider2D* colliderB = ColliderOfFixture(*contact->GetFixtureB());
    const auto [entry, inserted] = m_Records.try_emplace(MakeKey(colliderA, colliderB));
    Collision2DRecord& record = entry->second;
    m_Begun = BegunContact{contact, &record};
    if (!inserted)
    {
        ++record.contactCount;
        record.state = record.state == kCollision2DExited ? kCollision2DStaying : kCollision2DEntered;
        return;
    }
    record.rigidbodyA = colliderA->GetAttachedRigidbody();
    record.rigidbodyB = colliderB->GetAttachedRigidbody();
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor() ? 1 : 0;
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    if (m_Dispatching)
        return;
    const auto entry = m_Records.find(
        MakeKey(ColliderOfFixture(*contact->GetFixtureA()), ColliderOfFixture(*contact->GetFixtureB())));
    if (entry == m_Records.end())
        return;
    Collision2DRecord& record = entry->second;
    if (--record.contactCount > 0)
        return;
    record.state = IsLive(*record.colliderA) && IsLive(*record.colliderB) ? kCollision2DExited : kCollision2DEnded;
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    if (contact != m_Begun.contact)
        return;
    Collision2DRecord& record = *m_Begun.record;
    m_Begun = {};
    if (record.state != kCollision2DEntered)
        return;
    const Collider2D* colliderA = ColliderOfFixture(*contact->GetFixtureA());
    const Collider2D* colliderB = ColliderOfFixture(*contact->GetFixtureB());
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    record.pointCount = contact->GetManifold()->pointCount;
    record.normal = Vector2f(manifold.normal.x, manifold.normal.y);
    for (int i = 0; i < 2; ++i)
        record.points[i] = Vector2f(manifold.points[i].x, manifold.points[i].y);
    const b2Vec2 velocityA = VelocityAt(colliderA->GetAttachedRigidbody(), manifold.points[0]);
    const b2Vec2 velocityB = VelocityAt(colliderB->GetAttachedRigidbody(), manifold.points[0]);
    record.relativeVelocity = Vector2f(velocityB.x - velocityA.x, velocityB.y - velocityA.y);
}

void CollisionListener2D::ProcessContacts()
{
    m_Dispatching = true;
    if (AnyClassTakesContactMessages())
        DispatchMessages();
    else
        AdvanceStates();
    m_Dispatching = false;
    m_Begun = {};
}

void CollisionListener2D::AdvanceStates()
{
    for (auto entry = m_Records.begin(); entry != m_Records.end();)
    {
        if (StaysAfterDispatch(entry->second))
            ++entry;
        else
            entry = m_Records.erase(entry);
    }
}

void CollisionListener2D::DispatchMessages()
{
    // The colliders, game objects and component lists the messages go through lie spread over
    // the heap. The memory is asked for them a few records ahead of the dispatch, in stages: the
    // colliders, then their game objects, then the component lists of the pairs with a receiver,
    // so that each read finds what the stage before asked for. Records that end silently are
    // left alone: their colliders may be gone. The dispatch erases only the record it visits,
    // and the records ahead of it stay where they are. Of the colliders and game objects only the
    // lines the receiver check and the send read are asked for.
    const auto askForColliders = [](const Collision2DRecord& record) {
        if (record.state == kCollision2DEnded)
            return;
        record.colliderA->PrefetchGameObjectReference();
        record.colliderB->PrefetchGameObjectReference();
    };
    const auto askForGameObjects = [](const Collision2DRecord& record) {
        if (record.state == kCollision2DEnded)
            return;
        for (const Collider2D* collider : {record.colliderA, record.colliderB})
        {
            if (const Tamso::GameObject* gameObject = collider->GetGameObject())
                gameObject->PrefetchMessageData();
        }
    };
    const auto askForComponents = [](const Collision2DRecord& record) {
        if (record.state == kCollision2DEnded || !HasReceiver(record))
            return;
        for (const Collider2D* collider : {record.colliderA, record.colliderB})
        {
            if (const Tamso::GameObject* gameObject = collider->GetGameObject())
            {
                const Tamso::GameObject::Container& components = gameObject->GetComponentContainer();
                PrefetchArray(components.data(), components.size());
            }
        }
    };
    // The stages' positions, kRecordsAhead records apart.
    auto colliders = m_Records.begin();
    auto gameObjects = m_Records.begin();
    auto components = m_Records.begin();
    const auto advance = [this](RecordMap::iterator& stage, size_t steps, auto ask) {
        for (size_t i = 0; i < steps && stage != m_Records.end(); ++i, ++stage)
            ask(stage->second);
    };
    advance(colliders, 3 * kRecordsAhead, askForColliders);
    advance(gameObjects, 2 * kRecordsAhead, askForGameObjects);
    advance(components, kRecordsAhead, askForComponents);
    for (auto entry = m_Records.begin(); entry != m_Records.end();)
    {
        advance(colliders, 1, askForColliders);
        advance(gameObjects, 1, askForGameObjects);
        advance(components, 1, askForComponents);
        Collision2DRecord& record = entry->second;
        if (record.state != kCollision2DEnded && HasReceiver(record))
            SendMessages(record);
        if (StaysAfterDispatch(record))
            ++entry;
        else
            entry = m_Records.erase(entry);
    }
}

void CollisionListener2D::InvalidateCollider(const Collider2D& collider)
{
    for (auto& [key, record] : m_Records)
    {
        if (key.first == &collider || key.second == &collider)
            record.state = kCollision2DEnded;
    }
}

void CollisionListener2D::RemoveCollider(const Collider2D& collider)
{
    m_Begun = {};
    if (m_Dispatching)
    {
        InvalidateCollider(collider);
        return;
    }
    for (auto entry = m_Records.begin(); entry != m_Records.end();)
    {
        if (entry->first.first == &collider || entry->first.second == &collider)
            entry = m_Records.erase(entry);
        else
            ++entry;
    }
}

const Collision2DRecord* CollisionListener2D::FindRecord(const Collider2D& a, const Collider2D& b) const
{
    const auto entry = m_Records.find(MakeKey(&a, &b));
    return entry != m_Records.end() ? &entry->second : nullptr;
}
