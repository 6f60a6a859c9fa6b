/*
 * Answers point, circle, area, line and ray queries against the colliders of the 2D world. Box2D
 * offers candidate fixtures to a callback, which filters them, drops repeats of a collider and
 * gathers the rest for sorting. RaycastAll and GetRayIntersectionAll both build on LinecastAll,
 * which itself calls OverlapPointAll for the start of the line. The All methods append to the
 * caller's list and return its whole size, so the list should start empty; the buffer forms copy
 * the front of a temporary list.
 */
#include "Runtime/Physics2D/Physics2DQueries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "Runtime/Math/FiniteValues.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Segments at most this long (squared) are points: no ray is cast.
constexpr float kShortestSegmentSquared = 1.4210855e-14f;
// Stands in for an infinite distance, since an infinite end point would fail LinecastAll's finite
// check. Colliders farther along the ray than this are not found.
constexpr float kUnboundedDistance = 100000.0f;
constexpr float kSmallestCircle = 1e-5f;
constexpr float kFlatRay = 1e-6f;

float DepthOf(const Collider2D& collider)
{
    return collider.GetGameObject()->GetTransform()->GetPosition().z;
}

// The collider behind the fixture when the query may report it, else null.
Collider2D* FilteredCollider(b2Fixture& fixture, const Query2DFilter& filter)
{
    // Sensors are subject to the trigger setting. With no settings loaded they are accepted, which
    // matches the setting's default of true.
    if (fixture.IsSensor())
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (settings != nullptr && !settings->GetRaycastsHitTriggers())
            return nullptr;
    }
    Collider2D* collider = ColliderOfFixture(fixture);
    if (collider == nullptr || collider->GetGameObject() == nullptr)
        return nullptr;
    if ((filter.layerMask & (1u << collider->GetGameObject()->GetLayer())) == 0)
        return nullptr;
    const float depth = DepthOf(*collider);
    if (depth < filter.minDepth || depth > filter.maxDepth)
        return nullptr;
    return collider;
}

// A collider made of several fixtures is met once per fixture; this check keeps it from entering
// the list twice.
bool Contains(const Collider2DList& colliders, const Collider2D* collider)
{
    return std::find(colliders.begin(), colliders.end(), collider) != colliders.end();
}

void SortByDepth(Collider2DList& colliders)
{
    std::stable_sort(colliders.begin(), colliders.end(),
                     [](const Collider2D* a, const Collider2D* b) { return DepthOf(*a) < DepthOf(*b); });
}

// Collects the colliders that contain a point. The broad phase offers fixtures by bounding boxes
// larger than their shapes, so TestPoint makes the decision. The filter and the results are held
// by reference and must outlive the query.
class OverlapPointQuery2D final : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const Query2DFilter& filter, const b2Vec2& point, Collider2DList& results)
        : m_Filter(filter), m_Point(point), m_Results(results)
    {
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = FilteredCollider(*fixture, m_Filter);
        if (collider == nullptr || Contains(m_Results, collider))
            return true;
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            m_Results.push_back(collider);
        return true;
    }

private:
    const Query2DFilter& m_Filter;
    b2Vec2 m_Point;
    Collider2DList& m_Results;
};

// A shape with the identity transform against the fixtures.
class OverlapShapeQuery2D final : public b2QueryCallback
{
public:
    // The shape is kept by reference and its coordinates are read as world coordinates, so callers
    // build it at its world position.
    OverlapShapeQuery2D(const Query2DFilter& filter, const b2Shape& shape, Collider2DList& results)
        : m_Filter(filter), m_Shape(shape), m_Results(results)
    {
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = FilteredCollider(*fixture, m_Filter);
        if (collider == nullptr || Contains(m_Results, collider))
            return true;
        b2Transform identity;
        identity.SetIdentity();
        if (b2TestOverlap(&m_Shape, 0, fixture->GetShape(), 0, identity, fixture->GetBody()->GetTransform()))
            m_Results.push_back(collider);
        return true;
    }

private:
    const Query2DFilter& m_Filter;
    const b2Shape& m_Shape;
    Collider2DList& m_Results;
};

