/*
 * Answers ray, sweep and overlap queries for PhysicsManager and Rigidbody by passing them to the
 * kit's scene and converting the kit's hits to RaycastHit records. Infinite distances are made
 * finite first, and kit shapes are mapped back to colliders through ColliderOfShape. Single-hit
 * queries write the caller's hit only when they return true. Queries with several results return a
 * reference to a reused array, so a caller must copy what it wants to keep before the same query
 * runs again.
 */
#include <cfloat>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"

namespace
{
// Stands in for an infinite sweep. A sweep multiplies the direction by the length, and zero times
// infinity is NaN: direction (0, 0, 1) would give (NaN, NaN, infinity), whereas this gives (0, 0,
// 1000000).
constexpr float kInfiniteSweepLength = 1000000.0f;

PhysicsKit::Capsule MakeCapsule(const Vector3f& point1, const Vector3f& point2, float radius)
{
    return {point1, point2, radius};
}

// Replaces the old contents and keeps the order in which the kit returned the hits. A count of
// zero leaves the array empty.
void StoreSweepHits(const PhysicsKit::SweepHit* hits, uint32_t count, float length, dynamic_array<RaycastHit>& results)
{
    results.clear();
    for (uint32_t i = 0; i < count; ++i)
        results.push_back(ConvertSweepHit(hits[i], length));
}
}

float RayQueryDistance(float maxDistance)
{
    // Only positive infinity is replaced; other values, NaN included, pass through. FLT_MAX is
    // usable here because a ray's distance travels as its own argument and is not multiplied into
    // the direction.
    return std::isinf(maxDistance) && maxDistance > 0.0f ? FLT_MAX : maxDistance;
}

float SweepQueryLength(float maxDistance)
{
    // A distance of 50 stays 50 and infinity becomes 1000000. Finite values above that limit are
    // not cut down.
    return std::isinf(maxDistance) && maxDistance > 0.0f ? kInfiniteSweepLength : maxDistance;
}

// The caller looks up the collider from the scene hit's shape and passes it in; it may be null.
RaycastHit ConvertRayHit(const PhysicsKit::RaycastHit& hit, Collider* collider)
{
    RaycastHit result;
    result.point = hit.point;
    result.normal = hit.normal;
    result.faceIndex = hit.faceIndex;
    result.distance = hit.distance;
    result.uv = Vector2f(hit.u, hit.v);
    result.collider = collider;
    return result;
}

RaycastHit ConvertSweepHit(const PhysicsKit::SweepHit& hit, float length)
{
    RaycastHit result;
    result.point = hit.point;
    result.normal = hit.normal;
    result.faceIndex = hit.faceIndex;
    // The kit reports how far along the motion the hit lies: a length of 20 and a fraction of 0.25
    // give 5. The length must be the one that scaled the direction, and the result is a true
    // distance only for a unit direction.
    result.distance = length * hit.fraction;
    result.uv = Vector2f(0.0f, 0.0f);
    result.collider = ColliderOfShape(hit.shape);
    return result;
}

bool PhysicsManager::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) const
{
    PhysicsKit::SceneRaycastHit kitHit;
    if (!GetPhysicsScene().RaycastClosestShape(ray.origin, ray.direction, RayQueryDistance(maxDistance),
                                               PhysicsKit::ShapesType::kAll, layerMask, kitHit))
        return false;
    hit = ConvertRayHit(kitHit, ColliderOfShape(kitHit.shape));
    return true;
}

bool PhysicsManager::RaycastTest(const Ray& ray, float maxDistance, uint32_t layerMask) const
{
    // Asks only whether some shape is met, so no nearest hit has to be found or converted.
    return GetPhysicsScene().RaycastAnyShape(ray.origin, ray.direction, RayQueryDistance(maxDistance),
                                             PhysicsKit::ShapesType::kAll, layerMask);
}

