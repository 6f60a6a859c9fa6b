/*
 * Checks the physics manager's linecasts, raycasts, point, area and circle overlaps, and 3D ray
 * intersections against small scenes of boxes, a circle and a ring. Shapes sit at round positions,
 * so expected fractions can be worked out by hand from the near face and the cast length. The z of
 * a position serves as the depth by which queries filter and sort.
 */
#include "Physics2DFixture.h"

#include <cmath>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"

namespace
{
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class Physics2DQueryTest : public Physics2DFixture
{
protected:
    BoxCollider2D& MakeBox(const char* name, const Vector3f& position, const Vector2f& size = Vector2f(1.0f, 1.0f))
    {
        BoxCollider2D& box = AddComponent<BoxCollider2D>(MakeGameObject(name, position));
        box.SetSize(size);
        return box;
    }
    // Lets all layers and depths through, so a test using it sees just the effect of the query's
    // geometry and the settings.
    static Query2DFilter Everything() { return Query2DFilter(kAllLayers, -INFINITY, INFINITY); }
    // Keeps the order of the list, so comparing names checks the sorting as well as the content.
    static std::vector<std::string> Names(const Collider2DList& colliders)
    {
        std::vector<std::string> names;
        for (const Collider2D* collider : colliders)
            names.push_back(collider->GetGameObject()->GetName());
        return names;
    }
};

TEST_F(Physics2DQueryTest, ALinecastStartingInsideAColliderReportsItFirstWithFractionZero)
{
    MakeBox("Start", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    MakeBox("Far", Vector3f(5.0f, 0.0f, 0.0f));
    RaycastHit2DList hits(kMemTempAlloc);
    ASSERT_EQ(Manager().LinecastAll(Vector2f(0.0f, 0.0f), Vector2f(10.0f, 0.0f), Everything(), hits), 2);
    EXPECT_STREQ(hits[0].collider->GetGameObject()->GetName(), "Start");
    // The 2 by 2 box reaches from -1 to 1 and holds the start, so the hit is the start point
    // itself and the normal is the reverse of the cast direction.
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].point, Vector2f(0.0f, 0.0f));
    EXPECT_EQ(hits[0].normal, Vector2f(-1.0f, 0.0f));
    EXPECT_STREQ(hits[1].collider->GetGameObject()->GetName(), "Far");
    // The unit box at x 5 has its near face at 4.5, and 4.5 of a length of 10 is 0.45.
    EXPECT_NEAR(hits[1].fraction, 0.45f, 1e-5f);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-5f);
    EXPECT_EQ(hits[1].normal, Vector2f(-1.0f, 0.0f));
}

