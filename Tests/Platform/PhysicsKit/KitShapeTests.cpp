/*
 * Checks collision shapes through direct queries and through short simulations. A test builds
 * actors from the fixture's helpers or from descriptors, may advance the scene with Step, and
 * compares positions, bounds or ray hits with values worked out by hand. Descriptors refer to
 * bodies, shapes and samples by pointer, so those locals have to live until the create call
 * returns. The swept-collision tests turn on the SDK parameter before moving anything, and the
 * height field tests release the actor before the field its shape refers to.
 */
#include "KitFixture.h"

#include <cfloat>

#include "Platform/PhysicsKit/CCDSkeleton.h"
#include "Platform/PhysicsKit/HeightField.h"

using namespace PhysicsKit;

namespace
{
// The octahedron skeleton of a sphere of radius a.
CCDSkeleton& MakeSphereSkeleton(SDK& sdk, float a)
{
    // The mesh takes pointers to these arrays. Static storage keeps them alive after the return,
    // but each call rewrites the same six points; both callers pass 0.125, so the values stay the
    // same.
    static Vector3f points[6];
    const Vector3f corners[6] = {{0, -a, 0}, {-a, 0, 0}, {0, 0, -a}, {a, 0, 0}, {0, 0, a}, {0, a, 0}};
    std::copy(std::begin(corners), std::end(corners), points);
    // Corner 0 is the bottom, 5 the top, and 1 to 4 run around the middle. The first four
    // triangles fan around the bottom and the last four around the top with the ring reversed, so
    // the cross product of each face's edges points outward.
    static const uint32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    SimpleTriangleMesh mesh;
    mesh.points = points;
    mesh.pointCount = 6;
    mesh.triangles = triangles;
    mesh.triangleCount = 8;
    return *sdk.CreateCCDSkeleton(mesh);
}
}

TEST_F(KitFixture, RaysOfAnyLengthHitAShapeAtItsDistance)
{
    // The helper takes half extents: the near face is at 10000 - 1 = 9999. Floats near 10000 are
    // about 0.001 apart, hence the tolerance of 0.01.
    Actor& box = MakeStaticBox(Vector3f(10000.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    RaycastHit hit;
    ASSERT_TRUE(box.GetShapes()[0]->Raycast(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), FLT_MAX, hit));
    EXPECT_NEAR(hit.distance, 9999.0f, 1e-2f);
    EXPECT_NEAR(hit.point.x, 9999.0f, 1e-2f);
    EXPECT_TRUE(CompareApproximately(hit.normal, Vector3f(-1.0f, 0.0f, 0.0f), 1e-6f));
    // A length of 9000 ends 999 short of the face, and the ray at y = 5 passes above the box's top
    // at y = 1.
    EXPECT_FALSE(box.GetShapes()[0]->Raycast(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), 9000.0f, hit));
    EXPECT_FALSE(box.GetShapes()[0]->Raycast(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), FLT_MAX, hit));
}

TEST_F(KitFixture, AStaticShapeFollowsItsNewPoseAtOnce)
{
    Actor& box = MakeStaticBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f));
    Shape& shape = *box.GetShapes()[0];
    Pose pose;
    pose.position = Vector3f(5.0f, 0.0f, 0.0f);
    // Moves the shape and not its actor: the bounds become 5 ± 1, 0 ± 2 and 0 ± 3 at once, without
    // a step, while the actor still reports the origin.
    shape.SetGlobalPose(pose);
    const Bounds bounds = shape.GetWorldBounds();
    EXPECT_TRUE(CompareApproximately(bounds.min, Vector3f(4.0f, -2.0f, -3.0f), 1e-8f));
    EXPECT_TRUE(CompareApproximately(bounds.max, Vector3f(6.0f, 2.0f, 3.0f), 1e-8f));
    EXPECT_EQ(box.GetGlobalPosition(), Vector3f(0.0f, 0.0f, 0.0f));

    // A ball dropped where the box now is lands on it.
    Actor& ball = MakeBall(Vector3f(5.0f, 3.0f, 0.0f), 0.5f);
    // The box's top is at y = 2, so a ball of radius 0.5 rests at 2.5. At its old place the box
    // would span x from -1 to 1 and miss the ball at x = 5.
    Step(0.02f, 60);
    EXPECT_NEAR(ball.GetGlobalPosition().y, 2.5f, 0.05f);
}

TEST_F(KitFixture, ResizedShapesCollideAtTheirNewSize)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 1.0f, 0.0f), 0.5f);
    // The floor's top is y = 0, so the ball now just touches it with its centre at 1. Had the
    // collision kept the old radius, the ball would sink to 0.5.
    ball.GetShapes()[0]->SetRadius(1.0f);
    EXPECT_EQ(ball.GetShapes()[0]->GetRadius(), 1.0f);
    Step(0.02f, 60);
    EXPECT_NEAR(ball.GetGlobalPosition().y, 1.0f, 0.05f);
    // A negative radius is refused: the old value stays and exactly one error is logged.
    ball.GetShapes()[0]->SetRadius(-1.0f);
    EXPECT_EQ(ball.GetShapes()[0]->GetRadius(), 1.0f);
    EXPECT_EQ(m_Output.errors.size(), 1u);
}

