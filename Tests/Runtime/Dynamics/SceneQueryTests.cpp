/*
 * Runs the physics manager's rays, sweeps and overlap checks, a body's own sweeps and the batched
 * ray interface against small scenes whose answers can be worked out by hand. Boxes keep their
 * default size of one unit, so a face lies 0.5 from its centre, and the expected distances follow
 * from that. Most tests place boxes through the fixture, query at once without stepping the
 * simulation, and compare the collider, the distance or the number of hits. Layer masks, trigger
 * handling, length limits and calls from several threads are covered along the way.
 */
#include "DynamicsFixture.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Geometry/RaycastBatch.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
const Vector3f kRight(1.0f, 0.0f, 0.0f);

class SceneQueryTest : public DynamicsFixture
{
protected:
    // The size is left at its default, one unit along each axis. A box at x = 5 therefore spans
    // 4.5 to 5.5, and the distances expected in the tests build on this.
    BoxCollider& MakeBox(const char* name, const Vector3f& position, int layer = 0)
    {
        Tamso::GameObject& gameObject = MakeGameObject(name, position);
        gameObject.SetLayer(layer);
        return AddComponent<BoxCollider>(gameObject);
    }

    // The manager read back with m_RaycastsHitTriggers switched off.
    void StopTriggerRays()
    {
        // The flag is changed through the stored bytes, so the index depends on the stored order
        // and size of the fields before it. A field added ahead of it would move the flag away
        // from byte 44.
        std::vector<uint8_t> bytes = WriteObject(Manager());
        // Gravity 12, material 8, five floats 20, iterations 4: the flag follows.
        bytes[44] = 0;
        ReadObject(Manager(), bytes);
        // Catches a write that landed on another field. A fatal assertion needs a function
        // returning void and leaves this helper alone, so the calling test would still go on.
        ASSERT_FALSE(Manager().GetRaycastsHitTriggers());
    }
};

// Sorts by address so that a comparison ignores the order in which a query reports its hits.
// Duplicates are kept: a collider reported twice makes the list longer and the comparison fail.
// The expected list must be sorted the same way.
std::vector<Collider*> CollidersOf(const dynamic_array<RaycastHit>& hits)
{
    std::vector<Collider*> colliders;
    for (const RaycastHit& hit : hits)
        colliders.push_back(hit.collider);
    std::sort(colliders.begin(), colliders.end());
    return colliders;
}
}

