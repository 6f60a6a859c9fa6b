/*
 * Finds the particles that ran into planes or world geometry during a step and bounces them.
 * PreparePlanes must run first in plane mode, as Update reads the plane equations it leaves
 * behind. Update fills one result per particle from planes, rays or the voxel cache, then a second
 * loop turns results into contacts, new velocities, events and removals. Rays and cache keys are
 * in world space, while planes and contacts stay in the simulation space. Below high quality, a
 * ray budget and a start index in the runtime spread the casting over several updates.
 */
#include "Runtime/Particles/System/CollisionModule.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Geometry/RaycastBatch.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleConsistency.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/Data/ParticleSystemState.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Particles/System/SubEmitterEmission.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// A collision result's distance when nothing was hit.
constexpr float kNoHit = FLT_MAX;
// World contacts sit this far off the surface.
constexpr float kContactOffset = 1e-5f;
// A cache cell is four voxels high.
constexpr float kVoxelHeightScale = 4.0f;

struct CollisionResult
{
    Vector3f normal;
    float distance;
    bool direct;  // raycast along the whole step, no cache involved
    int colliderInstanceID;
    int bodyInstanceID;
};

struct VoxelKey
{
    int x, y, z, direction;
    bool operator==(const VoxelKey&) const = default;
};

struct VoxelKeyHash
{
    // The unsigned casts let negative cell indices wrap instead of overflowing. The direction only
    // changes the lowest three bits, so HomeOf mixes the hash again before masking it.
    size_t operator()(const VoxelKey& key) const
    {
        size_t hash = static_cast<uint32_t>(key.x) * 73856093u;
        hash ^= static_cast<uint32_t>(key.y) * 19349663u;
        hash ^= static_cast<uint32_t>(key.z) * 83492791u;
        return hash ^ static_cast<size_t>(key.direction);
    }
};

struct VoxelEntry
{
    ParticlePlane plane;
    int colliderInstanceID;
    int bodyInstanceID;
};

// The largest integer not above value, as static_cast<int>(std::floor(value)) gives it within the
// range of int, without the library call.
int FloorToInt(float value)
{
    // The cast rounds towards zero, so negative fractions need one less: -0.5 truncates to 0 and
    // gives -1. Without this the cells on both sides of zero would share an index.
    const int truncated = static_cast<int>(value);
    return value < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

// The class of a direction by its dominant axis and sign, 0 to 5.
int DirectionClass(const Vector3f& d)
{
    // Ties go to x before y and y before z. For example (0.2, -0.9, 0.1) gives 3, and a zero
    // vector gives 1, so a particle at rest still has a valid class.
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}
}

// The voxel cache: voxel keys in an open-addressing table of a power-of-two size, doubled before
// it is half full; a key's entry is replaced when the voxel is hit again.
struct ParticleVoxelCache
{
    struct Slot
    {
        VoxelKey key;
        VoxelEntry entry;
        bool used;
    };
    dynamic_array<Slot> slots{kMemParticles};
    size_t usedCount = 0;

    // Takes world-space input. With a voxel size of 0.5, a start of (1.2, 3.0, -0.3) falls in cell
    // (2, 1, -1), since y is divided by 2.0 and the others by 0.5.
    VoxelKey KeyOf(const Vector3f& start, const Vector3f& direction, float voxelSize) const
    {
        return VoxelKey{FloorToInt(start.x / voxelSize), FloorToInt(start.y / (kVoxelHeightScale * voxelSize)),
                        FloorToInt(start.z / voxelSize), DirectionClass(direction)};
    }

    // The first slot to probe: the key's hash spread over the table by a multiplicative mix.
    size_t HomeOf(const VoxelKey& key) const
    {
        // The upper half of the 64-bit product is used, and the mask replaces a modulo, which
        // works only while the table size is a power of two.
        return static_cast<size_t>((static_cast<uint64_t>(VoxelKeyHash()(key)) * 0x9E3779B97F4A7C15ull) >> 32) &
               (slots.size() - 1);
    }