TEST_F(Physics2DQueryTest, AZeroLengthLinecastReportsOnlyCollidersHoldingItsStart)
{
    MakeBox("Holder", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    // Spans x 1.1 to 2.1, close to the start at 0.2 but not holding it.
    MakeBox("Neighbour", Vector3f(1.6f, 0.0f, 0.0f));
    RaycastHit2DList hits(kMemTempAlloc);
    ASSERT_EQ(Manager().LinecastAll(Vector2f(0.2f, 0.0f), Vector2f(0.2f, 0.0f), Everything(), hits), 1);
    EXPECT_STREQ(hits[0].collider->GetGameObject()->GetName(), "Holder");
    // With no length there is no direction to reverse, so the normal is zero, unlike that of a
    // longer cast starting inside a collider.
    EXPECT_EQ(hits[0].normal, Vector2f(0.0f, 0.0f));
}

TEST_F(Physics2DQueryTest, RaycastsReportFractionsOfAFiniteDistanceAndDistancesOfAnInfiniteOne)
{
    MakeBox("Target", Vector3f(3.5f, 0.0f, 0.0f));
    RaycastHit2D hit;
    ASSERT_EQ(Manager().Raycast(Vector2f(0.0f, 0.0f), Vector2f(2.0f, 0.0f), INFINITY, Everything(), &hit, 1), 1);
    // The near face is at x 3. The result is the distance 3, not 1.5, so the length of the
    // direction (2, 0) does not scale it.
    EXPECT_NEAR(hit.fraction, 3.0f, 1e-3f);
    ASSERT_EQ(Manager().Raycast(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f, Everything(), &hit, 1), 1);
    // With a finite distance the same face gives 3 / 10 = 0.3.
    EXPECT_NEAR(hit.fraction, 0.3f, 1e-5f);
    // A capacity of 0 reports no hits, even though the ray crosses the box.
    EXPECT_EQ(Manager().Raycast(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f, Everything(), &hit, 0), 0);
}

TEST_F(Physics2DQueryTest, AColliderOfSeveralFixturesIsReportedOnceAtItsNearestCrossing)
{
    PolygonCollider2D& polygon = AddComponent<PolygonCollider2D>(MakeGameObject("Ring"));
    const Vector2f outer[] = {Vector2f(2.0f, -2.0f), Vector2f(6.0f, -2.0f), Vector2f(6.0f, 2.0f), Vector2f(2.0f, 2.0f)};
    const Vector2f inner[] = {Vector2f(3.0f, -1.0f), Vector2f(5.0f, -1.0f), Vector2f(5.0f, 1.0f), Vector2f(3.0f, 1.0f)};
    polygon.SetPathCount(2);
    polygon.SetPath(0, outer, 4);
    polygon.SetPath(1, inner, 4);
    // Makes sure the ring really is split into several shapes; with a single one the test would
    // not show that hits are merged.
    ASSERT_GT(polygon.GetShapeCount(), 1);
    RaycastHit2DList hits(kMemTempAlloc);
    ASSERT_EQ(Manager().LinecastAll(Vector2f(0.0f, 0.0f), Vector2f(10.0f, 0.0f), Everything(), hits), 1);
    // The line crosses the left wall from x 2 to 3 and the right wall from 5 to 6. The nearest
    // crossing is at 2, and 2 / 10 = 0.2.
    EXPECT_NEAR(hits[0].fraction, 0.2f, 1e-5f);
}

TEST_F(Physics2DQueryTest, TriggersAreFoundOnlyWhileRaycastsHitTriggers)
{
    MakeBox("Sensor", Vector3f(2.0f, 0.0f, 0.0f)).SetIsTrigger(true);
    RaycastHit2D hit;
    EXPECT_EQ(Manager().Linecast(Vector2f(0.0f, 0.0f), Vector2f(4.0f, 0.0f), Everything(), &hit, 1), 1);
    Settings().SetRaycastsHitTriggers(false);
    EXPECT_EQ(Manager().Linecast(Vector2f(0.0f, 0.0f), Vector2f(4.0f, 0.0f), Everything(), &hit, 1), 0);
    Collider2DList colliders(kMemTempAlloc);
    // The setting covers overlap queries too, not just casts.
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(2.0f, 0.0f), Everything(), colliders), 0);
}

