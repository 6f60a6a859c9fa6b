#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

#include <box2d/b2_world_callbacks.h>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;

enum Collision2DState
{
    kCollision2DEnded = 0,     // erased at the next dispatch, no message
    kCollision2DEntered = 1,
    kCollision2DExited = 2,
    kCollision2DStaying = 3
};

// One touching pair of colliders, the parameter of the collision messages. The points, normal
// and relative velocity describe the moment the pair started touching, in the fixture order of
// the contact that created the record.
struct Collision2DRecord
{
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int32_t pointCount = 0;
    // Touching fixture contacts of the pair.
    int32_t contactCount = 1;
    Vector2f normal = Vector2f(0.0f, 0.0f);
    Vector2f points[2] = {Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f)};
    // B's velocity minus A's at point 0.
    Vector2f relativeVelocity = Vector2f(0.0f, 0.0f);
    int32_t state = kCollision2DEntered;
    // Set while the message goes to collider A's game object.
    uint8_t swapped = 0;
    // Either fixture was a sensor when the record was made.
    uint8_t trigger = 0;
};

// The 2D world's contact listener: folds Box2D's fixture contacts into one record per collider
// pair and, after each world step, sends the collision and trigger messages to both game objects.
class CollisionListener2D final : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    void ProcessContacts();
    // The collider's records end silently.
    void InvalidateCollider(const Collider2D& collider);
    // The collider's records go at once; during a dispatch they end and go after their visit.
    void RemoveCollider(const Collider2D& collider);
    void Clear()
    {
        m_Records.clear();
        m_Begun = {};
    }

    // The record of the pair in either order, or null.
    const Collision2DRecord* FindRecord(const Collider2D& a, const Collider2D& b) const;
    size_t GetRecordCount() const { return m_Records.size(); }

private:
    typedef std::pair<const Collider2D*, const Collider2D*> PairKey;
    struct PairKeyHash
    {
        size_t operator()(const PairKey& key) const
        {
            return std::hash<const void*>()(key.first) * 31u ^ std::hash<const void*>()(key.second);
        }
    };
    typedef std::unordered_map<PairKey, Collision2DRecord, PairKeyHash, std::equal_to<PairKey>,
                               stl_allocator<std::pair<const PairKey, Collision2DRecord>, kMemPhysics>>
        RecordMap;

    static PairKey MakeKey(const Collider2D* a, const Collider2D* b);
    // The dispatch's walk over the records: with the messages to the game objects, or, when no
    // class takes any, only the states moved on and the pairs that ended erased.
    void DispatchMessages();
    void AdvanceStates();

    // The contact whose BeginContact came last and its record: Box2D's contact update calls
    // PreSolve right after BeginContact, and only a record that has just entered takes the
    // contact's points, so PreSolve looks nothing up for the contacts that go on touching.
    struct BegunContact
    {
        const b2Contact* contact = nullptr;
        Collision2DRecord* record = nullptr;
    };

    RecordMap m_Records;
    BegunContact m_Begun;
    bool m_Dispatching = false;
};