// Gathers the nearest hit of each collider along a line. Box2D reports fixtures in no set order of
// distance, so a nearer hit replaces an earlier one: fractions 0.6 and then 0.3 on one collider
// leave 0.3.
class Raycast2DQuery final : public b2RayCastCallback
{
public:
    Raycast2DQuery(const Query2DFilter& filter, RaycastHit2DList& hits) : m_Filter(filter), m_Hits(hits) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = FilteredCollider(*fixture, m_Filter);
        if (collider == nullptr)
            return -1.0f;
        RaycastHit2D hit;
        hit.point = Vector2f(point.x, point.y);
        hit.normal = Vector2f(normal.x, normal.y);
        hit.fraction = fraction;
        hit.collider = collider;
        const auto existing = std::find_if(m_Hits.begin(), m_Hits.end(),
                                           [collider](const RaycastHit2D& other) { return other.collider == collider; });
        // A hit at fraction 0, put there by LinecastAll for a collider around the start, stays,
        // because no reported fraction is smaller.
        if (existing == m_Hits.end())
            m_Hits.push_back(hit);
        else if (fraction < existing->fraction)
            *existing = hit;
        // 1 keeps the line at full length; returning the fraction would clip it there and lose
        // colliders behind. The -1 above skips a fixture without clipping.
        return 1.0f;
    }

private:
    const Query2DFilter& m_Filter;
    RaycastHit2DList& m_Hits;
};

// Takes the first entries in sorted order: 5 results with a limit of 3 give 3. The callers check
// that the limit is positive, as a negative count would put the copy's end before its start.
template<class T>
int CopyFirst(const dynamic_array<T>& all, T* buffer, int limit)
{
    const int count = std::min(static_cast<int>(all.size()), limit);
    std::copy(all.begin(), all.begin() + count, buffer);
    return count;
}

b2World& World()
{
    return *GetPhysics2DWorld();
}
}

Query2DFilter::Query2DFilter(uint32_t mask, float minimumDepth, float maximumDepth) : layerMask(mask)
{
    minDepth = minimumDepth == -INFINITY ? -FLT_MAX : minimumDepth;
    maxDepth = maximumDepth == INFINITY ? FLT_MAX : maximumDepth;
    // GetRayIntersectionAll relies on this swap for a ray towards smaller z: depths 5 and -2
    // become -2 and 5.
    if (!(minDepth < maxDepth))
        std::swap(minDepth, maxDepth);
}

int Physics2DManager::OverlapPointAll(const Vector2f& point, const Query2DFilter& filter, Collider2DList& results)
{
    if (!IsFinite(point))
        return 0;
    const b2Vec2 p(point.x, point.y);
    OverlapPointQuery2D query(filter, p, results);
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    World().QueryAABB(&query, box);
    SortByDepth(results);
    return static_cast<int>(results.size());
}

int Physics2DManager::OverlapCircleAll(const Vector2f& centre, float radius, const Query2DFilter& filter,
                                       Collider2DList& results)
{
    if (!IsFinite(centre) || !IsFinite(radius))
        return 0;
    // Negative radii also end up here and are answered as a query at the centre.
    if (radius < kSmallestCircle)
        return OverlapPointAll(centre, filter, results);
    b2CircleShape circle;
    circle.m_p.Set(centre.x, centre.y);
    circle.m_radius = radius;
    OverlapShapeQuery2D query(filter, circle, results);
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    World().QueryAABB(&query, box);
    SortByDepth(results);
    return static_cast<int>(results.size());
}

