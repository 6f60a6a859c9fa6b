/*
 * Carries out the managed 2D physics queries and the point, path and material calls of the 2D
 * colliders. A query runs in two steps: a gathering helper asks the manager for the full result
 * list in temporary memory, and a converting helper turns that list into a single record or
 * wrapper, a new managed array, or entries of the caller's array. The three public forms of a
 * query therefore share one gathering helper and differ in the converter. The collider calls copy
 * points out to the script side and pass new ones to the collider, with primitive creation
 * checking its arguments first.
 */
#include "Bindings/Physics2D/Physics2DCalls.h"

#include <algorithm>
#include <cmath>

#include "Bindings/Physics2D/Collision2DConversion.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The pointer is dereferenced unchecked, so the 2D physics manager has to exist before a query is
// made.
Physics2DManager& Manager()
{
    return *GetPhysics2DManager();
}

// The mask is a set of bits, and the cast keeps them: a script's -1 becomes 0xFFFFFFFF, with all
// 32 layers set.
Query2DFilter Filter(int layerMask, float minDepth, float maxDepth)
{
    return Query2DFilter(static_cast<uint32_t>(layerMask), minDepth, maxDepth);
}

// The managed record of a native hit, field by field.
void ToScripting(const RaycastHit2D& hit, ScriptingRaycastHit2D& record)
{
    record.point = hit.point;
    record.normal = hit.normal;
    record.fraction = hit.fraction;
    // The record lies in managed memory, so the reference goes through the write barrier. The
    // wrapper may be created by this very call if the collider has none yet.
    StoreScriptingReference(record.collider, GetOrCreateScriptingWrapper(hit.collider));
}

// Builds an array whose length is exactly the number of hits, so no hits give a length of 0 rather
// than null.
ScriptingArrayPtr HitArray(const RaycastHit2DList& hits)
{
    const ScriptingArrayPtr array =
        CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "RaycastHit2D"), static_cast<int>(hits.size()));
    // Null is passed on to the caller, since there are no elements to write to.
    if (array == nullptr)
        return nullptr;
    // Converting a hit can create a wrapper, so the element's address is taken from the array
    // handle in each round instead of being held across the loop.
    for (size_t i = 0; i < hits.size(); ++i)
        ToScripting(hits[i], GetScriptingArrayElements<ScriptingRaycastHit2D>(array)[i]);
    return array;
}

// At most the array's length of the hits, written in place.
int FillHits(const RaycastHit2DList& hits, const ScriptingArrayArg<ScriptingRaycastHit2D>& results)
{
    // The smaller size wins: 5 hits into an array of 3 write 3, while 2 hits into the same array
    // write 2 and leave the third element as it was. The caller must go by the returned count, not
    // by the array's length.
    const int count = std::min(static_cast<int>(hits.size()), static_cast<int>(results.size()));
    for (int i = 0; i < count; ++i)
        ToScripting(hits[i], results[i]);
    return count;
}

// Takes the head of the list, so the order in which the manager delivers its hits decides which
// one the script sees. An empty list leaves the record untouched.
void FirstHit(const RaycastHit2DList& hits, ScriptingRaycastHit2D& record)
{
    if (!hits.empty())
        ToScripting(hits[0], record);
}

// The single-result counterpart for overlaps; here a null reference, not an untouched record, says
// that nothing was found.
ScriptingObjectPtr FirstCollider(const Collider2DList& colliders)
{
    return colliders.empty() ? nullptr : GetOrCreateScriptingWrapper(colliders[0]);
}

// The array is typed with the managed class registered for Collider2D, the common base, so box,
// circle and other colliders can stand side by side in it.
ScriptingArrayPtr ColliderArray(const Collider2DList& colliders)
{
    const ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingClassForClassIDChecked(ClassID(Collider2D)), static_cast<int>(colliders.size()));
    // The elements are references, so they are stored one by one through the element setter,
    // unlike hit records, which are written in place.
    for (size_t i = 0; i < colliders.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), GetOrCreateScriptingWrapper(colliders[i]));
    return array;
}

