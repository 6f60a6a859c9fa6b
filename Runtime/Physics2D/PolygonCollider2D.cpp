/*
 * Turns an outline of closed paths into Box2D polygon fixtures and offers the ways to set that
 * outline. The path and point setters change m_Poly and then run Create, which drops the old
 * fixtures, has DecomposePolygon cut the outline into convex pieces and passes these to
 * CreateFixtures. Paths are scaled, moved into the body's space and welded before tessellation,
 * and a piece must pass IsValidConvexPolygon before it becomes a shape. Reset, ResetFromContext
 * and CreatePrimitive touch only the outline, so fixtures follow it once Create runs.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Filters/SpriteRenderer.h"
#include "Runtime/Geometry/PolygonTessellator.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/SpritePolygon.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Compared with squared distances: points up to 0.005 apart (0.005 * 0.005 = 2.5e-5) count as one.
constexpr float kWeldDistanceSquared = 2.5e-5f;
// The square of 1e6, the farthest a point may lie from the body's origin.
constexpr float kFarthestSquared = 1e12f;
constexpr float kShortestEdgeSquared = 1.4210855e-14f;
constexpr float kSmallestArea = 1.1920929e-7f;
constexpr float kFullTurn = 6.2831855f;
// How a reset traces the sprite: the outline's detail (0 coarse .. 1 fine), the least alpha
// that counts as inside, with holes.
constexpr float kSpriteOutlineDetail = 0.25f;
constexpr int32_t kSpriteOutlineAlphaTolerance = 200;

float Cross(const b2Vec2& a, const b2Vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

// The path in the body's space, points too close to the last kept one dropped; empty when a point
// leaves the finite range.
void TransformPath(const Polygon2D::Path& path, const Matrix4x4f& colliderToBody, const Vector3f& lossy,
                   dynamic_array<b2Vec2>& kept)
{
    kept.clear();
    for (const Vector2f& point : path)
    {
        const Vector3f p = colliderToBody.MultiplyPoint3(Vector3f(lossy.x * point.x, lossy.y * point.y, 0.0f));
        // NaN compares false with every limit, so the distance test alone would let it through.
        // One bad point discards the whole path, as an outline without it would have another
        // shape.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
            p.x * p.x + p.y * p.y + p.z * p.z > kFarthestSquared)
        {
            kept.clear();
            return;
        }
        const b2Vec2 transformed(p.x, p.y);
        // Measured from the last kept point, not the last seen, so a run of tiny steps still
        // advances: of x = 0, 0.004 and 0.008 the middle one is dropped and 0.008 is kept.
        if (!kept.empty() && b2DistanceSquared(transformed, kept.back()) <= kWeldDistanceSquared)
            continue;
        kept.push_back(transformed);
    }
}
}

PolygonColliderBase2D::PolygonColliderBase2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode)
{
}

bool PolygonColliderBase2D::IsValidConvexPolygon(const b2Vec2* points, int count)
{
    if (count < 3 || count > kMaxPieceVertices)
        return false;
    int start = 0;
    for (int i = 1; i < count; ++i)
    {
        // The rightmost point, the lowest on a tie, is a corner of the hull, so the wrap below can
        // start and end there.
        if (points[i].x > points[start].x || (points[i].x == points[start].x && points[i].y < points[start].y))
            start = i;
    }
    int hull[kMaxPieceVertices];
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        // The walk normally closes by returning to start. This stops one that does not, before it
        // writes past the end of hull.
        if (hullCount == kMaxPieceVertices)
            return false;
        hull[hullCount++] = current;
        int best = 0;
        for (int j = 1; j < count; ++j)
        {
            // The search starts from index 0, which may be the current point itself; that gives no
            // direction to compare with, so the next candidate replaces it.
            if (best == current)
            {
                best = j;
                continue;
            }
            const b2Vec2 toBest = points[best] - points[current];
            const b2Vec2 toCandidate = points[j] - points[current];
            const float cross = Cross(toBest, toCandidate);
            // A negative cross product puts the candidate to the right of the edge to best, so
            // taking it keeps the hull counter-clockwise. On a straight line the farther point
            // wins and those between drop out: (0,0), (1,0), (2,0) gives a hull of two and is
            // refused below.
            if (cross < 0.0f || (cross == 0.0f && toCandidate.LengthSquared() > toBest.LengthSquared()))
                best = j;
        }
        current = best;
        if (current == start)
            break;
    }
    if (hullCount < 3)
        return false;
    float area = 0.0f;
    for (int i = 0; i < hullCount; ++i)
    {
        const b2Vec2& a = points[hull[i]];
        const b2Vec2& b = points[hull[(i + 1) % hullCount]];
        if (b2DistanceSquared(a, b) <= kShortestEdgeSquared)
            return false;
        // Sums twice the signed area: the square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 =
        // 2, halved to 1 after the loop.
        area += Cross(a, b);
    }
    area *= 0.5f;
    // NaN already fails the comparison; infinity passes it and needs the second test.
    return area > kSmallestArea && std::isfinite(area);
}

void PolygonColliderBase2D::DecomposePolygon(const Matrix4x4f& colliderToBody, Pieces& pieces) const
{
    const Vector3f lossy = GetOwnTransform()->GetWorldScaleLossy();
    const PolygonTessellatorPtr tess = tessNewTess();
    dynamic_array<b2Vec2> kept(kMemTempAlloc);
    bool anyContour = false;
    for (const Polygon2D::Path& path : GetPolygon().GetPaths())
    {
        if (path.size() < 3)
            continue;
        // One buffer serves all paths, as TransformPath clears it first. A path that leaves the
        // range arrives as a contour of no points.
        TransformPath(path, colliderToBody, lossy, kept);
        tessAddContour(tess.get(), 2, kept.data(), sizeof(b2Vec2), static_cast<int>(kept.size()));
        anyContour = true;
    }
    // Under the odd rule a path inside another cuts a hole whichever way either runs: the winding
    // there is 2 or 0, both even.
    if (!anyContour || !tessTesselate(tess.get(), kTessWindingOdd, kTessPolygons, kMaxPieceVertices, 2, nullptr))
        return;
    const int elementCount = tessGetElementCount(tess.get());
    const float* vertices = tessGetVertices(tess.get());
    const int* elements = tessGetElements(tess.get());
    for (int element = 0; element < elementCount; ++element)
    {
        b2Vec2 piece[kMaxPieceVertices];
        int count = 0;
        for (int i = 0; i < kMaxPieceVertices; ++i)
        {
            // Each element takes kMaxPieceVertices slots, unused ones negative: a triangle fills
            // three and the fourth ends the loop.
            const int index = elements[element * kMaxPieceVertices + i];
            if (index < 0)
                break;
            const b2Vec2 vertex(vertices[index * 2], vertices[index * 2 + 1]);
            // Tessellation can add vertices where paths cross, so neighbours are welded again.
            if (count > 0 && b2DistanceSquared(vertex, piece[count - 1]) <= kWeldDistanceSquared)
                continue;
            piece[count++] = vertex;
        }
        // A sliver is skipped alone; the other pieces still become shapes.
        if (count < 3 || !IsValidConvexPolygon(piece, count))
            continue;
        pieces.emplace_back().Set(piece, count);
    }
}

void PolygonColliderBase2D::Create(const Rigidbody2D* ignore)
{
    // Comes before the early returns, so an inactive object or an outline without usable pieces
    // ends up with no fixtures.
    DestroyFixtures();
    if (!IsGameObjectActiveForShapes())
        return;
    const Polygon2D& polygon = GetPolygon();
    // The first path decides: while it has fewer than three points nothing is built, whatever the
    // later paths hold.
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
        return;
    b2Body* body = nullptr;
    Matrix4x4f colliderToBody;
    FindAttachedBody(ignore, body, colliderToBody);
    Pieces pieces;
    DecomposePolygon(colliderToBody, pieces);
    if (pieces.empty())
        return;
    // Holds pointers into pieces, so it is filled only once pieces has stopped growing; a
    // reallocation would leave them dangling.
    dynamic_array<const b2Shape*> shapes(pieces.size(), kMemTempAlloc);
    for (size_t i = 0; i < pieces.size(); ++i)
        shapes[i] = &pieces[i];
    const b2FixtureDef definition;
    CreateFixtures(definition, body, shapes.data(), static_cast<int>(shapes.size()));
}

PolygonCollider2D::PolygonCollider2D(MemLabelId label, ObjectCreationMode mode) : PolygonColliderBase2D(label, mode)
{
}

template<class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Poly, "m_Poly");
}

IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

void PolygonCollider2D::Reset()
{
    Super::Reset();
    CreatePrimitive(5, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

// The outline of the object's sprite, else a pentagon fitted to its bounds.
void PolygonCollider2D::ResetFromContext()
{
    Tamso::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && TakeSpriteOutline(*gameObject))
        return;
    AABB bounds;
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        // The larger half extent serves both axes, which keeps the pentagon regular: extents of 2
        // and 0.5 give a radius of 2.
        float radius = std::max(bounds.GetExtent().x, bounds.GetExtent().y);
        if (radius <= 0.0f)
            radius = 1.0f;
        CreatePrimitive(5, Vector2f(radius, radius), Vector2f(bounds.GetCenter().x, bounds.GetCenter().y));
        return;
    }
    CreatePrimitive(5, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

bool PolygonCollider2D::TakeSpriteOutline(const Tamso::GameObject& gameObject)
{
    const SpriteRenderer* const spriteRenderer =
        static_cast<const SpriteRenderer*>(gameObject.QueryComponentExactType(ClassID(SpriteRenderer)));
    const Sprite* const sprite = spriteRenderer != nullptr ? static_cast<const Sprite*>(spriteRenderer->GetSprite()) : nullptr;
    if (sprite == nullptr)
        return false;
    // Traced into a local outline, so m_Poly keeps its paths when the sprite yields none.
    Polygon2D outline;
    GeneratePolygonFromSprite(outline, *sprite, Vector2f(0.0f, 0.0f), kSpriteOutlineDetail, kSpriteOutlineAlphaTolerance,
                              true);
    if (outline.GetPathCount() == 0)
        return false;
    m_Poly = outline;
    return true;
}

void PolygonCollider2D::CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset)
{
    Polygon2D::Path path;
    path.reserve(sides);
    const float step = kFullTurn / static_cast<float>(sides);
    float angle = 0.0f;
    for (int i = 0; i < sides; ++i)
    {
        // Sine on x and cosine on y start at the top and run clockwise: four sides at scale 1 give
        // about (0,1), (1,0), (0,-1), (-1,0). The first point is not repeated at the end, since
        // paths close themselves.
        path.push_back(Vector2f(offset.x + scale.x * std::sin(angle), offset.y + scale.y * std::cos(angle)));
        angle += step;
    }
    m_Poly.SetPoints(path.data(), static_cast<int>(path.size()));
}

void PolygonCollider2D::CreatePrimitiveAndRebuild(int sides, const Vector2f& scale, const Vector2f& offset)
{
    CreatePrimitive(sides, scale, offset);
    Create(nullptr);
}

void PolygonCollider2D::SetPathCount(int count)
{
    if (count > kMostPaths)
    {
        ErrorStringObject(FormatString("PolygonCollider2D.pathCount: %d paths are more than a collider holds (at most %d)", count,
                                       kMostPaths)
                              .c_str(),
                          this);
        return;
    }
    m_Poly.SetPathCount(count);
    Create(nullptr);
}

bool PolygonCollider2D::SetPath(int index, const Vector2f* points, int count)
{
    const bool set = m_Poly.SetPath(index, points, count);
    // Runs after a refused index too, rebuilding from the unchanged outline.
    Create(nullptr);
    return set;
}

void PolygonCollider2D::SetPoints(const Vector2f* points, int count)
{
    m_Poly.SetPoints(points, count);
    Create(nullptr);
}
