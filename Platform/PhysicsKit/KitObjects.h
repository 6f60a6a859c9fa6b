#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "Platform/PhysicsKit/PhysicsTypes.h"

// What the kit's Bullet objects stand for: a collision object is an actor's body (or static
// holder) or a trigger shape's own object; a collision shape is one kit shape's geometry.
namespace PhysicsKit
{
// A body that rests this long falls asleep; a wake-up counter counts down from it.
inline constexpr float kSleepDelay = 0.4f;

enum ObjectKind
{
    kObjectActor = 1,
    kObjectTrigger = 2
};

struct ObjectOwner
{
    Actor* actor;    // the actor, also for a trigger's object
    Shape* trigger;  // the trigger shape whose object it is, else null
};

ObjectOwner OwnerOf(const btCollisionObject& object);

// The shape-level half of the filtering: the groups collide and the pair is not ignored.
bool ShapesMayCollide(const Shape& a, const Shape& b);

inline Shape* ShapeOf(const btCollisionShape* geometry)
{
    return geometry != nullptr ? static_cast<Shape*>(geometry->getUserPointer()) : nullptr;
}
}