    // Linear probing may stop at the first unused slot because entries are never taken out one by
    // one. It ends because Store keeps at least half of the slots unused. The returned pointer is
    // valid only until the next Store that grows the table.
    const VoxelEntry* Find(const VoxelKey& key) const
    {
        // An empty table has no slot to probe, and its size minus one would wrap around.
        if (slots.empty())
            return nullptr;
        for (size_t i = HomeOf(key);; i = (i + 1) & (slots.size() - 1))
        {
            const Slot& slot = slots[i];
            if (!slot.used)
                return nullptr;
            if (slot.key == key)
                return &slot.entry;
        }
    }

    void Store(const VoxelKey& key, const VoxelEntry& entry)
    {
        // Allows at most half the slots in use: with 64 slots the 32nd key still fits and the 33rd
        // doubles the table first. An empty table also grows here, so the probe below has slots to
        // work on. The check comes before the key is looked up, so replacing an entry can grow the
        // table too.
        if (2 * (usedCount + 1) > slots.size())
            Grow();
        for (size_t i = HomeOf(key);; i = (i + 1) & (slots.size() - 1))
        {
            Slot& slot = slots[i];
            if (!slot.used)
            {
                slot = Slot{key, entry, true};
                ++usedCount;
                return;
            }
            if (slot.key == key)
            {
                slot.entry = entry;
                return;
            }
        }
    }

    void Grow()
    {
        dynamic_array<Slot> old(kMemParticles);
        // The old slots must be moved aside before resizing, because each key's home depends on
        // the table size and has to be worked out again. Store counts the entries anew, hence the
        // reset, and cannot grow again in here since the new table is at least twice as large.
        old.swap(slots);
        slots.resize_initialized(std::max<size_t>(64, 2 * old.size()), Slot{});
        usedCount = 0;
        for (const Slot& slot : old)
        {
            if (slot.used)
                Store(slot.key, slot.entry);
        }
    }
};

CollisionModule::CollisionModule() : ParticleSystemModule(false), m_Cache(TAMSO_NEW_OWNED(ParticleVoxelCache, kMemParticles)())
{
}

// Defined here because destroying the owned cache needs its complete type, which the header only
// declares.
CollisionModule::~CollisionModule() = default;

// Rebuilds the list from scratch. References that resolve to nothing are left out, so an index in
// m_Planes need not match the index in planes.
void CollisionModule::PreparePlanes(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime)
{
    m_Planes.clear();
    for (const PPtr<Transform>& reference : planes)
    {
        const Transform* const transform = reference;
        if (transform == nullptr)
            continue;
        Vector3f n = RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        Vector3f p = transform->GetPosition();
        if (settings.moveWithTransform)
        {
            n = runtime.worldToLocal.MultiplyVector3(n);
            p = runtime.worldToLocal.MultiplyPoint3(p);
        }
        // The matrix may scale the normal, so both parts are divided by its length. A normal of
        // (0, 2, 0) through (0, 3, 0) becomes (0, 1, 0) with distance -3, which gives 0 at height
        // 3. The negated test also drops a NaN length.
        const float length = Magnitude(n);
        if (!(length > 0.0f))
            continue;
        m_Planes.push_back(ParticlePlane{n / length, -Dot(n, p) / length});
    }
}

