#pragma once

#include <cstdint>

#include <box2d/b2_world_callbacks.h>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Utilities/dynamic_array.h"

class b2Body;
class b2World;
class Collider2D;
class CollisionListener2D;
class Rigidbody2D;
class Transform;
namespace Tamso
{
class GameObject;
}

// The pose record of a rigid body that interpolates or extrapolates between fixed steps. The
// rigid body creates, owns and destroys it; while it exists it sits in the manager's list.
struct Rigidbody2DInterpolation
{
    explicit Rigidbody2DInterpolation(Rigidbody2D* rigidbody) : node(this), owner(rigidbody) {}

    ListNode<Rigidbody2DInterpolation> node;
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf previousRotation = Quaternionf::identity();
    Rigidbody2D* owner;
    // Set when the transform was moved from outside the simulation: not interpolated until the
    // next fixed step clears it.
    int32_t poseSetExternally = 1;
};

// A rigid body's body and where its pose goes after each fixed step. The manager keeps these side
// by side, one for each rigid body with a body, so that the write-back walks one array instead of
// the rigid bodies behind the bodies.
struct Rigidbody2DPose
{
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    Tamso::GameObject* gameObject = nullptr;
    Rigidbody2D* owner = nullptr;
    // The rotation about z last written back and the bits of the body angle it was made from:
    // a body that has not turned since keeps it without a new sine and cosine.
    Quaternionf rotationAboutZ = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    uint32_t angleBits = 0;
    bool hasRotationAboutZ = false;
};

// Refuses the pairs of disabled colliders and of layers the 2D layer collision matrix keeps apart.
class ContactFilter2D final : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// The player loop's way into the one 2D world: each fixed step steps it, writes the simulated
// poses back to the transforms and sends the collision messages; each frame moves interpolated
// bodies between steps. Main thread only.
class Physics2DManager final : public IPhysics2D
{
public:
    Physics2DManager();

    void FixedUpdate() override;
    void DynamicUpdate() override;
    void ResetInterpolations() override;

    // Whether the rigid body and collider classes take "OnTransformChanged"; off while the manager
    // itself moves transforms.
    void SetTransformMessageEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    List<Rigidbody2DInterpolation>& GetInterpolationList() { return m_InterpolationList; }
    // The rigid body's body joins the poses written back after each step (once), or leaves them.
    // The rigid body keeps its place in the list.
    void AddPose(Rigidbody2D& rigidbody);
    void RemovePose(Rigidbody2D& rigidbody);
    const dynamic_array<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }

    // The 2D queries. The "All" forms append every result to the list and return its count; the
    // buffer forms copy the first results, up to limit. Hits along a line come by fraction (a
    // collider containing the start first, fraction 0), overlaps by world z; each collider once.
    // A point, direction, distance or radius that is not a finite number finds nothing.
    int Linecast(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter, RaycastHit2D* buffer, int limit);
    int LinecastAll(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter, RaycastHit2DList& hits);
    // Distances in metres; an infinite distance reaches 100000 and reports distances instead
    // of fractions.
    int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, const Query2DFilter& filter,
                RaycastHit2D* buffer, int limit);
    int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, const Query2DFilter& filter,
                   RaycastHit2DList& hits);
    // A 3D ray against the planes of the colliders, in the order it reaches them.
    int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, uint32_t layerMask,
                           RaycastHit2D* buffer, int limit);
    int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance, uint32_t layerMask,
                              RaycastHit2DList& hits);
    int OverlapPoint(const Vector2f& point, const Query2DFilter& filter, Collider2D** buffer, int limit);
    int OverlapPointAll(const Vector2f& point, const Query2DFilter& filter, Collider2DList& results);
    // A radius (metres) below 0.00001 is the point query at the centre.
    int OverlapCircle(const Vector2f& centre, float radius, const Query2DFilter& filter, Collider2D** buffer, int limit);
    int OverlapCircleAll(const Vector2f& centre, float radius, const Query2DFilter& filter, Collider2DList& results);
    // Nothing for a corner that is not finite.
    int OverlapArea(const Vector2f& cornerA, const Vector2f& cornerB, const Query2DFilter& filter, Collider2D** buffer,
                    int limit);
    int OverlapAreaAll(const Vector2f& cornerA, const Vector2f& cornerB, const Query2DFilter& filter,
                       Collider2DList& results);

    // The collider's pair records end without messages (its fixtures went).
    void InvalidateCollisionsForCollider(Collider2D& collider);
    // The collider's pair records go at once, without messages (it was deactivated).
    void DestroyCollisionsForCollider(Collider2D& collider);

private:
    // The awake bodies' poses to their transforms.
    void WriteBackPoses();

    dynamic_array<int> m_ColliderClassIDs;
    dynamic_array<Rigidbody2DPose> m_Poses;
    bool m_TransformMessagesEnabled = true;
    List<Rigidbody2DInterpolation> m_InterpolationList;
};

// Class callbacks of the 2D physics settings: the manager, the world with its listener, filter and
// ground body, and the player-loop hooks; and their teardown.
void InitializePhysics2D();
void CleanupPhysics2D();

// Null before InitializePhysics2D and after CleanupPhysics2D.
Physics2DManager* GetPhysics2DManager();
b2World* GetPhysics2DWorld();
// The static body at the origin that carries colliders without a rigid body.
b2Body* GetPhysics2DGroundBody();
// The world's contact listener; null while there is no world.
CollisionListener2D* GetCollisionListener2D();

// The component behind a fixture or a body (their user data).
Collider2D* ColliderOfFixture(const b2Fixture& fixture);
Rigidbody2D* RigidbodyOfBody(const b2Body& body);