TEST_F(SceneQueryTest, AnInfiniteRayHitsAColliderTenThousandUnitsAway)
{
    BoxCollider& far = MakeBox("Far", Vector3f(10000.0f, 0.0f, 0.0f));
    RaycastHit hit;
    ASSERT_TRUE(Manager().Raycast(Ray(Vector3f(0.0f, 0.0f, 0.0f), kRight), INFINITY, hit, ~0u));
    EXPECT_EQ(hit.collider, &far);
    // The near face is at 10000 - 0.5 = 9999.5. Neighbouring floats are about 0.001 apart at this
    // size, so the tolerance is wider than in tests close to the origin.
    EXPECT_NEAR(hit.distance, 9999.5f, 1e-2f);
    EXPECT_NEAR(hit.point.x, 9999.5f, 1e-2f);
    EXPECT_TRUE(CompareApproximately(hit.normal, Vector3f(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Manager().RaycastTest(Ray(Vector3f(0.0f, 0.0f, 0.0f), kRight), INFINITY, ~0u));
    // A finite length still limits the ray: 9000 ends short of the face at 9999.5. The last check
    // passes at y = 5, well above the box's top at 0.5, so infinite length alone doesn't produce a
    // hit.
    EXPECT_FALSE(Manager().Raycast(Ray(Vector3f(0.0f, 0.0f, 0.0f), kRight), 9000.0f, hit, ~0u));
    EXPECT_FALSE(Manager().RaycastTest(Ray(Vector3f(0.0f, 5.0f, 0.0f), kRight), INFINITY, ~0u));
}

TEST_F(SceneQueryTest, EveryQueryKeepsToTheLayersOfTheMask)
{
    BoxCollider& box = MakeBox("Box", Vector3f(5.0f, 0.0f, 0.0f), 2);
    // The box is on layer 2, so its mask bit is 1 << 2 = 4. As an unsigned value, -5 has each bit
    // set but that one, which makes it the exact complement and must miss; 1 << 3 selects just the
    // neighbouring layer.
    const struct
    {
        uint32_t mask;
        bool hits;
    } cases[] = {{0u, false}, {~0u, true}, {1u << 2, true}, {static_cast<uint32_t>(-5), false}, {1u << 3, false}};
    for (const auto& c : cases)
    {
        RaycastHit hit;
        const Ray ray(Vector3f(0.0f, 0.0f, 0.0f), kRight);
        EXPECT_EQ(Manager().Raycast(ray, INFINITY, hit, c.mask), c.hits) << c.mask;
        EXPECT_EQ(Manager().RaycastTest(ray, INFINITY, c.mask), c.hits) << c.mask;
        EXPECT_EQ(Manager().RaycastAll(ray, INFINITY, c.mask).size(), c.hits ? 1u : 0u) << c.mask;
        EXPECT_EQ(Manager().CapsuleCast(Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.25f, kRight, INFINITY, hit, c.mask), c.hits)
            << c.mask;
        // The shapes are placed so that the mask alone decides the result. Here the sphere's
        // centre is 0.5 above the box's top and the radius is 0.75; the capsule below runs right
        // through the box from x = 4 to 6.
        EXPECT_EQ(Manager().CheckSphere(Vector3f(5.0f, 1.0f, 0.0f), 0.75f, c.mask), c.hits) << c.mask;
        EXPECT_EQ(Manager().CheckCapsule(Vector3f(4, 0, 0), Vector3f(6, 0, 0), 0.1f, c.mask), c.hits) << c.mask;
        // The centre is outside the box, 1.2 - 0.5 = 0.7 from its face and within the radius of 1.
        // The size is asserted before the first element is read, since a masked-out query returns
        // an empty array.
        const dynamic_array<Collider*>& overlaps = Manager().OverlapSphere(Vector3f(5.0f, 0.0f, 1.2f), 1.0f, c.mask);
        ASSERT_EQ(overlaps.size(), c.hits ? 1u : 0u) << c.mask;
        if (c.hits)
        {
            EXPECT_EQ(overlaps[0], &box);
        }
    }
}

TEST_F(SceneQueryTest, OverlapTestsAreExactBeyondTheBounds)
{
    MakeBox("Box", Vector3f(0.0f, 0.0f, 0.0f));
    // Inside the box's bounds grown by the radius, but off its corner.
    EXPECT_FALSE(Manager().CheckSphere(Vector3f(0.9f, 0.9f, 0.9f), 0.6f, ~0u));
    // The nearest corner is (0.5, 0.5, 0.5), at a distance of 0.4 x sqrt(3), about 0.69. A radius
    // of 0.6 falls short of it although 0.9 is inside the grown bounds of 0.5 + 0.6 = 1.1 on each
    // axis; 0.8 reaches it.
    EXPECT_TRUE(Manager().CheckSphere(Vector3f(0.9f, 0.9f, 0.9f), 0.8f, ~0u));
    EXPECT_TRUE(Manager().OverlapSphere(Vector3f(0.9f, 0.9f, 0.9f), 0.6f, ~0u).empty());
    // An upright capsule at x = 2 comes no nearer than 1.5, while the box ends at 0.5. The next
    // one starts at x = 0.8, a gap of 0.3 that its radius of 0.5 closes.
    EXPECT_FALSE(Manager().CheckCapsule(Vector3f(2, 0, 0), Vector3f(2, 3, 0), 0.5f, ~0u));
    EXPECT_TRUE(Manager().CheckCapsule(Vector3f(0.8f, 0, 0), Vector3f(3, 0, 0), 0.5f, ~0u));
    // Wholly inside.
    EXPECT_TRUE(Manager().CheckSphere(Vector3f(0.1f, 0.0f, 0.0f), 0.1f, ~0u));
    // A shape that lies inside the solid without crossing its surface must still count as an
    // overlap.
    EXPECT_TRUE(Manager().CheckCapsule(Vector3f(0.1f, 0, 0), Vector3f(0.2f, 0, 0), 0.1f, ~0u));
}

TEST_F(SceneQueryTest, TriggersMeetRaysOnlyWhileRaycastsHitTriggers)
{
    BoxCollider& zone = MakeBox("Zone", Vector3f(5.0f, 0.0f, 0.0f));
    zone.SetIsTrigger(true);
    // The same trigger is queried through the manager and through the interface, because the two
    // single-ray paths must follow the setting alike.
    IRaycast& raycast = *Seams::Get<IRaycast>();
    const Ray ray(Vector3f(0.0f, 0.0f, 0.0f), kRight);
    const RaycastSegment segment{0, Vector3f(0, 0, 0), Vector3f(10, 0, 0)};
    IRaycast::Hit hits[1];
    RaycastHit hit;
    IRaycast::Hit closest;
    EXPECT_TRUE(Manager().Raycast(ray, INFINITY, hit, ~0u));
    EXPECT_EQ(hit.collider, &zone);
    EXPECT_TRUE(raycast.RaycastClosest(ray, INFINITY, ~0u, closest));
    EXPECT_EQ(closest.colliderInstanceID, zone.GetInstanceID());
    // The batch leaves triggers out even while single rays hit them, so its result is 0 both
    // before and after the setting changes.
    EXPECT_EQ(raycast.Raycast(&segment, 1, hits, ~0u, false), 0);

    StopTriggerRays();
    // The zone's shape was made while the setting was still on. It is rebuilt here so that the
    // rays below meet a shape made under the new setting.
    zone.RecreateShape();
    EXPECT_FALSE(Manager().Raycast(ray, INFINITY, hit, ~0u));
    EXPECT_FALSE(raycast.RaycastClosest(ray, INFINITY, ~0u, closest));
    EXPECT_EQ(raycast.Raycast(&segment, 1, hits, ~0u, false), 0);
    // Overlaps still see the trigger.
    EXPECT_TRUE(Manager().CheckSphere(Vector3f(5.0f, 0.0f, 0.0f), 0.1f, ~0u));
}

TEST_F(SceneQueryTest, RaycastAllReportsEveryColliderOnTheRay)
{
    std::vector<Collider*> boxes = {&MakeBox("A", Vector3f(3, 0, 0)), &MakeBox("B", Vector3f(6, 0, 0)),
                                    &MakeBox("C", Vector3f(9, 0, 0))};
    MakeBox("Aside", Vector3f(6, 5, 0));
    const dynamic_array<RaycastHit>& hits = Manager().RaycastAll(Ray(Vector3f(0, 0, 0), kRight), INFINITY, ~0u);
    // Both sides are sorted by address, because creation order says nothing about where the
    // colliders lie in memory.
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(CollidersOf(hits), boxes);
    // The ray starts at x = 0, so each distance equals the box's centre less half its width: 2.5,
    // 5.5 and 8.5.
    for (const RaycastHit& hit : hits)
        EXPECT_NEAR(hit.distance, hit.collider->GetGameObject()->GetTransform()->GetPosition().x - 0.5f, 1e-3f);
    // A length of 4 reaches the first face at 2.5 but not the second at 5.5.
    EXPECT_EQ(Manager().RaycastAll(Ray(Vector3f(0, 0, 0), kRight), 4.0f, ~0u).size(), 1u);
}

TEST_F(SceneQueryTest, SweepsOfInfiniteLengthGoAMillionUnits)
{
    BoxCollider& far = MakeBox("Far", Vector3f(0.0f, 0.0f, 900000.0f));
    RaycastHit hit;
    // Equal end points make the capsule a sphere. Its front leads by the radius of 0.5 and the
    // box's face is at 899999.5, so the sweep travels 899999. Floats are 0.0625 apart here, hence
    // the tolerance of a whole unit.
    ASSERT_TRUE(Manager().CapsuleCast(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f, Vector3f(0, 0, 1), INFINITY, hit, ~0u));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 899999.0f, 1.0f);
    EXPECT_EQ(hit.uv, Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(CompareApproximately(hit.normal, Vector3f(0.0f, 0.0f, -1.0f), 1e-4f));

    // Its face at 1000001.5 less the radius of 0.5 needs a sweep of 1000001, one unit past the
    // limit. Height 5 keeps the first box out of this sweep's path.
    MakeBox("Beyond", Vector3f(0.0f, 5.0f, 1000002.0f));
    EXPECT_FALSE(Manager().CapsuleCast(Vector3f(0, 5, 0), Vector3f(0, 5, 0), 0.5f, Vector3f(0, 0, 1), INFINITY, hit, ~0u));
}

TEST_F(SceneQueryTest, ACapsuleSweepMeetsWhatItsSidesTouch)
{
    BoxCollider& low = MakeBox("Low", Vector3f(10.0f, -2.0f, 0.0f));
    RaycastHit hit;
    // The capsule from y = -2 to y = 2 meets the box; its centre line alone passes above it.
    ASSERT_TRUE(Manager().CapsuleCast(Vector3f(0, -2, 0), Vector3f(0, 2, 0), 0.25f, kRight, 50.0f, hit, ~0u));
    EXPECT_EQ(hit.collider, &low);
    // The box's face is at 9.5 and the capsule's side leads by its radius: 9.5 - 0.25 = 9.25.
    EXPECT_NEAR(hit.distance, 9.25f, 1e-2f);
    // Raising the lower end to y = 0 leaves the capsule's lowest point at -0.25, above the box's
    // top at -1.5. The sweep after it has the right height but stops at 5, short of 9.25.
    EXPECT_FALSE(Manager().CapsuleCast(Vector3f(0, 0, 0), Vector3f(0, 2, 0), 0.25f, kRight, 50.0f, hit, ~0u));
    EXPECT_FALSE(Manager().CapsuleCast(Vector3f(0, -2, 0), Vector3f(0, 2, 0), 0.25f, kRight, 5.0f, hit, ~0u));
}

TEST_F(SceneQueryTest, SweepsReturnAtMost128Hits)
{
    // The 140 boxes stand in a row two units apart, all in the sweep's path, so only the limit can
    // bring the count down to 128.
    for (int i = 0; i < 140; ++i)
        MakeBox("Box", Vector3f(2.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f));
    const dynamic_array<RaycastHit>& hits =
        Manager().CapsuleCastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f, kRight, INFINITY, ~0u);
    EXPECT_EQ(hits.size(), 128u);
    // With the radius taken off, the first three boxes are met at 1.25, 3.25 and 5.25, so a length
    // of 5 takes in two.
    EXPECT_EQ(Manager().CapsuleCastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f, kRight, 5.0f, ~0u).size(), 2u);
}

