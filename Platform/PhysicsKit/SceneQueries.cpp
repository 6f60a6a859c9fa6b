/*
 * Answers a scene's ray, sweep and overlap queries in two stages: Bullet's broad phase offers
 * collision objects, then their shapes are filtered by type and group and tested one by one. Query
 * spheres and capsules become temporary convex geometry, which has to outlive the CastGeometry
 * pointing into it. The sweeps meet in SweepCasts and the exact overlaps in ForEachOverlap; both
 * walk box candidates through a callback that returns false to stop. Queries with several results
 * deliver them in the broad phase's order, not sorted by distance.
 */
#include "Platform/PhysicsKit/SceneQueries.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/KitSceneState.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/RayClip.h"
#include "Platform/PhysicsKit/ShapeGeometryAccess.h"

namespace PhysicsKit
{
namespace
{
// Sweeps run along the part of the motion near each candidate, grown by this much, so that a long
// motion keeps its precision.
constexpr double kSweepBoundsMargin = 0.5;

bool ShapeTakesPart(const Shape& shape, ShapesType types, uint32_t groups)
{
    // The actor's kind is turned into a bit of the types mask, and both masks must match. A shape
    // in group 5 needs bit 0x20 in groups; the shift relies on groups staying within 0-31.
    const uint32_t kind = static_cast<uint32_t>(shape.GetActor().IsDynamic() ? ShapesType::kDynamic : ShapesType::kStatic);
    return (kind & static_cast<uint32_t>(types)) != 0 && (groups & (1u << shape.GetGroup())) != 0;
}

// Calls the function with each shape of the object: a trigger's own object holds one shape, an
// actor's object its solid shapes.
template<class Function>
void ForEachShapeOf(const btCollisionObject& object, Function&& function)
{
    const ObjectOwner owner = OwnerOf(object);
    if (owner.actor == nullptr)
        return;
    if (owner.trigger != nullptr)
    {
        function(*owner.trigger);
        return;
    }
    for (uint32_t i = 0; i < owner.actor->GetShapeCount(); ++i)
    {
        Shape& shape = *owner.actor->GetShapes()[i];
        // Triggers are left out here because they are reached through their own object above, so a
        // trigger is not offered twice. Wheels are dropped as well.
        if (shape.IsSolid())
            function(shape);
    }
}

// The objects whose bounds the segment crosses, in the broad phase's order.
template<class Function>
class RayCandidates : public btBroadphaseRayCallback
{
public:
    RayCandidates(const btVector3& from, const btVector3& to, Function& function) : m_Function(function)
    {
        btVector3 direction = to - from;
        // The length is taken before the direction is normalised: with a unit direction, Bullet's
        // ray parameter is a distance and m_lambda_max is its upper limit. The segment must
        // therefore have a length above zero.
        m_lambda_max = direction.length();
        direction /= m_lambda_max;
        // An axis the ray does not move along gets a huge finite inverse instead of a division by
        // zero. The signs below tell Bullet which side of a box the ray enters first on each axis.
        for (int axis = 0; axis < 3; ++axis)
            m_rayDirectionInverse[axis] = direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[axis];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        m_Function(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    Function& m_Function;
};

template<class Function>
class BoxCandidates : public btBroadphaseAabbCallback
{
public:
    explicit BoxCandidates(Function& function) : m_Function(function) {}

    bool process(const btBroadphaseProxy* proxy) override
    {
        // Hands the visitor's answer back to the broad phase, where false asks it to stop.
        return m_Function(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    Function& m_Function;
};

// Calls the function with each shape that takes part and that the ray's part inside the scene
// may meet.
template<class Function>
void ForEachRayCandidate(SceneState& state, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                         ShapesType types, uint32_t groups, Function&& function)
{
    // Written as a negated comparison so that a NaN distance is refused together with zero and
    // negative ones.
    if (!(maxDistance > 0.0f) || groups == 0)
        return;
    btVector3 sceneMin;
    btVector3 sceneMax;
    state.broadphase.getBroadphaseAabb(sceneMin, sceneMax);
    double enter;
    double leave;
    // Cutting the ray to the scene's bounds, grown by 1, keeps the segment short even when
    // maxDistance is the largest float. With a scene from -10 to 10 on x and a ray from x = -100
    // along +x, enter is 89 and leave 111, so the segment runs from -11 to 11. An interval without
    // length is dropped because RayCandidates divides by the segment's length.
    if (!ClipRayToBounds(origin, direction, maxDistance, {FromBullet(sceneMin), FromBullet(sceneMax)}, 1.0, enter, leave) ||
        !(leave > enter))
        return;
    const btVector3 from = ToBullet(origin + direction * static_cast<float>(enter));
    const btVector3 to = ToBullet(origin + direction * static_cast<float>(leave));
    auto visit = [&](const btCollisionObject& object) {
        ForEachShapeOf(object, [&](Shape& shape) {
            // Only the choice of candidates uses the shortened segment. The callers cast against
            // the shape from the original origin, so the distances they get are measured from
            // there.
            if (!shape.GetFlag(kShapeFlagRaycastSkip) && ShapeTakesPart(shape, types, groups))
                function(shape);
        });
    };
    RayCandidates<decltype(visit)> candidates(from, to, visit);
    state.broadphase.rayTest(from, to, candidates);
}

// Calls the function with each shape that takes part and whose object's bounds touch the box,
// until it returns false.
template<class Function>
void ForEachBoxCandidate(SceneState& state, const Bounds& bounds, ShapesType types, uint32_t groups, Function&& function)
{
    if (groups == 0)
        return;
    // One object can hold several shapes and ForEachShapeOf has no way to stop, so this flag
    // blocks the calls that remain after the function has returned false. It holds for later
    // objects too, whatever the broad phase does with the returned value.
    bool more = true;
    auto visit = [&](const btCollisionObject& object) {
        ForEachShapeOf(object, [&](Shape& shape) {
            if (more && ShapeTakesPart(shape, types, groups))
                more = function(shape);
        });
        return more;
    };
    BoxCandidates<decltype(visit)> candidates(visit);
    state.broadphase.aabbTest(ToBullet(bounds.min), ToBullet(bounds.max), candidates);
}

bool BoundsTouch(const Bounds& a, const Bounds& b)
{
    // The comparisons include equality, so boxes that merely share a face count as touching: a
    // maximum of 1 against a minimum of 1 passes.
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

// A convex geometry at a world pose: a query's own sphere or capsule, or a moving shape.
struct CastGeometry
{
    const btConvexShape* geometry;
    btTransform pose;
};

// The capsule's geometry (a sphere when its points coincide) and pose; the capsule axis is the
// geometry's y axis.
class CapsuleGeometry
{
public:
    // The pose sits midway between the points and turns the y axis onto the line joining them. For
    // points (0, 0, 0) and (0, 0, 4) the height is 4, the centre (0, 0, 2), and y is turned onto
    // z. Bullet's capsule height is the distance between the cap centres, so the radius is not
    // added to it.
    explicit CapsuleGeometry(const Capsule& capsule)
    {
        const btVector3 p0 = ToBullet(capsule.point0);
        const btVector3 p1 = ToBullet(capsule.point1);
        const btVector3 axis = p1 - p0;
        const btScalar height = axis.length();
        m_Pose.setIdentity();
        m_Pose.setOrigin((p0 + p1) * 0.5f);
        // Coinciding points give no direction to divide out, so they take the sphere branch and
        // keep the identity rotation. The sphere queries rely on this by passing their centre
        // twice.
        if (height > 0.0f)
        {
            m_Shape = new (m_Storage) btCapsuleShape(capsule.radius, height);
            m_Pose.setRotation(shortestArcQuat(btVector3(0.0f, 1.0f, 0.0f), axis / height));
        }
        else
        {
            m_Shape = new (m_Storage) btSphereShape(capsule.radius);
        }
    }
    // The shape was built by placement new in the member storage, so its destructor is called by
    // hand and nothing is freed. Copying is deleted because m_Shape would still point into the
    // source object's storage.
    ~CapsuleGeometry() { m_Shape->~btConvexShape(); }
    CapsuleGeometry(const CapsuleGeometry&) = delete;
    CapsuleGeometry& operator=(const CapsuleGeometry&) = delete;

    // The result points into this object and owns nothing; it may be used only while the
    // CapsuleGeometry lives.
    CastGeometry Get() const { return {m_Shape, m_Pose}; }

private:
    // Large enough for either shape, and aligned to 16 bytes for Bullet's vector types.
    alignas(16) unsigned char m_Storage[sizeof(btCapsuleShape) > sizeof(btSphereShape) ? sizeof(btCapsuleShape)
                                                                                         : sizeof(btSphereShape)];
    btConvexShape* m_Shape;
    btTransform m_Pose;
};

Bounds BoundsOf(const CastGeometry& cast)
{
    btVector3 min;
    btVector3 max;
    cast.geometry->getAabb(cast.pose, min, max);
    return {FromBullet(min), FromBullet(max)};
}

Bounds SweptBounds(const Bounds& start, const Vector3f& motion)
{
    // Grows the box only on the side the motion goes to. An extent of 0 to 1 becomes -3 to 1 for a
    // motion of -3, and 0 to 4 for a motion of 3.
    Bounds swept = start;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (motion[axis] < 0.0f)
            swept.min[axis] += motion[axis];
        else
            swept.max[axis] += motion[axis];
    }
    return swept;
}

// The nearest hit of one convex sweep, with the face Bullet names.
class NearestSweep : public btCollisionWorld::ConvexResultCallback
{
public:
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        // Bullet starts the closest fraction at 1, the end of the sweep. Returning the current
        // closest value lets it discard anything farther away; a hit at an equal fraction replaces
        // the earlier one.
        if (result.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        point = result.m_hitPointLocal;
        // Bullet passes shape info only for geometry made of parts, such as a triangle mesh;
        // without it the face is reported as 0.
        faceIndex = result.m_localShapeInfo != nullptr ? static_cast<uint32_t>(result.m_localShapeInfo->m_triangleIndex) : 0u;
        return m_closestHitFraction;
    }

    btVector3 normal;
    btVector3 point;
    uint32_t faceIndex = 0;
};

// Sweeps the cast along the motion against one shape; false when it is not met.
bool SweepAgainstShape(const CastGeometry& cast, const Vector3f& motion, const Shape& shape, const btCollisionObject& object,
                       const btCollisionShape& geometry, SweepHit& hit)
{
    const double length = Magnitude(motion);
    // A motion of no length meets nothing, even where the cast already overlaps the shape, and the
    // division below needs a length above zero.
    if (!(length > 0.0))
        return false;
    const Vector3f direction = motion / static_cast<float>(length);
    const Bounds castBounds = BoundsOf(cast);
    const Vector3f centre = FromBullet(cast.pose.getOrigin());
    Bounds target = shape.GetWorldBounds();
    target.min -= centre - castBounds.min;
    target.max += castBounds.max - centre;
    double enter;
    double leave;
    if (!ClipRayToBounds(centre, direction, length, target, kSweepBoundsMargin, enter, leave))
        return false;
    // Both transforms keep the cast's rotation, so the sweep is a pure translation over the
    // clipped interval.
    btTransform from = cast.pose;
    btTransform to = cast.pose;
    from.setOrigin(ToBullet(centre + direction * static_cast<float>(enter)));
    to.setOrigin(ToBullet(centre + direction * static_cast<float>(leave)));
    NearestSweep result;
    // The shape's own geometry and world pose are passed instead of the object's, because an
    // actor's object stands for all its solid shapes together and the hit has to belong to this
    // one.
    btCollisionWorld::objectQuerySingle(cast.geometry, from, to, const_cast<btCollisionObject*>(&object), &geometry,
                                        ToBullet(shape.GetGlobalPose()), result, 0.0f);
    if (!result.hasHit())
        return false;
    hit.point = FromBullet(result.point);
    hit.normal = FromBullet(result.normal.normalized());
    // Bullet's fraction covers only the interval from enter to leave and is mapped back to the
    // whole motion. With length 10, enter 4, leave 6 and a fraction of 0.25, the distance is 4.5
    // and the result 0.45.
    hit.fraction = static_cast<float>((enter + result.m_closestHitFraction * (leave - enter)) / length);
    hit.faceIndex = result.faceIndex;
    hit.shape = const_cast<Shape*>(&shape);
    return true;
}

// Whether two geometries touch: any contact point of the pair not apart.
class TouchResult : public btManifoldResult
{
public:
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}

    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override
    {
        // Bullet's depth is a signed distance, negative for penetration: -0.01 and 0 count as
        // touching, 0.02 does not. The override records only that and never calls the base
        // version, which would need a contact manifold.
        touching = touching || depth <= 0.0f;
    }
    bool touching = false;
};
}

bool Scene::RaycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance, ShapesType types,
                                uint32_t groups, SceneRaycastHit& hit) const
{
    bool found = false;
    // Shrinks with every accepted hit, so later shapes are cast against a shorter ray. After a hit
    // at 8 the next shape is tested only up to 8, and one met at 5 lowers the limit to 5.
    float nearest = maxDistance;
    ForEachRayCandidate(*m_State, origin, direction, maxDistance, types, groups, [&](Shape& shape) {
        RaycastHit shapeHit;
        if (shape.Raycast(origin, direction, nearest, shapeHit) && (!found || shapeHit.distance < hit.distance))
        {
            // The cast assigns just the geometric part of the hit, and the shape is filled in
            // separately. When nothing is met, the caller's hit is left untouched.
            static_cast<RaycastHit&>(hit) = shapeHit;
            hit.shape = &shape;
            nearest = shapeHit.distance;
            found = true;
        }
    });
    return found;
}

bool Scene::RaycastAnyShape(const Vector3f& origin, const Vector3f& direction, float maxDistance, ShapesType types,
                            uint32_t groups) const
{
    bool found = false;
    ForEachRayCandidate(*m_State, origin, direction, maxDistance, types, groups, [&](Shape& shape) {
        RaycastHit shapeHit;
        // The candidates are not cut short, but once found is set the short circuit skips the
        // remaining ray casts.
        found = found || shape.Raycast(origin, direction, maxDistance, shapeHit);
    });
    return found;
}

void Scene::RaycastAllShapes(const Vector3f& origin, const Vector3f& direction, float maxDistance, ShapesType types,
                             uint32_t groups, KitVector<SceneRaycastHit>& hits) const
{
    ForEachRayCandidate(*m_State, origin, direction, maxDistance, types, groups, [&](Shape& shape) {
        SceneRaycastHit hit;
        // Adds at most one hit per shape to whatever the vector already holds; it is not cleared
        // first.
        if (shape.Raycast(origin, direction, maxDistance, hit))
        {
            hit.shape = &shape;
            hits.push_back(hit);
        }
    });
}

namespace
{
// Sweeps the casts (each with the bounds it sweeps through) against the candidates: the nearest
// hit, or with all set the nearest hit on each shape met, up to the capacity.
uint32_t SweepCasts(SceneState& state, const CastGeometry* casts, uint32_t castCount, const Actor* ignored,
                    const Vector3f& motion, ShapesType types, uint32_t groups, bool all, SweepHit* hits, uint32_t capacity,
                    bool solidOnly = false)
{
    // The first cast is read unconditionally below, so an empty list has to leave here, as does an
    // actor without any convex solid shape. A zero capacity would leave no room even for a single
    // nearest hit.
    if (capacity == 0 || castCount == 0 || !IsFinite(motion))
        return 0;
    // One box around all the sweeps means a single broad-phase pass, so each shape is visited once
    // and the casts can compete for its nearest hit.
    Bounds swept = SweptBounds(BoundsOf(casts[0]), motion);
    for (uint32_t i = 1; i < castCount; ++i)
    {
        const Bounds bounds = SweptBounds(BoundsOf(casts[i]), motion);
        for (int axis = 0; axis < 3; ++axis)
        {
            swept.min[axis] = std::min(swept.min[axis], bounds.min[axis]);
            swept.max[axis] = std::max(swept.max[axis], bounds.max[axis]);
        }
    }
    uint32_t count = 0;
    ForEachBoxCandidate(state, swept, types, groups, [&](Shape& shape) {
        if (&shape.GetActor() == ignored)
            return true;
        // Leaves out what would not block a moving body: triggers, and shapes whose actor has
        // collision disabled.
        if (solidOnly && (shape.IsTrigger() || shape.GetActor().ReadActorFlag(kActorFlagDisableCollision)))
            return true;
        bool met = false;
        SweepHit nearest;
        for (uint32_t i = 0; i < castCount; ++i)
        {
            SweepHit hit;
            if (SweepAgainstShape(casts[i], motion, shape, ShapeGeometryAccess::Object(shape), ShapeGeometryAccess::Geometry(shape), hit) &&
                (!met || hit.fraction < nearest.fraction))
            {
                nearest = hit;
                met = true;
            }
        }
        if (!met)
            return true;
        if (all)
        {
            // Stores one entry per shape, the best of all casts. A full array ends the search, so
            // with more shapes than capacity the ones visited first are kept, not the nearest.
            hits[count++] = nearest;
            return count < capacity;
        }
        // Slot 0 holds the best hit so far and count stays at 1. The search must go on, since a
        // later candidate may be nearer; on equal fractions the earlier shape stays.
        if (count == 0 || nearest.fraction < hits[0].fraction)
            hits[0] = nearest;
        count = 1;
        return true;
    });
    return count;
}

bool OverlapsShape(const SceneState& state, const CastGeometry& cast, const Shape& shape)
{
    // Bullet's algorithms work on pairs of collision objects, so the query geometry gets a
    // temporary one that is never added to the world.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(cast.geometry));
    probe.setWorldTransform(cast.pose);
    const btCollisionObjectWrapper probeWrapper(nullptr, cast.geometry, &probe, cast.pose, -1, -1);
    const btTransform pose = ToBullet(shape.GetGlobalPose());
    const btCollisionObjectWrapper shapeWrapper(nullptr, &ShapeGeometryAccess::Geometry(shape), &ShapeGeometryAccess::Object(shape), pose, -1, -1);
    btCollisionDispatcher& dispatcher = const_cast<btCollisionDispatcher&>(state.dispatcher);
    // No manifold is passed, as the contacts go to TouchResult instead of being kept. Bullet may
    // have no algorithm for a pair of shape types, and that counts as no overlap.
    btCollisionAlgorithm* algorithm =
        dispatcher.findAlgorithm(&probeWrapper, &shapeWrapper, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (algorithm == nullptr)
        return false;
    TouchResult result(&probeWrapper, &shapeWrapper);
    algorithm->processCollision(&probeWrapper, &shapeWrapper, state.world.getDispatchInfo(), &result);
    // The algorithm lives in memory from the dispatcher, so it is destroyed by hand first and its
    // memory handed back afterwards; leaving out either step would leak.
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return result.touching;
}

// Calls the function with each shape the geometry overlaps until it returns false.
template<class Function>
void ForEachOverlap(SceneState& state, const CastGeometry& cast, ShapesType types, uint32_t groups, Function&& function)
{
    const Bounds bounds = BoundsOf(cast);
    ForEachBoxCandidate(state, bounds, types, groups, [&](Shape& shape) {
        // The candidate's object may span several shapes, so this shape's own bounds are compared
        // first. That cheap test spares most distant shapes the exact one.
        if (!BoundsTouch(bounds, shape.GetWorldBounds()) || !OverlapsShape(state, cast, shape))
            return true;
        return function(shape);
    });
}
}

uint32_t Scene::LinearCapsuleSweep(const Capsule& capsule, const Vector3f& motion, ShapesType types, uint32_t groups,
                                   bool all, SweepHit* hits, uint32_t capacity) const
{
    // The negated comparison also refuses a NaN radius. The motion is checked later, in
    // SweepCasts.
    if (!(capsule.radius > 0.0f) || !IsFinite(capsule.point0) || !IsFinite(capsule.point1))
        return 0;
    const CapsuleGeometry geometry(capsule);
    const CastGeometry cast = geometry.Get();
    return SweepCasts(*m_State, &cast, 1, nullptr, motion, types, groups, all, hits, capacity);
}

uint32_t Scene::ActorLinearSweep(const Actor& actor, const Vector3f& motion, ShapesType types, uint32_t groups, bool all,
                                 SweepHit* hits, uint32_t capacity) const
{
    KitVector<CastGeometry> casts;
    for (uint32_t i = 0; i < actor.GetShapeCount(); ++i)
    {
        const Shape& shape = *actor.GetShapes()[i];
        // Only convex geometry can be swept, and the check makes the downcast below valid.
        // Triangle meshes, triggers and wheels of the actor take no part in its sweep.
        if (shape.IsSolid() && ShapeGeometryAccess::Geometry(shape).isConvex())
            casts.push_back({static_cast<const btConvexShape*>(&ShapeGeometryAccess::Geometry(shape)), ToBullet(shape.GetGlobalPose())});
    }
    // The actor is passed as the ignored one, otherwise its shapes would meet each other at the
    // start of the motion.
    return SweepCasts(*m_State, casts.data(), static_cast<uint32_t>(casts.size()), &actor, motion, types, groups, all, hits,
                      capacity);
}

uint32_t Scene::SolidCapsuleSweep(const Capsule& capsule, const Vector3f& motion, uint32_t groups, const Actor* ignored,
                                  SweepHit* hits, uint32_t capacity) const
{
    if (!(capsule.radius > 0.0f) || !IsFinite(capsule.point0) || !IsFinite(capsule.point1))
        return 0;
    const CapsuleGeometry geometry(capsule);
    const CastGeometry cast = geometry.Get();
    // Searches static and dynamic shapes alike and asks for one hit per shape, with the solid-only
    // filter on.
    return SweepCasts(*m_State, &cast, 1, ignored, motion, ShapesType::kAll, groups, true, hits, capacity, true);
}

bool Scene::CheckOverlapSphere(const Vector3f& centre, float radius, ShapesType types, uint32_t groups) const
{
    return CheckOverlapCapsule({centre, centre, radius}, types, groups);
}

bool Scene::CheckOverlapCapsule(const Capsule& capsule, ShapesType types, uint32_t groups) const
{
    if (!(capsule.radius > 0.0f) || !IsFinite(capsule.point0) || !IsFinite(capsule.point1))
        return false;
    const CapsuleGeometry geometry(capsule);
    bool found = false;
    ForEachOverlap(*m_State, geometry.Get(), types, groups, [&](Shape&) {
        found = true;
        // One overlap settles the answer, so false ends the search.
        return false;
    });
    return found;
}

void Scene::OverlapSphereShapes(const Vector3f& centre, float radius, ShapesType types, uint32_t groups,
                                KitVector<Shape*>& shapes) const
{
    if (!(radius > 0.0f) || !IsFinite(centre))
        return;
    const CapsuleGeometry geometry({centre, centre, radius});
    ForEachOverlap(*m_State, geometry.Get(), types, groups, [&](Shape& shape) {
        // Appends to the caller's vector without clearing it; returning true collects every
        // overlapping shape.
        shapes.push_back(&shape);
        return true;
    });
}

uint32_t Scene::OverlapAABBShapes(const Bounds& bounds, ShapesType types, uint32_t groups, Shape** shapes,
                                  uint32_t capacity) const
{
    uint32_t count = 0;
    if (capacity == 0)
        return 0;
    ForEachBoxCandidate(*m_State, bounds, types, groups, [&](Shape& shape) {
        // Compares boxes only, never the geometry, so a sphere whose bounds reach into a corner of
        // the box is reported even if its surface does not.
        if (!BoundsTouch(bounds, shape.GetWorldBounds()))
            return true;
        shapes[count++] = &shape;
        return count < capacity;
    });
    return count;
}
}
