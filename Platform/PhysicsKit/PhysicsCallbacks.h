#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/PhysicsKit/PhysicsTypes.h"

namespace PhysicsKit
{
// Serves every allocation of the kit and of Bullet while an SDK exists. Blocks are 16-byte
// aligned.
class Allocator
{
public:
    virtual ~Allocator() = default;
    virtual void* Allocate(size_t size) = 0;
    virtual void Free(void* memory) = 0;
};

// Receives the kit's messages.
class OutputStream
{
public:
    virtual ~OutputStream() = default;
    virtual void ReportError(ErrorCode code, const char* message, const char* file, int line) = 0;
    virtual AssertResponse ReportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void Print(const char* message) = 0;
};

// One point of a contact, in world space. The normal points from the pair's second actor
// towards the first.
struct ContactPoint
{
    Vector3f position;
    Vector3f normal;
    float separation;
};

// The points between one shape of each actor.
struct ContactShapePair
{
    Shape* shapes[2];
    bool shapeDeleted[2];
    const ContactPoint* points;
    uint32_t pointCount;
};

// Two actors that touch, started touching or stopped touching. Forces are the step's impulses
// divided by its duration (zero for a step of no time and for a pair that stopped touching).
// The actors' linear velocities are those from before the step's solver for a pair that started
// touching (the speed it met with, which the solver then takes out), after the step otherwise.
struct ContactPair
{
    Actor* actors[2];
    Vector3f sumNormalForce;
    Vector3f sumFrictionForce;
    Vector3f linearVelocities[2];
    const ContactShapePair* shapePairs;
    uint32_t shapePairCount;
};

// Reports are delivered by Scene::FetchResults, in the order the step found them.
class TriggerReport
{
public:
    virtual ~TriggerReport() = default;
    virtual void OnTrigger(Shape& triggerShape, Shape& otherShape, TriggerStatus status) = 0;
};

class ContactReport
{
public:
    virtual ~ContactReport() = default;
    // events: the ContactEvent bits the actors' group pair asked for.
    virtual void OnContactNotify(const ContactPair& pair, uint32_t events) = 0;
};

class UserNotify
{
public:
    virtual ~UserNotify() = default;
    // True lets the kit release the broken joint.
    virtual bool OnJointBreak(float breakingImpulse, Joint& joint) = 0;
};
}