TEST_F(SceneQueryTest, ABodySweepsEveryShapeAndSkipsItsOwn)
{
    Tamso::GameObject& ball = MakeGameObject("Ball");
    Rigidbody& body = AddComponent<Rigidbody>(ball);
    AddComponent<SphereCollider>(ball);
    // The arm has no body of its own, so its box moves with the ball's. Three units up, it can
    // meet the high box, which the ball's sphere passes beneath.
    Tamso::GameObject& arm = MakeChild(ball, "Arm", Vector3f(0.0f, 3.0f, 0.0f));
    AddComponent<BoxCollider>(arm);
    BoxCollider& low = MakeBox("Low", Vector3f(10.0f, 0.0f, 0.0f));
    BoxCollider& high = MakeBox("High", Vector3f(20.0f, 3.0f, 0.0f));

    RaycastHit hit;
    // Of the two possible hits the nearer is returned: the sphere meets the low box after 9.5 -
    // 0.5 = 9, the arm's box meets the high one after 19.5 - 0.5 = 19.
    ASSERT_TRUE(body.SweepTest(kRight, INFINITY, hit));
    EXPECT_EQ(hit.collider, &low);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
    const dynamic_array<RaycastHit>& hits = body.SweepTestAll(kRight, INFINITY);
    std::vector<Collider*> expected = {&low, &high};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CollidersOf(hits), expected);
    for (const RaycastHit& each : hits)
        EXPECT_NEAR(each.distance, each.collider == &low ? 9.0f : 19.0f, 1e-2f);
    // Nothing else stands on this side, so a hit could come only from the body's own sphere or
    // box.
    EXPECT_FALSE(body.SweepTest(Vector3f(-1.0f, 0.0f, 0.0f), INFINITY, hit));
}