namespace
{
// What one update's queries read: the live particles from first on, the step, and whether the
// voxel cache answers for the particles the raycast budget does not reach.
struct CollisionQuery
{
    const ParticleSystemRuntime& runtime;
    const ParticleArrays& particles;
    size_t first;
    size_t count;
    float dt;
    bool useCache;
    bool inLocalSpace;
};

// Where a particle was at the start of the step.
Vector3f PreviousPosition(const ParticleArrays& particles, size_t i, float dt)
{
    // Undoes the step with the total velocity, so it holds only after positions were advanced by
    // dt and before a bounce changes them.
    return particles.position[i] - (particles.velocity[i] + particles.moduleVelocity[i]) * dt;
}

// The first plane each particle is within the radius of.
void FindPlaneHits(const dynamic_array<ParticlePlane>& planes, float particleRadius, const CollisionQuery& query,
                   dynamic_array<CollisionResult>& results)
{
    // Tests only the position at the end of the step, and any depth behind a plane counts. The
    // order of the planes decides when several match. The collider ID of 0 keeps Update from
    // recording an event for them.
    for (size_t i = query.first; i < query.count; ++i)
    {
        for (const ParticlePlane& plane : planes)
        {
            if (Dot(plane.normal, query.particles.position[i]) + plane.distance <= particleRadius)
            {
                results[i] = CollisionResult{plane.normal, plane.distance, false, 0, 0};
                break;
            }
        }
    }
}

// Casts the step of each particle from castFrom to castTo into the world (with the cache, a ray
// of four voxels along the step, whose hit the cache keeps); returns the rays cast.
int RaycastParticles(IRaycast& raycast, ParticleVoxelCache& cache, float voxelSize, uint32_t layerMask, size_t castFrom,
                     size_t castTo, const CollisionQuery& query, dynamic_array<CollisionResult>& results)
{
    const ParticleArrays& particles = query.particles;
    dynamic_array<RaycastSegment> segments(kMemTempAlloc);
    for (size_t i = castFrom; i < castTo; ++i)
    {
        const Vector3f previous = PreviousPosition(particles, i, query.dt);
        Vector3f end = particles.position[i];
        if (query.useCache)
        {
            const Vector3f motion = end - previous;
            const float length = Magnitude(motion);
            // The ray is stretched or cut to a fixed length, 2 units for voxels of 0.5, so that
            // its hit can serve other particles in the cell. FindContact later rejects hits beyond
            // the actual step. A particle at rest gets a ray of no length instead of a division by
            // zero.
            end = length > 0.0f ? previous + motion * (kVoxelHeightScale * voxelSize / length) : previous;
        }
        RaycastSegment segment{static_cast<int32_t>(i), previous, end};
        if (query.inLocalSpace)
        {
            segment.start = query.runtime.localToWorld.MultiplyPoint3(segment.start);
            segment.end = query.runtime.localToWorld.MultiplyPoint3(segment.end);
        }
        segments.push_back(segment);
    }
    dynamic_array<IRaycast::Hit> hits(kMemTempAlloc);
    hits.resize_uninitialized(segments.size());
    const int hitCount = segments.empty() ? 0
                                          : raycast.Raycast(segments.data(), static_cast<int>(segments.size()),
                                                            hits.data(), layerMask, false);
    for (int h = 0; h < hitCount; ++h)
    {
        const IRaycast::Hit& hit = hits[h];
        const RaycastSegment& segment = segments[hit.segmentIndex];
        // Hits refer to segments, not particles: with castFrom at 10, segment 0 carries tag 10.
        // Particles without a hit keep the result Update filled in.
        const size_t i = static_cast<size_t>(segment.tag);
        Vector3f point = hit.point;
        Vector3f normal = hit.normal;
        if (query.inLocalSpace)
        {
            point = query.runtime.worldToLocal.MultiplyPoint3(point);
            normal = query.runtime.worldToLocal.MultiplyVector3(normal);
        }
        const ParticlePlane plane{normal, -Dot(normal, point)};
        results[i] = CollisionResult{plane.normal, plane.distance, !query.useCache, hit.colliderInstanceID,
                                     hit.bodyInstanceID};
        // The key comes from the world-space segment although the stored plane is in the
        // simulation space; LookUpCachedHits builds its keys the same way, or it would not find
        // the entry.
        if (query.useCache)
            cache.Store(cache.KeyOf(segment.start, segment.end - segment.start, voxelSize),
                        VoxelEntry{plane, hit.colliderInstanceID, hit.bodyInstanceID});
    }
    return static_cast<int>(segments.size());
}

// The cached plane of the voxel each particle outside castFrom to castTo steps from.
void LookUpCachedHits(const ParticleVoxelCache& cache, float voxelSize, size_t castFrom, size_t castTo,
                      const CollisionQuery& query, dynamic_array<CollisionResult>& results)
{
    for (size_t i = query.first; i < query.count; ++i)
    {
        // A particle that was cast keeps its own answer, even a miss. The lookup runs after the
        // casts, so the others can already use planes found in this step.
        if (i >= castFrom && i < castTo)
            continue;
        Vector3f previous = PreviousPosition(query.particles, i, query.dt);
        Vector3f position = query.particles.position[i];
        if (query.inLocalSpace)
        {
            previous = query.runtime.localToWorld.MultiplyPoint3(previous);
            position = query.runtime.localToWorld.MultiplyPoint3(position);
        }
        if (const VoxelEntry* const found = cache.Find(cache.KeyOf(previous, position - previous, voxelSize)))
            results[i] = CollisionResult{found->plane.normal, found->plane.distance, false, found->colliderInstanceID,
                                         found->bodyInstanceID};
    }
}

// Where a particle moving at u meets its hit this step: with planes, where it reaches the
// radius; in the world, on the hit's plane along the step, just off the surface. False when it
// does not meet it this step.
bool FindContact(bool planes, const CollisionResult& result, const Vector3f& position, const Vector3f& u, float dt,
                 float particleRadius, Vector3f& contact)
{
    const Vector3f n = result.normal;
    if (planes)
    {
        // The signed distance is brought to the radius along u. With g at -0.2, radius 0.1 and m
        // at -2, the factor is -0.15, which steps back to a distance of 0.1. Motion parallel to
        // the plane has no such point.
        const float g = Dot(n, position) + result.distance;
        const float m = Dot(n, u);
        if (g > particleRadius || m == 0.0f)
            return false;
        contact = position + u * (-(g - particleRadius) / m);
        return true;
    }
    const Vector3f s = u * dt;
    // A cached plane may belong to another particle's ray, so motion along or away from it is
    // rejected, as is a crossing outside the step. A direct ray covered exactly this step and
    // skips both tests.
    const float along = Dot(n, s);
    if (!result.direct && along >= 0.0f)
        return false;
    const Vector3f from = position - s;
    // The fraction of the step at the crossing: from height 1 to -1 over a floor at 0, it is -(0 +
    // 1) / -2 = 0.5.
    const float f = -(result.distance + Dot(n, from)) / along;
    if (!result.direct && !(f >= 0.0f && f <= 1.0f))
        return false;
    contact = from + s * f + n * kContactOffset;
    return true;
}
}