const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask)
{
    PhysicsKit::KitVector<PhysicsKit::SceneRaycastHit> hits;
    GetPhysicsScene().RaycastAllShapes(ray.origin, ray.direction, RayQueryDistance(maxDistance),
                                       PhysicsKit::ShapesType::kAll, layerMask, hits);
    m_RaycastAllResults.clear();
    for (const PhysicsKit::SceneRaycastHit& hit : hits)
        m_RaycastAllResults.push_back(ConvertRayHit(hit, ColliderOfShape(hit.shape)));
    return m_RaycastAllResults;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                                 float maxDistance, RaycastHit& hit, uint32_t layerMask) const
{
    // Resolved once and used twice, for the motion and for the hit distance, so that the two
    // agree.
    const float length = SweepQueryLength(maxDistance);
    PhysicsKit::SweepHit kitHit;
    // One hit of capacity and a false flag ask for a single result; CapsuleCastAll passes true and
    // a larger buffer. A return of 0 means nothing was met.
    if (GetPhysicsScene().LinearCapsuleSweep(MakeCapsule(point1, point2, radius), direction * length,
                                             PhysicsKit::ShapesType::kAll, layerMask, false, &kitHit, 1) == 0)
        return false;
    hit = ConvertSweepHit(kitHit, length);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsManager::CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                                const Vector3f& direction, float maxDistance,
                                                                uint32_t layerMask)
{
    const float length = SweepQueryLength(maxDistance);
    // The buffer has a fixed size, so at most kMaxSweepHits hits come back however many shapes lie
    // in the way.
    PhysicsKit::SweepHit hits[kMaxSweepHits];
    const uint32_t count = GetPhysicsScene().LinearCapsuleSweep(MakeCapsule(point1, point2, radius), direction * length,
                                                                PhysicsKit::ShapesType::kAll, layerMask, true, hits,
                                                                kMaxSweepHits);
    StoreSweepHits(hits, count, length, m_CapsuleCastAllResults);
    return m_CapsuleCastAllResults;
}

bool PhysicsManager::CheckSphere(const Vector3f& centre, float radius, uint32_t layerMask) const
{
    return GetPhysicsScene().CheckOverlapSphere(centre, radius, PhysicsKit::ShapesType::kAll, layerMask);
}

bool PhysicsManager::CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, uint32_t layerMask) const
{
    return GetPhysicsScene().CheckOverlapCapsule(MakeCapsule(point1, point2, radius), PhysicsKit::ShapesType::kAll,
                                                 layerMask);
}

const dynamic_array<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& centre, float radius, uint32_t layerMask)
{
    PhysicsKit::KitVector<PhysicsKit::Shape*> shapes;
    GetPhysicsScene().OverlapSphereShapes(centre, radius, PhysicsKit::ShapesType::kAll, layerMask, shapes);
    m_OverlapResults.clear();
    // Shapes without a collider are left out, so the result holds no null pointers. Duplicates are
    // not removed: a collider owning two of the returned shapes is listed twice.
    for (PhysicsKit::Shape* shape : shapes)
        if (Collider* collider = ColliderOfShape(shape))
            m_OverlapResults.push_back(collider);
    return m_OverlapResults;
}

bool Rigidbody::SweepTest(const Vector3f& direction, float maxDistance, RaycastHit& hit) const
{
    // Without a kit actor there is nothing to sweep, and the caller's hit stays untouched.
    if (m_Actor == nullptr)
        return false;
    const float length = SweepQueryLength(maxDistance);
    PhysicsKit::SweepHit kitHit;
    // The mask has all bits set, so layers do not filter this sweep, unlike the manager's queries.
    if (m_Actor->GetScene().ActorLinearSweep(*m_Actor, direction * length, PhysicsKit::ShapesType::kAll, ~0u, false, &kitHit,
                                             1) == 0)
        return false;
    hit = ConvertSweepHit(kitHit, length);
    return true;
}

const dynamic_array<RaycastHit>& Rigidbody::SweepTestAll(const Vector3f& direction, float maxDistance) const
{
    // One array serves all bodies: a call on one body overwrites the result returned earlier for
    // another.
    static dynamic_array<RaycastHit> results(kMemPhysics);
    // Cleared before the actor check, so that a body without an actor returns an empty list and
    // not the hits of the previous call.
    results.clear();
    if (m_Actor == nullptr)
        return results;
    const float length = SweepQueryLength(maxDistance);
    PhysicsKit::SweepHit hits[PhysicsManager::kMaxSweepHits];
    const uint32_t count = m_Actor->GetScene().ActorLinearSweep(*m_Actor, direction * length, PhysicsKit::ShapesType::kAll,
                                                                ~0u, true, hits, PhysicsManager::kMaxSweepHits);
    StoreSweepHits(hits, count, length, results);
    return results;
}