TEST_F(SceneQueryTest, ABatchGivesTheNearestSolidHitPerSegmentInSegmentOrder)
{
    Tamso::GameObject& moving = MakeGameObject("Moving", Vector3f(5.0f, 0.0f, 0.0f));
    Rigidbody& body = AddComponent<Rigidbody>(moving);
    BoxCollider& bodyBox = AddComponent<BoxCollider>(moving);
    BoxCollider& near = MakeBox("Near", Vector3f(3.0f, 4.0f, 0.0f));
    BoxCollider& behind = MakeBox("Behind", Vector3f(6.0f, 4.0f, 0.0f));
    (void)behind;
    // The four segments are a hit on a body, a segment of no length, two boxes in line, and a
    // miss. Each starts with 7, while the expected segmentIndex values are 0 and 2, so the index
    // must come from the position in the array.
    const RaycastSegment segments[] = {
        {7, Vector3f(0, 0, 0), Vector3f(10, 0, 0)},
        {7, Vector3f(1, 1, 1), Vector3f(1, 1, 1)},
        {7, Vector3f(0, 4, 0), Vector3f(10, 4, 0)},
        {7, Vector3f(0, 9, 0), Vector3f(10, 9, 0)},
    };
    IRaycast::Hit hits[4];
    ASSERT_EQ(Seams::Get<IRaycast>()->Raycast(segments, 4, hits, ~0u, false), 2);
    EXPECT_EQ(hits[0].segmentIndex, 0);
    EXPECT_EQ(hits[0].colliderInstanceID, bodyBox.GetInstanceID());
    EXPECT_EQ(hits[0].bodyInstanceID, body.GetInstanceID());
    EXPECT_NEAR(hits[0].point.x, 4.5f, 1e-3f);
    // Hits are packed without gaps: the segment of no length yields nothing, and the third
    // segment's hit moves up to the second entry.
    EXPECT_EQ(hits[1].segmentIndex, 2);
    EXPECT_EQ(hits[1].colliderInstanceID, near.GetInstanceID());
    // A collider without a body reports its own instance ID in the body's place.
    EXPECT_EQ(hits[1].bodyInstanceID, near.GetInstanceID());
    EXPECT_TRUE(CompareApproximately(hits[1].normal, Vector3f(-1.0f, 0.0f, 0.0f), 1e-5f));

    // Static colliders only: the body's box is left out.
    ASSERT_EQ(Seams::Get<IRaycast>()->Raycast(segments, 4, hits, ~0u, true), 1);
    // With the body's box left out, the third segment's hit is now the first entry.
    EXPECT_EQ(hits[0].segmentIndex, 2);
    EXPECT_EQ(Seams::Get<IRaycast>()->Raycast(segments, 4, hits, 0u, false), 0);
}