// The overlap form of FillHits: it writes up to the array's length, returns the number written and
// keeps the remaining elements.
int FillColliders(const Collider2DList& colliders, ScriptingArrayPtr results)
{
    // A null array counts as having no room, which keeps the size query below from being reached
    // without an array.
    if (results == nullptr)
        return 0;
    const int count = std::min(static_cast<int>(colliders.size()), static_cast<int>(GetScriptingArraySize(results)));
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(results, i, GetOrCreateScriptingWrapper(colliders[i]));
    return count;
}

// The list uses the temporary allocator and is meant to be short-lived; the callers here convert
// it within the same expression and do not keep it.
RaycastHit2DList Linecast(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth)
{
    RaycastHit2DList hits(kMemTempAlloc);
    Manager().LinecastAll(start, end, Filter(layerMask, minDepth, maxDepth), hits);
    return hits;
}

// The direction and distance reach the manager as the script gave them; no normalizing happens at
// this level.
RaycastHit2DList RaycastHits(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                             float minDepth, float maxDepth)
{
    RaycastHit2DList hits(kMemTempAlloc);
    Manager().RaycastAll(origin, direction, distance, Filter(layerMask, minDepth, maxDepth), hits);
    return hits;
}

// Takes a ray with a 3D origin and direction, and so has no depth range; the layer mask goes to
// the manager directly instead of inside a filter.
RaycastHit2DList Intersections(const Ray& ray, float distance, int layerMask)
{
    RaycastHit2DList hits(kMemTempAlloc);
    Manager().GetRayIntersectionAll(ray.origin, ray.direction, distance, static_cast<uint32_t>(layerMask), hits);
    return hits;
}

// Gathers colliders rather than hits: an overlap has no normal or fraction to report, so the
// collider itself is the whole result.
Collider2DList PointOverlaps(const Vector2f& point, int layerMask, float minDepth, float maxDepth)
{
    Collider2DList colliders(kMemTempAlloc);
    Manager().OverlapPointAll(point, Filter(layerMask, minDepth, maxDepth), colliders);
    return colliders;
}

Collider2DList CircleOverlaps(const Vector2f& point, float radius, int layerMask, float minDepth, float maxDepth)
{
    Collider2DList colliders(kMemTempAlloc);
    Manager().OverlapCircleAll(point, radius, Filter(layerMask, minDepth, maxDepth), colliders);
    return colliders;
}

// The two points are passed on in the order given, without being sorted into a lower and an upper
// corner here.
Collider2DList AreaOverlaps(const Vector2f& pointA, const Vector2f& pointB, int layerMask, float minDepth, float maxDepth)
{
    Collider2DList colliders(kMemTempAlloc);
    Manager().OverlapAreaAll(pointA, pointB, Filter(layerMask, minDepth, maxDepth), colliders);
    return colliders;
}
}

void Physics2DLinecast(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
                       ScriptingRaycastHit2D& hit)
{
    // The gathered list is a temporary that lives until the end of this statement, long enough for
    // the helper to read it by reference.
    FirstHit(Linecast(start, end, layerMask, minDepth, maxDepth), hit);
}

ScriptingArrayPtr Physics2DLinecastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth)
{
    return HitArray(Linecast(start, end, layerMask, minDepth, maxDepth));
}

int Physics2DLinecastNonAlloc(const Vector2f& start, const Vector2f& end, const ScriptingArrayArg<ScriptingRaycastHit2D>& results,
                              int layerMask, float minDepth, float maxDepth)
{
    // Leaves before the query runs, so an array without room costs no physics work.
    if (results.empty())
        return 0;
    return FillHits(Linecast(start, end, layerMask, minDepth, maxDepth), results);
}

void Physics2DRaycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth,
                      float maxDepth, ScriptingRaycastHit2D& hit)
{
    FirstHit(RaycastHits(origin, direction, distance, layerMask, minDepth, maxDepth), hit);
}

ScriptingArrayPtr Physics2DRaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                                      float minDepth, float maxDepth)
{
    return HitArray(RaycastHits(origin, direction, distance, layerMask, minDepth, maxDepth));
}

// The parameter order differs from the other raycast forms: the results come before the distance.
int Physics2DRaycastNonAlloc(const Vector2f& origin, const Vector2f& direction,
                             const ScriptingArrayArg<ScriptingRaycastHit2D>& results, float distance, int layerMask,
                             float minDepth, float maxDepth)
{
    if (results.empty())
        return 0;
    return FillHits(RaycastHits(origin, direction, distance, layerMask, minDepth, maxDepth), results);
}

