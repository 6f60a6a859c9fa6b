#include "Runtime/Dynamics/PhysicsReports.h"

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Rigidbody.h"

namespace
{
Collider* ColliderOf(const PhysicsKit::Shape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

Collider* FirstColliderOf(const PhysicsKit::Actor& actor)
{
    return actor.GetShapeCount() != 0 ? ColliderOf(actor.GetShapes()[0]) : nullptr;
}

Vector3f DynamicVelocity(const PhysicsKit::Actor& actor)
{
    return actor.IsDynamic() ? actor.GetLinearVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}
}

void TriggerMessage::OnTrigger(PhysicsKit::Shape& triggerShape, PhysicsKit::Shape& otherShape, PhysicsKit::TriggerStatus status)
{
    m_Records.push_back({status, ColliderOf(&triggerShape), ColliderOf(&otherShape)});
}

void ContactMessage::OnContactNotify(const PhysicsKit::ContactPair& pair, uint32_t events)
{
    const PhysicsKit::Actor& a = *pair.actors[0];
    const PhysicsKit::Actor& b = *pair.actors[1];
    ContactRecord& record = m_Records.emplace_back();
    record.events = events;
    record.rigidbodyA = static_cast<Rigidbody*>(a.userData);
    record.rigidbodyB = static_cast<Rigidbody*>(b.userData);
    record.colliderA = FirstColliderOf(a);
    record.colliderB = FirstColliderOf(b);
    record.normalForce = pair.sumNormalForce;
    record.frictionForce = pair.sumFrictionForce;
    record.relativeVelocity = DynamicVelocity(a) - DynamicVelocity(b);
    for (uint32_t s = 0; s < pair.shapePairCount; ++s)
    {
        const PhysicsKit::ContactShapePair& shapes = pair.shapePairs[s];
        Collider* colliderA = shapes.shapeDeleted[0] ? nullptr : ColliderOf(shapes.shapes[0]);
        Collider* colliderB = shapes.shapeDeleted[1] ? nullptr : ColliderOf(shapes.shapes[1]);
        for (uint32_t p = 0; p < shapes.pointCount; ++p)
            record.contacts.push_back({colliderA, colliderB, shapes.points[p].position, shapes.points[p].normal});
    }
}

bool BrokenJointMessage::OnJointBreak(float, PhysicsKit::Joint&)
{
    return true;
}