int Physics2DManager::OverlapAreaAll(const Vector2f& cornerA, const Vector2f& cornerB, const Query2DFilter& filter,
                                     Collider2DList& results)
{
    const float minX = std::min(cornerA.x, cornerB.x);
    const float minY = std::min(cornerA.y, cornerB.y);
    const float maxX = std::max(cornerA.x, cornerB.x);
    const float maxY = std::max(cornerA.y, cornerB.y);
    // The corners are tested as well as the extremes because std::min and std::max can drop a NaN:
    // with 1 in cornerA and NaN in cornerB, both return 1.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY) ||
        !std::isfinite(cornerA.x) || !std::isfinite(cornerA.y) || !std::isfinite(cornerB.x) || !std::isfinite(cornerB.y))
        return 0;
    const b2Vec2 corners[] = {b2Vec2(minX, minY), b2Vec2(maxX, minY), b2Vec2(maxX, maxY), b2Vec2(minX, maxY)};
    b2PolygonShape area;
    // A box too thin for Box2D's polygon set-up is the same box padded to its smallest size.
    if (maxX - minX > b2_linearSlop && maxY - minY > b2_linearSlop)
        area.Set(corners, 4);
    else
        area.SetAsBox(std::max((maxX - minX) * 0.5f, b2_linearSlop), std::max((maxY - minY) * 0.5f, b2_linearSlop),
                      b2Vec2((minX + maxX) * 0.5f, (minY + maxY) * 0.5f), 0.0f);
    OverlapShapeQuery2D query(filter, area, results);
    b2AABB box;
    box.lowerBound = corners[0];
    box.upperBound = corners[2];
    World().QueryAABB(&query, box);
    SortByDepth(results);
    return static_cast<int>(results.size());
}

// Works in two passes, because Box2D's ray cast reports no hit for a polygon or circle that the
// line starts inside. Colliders around the start are added first, with fraction 0; the ray cast
// adds the others, and the sort orders them all by fraction.
int Physics2DManager::LinecastAll(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter,
                                  RaycastHit2DList& hits)
{
    if (!IsFinite(start) || !IsFinite(end))
        return 0;
    const Vector2f segment = end - start;
    const bool isPoint = SqrMagnitude(segment) <= kShortestSegmentSquared;
    const Vector2f backwards = isPoint ? Vector2f(0.0f, 0.0f) : (start - end) / Magnitude(segment);
    Collider2DList inside(kMemTempAlloc);
    OverlapPointAll(start, filter, inside);
    for (Collider2D* collider : inside)
    {
        RaycastHit2D hit;
        hit.point = start;
        // No surface is crossed at the start, so the normal points back along the line: from (0,
        // 0) to (4, 0) it is (-1, 0).
        hit.normal = backwards;
        hit.fraction = 0.0f;
        hit.collider = collider;
        hits.push_back(hit);
    }
    // Box2D's ray cast needs a segment with length, so for a point the colliders around it are the
    // whole answer.
    if (isPoint)
        return static_cast<int>(hits.size());
    Raycast2DQuery query(filter, hits);
    World().RayCast(&query, b2Vec2(start.x, start.y), b2Vec2(end.x, end.y));
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return static_cast<int>(hits.size());
}

// Turns the ray into a segment for LinecastAll. Direction (0, 2) with distance 5 ends 5 units
// above the origin, and a hit 2 units away has fraction 0.4. Unbounded, the same hit has fraction
// 0.00002, which the final scaling turns into the distance 2.
int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                                 const Query2DFilter& filter, RaycastHit2DList& hits)
{
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(distance))
        return 0;
    const float length = Magnitude(direction);
    // A zero direction stays zero, which makes the segment a point and leaves just the colliders
    // at the origin.
    const Vector2f unit = length > 0.0f ? direction / length : Vector2f(0.0f, 0.0f);
    const bool unbounded = distance == INFINITY;
    const float reach = unbounded ? kUnboundedDistance : distance;
    const int count = LinecastAll(origin, origin + unit * reach, filter, hits);
    if (unbounded)
    {
        for (RaycastHit2D& hit : hits)
            hit.fraction *= kUnboundedDistance;
    }
    return count;
}

