/*
 * Checks how box, circle and edge colliders turn their stored settings into Box2D shapes. Sizes
 * and radii are clamped when set, then combined with the transform's scale and rotation, and the
 * result is read back from the b2Shape of the fixtures. The stored values and the shape can differ
 * on purpose: an edge keeps points that its shape leaves out, and a disabled circle stores a
 * radius without having a shape. The last tests fit colliders to a mesh and pin the byte layout of
 * the saved form.
 */
#include "Physics2DFixture.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
constexpr float kHalfTurn = 3.14159265f;

class ColliderShapeTest : public Physics2DFixture
{
protected:
    // Needs a collider with at least one fixture, and the unchecked cast holds only for boxes.
    static const b2PolygonShape& BoxShape(const Collider2D& collider)
    {
        return *static_cast<const b2PolygonShape*>(collider.GetFixtures()[0]->GetShape());
    }
    // Half extents of an axis-aligned box shape.
    static b2Vec2 HalfExtents(const b2PolygonShape& shape)
    {
        // Keeps the largest distance from the centroid on each axis. A 4 by 1 box gives (2, 0.5),
        // and after a quarter turn (0.5, 2); at other angles the result would be half the bounding
        // box and not half the size.
        b2Vec2 extents(0.0f, 0.0f);
        for (int i = 0; i < shape.m_count; ++i)
            extents = b2Max(extents, b2Abs(shape.m_vertices[i] - shape.m_centroid));
        return extents;
    }
};

TEST_F(ColliderShapeTest, BoxSizesAreClampedAndDamagedOnesRepaired)
{
    BoxCollider2D& box = AddComponent<BoxCollider2D>(MakeGameObject("Box"));
    // Zero width is raised to the minimum of 0.0001, while the valid height of 2 is left as it is.
    box.SetSize(Vector2f(0.0f, 2.0f));
    EXPECT_EQ(box.GetSize(), Vector2f(0.0001f, 2.0f));

    BoxCollider2D& loaded = MakeObject<BoxCollider2D>();
    ByteWriter bytes;
    // The byte is the enabled flag and the bool the trigger flag; the floats are size x, size y,
    // centre x and centre y.
    bytes.Int(0).Int(0).Byte(1).Align().Int(0).Int(0).Bool(false).Align().Float(NAN).Float(2.0f).Float(INFINITY).Float(1.0f);
    ReadObject(loaded, bytes.Bytes());
    loaded.CheckConsistency();
    // One bad component resets the whole vector: the valid height 2 is lost along with the NaN
    // width, and the centre's valid 1 along with the infinity.
    EXPECT_EQ(loaded.GetSize(), Vector2f(1.0f, 1.0f));
    EXPECT_EQ(loaded.GetCenter(), Vector2f(0.0f, 0.0f));
}

TEST_F(ColliderShapeTest, ABoxTakesTheMagnitudeOfTheLossyScale)
{
    Tamso::GameObject& object = MakeGameObject("Box");
    TransformOf(object).SetLocalScale(Vector3f(2.0f, -3.0f, 1.0f));
    BoxCollider2D& box = AddComponent<BoxCollider2D>(object);
    box.SetSize(Vector2f(1.5f, 0.5f));
    const b2Vec2 extents = HalfExtents(BoxShape(box));
    // Half the size times the scale without its sign: 0.75 * 2 = 1.5 across and 0.25 * 3 = 0.75
    // up.
    EXPECT_NEAR(extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(extents.y, 1.5f * 0.5f, 1e-5f);
}

TEST_F(ColliderShapeTest, AChildBoxIsTurnedByItsRotationRelativeToTheBody)
{
    Tamso::GameObject& root = MakeGameObject("Root", Vector3f(5.0f, 0.0f, 0.0f));
    Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(root);
    Tamso::GameObject& child = MakeChild(root, "Child", Vector3f(0.0f, 2.0f, 0.0f));
    // Half of kHalfTurn is a quarter turn, given in radians.
    TransformOf(child).SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, kHalfTurn * 0.5f)));
    BoxCollider2D& box = AddComponent<BoxCollider2D>(child);
    box.SetSize(Vector2f(4.0f, 1.0f));
    ASSERT_EQ(box.GetAttachedRigidbody(), &rigidbody);
    const b2PolygonShape& shape = BoxShape(box);
    // The centroid is relative to the body, so it shows the child's own offset (0, 2) and nothing
    // of the root's position (5, 0).
    EXPECT_NEAR(shape.m_centroid.x, 0.0f, 1e-5f);
    EXPECT_NEAR(shape.m_centroid.y, 2.0f, 1e-5f);
    // The long side now runs along the body's y axis.
    const b2Vec2 extents = HalfExtents(shape);
    EXPECT_NEAR(extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(extents.y, 2.0f, 1e-5f);
}