// At 150 m/s a step of 0.02 s covers 3 m, so a ball starting at x = -2 would land at x = 1, beyond
// a wall only 0.1 m thick. The plain ball, level with the wall at z = 3, does pass it; the one
// with a skeleton must not.
TEST_F(KitFixture, ASkeletonsSweptSphereStopsAFastBallAtAThinWall)
{
    m_SDK->SetParameter(kParameterContinuousCollision, 1.0f);
    // Without gravity the balls fly straight along x.
    m_Scene->SetGravity(Vector3f(0.0f, 0.0f, 0.0f));
    MakeStaticBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.05f, 5.0f, 5.0f));
    Actor& swept = MakeBall(Vector3f(-2.0f, 0.0f, 0.0f), 0.25f);
    Actor& plain = MakeBall(Vector3f(-2.0f, 0.0f, 3.0f), 0.25f);
    CCDSkeleton& skeleton = MakeSphereSkeleton(*m_SDK, 0.125f);
    swept.GetShapes()[0]->SetCCDSkeleton(&skeleton);
    // A face of the octahedron lies in a plane like x + y + z = a, at a / √3 from the centre:
    // 0.125 / 1.732 is about 0.072.
    EXPECT_NEAR(skeleton.GetInscribedRadius(), 0.125f / std::sqrt(3.0f), 1e-6f);
    swept.SetLinearVelocity(Vector3f(150.0f, 0.0f, 0.0f));
    plain.SetLinearVelocity(Vector3f(150.0f, 0.0f, 0.0f));
    Step(0.02f, 3);
    EXPECT_LT(swept.GetGlobalPosition().x, 0.0f);
    EXPECT_GT(plain.GetGlobalPosition().x, 2.0f);
}

// Fires the same ball twice at a wall that has a body. The first shot goes through, although the
// ball has a skeleton and sweeping is on; the second stops because the ball's own shape, not the
// wall's, carries kShapeFlagDynamicContinuous.
TEST_F(KitFixture, ASweepStopsAtDynamicBodiesOnlyWhenTheShapeAsksForIt)
{
    m_SDK->SetParameter(kParameterContinuousCollision, 1.0f);
    m_Scene->SetGravity(Vector3f(0.0f, 0.0f, 0.0f));
    BoxShapeDesc wall;
    wall.dimensions = Vector3f(0.05f, 5.0f, 5.0f);
    BodyDesc body;
    body.mass = 100.0f;
    body.massSpaceInertia = Vector3f(100.0f, 100.0f, 100.0f);
    ActorDesc desc;
    desc.body = &body;
    desc.shapes.push_back(&wall);
    m_Scene->CreateActor(desc);
    Actor& ball = MakeBall(Vector3f(-2.0f, 0.0f, 0.0f), 0.25f);
    ball.GetShapes()[0]->SetCCDSkeleton(&MakeSphereSkeleton(*m_SDK, 0.125f));
    ball.SetLinearVelocity(Vector3f(150.0f, 0.0f, 0.0f));
    Step(0.02f);
    EXPECT_GT(ball.GetGlobalPosition().x, 0.0f);

    // Restore both position and velocity, so that the flag is the only thing changed for the
    // second shot.
    ball.SetGlobalPosition(Vector3f(-2.0f, 0.0f, 0.0f));
    ball.SetLinearVelocity(Vector3f(150.0f, 0.0f, 0.0f));
    ball.GetShapes()[0]->SetFlag(kShapeFlagDynamicContinuous, true);
    Step(0.02f);
    EXPECT_LT(ball.GetGlobalPosition().x, 0.0f);
}

TEST_F(KitFixture, AShapeTurnedIntoATriggerStopsColliding)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 0.5f, 0.0f), 0.5f);
    Step(0.02f, 5);
    EXPECT_NEAR(ball.GetGlobalPosition().y, 0.5f, 0.03f);
    ball.GetShapes()[0]->SetFlag(kShapeFlagTriggerOnEnter, true);
    EXPECT_TRUE(ball.GetShapes()[0]->IsTrigger());
    // Twenty steps are 0.4 s of free fall, about 0.8 m, which takes the centre from 0.5 to below
    // the floor's top at 0.
    Step(0.02f, 20);
    EXPECT_LT(ball.GetGlobalPosition().y, 0.0f);
}