// Even for one result the full list of intersections is gathered, and the rest of it is dropped.
void Physics2DGetRayIntersection(const Ray& ray, float distance, int layerMask, ScriptingRaycastHit2D& hit)
{
    FirstHit(Intersections(ray, distance, layerMask), hit);
}

ScriptingArrayPtr Physics2DGetRayIntersectionAll(const Ray& ray, float distance, int layerMask)
{
    return HitArray(Intersections(ray, distance, layerMask));
}

int Physics2DGetRayIntersectionNonAlloc(const Ray& ray, const ScriptingArrayArg<ScriptingRaycastHit2D>& results,
                                        float distance, int layerMask)
{
    if (results.empty())
        return 0;
    return FillHits(Intersections(ray, distance, layerMask), results);
}

ScriptingObjectPtr Physics2DOverlapPoint(const Vector2f& point, int layerMask, float minDepth, float maxDepth)
{
    return FirstCollider(PointOverlaps(point, layerMask, minDepth, maxDepth));
}

ScriptingArrayPtr Physics2DOverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth)
{
    return ColliderArray(PointOverlaps(point, layerMask, minDepth, maxDepth));
}

int Physics2DOverlapPointNonAlloc(const Vector2f& point, const ScriptingObjectArrayArg<Collider2D>& results, int layerMask, float minDepth,
                                  float maxDepth)
{
    // Also guards the handle used below: colliders are filled in through the raw array from
    // GetArray, while hit records are written through the argument itself.
    if (results.empty())
        return 0;
    return FillColliders(PointOverlaps(point, layerMask, minDepth, maxDepth), results.GetArray());
}

ScriptingObjectPtr Physics2DOverlapCircle(const Vector2f& point, float radius, int layerMask, float minDepth, float maxDepth)
{
    return FirstCollider(CircleOverlaps(point, radius, layerMask, minDepth, maxDepth));
}

ScriptingArrayPtr Physics2DOverlapCircleAll(const Vector2f& point, float radius, int layerMask, float minDepth, float maxDepth)
{
    return ColliderArray(CircleOverlaps(point, radius, layerMask, minDepth, maxDepth));
}

int Physics2DOverlapCircleNonAlloc(const Vector2f& point, float radius, const ScriptingObjectArrayArg<Collider2D>& results, int layerMask,
                                   float minDepth, float maxDepth)
{
    if (results.empty())
        return 0;
    return FillColliders(CircleOverlaps(point, radius, layerMask, minDepth, maxDepth), results.GetArray());
}

ScriptingObjectPtr Physics2DOverlapArea(const Vector2f& pointA, const Vector2f& pointB, int layerMask, float minDepth,
                                        float maxDepth)
{
    return FirstCollider(AreaOverlaps(pointA, pointB, layerMask, minDepth, maxDepth));
}

ScriptingArrayPtr Physics2DOverlapAreaAll(const Vector2f& pointA, const Vector2f& pointB, int layerMask, float minDepth,
                                          float maxDepth)
{
    return ColliderArray(AreaOverlaps(pointA, pointB, layerMask, minDepth, maxDepth));
}

int Physics2DOverlapAreaNonAlloc(const Vector2f& pointA, const Vector2f& pointB, const ScriptingObjectArrayArg<Collider2D>& results, int layerMask,
                                 float minDepth, float maxDepth)
{
    if (results.empty())
        return 0;
    return FillColliders(AreaOverlaps(pointA, pointB, layerMask, minDepth, maxDepth), results.GetArray());
}

namespace
{
// Copies the points so that the result stays valid and unchanged when the collider's own points
// are replaced later. A count of 0 gives an empty array.
dynamic_array<Vector2f> CopyOf(const Vector2f* points, size_t count)
{
    dynamic_array<Vector2f> copy(kMemTempAlloc);
    copy.assign(points, points + count);
    return copy;
}
}

dynamic_array<Vector2f> EdgeCollider2DGetPoints(EdgeCollider2D& edge)
{
    return CopyOf(edge.GetPoints().data(), edge.GetPoints().size());
}