TEST_F(ColliderShapeTest, ACircleTakesTheLargerScaleAndClampsItsRadius)
{
    Tamso::GameObject& object = MakeGameObject("Circle");
    TransformOf(object).SetLocalScale(Vector3f(1.0f, 4.0f, 1.0f));
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(object);
    // A circle cannot be stretched, so the default radius 0.5 is multiplied by the larger scale,
    // 4, giving 2.
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetShape()->m_radius, 2.0f);
    // The radius is kept between 0.0001 and 1e6, so both ends of the range are tried.
    circle.SetRadius(2e6f);
    EXPECT_FLOAT_EQ(circle.GetRadius(), 1e6f);
    circle.SetRadius(0.0f);
    EXPECT_FLOAT_EQ(circle.GetRadius(), 0.0001f);
}

TEST_F(ColliderShapeTest, SetRadiusWithoutFixturesOnlyStores)
{
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(MakeGameObject("Circle"));
    circle.SetEnabled(false);
    // There is no shape to update at this moment. The stored radius has to reach Box2D later, when
    // enabling the collider builds the fixture.
    circle.SetRadius(3.0f);
    EXPECT_FLOAT_EQ(circle.GetRadius(), 3.0f);
    EXPECT_EQ(circle.GetShapeCount(), 0);
    circle.SetEnabled(true);
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetShape()->m_radius, 3.0f);
}

TEST_F(ColliderShapeTest, EdgePointsTooCloseTogetherAreDropped)
{
    EdgeCollider2D& edge = AddComponent<EdgeCollider2D>(MakeGameObject("Edge"));
    // The middle point lies only 0.001 from the first. It stays in the stored list, which still
    // counts 3, but the shape skips it and runs as one segment from (0, 0) to (1, 0).
    const Vector2f points[] = {Vector2f(0.0f, 0.0f), Vector2f(0.001f, 0.0f), Vector2f(1.0f, 0.0f)};
    ASSERT_TRUE(edge.SetPoints(points, 3));
    EXPECT_EQ(edge.GetPointCount(), 3);
    ASSERT_EQ(edge.GetFixtures().size(), 1u);
    EXPECT_EQ(edge.GetShapeCount(), 1);
    const b2EdgeShape& segment = *static_cast<const b2EdgeShape*>(edge.GetFixtures()[0]->GetShape());
    EXPECT_EQ(segment.m_vertex1, b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(segment.m_vertex2, b2Vec2(1.0f, 0.0f));
    // A one-sided edge would let bodies through from its back.
    EXPECT_FALSE(segment.m_oneSided);
}

TEST_F(ColliderShapeTest, AnEdgeOfManyPointsIsOneShapeOfTwoSidedSegments)
{
    EdgeCollider2D& edge = AddComponent<EdgeCollider2D>(MakeGameObject("Edge"));
    const Vector2f points[] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(2.0f, 1.0f), Vector2f(3.0f, 1.0f)};
    ASSERT_TRUE(edge.SetPoints(points, 4));
    // Four points make three segments with one fixture each, yet they count as a single shape.
    // Code that walks the fixtures must therefore not use GetShapeCount as its limit.
    EXPECT_EQ(edge.GetEdgeCount(), 3);
    EXPECT_EQ(edge.GetFixtures().size(), 3u);
    EXPECT_EQ(edge.GetShapeCount(), 1);
}

TEST_F(ColliderShapeTest, SetPointsWithOnePointIsRefusedAndKeepsEverything)
{
    EdgeCollider2D& edge = AddComponent<EdgeCollider2D>(MakeGameObject("Edge"));
    const b2Fixture* fixture = edge.GetFixtures()[0];
    const Vector2f lonely(4.0f, 4.0f);
    // Two points are the least that make a segment. A refused call has to leave the default points
    // and the very same fixture in place, so the check must come before anything is changed.
    EXPECT_FALSE(edge.SetPoints(&lonely, 1));
    EXPECT_EQ(edge.GetPointCount(), 2);
    EXPECT_EQ(edge.GetPoints()[0], Vector2f(-0.5f, 0.0f));
    EXPECT_EQ(edge.GetFixtures()[0], fixture);
}