// Finds where a 3D ray passes through colliders, each taken as flat at its own z. The ray's xy
// shadow is cast as a 2D line, limited to the depths between the ray's ends; each candidate is
// then checked where the ray meets its plane. With origin z -10, direction (0, 0, 1) and distance
// 20, a collider at z 0 is met at t = 10, fraction 0.5.
int Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance,
                                            uint32_t layerMask, RaycastHit2DList& hits)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!std::isfinite(origin[i]) || !std::isfinite(direction[i]))
            return 0;
    }
    if (std::isnan(distance))
        return 0;
    const Vector3f unit = Normalize(direction);
    const bool unbounded = distance == INFINITY;
    const float reach = unbounded ? kUnboundedDistance : distance;
    // A distance of 0 makes this scale infinite, but the flat-ray check below returns before it is
    // used.
    const float fractionScale = unbounded ? 1.0f : 1.0f / distance;
    const float endZ = origin.z + unit.z * reach;
    if (!(std::abs(origin.z - endZ) >= kFlatRay))
        return 0;
    RaycastHit2DList crossed(kMemTempAlloc);
    // A ray straight along z leaves a segment of no length, which LinecastAll answers with the
    // colliders at that point.
    LinecastAll(Vector2f(origin.x, origin.y), Vector2f(origin.x + unit.x * reach, origin.y + unit.y * reach),
                Query2DFilter(layerMask, origin.z, endZ), crossed);
    const bool forwards = unit.z > 0.0f;
    std::stable_sort(crossed.begin(), crossed.end(), [forwards](const RaycastHit2D& a, const RaycastHit2D& b) {
        return forwards ? DepthOf(*a.collider) < DepthOf(*b.collider) : DepthOf(*a.collider) > DepthOf(*b.collider);
    });
    const Ray ray(origin, unit);
    for (RaycastHit2D& hit : crossed)
    {
        Plane plane;
        plane.SetNormalAndPosition(Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, 0.0f, DepthOf(*hit.collider)));
        float t = 0.0f;
        if (!IntersectRayPlane(ray, plane, t))
            continue;
        const Vector2f point(origin.x + unit.x * t, origin.y + unit.y * t);
        // The shadow may cross a collider where the ray is at another depth, so the crossing point
        // itself has to lie inside.
        if (!hit.collider->OverlapPoint(point))
            continue;
        // Point and fraction now describe the plane crossing; the normal is still the one from the
        // 2D line.
        hit.point = point;
        hit.fraction = t * fractionScale;
        hits.push_back(hit);
    }
    return static_cast<int>(hits.size());
}

// As in the other buffer forms below, the whole query runs first, so a small limit shortens the
// copy and not the search.
int Physics2DManager::Linecast(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter,
                               RaycastHit2D* buffer, int limit)
{
    if (limit <= 0)
        return 0;
    RaycastHit2DList hits(kMemTempAlloc);
    LinecastAll(start, end, filter, hits);
    return CopyFirst(hits, buffer, limit);
}

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance,
                              const Query2DFilter& filter, RaycastHit2D* buffer, int limit)
{
    if (limit <= 0)
        return 0;
    RaycastHit2DList hits(kMemTempAlloc);
    RaycastAll(origin, direction, distance, filter, hits);
    return CopyFirst(hits, buffer, limit);
}

int Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance,
                                         uint32_t layerMask, RaycastHit2D* buffer, int limit)
{
    if (limit <= 0)
        return 0;
    RaycastHit2DList hits(kMemTempAlloc);
    GetRayIntersectionAll(origin, direction, distance, layerMask, hits);
    return CopyFirst(hits, buffer, limit);
}

// The buffer receives the colliders of smallest z, since OverlapPointAll sorts them before the
// cut.
int Physics2DManager::OverlapPoint(const Vector2f& point, const Query2DFilter& filter, Collider2D** buffer, int limit)
{
    if (limit <= 0)
        return 0;
    Collider2DList colliders(kMemTempAlloc);
    OverlapPointAll(point, filter, colliders);
    return CopyFirst(colliders, buffer, limit);
}

int Physics2DManager::OverlapCircle(const Vector2f& centre, float radius, const Query2DFilter& filter,
                                    Collider2D** buffer, int limit)
{
    if (limit <= 0)
        return 0;
    Collider2DList colliders(kMemTempAlloc);
    OverlapCircleAll(centre, radius, filter, colliders);
    return CopyFirst(colliders, buffer, limit);
}

int Physics2DManager::OverlapArea(const Vector2f& cornerA, const Vector2f& cornerB, const Query2DFilter& filter,
                                  Collider2D** buffer, int limit)
{
    if (limit <= 0)
        return 0;
    Collider2DList colliders(kMemTempAlloc);
    OverlapAreaAll(cornerA, cornerB, filter, colliders);
    return CopyFirst(colliders, buffer, limit);
}