namespace
{
// A 2 x 2 height field whose only raised sample is (1, 1).
struct RaisedCorner
{
    HeightFieldSample samples[4] = {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {100, 0, 1, 0, 0}};
    // The descriptor points into this object's samples, so the object has to outlive its use.
    HeightFieldDesc Desc() const
    {
        HeightFieldDesc desc;
        desc.rowCount = 2;
        desc.columnCount = 2;
        desc.sampleStrideBytes = sizeof(HeightFieldSample);
        desc.samples = samples;
        return desc;
    }
};
}

// Rows along x at rowScale, columns along z at columnScale; the cell splits along the diagonal
// from sample (0, 0) to sample (1, 1), and the first sample lies at the pose.
TEST_F(KitFixture, AHeightFieldShapeLiesFromItsFirstSampleAndSplitsCellsAlongTheMainDiagonal)
{
    const RaisedCorner grid;
    HeightField* field = m_SDK->CreateHeightField(grid.Desc());
    ASSERT_NE(field, nullptr);
    HeightFieldShapeDesc shapeDesc;
    shapeDesc.heightField = field;
    shapeDesc.heightScale = 0.1f;
    shapeDesc.rowScale = 4.0f;
    shapeDesc.columnScale = 8.0f;
    ActorDesc actorDesc;
    // An offset on every axis shows where the field is anchored: one cell of 4 by 8 spans x 10 to
    // 14 and z 20 to 28, rather than being centred on the pose.
    actorDesc.globalPose.position = Vector3f(10.0f, 1.0f, 20.0f);
    actorDesc.shapes.push_back(&shapeDesc);
    Actor* actor = m_Scene->CreateActor(actorDesc);
    ASSERT_NE(actor, nullptr);
    const Shape& shape = *actor->GetShapes()[0];
    EXPECT_EQ(shape.GetType(), ShapeType::kHeightField);
    EXPECT_EQ(shape.GetHeightField(), field);
    const Bounds bounds = shape.GetWorldBounds();
    EXPECT_NEAR(bounds.min.x, 10.0f, 0.1f);
    EXPECT_NEAR(bounds.max.x, 14.0f, 0.1f);
    EXPECT_NEAR(bounds.min.z, 20.0f, 0.1f);
    EXPECT_NEAR(bounds.max.z, 28.0f, 0.1f);

    // At (3/4, 1/4) of the cell the main diagonal gives a quarter of the raised corner's 10 m; the
    // other diagonal would give 0.
    const struct
    {
        // On the main diagonal's split the height is 10 * min(u, v). The raised sample is 100 *
        // 0.1 = 10 m high, so (0.75, 0.25) gives 2.5; its ray starts at x = 13, z = 22 and hits at
        // y = 3.5.
        float u, v, height;
    } cases[] = {{0.75f, 0.25f, 2.5f}, {0.25f, 0.75f, 2.5f}, {0.5f, 0.5f, 5.0f}, {0.1f, 0.1f, 1.0f}};
    for (const auto& c : cases)
    {
        RaycastHit hit;
        const Vector3f origin(10.0f + 4.0f * c.u, 50.0f, 20.0f + 8.0f * c.v);
        ASSERT_TRUE(shape.Raycast(origin, Vector3f(0.0f, -1.0f, 0.0f), 100.0f, hit)) << c.u << ", " << c.v;
        EXPECT_NEAR(hit.point.y, 1.0f + c.height, 0.02f) << c.u << ", " << c.v;
    }
    // The shape refers to the field, so the actor goes first.
    m_Scene->ReleaseActor(*actor);
    m_SDK->ReleaseHeightField(*field);
}

TEST_F(KitFixture, ABallComesToRestOnAHeightFieldShape)
{
    const RaisedCorner grid;
    HeightField* field = m_SDK->CreateHeightField(grid.Desc());
    ASSERT_NE(field, nullptr);
    HeightFieldShapeDesc shapeDesc;
    shapeDesc.heightField = field;
    // A height scale of zero makes the descriptor invalid; the scale is set again before the actor
    // is created.
    shapeDesc.heightScale = 0.0f;
    EXPECT_FALSE(shapeDesc.IsValid());
    shapeDesc.heightScale = 0.001f;
    shapeDesc.rowScale = 20.0f;
    shapeDesc.columnScale = 20.0f;
    ActorDesc actorDesc;
    actorDesc.shapes.push_back(&shapeDesc);
    Actor* actor = m_Scene->CreateActor(actorDesc);
    ASSERT_NE(actor, nullptr);
    // (5, 15) lies on the triangle (0, 0), (0, 1), (1, 1), a quarter of the way up its 0.1 m: 0.025.
    Actor& ball = MakeBall(Vector3f(5.0f, 2.0f, 15.0f), 0.5f);
    Step(0.02f, 100);
    EXPECT_NEAR(ball.GetGlobalPosition().y, 0.5f + 0.025f, 0.05f);
    m_Scene->ReleaseActor(*actor);
    m_SDK->ReleaseHeightField(*field);
}