void CollisionModule::Update(ParticleSystem& system, size_t first, float dt)
{
    const ParticleSystemSettings& settings = system.GetSettings();
    ParticleSystemRuntime& runtime = system.GetRuntime();
    ParticleArrays& particles = system.GetParticles();
    particles.setRecordsCollisionEvents(collisionMessages);
    const size_t count = particles.count();
    if (first >= count)
        return;
    const float keepNormal = 1.0f - bounce;  // A
    const float keepSpeed = 1.0f - dampen;   // W
    const float killSpeedSquared = minKillSpeed * minKillSpeed;
    const bool useCache = quality != Quality::kHigh;
    const bool inLocalSpace = settings.moveWithTransform;
    const int budget = runtime.raycastBudgetInJob;
    size_t start = first;
    // Carries on where the last update's casts ended; an index past the live particles starts over
    // at first.
    if (runtime.nextRaycastIndex >= 0 && static_cast<size_t>(runtime.nextRaycastIndex) < count)
        start = std::max(static_cast<size_t>(runtime.nextRaycastIndex), first);

    dynamic_array<CollisionResult> results(kMemTempAlloc);
    results.resize_uninitialized(count);
    // Results are indexed by particle, and entries below first stay unset and unread. The sentinel
    // distance marks a miss for the loop below.
    for (size_t i = first; i < count; ++i)
        results[i] = CollisionResult{Vector3f::zero, kNoHit, !useCache, -1, -1};

    const CollisionQuery query{runtime, particles, first, count, dt, useCache, inLocalSpace};
    int raysCast = 0;
    bool queried = false;
    if (type == Type::kPlanes)
    {
        queried = true;
        FindPlaneHits(m_Planes, particleRadius, query, results);
    }
    else if (IRaycast* const raycast = Seams::Get<IRaycast>())
    {
        queried = true;
        const size_t castFrom = useCache ? start : first;
        // High quality casts for every particle whatever the budget; otherwise the range stops at
        // the budget, and a negative one counts as 0.
        const size_t castTo = useCache ? std::min(count, start + static_cast<size_t>(std::max(budget, 0))) : count;
        raysCast = RaycastParticles(*raycast, *m_Cache, voxelSize, collidesWith.m_Bits, castFrom, castTo, query, results);
        if (useCache)
            LookUpCachedHits(*m_Cache, voxelSize, castFrom, castTo, query, results);
    }
    // With 100 particles, a start of 90 and a budget of 20, this stores 110, so the next update
    // starts over unless the count has grown beyond 110.
    runtime.nextRaycastIndex = static_cast<int>(start) + budget;
    runtime.raycastBudgetInJob = std::max(budget - raysCast, 0);
    if (!queried)
        return;

    size_t alive = count;
    for (size_t i = first; i < alive;)
    {
        const CollisionResult& result = results[i];
        const Vector3f n = result.normal;
        const Vector3f u = particles.velocity[i] + particles.moduleVelocity[i];
        Vector3f contact;
        if (result.distance == kNoHit ||
            !FindContact(type == Type::kPlanes, result, particles.position[i], u, dt, particleRadius, contact))
        {
            ++i;
            continue;
        }
        // The part of the step beyond the contact is mirrored and damped like the velocity, so the
        // particle ends on the side it came from.
        const Vector3f e = particles.position[i] - contact;
        const Vector3f reflectedOffset = (e - n * (2.0f * Dot(e, n))) * keepSpeed;
        particles.position[i] = contact + reflectedOffset - n * (keepNormal * Dot(reflectedOffset, n));
        // Worked example: u of (3, -4, 0) on a floor with dampen and bounce at 0.5 reflects to
        // (1.5, 2, 0), then the normal part is halved to give (1.5, 1, 0). Bounce 0 makes it
        // slide; 2 doubles the normal part.
        const Vector3f reflected = (u - n * (2.0f * Dot(u, n))) * keepSpeed;
        const Vector3f bounced = reflected - n * (keepNormal * Dot(reflected, n));
        // The module velocity is taken off because it is added again wherever the total is formed;
        // the sum is then exactly the bounced velocity.
        particles.velocity[i] = bounced - particles.moduleVelocity[i];
        EmitBurstsFromParticle(system, particles, kSubEmitterCollision, i);
        particles.lifetime[i] -= particles.startLifetime[i] * energyLossOnCollision;
        if (particles.recordsCollisionEvents() && result.colliderInstanceID != 0)
        {
            // Records the velocity from before the bounce. Events are in world space, so local
            // simulation converts them.
            ParticleCollisionEvent event{contact, n, u, result.colliderInstanceID, result.bodyInstanceID};
            if (inLocalSpace)
            {
                event.intersection = runtime.localToWorld.MultiplyPoint3(event.intersection);
                event.normal = runtime.localToWorld.MultiplyVector3(event.normal);
                event.velocity = runtime.localToWorld.MultiplyVector3(event.velocity);
            }
            particles.addCollisionEvent(event);
        }
        const Vector3f total = particles.velocity[i] + particles.moduleVelocity[i];
        // The strict comparison means a minKillSpeed of 0 removes nothing for being slow.
        if (particles.lifetime[i] < 0.0f || killSpeedSquared > SqrMagnitude(total))
        {
            // Relies on the removal moving the last live particle into slot i; its result moves
            // along, and i stays so that it is handled next.
            results[i] = results[alive - 1];
            RemoveParticle(system, particles, i);
            --alive;
            continue;
        }
        ++i;
    }
    if (particles.recordsCollisionEvents())
        particles.sortCurrentEvents();
}

void CollisionModule::CheckConsistency()
{
    // These ranges keep Update's keepSpeed within 0 to 1 and keepNormal within -1 to 1.
    dampen = ClampSetting(dampen, 0.0f, 1.0f);
    bounce = ClampSetting(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampSetting(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = AtLeastSetting(particleRadius, 0.01f);
}
