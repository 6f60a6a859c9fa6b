#pragma once

#include <cstdint>

#include <vector>

#include "Platform/PhysicsKit/PhysicsCallbacks.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector3.h"

class Collider;
class Rigidbody;

// What the kit's reports leave for the fixed step to send once the step has ended.

// A trigger shape and the shape it met; status is the kit's (1 entered, 2 left, 4 stays). The
// bodies the two shapes belonged to when the kit reported them (null for a static shape) name
// the messages' targets, whatever a handler does to the shapes meanwhile.
struct TriggerRecord
{
    uint32_t status;
    Collider* triggerCollider;
    Collider* otherCollider;
    Rigidbody* triggerBody;
    Rigidbody* otherBody;
};

struct ContactRecordPoint
{
    Collider* colliderA;  // null for a shape the kit reported deleted
    Collider* colliderB;
    Vector3f point;
    Vector3f normal;      // from B towards A
};

// Two actors that touch: side A is the pair's first actor.
struct ContactRecord
{
    uint32_t events;        // kit contact events: 2 touch started, 4 ended, 8 still touching
    bool swapped = false;   // which side the record is being sent to
    Rigidbody* rigidbodyA;  // null for a static collider's actor
    Rigidbody* rigidbodyB;
    Collider* colliderA;    // the first shape of each actor
    Collider* colliderB;
    Vector3f normalForce;
    Vector3f frictionForce;
    // A's velocity minus B's, a static side counting as still: from before the step's solver for
    // a pair that started touching, after the step otherwise.
    Vector3f relativeVelocity;
    std::vector<ContactRecordPoint, stl_allocator<ContactRecordPoint, kMemPhysics>> contacts;
};

struct JointBreakRecord
{
    float breakImpulse;
    int32_t jointInstanceID;
};

template<class Record>
using PhysicsRecordList = std::vector<Record, stl_allocator<Record, kMemPhysics>>;
typedef PhysicsRecordList<TriggerRecord> TriggerRecords;
typedef PhysicsRecordList<ContactRecord> ContactRecords;
typedef PhysicsRecordList<JointBreakRecord> JointBreakRecords;

// The main scene's report objects: each appends to one list of the physics manager.
class TriggerMessage : public PhysicsKit::TriggerReport
{
public:
    explicit TriggerMessage(TriggerRecords& records) : m_Records(records) {}
    void OnTrigger(PhysicsKit::Shape& triggerShape, PhysicsKit::Shape& otherShape, PhysicsKit::TriggerStatus status) override;

private:
    TriggerRecords& m_Records;
};

class ContactMessage : public PhysicsKit::ContactReport
{
public:
    explicit ContactMessage(ContactRecords& records) : m_Records(records) {}
    void OnContactNotify(const PhysicsKit::ContactPair& pair, uint32_t events) override;

private:
    ContactRecords& m_Records;
};

// Records each broken kit joint for its component.
class BrokenJointMessage : public PhysicsKit::UserNotify
{
public:
    explicit BrokenJointMessage(JointBreakRecords& records) : m_Records(records) {}
    bool OnJointBreak(float breakingImpulse, PhysicsKit::Joint& joint) override;

private:
    JointBreakRecords& m_Records;
};