TEST_F(SceneQueryTest, BatchesFromSeveralThreadsGiveTheHitsOfOne)
{
    std::vector<RaycastSegment> segments;
    for (int i = 0; i < 20; ++i)
    {
        const float y = static_cast<float>(i);
        // Each box has a height of its own and covers y - 0.5 to y + 0.5. Both segments, at y and
        // y + 0.25, meet that box and no other, which gives 20 x 2 = 40 hits.
        MakeBox("Box", Vector3f(2.0f + static_cast<float>(i % 5), y, 0.0f));
        segments.push_back({0, Vector3f(0, y, 0), Vector3f(10, y, 0)});
        segments.push_back({0, Vector3f(0, y + 0.25f, 0), Vector3f(10, y + 0.25f, 0)});
    }
    const int count = static_cast<int>(segments.size());
    std::vector<IRaycast::Hit> expected(segments.size());
    const int expectedCount = Seams::Get<IRaycast>()->Raycast(segments.data(), count, expected.data(), ~0u, false);
    ASSERT_EQ(expectedCount, 40);

    // Each thread writes to its own hit array and its own counter, and shares just the segments,
    // which it reads. The outer vectors get their full size before the threads start, so no
    // element moves while in use.
    std::vector<std::vector<IRaycast::Hit>> results(4, std::vector<IRaycast::Hit>(segments.size()));
    std::vector<int> counts(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each round overwrites the one before, so the comparison below sees the last round;
            // the repeats make it likelier that the calls overlap.
            for (int round = 0; round < 20; ++round)
                counts[t] = Seams::Get<IRaycast>()->Raycast(segments.data(), count, results[t].data(), ~0u, false);
        });
    // The results may be read only after the threads have been joined.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
    {
        ASSERT_EQ(counts[t], expectedCount);
        for (int i = 0; i < expectedCount; ++i)
        {
            EXPECT_EQ(results[t][i].segmentIndex, expected[i].segmentIndex);
            EXPECT_EQ(results[t][i].colliderInstanceID, expected[i].colliderInstanceID);
            // Points are compared exactly: the same segment against an unchanged scene must give
            // the same floats on whichever thread it runs.
            EXPECT_EQ(results[t][i].point, expected[i].point);
        }
    }
}