TEST_F(ColliderShapeTest, FittingTakesTheBoundsOfTheObjectsMesh)
{
    Tamso::GameObject& object = MakeGameObject("Fitted");
    Mesh& mesh = MakeObject<Mesh>();
    const Vector3f vertices[] = {Vector3f(-1.0f, 0.5f, 0.0f), Vector3f(3.0f, 1.5f, 0.0f), Vector3f(3.0f, 0.5f, 0.0f)};
    mesh.SetVertices(vertices, 3);
    AddComponent<MeshFilter>(object).SetSharedMesh(&mesh);

    EdgeCollider2D& edge = AddComponent<EdgeCollider2D>(object);
    // The vertices span x from -1 to 3 and y from 0.5 to 1.5. The edge becomes a level line across
    // that width at the middle height, y = 1.
    edge.ResetFromContext();
    ASSERT_EQ(edge.GetPointCount(), 2);
    EXPECT_EQ(edge.GetPoints()[0], Vector2f(-1.0f, 1.0f));
    EXPECT_EQ(edge.GetPoints()[1], Vector2f(3.0f, 1.0f));

    BoxCollider2D& box = AddComponent<BoxCollider2D>(object);
    box.ResetFromContext();
    // The same bounds give a box of size (4, 1) centred on (1, 1).
    EXPECT_EQ(box.GetSize(), Vector2f(4.0f, 1.0f));
    EXPECT_EQ(box.GetCenter(), Vector2f(1.0f, 1.0f));

    CircleCollider2D& circle = AddComponent<CircleCollider2D>(object);
    circle.ResetFromContext();
    // The radius is half the longer side of the bounds, 4 / 2.
    EXPECT_FLOAT_EQ(circle.GetRadius(), 2.0f);
}

TEST_F(ColliderShapeTest, TheBinaryFormsRoundTripAndReadHandMadeFixtures)
{
    CircleCollider2D& circle = MakeObject<CircleCollider2D>();
    ByteWriter circleBytes;
    circleBytes.Int(0).Int(0).Byte(1).Align().Int(0).Int(0).Bool(true).Align().Float(0.75f).Float(1.0f).Float(-2.0f);
    ReadObject(circle, circleBytes.Bytes());
    EXPECT_FLOAT_EQ(circle.GetRadius(), 0.75f);
    EXPECT_EQ(circle.GetCenter(), Vector2f(1.0f, -2.0f));
    EXPECT_TRUE(circle.GetIsTrigger());
    // Writing must give back the identical bytes, padding included, so a field that is added,
    // dropped or moved fails here.
    EXPECT_EQ(WriteObject(circle), circleBytes.Bytes());

    EdgeCollider2D& edge = MakeObject<EdgeCollider2D>();
    ByteWriter edgeBytes;
    // The last integer is the number of points; the x and y pairs follow it directly.
    edgeBytes.Int(0).Int(0).Byte(1).Align().Int(0).Int(0).Bool(false).Align().Int(3);
    edgeBytes.Float(0.0f).Float(0.0f).Float(1.0f).Float(0.0f).Float(1.0f).Float(1.0f);
    ReadObject(edge, edgeBytes.Bytes());
    EXPECT_EQ(edge.GetPointCount(), 3);
    EXPECT_EQ(edge.GetPoints()[2], Vector2f(1.0f, 1.0f));
    EXPECT_EQ(WriteObject(edge), edgeBytes.Bytes());

    BoxCollider2D& box = MakeObject<BoxCollider2D>();
    ByteWriter boxBytes;
    // The enabled byte is 0 here, which shows that the flag is really read and not left at its
    // default.
    boxBytes.Int(0).Int(0).Byte(0).Align().Int(0).Int(0).Bool(false).Align().Float(2.0f).Float(3.0f).Float(0.5f).Float(0.25f);
    ReadObject(box, boxBytes.Bytes());
    EXPECT_FALSE(box.GetEnabled());
    EXPECT_EQ(box.GetSize(), Vector2f(2.0f, 3.0f));
    EXPECT_EQ(box.GetCenter(), Vector2f(0.5f, 0.25f));
    EXPECT_EQ(WriteObject(box), boxBytes.Bytes());
}
}
