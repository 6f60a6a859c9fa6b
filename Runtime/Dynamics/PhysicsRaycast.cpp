/*
 * Casts batches of segments and single rays against the physics shapes and reports hits by
 * instance ID. A batch gathers candidate shapes with one scene query over the box around all its
 * segments, then tests each segment against the candidates' boxes and, where these overlap,
 * against the shape itself, keeping the nearest hit. The lock guards the batch's calls into the
 * kit, while box tests and comparisons work on local data outside it. Single rays go through
 * PhysicsManager instead.
 */
#include "Runtime/Dynamics/PhysicsRaycast.h"

#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/RaycastBatch.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The limit applies to a whole batch, not to each segment.
constexpr int kMaxCandidates = 256;
// Added on every side so that flat boxes gain thickness: one lying at y = 2 comes to span about
// 1.99999 to 2.00001.
constexpr float kBoundsGrowth = 1e-5f;
constexpr float kShortestSegment = 1e-6f;

void FillHit(const Collider& collider, const Vector3f& point, const Vector3f& normal, IRaycast::Hit& hit)
{
    hit.point = point;
    hit.normal = normal;
    hit.colliderInstanceID = collider.GetInstanceID();
    const Rigidbody* const body = collider.GetAttachedRigidbody();
    // A collider without a rigidbody reports its own ID as the body, so the field is always
    // filled.
    hit.bodyInstanceID = body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
}

MinMaxAABB Grown(const Vector3f& min, const Vector3f& max)
{
    const Vector3f growth(kBoundsGrowth, kBoundsGrowth, kBoundsGrowth);
    return MinMaxAABB(min - growth, max + growth);
}
}

int PhysicsRaycast::Raycast(const RaycastSegment* segments, int segmentCount, Hit* hits, uint32_t layerMask,
                            bool staticOnly)
{
    // Also keeps a negative count from turning into a huge size_t below.
    if (segmentCount <= 0)
        return 0;
    const MinMaxAABB batch = CalculateSegmentBatchBounds(segments, static_cast<size_t>(segmentCount));
    const MinMaxAABB query = Grown(batch.GetMin(), batch.GetMax());

    dynamic_array<PhysicsKit::Shape*> shapes(kMaxCandidates, nullptr, kMemTempAlloc);
    dynamic_array<AABB> bounds(kMaxCandidates, AABB(), kMemTempAlloc);
    m_Lock.Lock();
    const int candidateCount = static_cast<int>(GetPhysicsScene().OverlapAABBShapes(
        {query.GetMin(), query.GetMax()}, staticOnly ? PhysicsKit::ShapesType::kStatic : PhysicsKit::ShapesType::kAll,
        layerMask, shapes.data(), kMaxCandidates));
    // Copies the boxes while the lock is held, so that the box tests below can run without it.
    for (int i = 0; i < candidateCount; ++i)
    {
        const PhysicsKit::Bounds world = shapes[i]->GetWorldBounds();
        bounds[i] = AABB(Grown(world.min, world.max));
    }
    m_Lock.Unlock();

    int hitCount = 0;
    for (int s = 0; s < segmentCount; ++s)
    {
        const RaycastSegment& segment = segments[s];
        const Vector3f delta = segment.end - segment.start;
        const float length = Magnitude(delta);
        // Written as a negated comparison so that a NaN length is skipped as well. It also keeps
        // the division below away from zero.
        if (!(length > kShortestSegment))
            continue;
        const Vector3f direction = delta / length;
        const Collider* nearest = nullptr;
        PhysicsKit::RaycastHit nearestHit;
        float nearestSquared = 0.0f;
        for (int i = 0; i < candidateCount; ++i)
        {
            if (!SegmentBoxOverlapsAny(segment, &bounds[i], 1))
                continue;
            const Collider* const collider = static_cast<const Collider*>(shapes[i]->userData);
            // Triggers never count as hits here, and neither do shapes without a collider.
            if (collider == nullptr || collider->GetIsTrigger())
                continue;
            PhysicsKit::RaycastHit hit;
            // Held for one shape test at a time, so batches on other threads can take turns.
            m_Lock.Lock();
            const bool met = shapes[i]->Raycast(segment.start, direction, length, hit);
            m_Lock.Unlock();
            if (!met)
                continue;
            // Squared distances order the same way as distances and save a root: 9 beats 16 just
            // as 3 beats 4. On a tie the earlier candidate stays.
            const float squared = SqrMagnitude(hit.point - segment.start);
            if (nearest == nullptr || squared < nearestSquared)
            {
                nearest = collider;
                nearestHit = hit;
                nearestSquared = squared;
            }
        }
        if (nearest == nullptr)
            continue;
        // Hits are packed and misses leave no gap. If the second of three segments misses, the
        // entries carry segmentIndex 0 and 2 and the result is 2. The caller's array needs room
        // for segmentCount entries.
        Hit& out = hits[hitCount++];
        out.segmentIndex = s;
        FillHit(*nearest, nearestHit.point, nearestHit.normal, out);
    }
    return hitCount;
}

bool PhysicsRaycast::RaycastClosest(const Ray& ray, float maxDistance, uint32_t layerMask, Hit& hit)
{
    RaycastHit found;
    // A hit without a collider counts as a miss, since FillHit needs one for its IDs.
    if (!GetPhysicsManager().Raycast(ray, maxDistance, found, layerMask) || found.collider == nullptr)
        return false;
    FillHit(*found.collider, found.point, found.normal, hit);
    return true;
}