void EdgeCollider2DSetPoints(EdgeCollider2D& edge, const ScriptingArrayArg<Vector2f>& points)
{
    // The edge reports a refusal through its return value; the message is logged with the edge as
    // context, so that it can be traced to the object.
    if (!edge.SetPoints(points.data(), static_cast<int>(points.size())))
        ErrorStringObject("Invalid points assigned to 2D edge collider.", &edge);
}

// Returns the first path only. A polygon with several paths, such as one with a hole, has to be
// read path by path through PolygonCollider2DGetPath.
dynamic_array<Vector2f> PolygonCollider2DGetPoints(PolygonCollider2D& polygon)
{
    const Polygon2D& poly = polygon.GetPolygon();
    // Path 0 does not exist in a polygon without paths, so it must not be asked for.
    if (poly.GetPathCount() == 0)
        return dynamic_array<Vector2f>(kMemTempAlloc);
    return CopyOf(poly.GetPath(0).data(), poly.GetPath(0).size());
}

void PolygonCollider2DSetPoints(PolygonCollider2D& polygon, const ScriptingArrayArg<Vector2f>& points)
{
    polygon.SetPoints(points.data(), static_cast<int>(points.size()));
}

dynamic_array<Vector2f> PolygonCollider2DGetPath(PolygonCollider2D& polygon, int index)
{
    const Polygon2D& poly = polygon.GetPolygon();
    // Valid indices run from 0 to the path count less one: with 2 paths, 0 and 1 pass while 2 and
    // -1 raise. The copy below relies on the raise not returning here.
    if (index < 0 || index >= poly.GetPathCount())
        RaiseOutOfRangeException("Path %d does not exist.", index);
    return CopyOf(poly.GetPath(index).data(), poly.GetPath(index).size());
}

void PolygonCollider2DSetPath(PolygonCollider2D& polygon, int index, const ScriptingArrayArg<Vector2f>& points)
{
    polygon.SetPath(index, points.data(), static_cast<int>(points.size()));
}

// The arguments are checked one after another, and the first that fails is logged and ends the
// call, so the polygon keeps its present shape unless they all pass.
void PolygonCollider2DCreatePrimitive(PolygonCollider2D& polygon, int sides, const Vector2f& scale, const Vector2f& offset)
{
    if (sides <= 2)
    {
        ErrorStringObject("Cannot create a 2D polygon primitive collider with less than two sides.", &polygon);
        return;
    }
    // The limit itself is still accepted.
    if (sides > PolygonCollider2D::kMostSides)
    {
        ErrorStringObject(FormatString("Cannot create a 2D polygon primitive collider with more than %d sides.",
                                       PolygonCollider2D::kMostSides)
                              .c_str(),
                          &polygon);
        return;
    }
    // Written as a negated "all good" test so that NaN is refused too: NaN > 0 is false, which
    // makes the whole condition true. Infinity would pass the comparison and is caught by
    // isfinite.
    if (!(scale.x > 0.0f && scale.y > 0.0f && std::isfinite(scale.x) && std::isfinite(scale.y)))
    {
        ErrorStringObject("Cannot create a 2D polygon primitive collider with an axis scale less than or equal to zero.",
                          &polygon);
        return;
    }
    // An offset may be zero or negative on either axis; only NaN and infinity are refused, as they
    // would spread into every vertex.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
    {
        ErrorStringObject("Cannot create a 2D polygon primitive collider around an offset that is not a finite point.", &polygon);
        return;
    }
    polygon.CreatePrimitiveAndRebuild(sides, scale, offset);
}

// Builds the native object behind a wrapper that the script has already created. It is reset to
// defaults, awakened and named before the wrapper is bound to it, so the wrapper never refers to a
// half-prepared material.
void CreatePhysicsMaterial2D(const ScriptingObjectArg<PhysicsMaterial2D>& wrapper, const ScriptingStringArg& name)
{
    PhysicsMaterial2D& material = *static_cast<PhysicsMaterial2D*>(
        Object::Produce(ClassID(PhysicsMaterial2D), 0, kMemBaseObject, kCreateObjectDefault));
    material.Reset();
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    material.SetName(name.c_str());
    BindScriptingWrapper(wrapper.GetWrapper(), &material);
}
