/*
 * Checks the arithmetic between world, screen and viewport points, first on the free projection
 * functions and then through real cameras. The camera tests use the fixture's 1024x768 window,
 * from which the expected pixel values follow. Points are mostly sent through one conversion and
 * compared with a distance measured separately, or sent back through the opposite conversion.
 */
#include <cmath>

#include "CameraFixture.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"

namespace
{
TEST(CameraProjection, RectsRoundTheOriginAndTheFarEdges)
{
    // The edges are rounded, not the size: x runs from -0.6 to 9.6, which gives -1 to 10 and a
    // width of 11. In the second case 0.5 goes up to 1 and 2.5 to 3, so the width is 2. The third
    // expects 5, the distance from -5 to 0, although the far edge is at -3.
    EXPECT_EQ(RectfToRectInt(Rectf(-0.6f, 0.4f, 10.2f, 9.5f)), (RectInt{-1, 0, 11, 10}));
    EXPECT_EQ(RectfToRectInt(Rectf(0.5f, 1.49f, 2.0f, 2.0f)), (RectInt{1, 1, 2, 2}));
    EXPECT_EQ(RectfToRectInt(Rectf(-5.0f, -5.0f, 2.0f, 2.0f)), (RectInt{-5, -5, 5, 5}));
}

TEST(CameraProjection, PixelMatricesMapTheRectOntoClipSpace)
{
    const Matrix4x4f m = BuildPixelMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    const Vector3f low = m.MultiplyPoint3(Vector3f(10.0f, 20.0f, 0.0f));
    const Vector3f high = m.MultiplyPoint3(Vector3f(110.0f, 70.0f, 0.0f));
    EXPECT_FLOAT_EQ(low.x, -1.0f);
    EXPECT_FLOAT_EQ(low.y, -1.0f);
    EXPECT_FLOAT_EQ(high.x, 1.0f);
    EXPECT_FLOAT_EQ(high.y, 1.0f);
    // The depth row is that of an orthographic range from -1 to 100: -2 / (100 + 1) and -(100 - 1)
    // / (100 + 1).
    EXPECT_FLOAT_EQ(m.Get(2, 2), -2.0f / 101.0f);
    EXPECT_FLOAT_EQ(m.Get(2, 3), -99.0f / 101.0f);
}

TEST(CameraProjection, TheIdentityGivesTheInwardPlanesOfTheUnitCube)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Plane planes[6];
    ExtractProjectionPlanes(identity, planes);
    // The order is x, y, z, with the plane at the low side first. The first plane is x + 1 = 0,
    // whose normal points towards +x, into the cube.
    const Vector3f normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(planes[i].normal, normals[i]) << i;
        EXPECT_FLOAT_EQ(planes[i].distance, 1.0f) << i;
    }
}

class CameraPointsTest : public CameraFixture
{
protected:
    // Away from the origin and turned by 0.7 radians about y, so that a conversion that drops the
    // position or the rotation can't pass.
    Camera& MakeTurnedCamera(bool orthographic)
    {
        Camera& camera = MakeCamera(Vector3f(1.0f, 2.0f, 3.0f));
        TransformOf(camera).SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.7f));
        camera.SetOrthographic(orthographic);
        return camera;
    }
    // Measured along the view axis, not as the straight distance to the point, because this is
    // what the z of a screen point means.
    static float ForwardDistance(const Camera& camera, const Vector3f& point)
    {
        const Vector3f forward = RotateVectorByQuat(TransformOf(camera).GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
        return Dot(forward, point - camera.GetPosition());
    }
};

TEST_F(CameraPointsTest, AScreenPointAtDepthTenLiesTenInFrontForBothProjections)
{
    for (const bool orthographic : {false, true})
    {
        Camera& camera = MakeTurnedCamera(orthographic);
        const Vector3f world = camera.ScreenToWorldPoint(Vector3f(300.0f, 500.0f, 10.0f));
        EXPECT_NEAR(ForwardDistance(camera, world), 10.0f, 1e-3f) << orthographic;
        const Vector3f screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, 300.0f, 1e-2f) << orthographic;
        EXPECT_NEAR(screen.y, 500.0f, 1e-2f) << orthographic;
        EXPECT_NEAR(screen.z, 10.0f, 1e-3f) << orthographic;
    }
}

TEST_F(CameraPointsTest, ViewportPointsScaleByThePixelRect)
{
    Camera& camera = MakeCamera();
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    // The camera covers the right half of the window, so x is 512 + 0.5 * 512 = 768 and y is 0.5 *
    // 768 = 384. The depth passes through unscaled.
    EXPECT_EQ(camera.ViewportToScreenPoint(Vector3f(0.5f, 0.5f, 3.0f)), Vector3f(768.0f, 384.0f, 3.0f));
    EXPECT_EQ(camera.ScreenToViewportPoint(Vector3f(768.0f, 384.0f, 3.0f)), Vector3f(0.5f, 0.5f, 3.0f));
    const Vector3f centre = camera.ViewportToWorldPoint(Vector3f(0.5f, 0.5f, 4.0f));
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 4.0f, 1e-4f);
}

TEST_F(CameraPointsTest, APointBehindAnOrthographicCameraHasANegativeDepth)
{
    Camera& camera = MakeCamera();
    camera.SetOrthographic(true);
    EXPECT_NEAR(camera.WorldToScreenPoint(Vector3f(0.0f, 0.0f, -3.0f)).z, -3.0f, 1e-5f);
    Camera& perspective = MakeCamera();
    // Starts as true so that the false below must come from the call. A point at the eye of a
    // perspective camera can't be projected and gives a zero vector.
    bool projected = true;
    EXPECT_EQ(perspective.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 0.0f), &projected), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(projected);
}

TEST_F(CameraPointsTest, RaysStartOnTheNearPlaneAndPointAway)
{
    Camera& camera = MakeCamera();
    // The middle of the 1024x768 window, so the ray runs straight along +z.
    const Ray ray = camera.ScreenPointToRay(Vector2f(512.0f, 384.0f));
    EXPECT_NEAR(ray.origin.z, camera.GetNear(), 1e-4f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);
    const Ray corner = camera.ViewportPointToRay(Vector2f(1.0f, 1.0f));
    EXPECT_GT(corner.direction.x, 0.0f);
    EXPECT_GT(corner.direction.y, 0.0f);
}

TEST_F(CameraPointsTest, TheFarPlaneLengthSpansTheViewAtTheFarDistance)
{
    Camera& camera = MakeCamera();
    camera.SetOrthographic(true);
    // An orthographic size of 5 is half the height: the view is 10 high and 10 * 1024 / 768, about
    // 13.33, wide.
    EXPECT_NEAR(camera.CalculateFarPlaneWorldSpaceLength(), 2.0f * 5.0f * 1024.0f / 768.0f, 1e-2f);
}

TEST_F(CameraPointsTest, TheScreenRectWithoutACameraIsTheWindow)
{
    Manager().SetWindowRect(Rectf(5.0f, 5.0f, 640.0f, 480.0f));
    // Only the size of the window is taken; its origin at 5, 5 is dropped.
    EXPECT_EQ(GetCameraScreenRect(nullptr), Rectf(0.0f, 0.0f, 640.0f, 480.0f));
}
}