TEST_F(Physics2DQueryTest, DepthBoundsAreInclusiveInEitherOrderAndMasksFilterLayers)
{
    MakeBox("Near", Vector3f(0.0f, 0.0f, -5.0f));
    MakeBox("Far", Vector3f(0.0f, 0.0f, 5.0f));
    MakeBox("Beyond", Vector3f(0.0f, 0.0f, 6.0f));
    BoxCollider2D& hidden = MakeBox("Hidden", Vector3f(0.0f, 0.0f, 0.0f));
    hidden.GetGameObject()->SetLayer(2);
    Collider2DList colliders(kMemTempAlloc);
    // As a mask, -5 is all bits except bit 2, which drops Hidden although its depth 0 is in range.
    // The bounds are passed high first; Near at -5 and Far at 5 lie exactly on them, and Beyond at
    // 6 falls outside.
    Manager().OverlapPointAll(Vector2f(0.0f, 0.0f), Query2DFilter(static_cast<uint32_t>(-5), 5.0f, -5.0f), colliders);
    EXPECT_EQ(Names(colliders), (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(Physics2DQueryTest, OverlapsAreSortedByDepth)
{
    // Made out of depth order, so returning the colliders in creation order would fail.
    MakeBox("Three", Vector3f(0.0f, 0.0f, 3.0f));
    MakeBox("MinusOne", Vector3f(0.0f, 0.0f, -1.0f));
    MakeBox("Zero", Vector3f(0.0f, 0.0f, 0.0f));
    Collider2DList colliders(kMemTempAlloc);
    Manager().OverlapPointAll(Vector2f(0.1f, 0.1f), Everything(), colliders);
    EXPECT_EQ(Names(colliders), (std::vector<std::string>{"MinusOne", "Zero", "Three"}));
}

TEST_F(Physics2DQueryTest, OverlapAreaAndCircleFollowTheirRules)
{
    MakeBox("Box", Vector3f(0.0f, 0.0f, 0.0f));
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(MakeGameObject("Circle", Vector3f(3.0f, 0.0f, 0.0f)));
    (void)circle;
    Collider2DList colliders(kMemTempAlloc);
    // A corner that is NaN or infinite makes the area query find nothing, even where the rest of
    // the area would cover the box.
    EXPECT_EQ(Manager().OverlapAreaAll(Vector2f(-1.0f, -1.0f), Vector2f(NAN, 1.0f), Everything(), colliders), 0);
    EXPECT_EQ(Manager().OverlapAreaAll(Vector2f(-INFINITY, -1.0f), Vector2f(1.0f, 1.0f), Everything(), colliders), 0);
    // The corners come in mixed order. The area runs from x 0.4 to 4, so it catches the box's edge
    // at 0.5 and the whole circle.
    EXPECT_EQ(Manager().OverlapAreaAll(Vector2f(4.0f, 1.0f), Vector2f(0.4f, -1.0f), Everything(), colliders), 2);
    colliders.clear();
    // Radius 0 is the point test: the box's corner region holds (0.49, 0.49), the circle's edge
    // does not reach (2.49, 0).
    EXPECT_EQ(Manager().OverlapCircleAll(Vector2f(0.49f, 0.49f), 0.0f, Everything(), colliders), 1);
    colliders.clear();
    // Reaches from x 0.45 to 2.55, just past the box's face at 0.5 and the circle's near edge at
    // 2.5.
    EXPECT_EQ(Manager().OverlapCircleAll(Vector2f(1.5f, 0.0f), 1.05f, Everything(), colliders), 2);
    colliders.clear();
    EXPECT_EQ(Manager().OverlapCircleAll(Vector2f(2.45f, 0.0f), 0.0f, Everything(), colliders), 0);
}

TEST_F(Physics2DQueryTest, GetRayIntersectionMeetsThePlanesInTheOrderTheRayReachesThem)
{
    MakeBox("Back", Vector3f(0.0f, 0.0f, 10.0f), Vector2f(4.0f, 4.0f));
    MakeBox("Front", Vector3f(0.0f, 0.0f, 2.0f), Vector2f(4.0f, 4.0f));
    RaycastHit2DList hits(kMemTempAlloc);
    ASSERT_EQ(Manager().GetRayIntersectionAll(Vector3f(0.0f, 0.0f, -5.0f), Vector3f(0.0f, 0.0f, 1.0f), 20.0f, kAllLayers, hits), 2);
    EXPECT_STREQ(hits[0].collider->GetGameObject()->GetName(), "Front");
    // From z -5 to the plane at z 2 is 7 of the 20 units. Back, made first, is reached after 15
    // units and so comes second.
    EXPECT_NEAR(hits[0].fraction, 7.0f / 20.0f, 1e-5f);
    EXPECT_STREQ(hits[1].collider->GetGameObject()->GetName(), "Back");

    hits.clear();
    // This ray runs inside Front's own plane and passes over its box, but a ray parallel to the
    // planes meets none of them.
    EXPECT_EQ(Manager().GetRayIntersectionAll(Vector3f(-5.0f, 0.0f, 2.0f), Vector3f(1.0f, 0.0f, 0.0f), 20.0f, kAllLayers, hits), 0);
}

TEST_F(Physics2DQueryTest, BufferFormsFillOnlyTheNearestAndLeaveTheRest)
{
    for (int i = 0; i < 5; ++i)
        MakeBox(("Box" + std::to_string(i)).c_str(), Vector3f(2.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f));
    RaycastHit2D hits[3];
    // A marker in the slot past the capacity of 2; it must survive, although the line crosses five
    // boxes.
    hits[2].fraction = 42.0f;
    ASSERT_EQ(Manager().Linecast(Vector2f(0.0f, 0.0f), Vector2f(20.0f, 0.0f), Everything(), hits, 2), 2);
    EXPECT_STREQ(hits[0].collider->GetGameObject()->GetName(), "Box0");
    EXPECT_STREQ(hits[1].collider->GetGameObject()->GetName(), "Box1");
    EXPECT_EQ(hits[2].fraction, 42.0f);
}
}
