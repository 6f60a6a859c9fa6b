/*
 * Checks the camera component: its file layout and type tree, its defaults and limits, the
 * rectangles and matrices it derives, and its place among the on-screen cameras. Tests of plain
 * settings use an unattached camera, while those that need a transform, a game object or
 * registration with the render manager use MakeCamera. Registration is judged from outside, by the
 * order in which the render manager lists the cameras. The rendering path test changes global
 * capabilities and a manager slot and has to put both back.
 */
#include <cmath>

#include "CameraFixture.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class CameraTest : public CameraFixture
{
protected:
    // A camera without a game object, enough for tests that only touch its settings. It is reset
    // like an attached one, and tracked, so TearDown deletes it.
    Camera& MakeUnattachedCamera()
    {
        Camera& camera = static_cast<Camera&>(Track(*Object::Produce(ClassID(Camera), 0, kMemBaseObject, kCreateObjectDefault)));
        camera.Reset();
        return camera;
    }
};

// Looks at the direct children only and returns the first match, or null if there is none. A
// nested field such as m_Bits is reached through its parent.
const TypeTree* FindChild(const TypeTree& tree, const char* name)
{
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name == name)
            return &child;
    return nullptr;
}

// The expected record of a camera that was only created and reset, field by field in file order. A
// lone byte or bool is followed by padding, but the last two bools stand side by side with none
// after them.
ByteWriter DefaultCameraBytes()
{
    ByteWriter bytes;
    bytes.Int(0).Int(0);      // the game object reference
    bytes.Byte(1).Align();    // m_Enabled
    bytes.UInt(1);            // clear flags
    bytes.Float(49.0f / 255.0f).Float(77.0f / 255.0f).Float(121.0f / 255.0f).Float(5.0f / 255.0f);
    // The viewport: x, y, width and height, covering the whole target.
    bytes.Float(0).Float(0).Float(1).Float(1);
    // Near plane, far plane and field of view.
    bytes.Float(0.3f).Float(1000.0f).Float(60.0f);
    bytes.Bool(false).Align();
    // Orthographic size, depth, a culling mask with every bit set, and the rendering path, where
    // -1 leaves the choice to the player settings.
    bytes.Float(5.0f).Float(0.0f).UInt(0xFFFFFFFFu).Int(-1);
    bytes.Int(0).Int(0);      // no target texture
    // HDR off, occlusion culling on.
    bytes.Bool(false).Bool(true);
    return bytes;
}

TEST_F(CameraTest, DefaultsWriteInTheFileLayout)
{
    Camera& camera = MakeUnattachedCamera();
    EXPECT_EQ(WriteObject(camera), DefaultCameraBytes().Bytes());
}

TEST_F(CameraTest, AHandMadeRecordReadsBackIntoTheSettings)
{
    // The settings differ from the defaults, so a field that was skipped while reading would show.
    // The negative near plane goes with the orthographic flag.
    ByteWriter bytes;
    bytes.Int(0).Int(0).Byte(1).Align().UInt(2);
    bytes.Float(1).Float(0).Float(0).Float(1);
    bytes.Float(0.5f).Float(0).Float(0.5f).Float(1);
    bytes.Float(-10.0f).Float(50.0f).Float(45.0f).Bool(true).Align();
    bytes.Float(8.0f).Float(3.0f).UInt(0x5u).Int(2).Int(0).Int(0).Bool(true).Bool(false);
    Camera& camera = MakeUnattachedCamera();
    // The count of bytes read must be the whole record: a wrong field size or missing padding
    // changes it.
    EXPECT_EQ(ReadObject(camera, bytes.Bytes()), bytes.Bytes().size());
    EXPECT_EQ(camera.GetClearFlags(), 2u);
    EXPECT_EQ(camera.GetBackgroundColor().r, 1.0f);
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(camera.GetNear(), -10.0f);
    EXPECT_TRUE(camera.GetOrthographic());
    EXPECT_EQ(camera.GetOrthographicSize(), 8.0f);
    EXPECT_EQ(camera.GetDepth(), 3.0f);
    EXPECT_EQ(camera.GetCullingMask(), 5u);
    EXPECT_EQ(camera.GetStoredRenderingPath(), 2);
    EXPECT_TRUE(camera.GetHDR());
    EXPECT_FALSE(camera.GetUseOcclusionCulling());
    // Writing the camera back also covers the fields without a check of their own above, such as
    // the far plane 50 and the field of view 45.
    EXPECT_EQ(WriteObject(camera), bytes.Bytes());
}

TEST_F(CameraTest, TheTypeTreeNamesEveryFieldWithItsTypeAndFlags)
{
    Camera& camera = MakeUnattachedCamera();
    TypeTree tree;
    BuildObjectTypeTree(camera, tree);
    EXPECT_EQ(tree.m_Version, 2);
    // The names are part of the stored format, including the ones with spaces, so the list must
    // match in spelling and order.
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_ClearFlags", "m_BackGroundColor",
                                        "m_NormalizedViewPortRect", "near clip plane", "far clip plane", "field of view",
                                        "orthographic", "orthographic size", "m_Depth", "m_CullingMask",
                                        "m_RenderingPath", "m_TargetTexture", "m_HDR", "m_OcclusionCulling"}));
    EXPECT_TRUE(HasTypes(tree, {{"m_ClearFlags", "unsigned int"},
                                {"m_BackGroundColor", "ColorRGBA"},
                                {"m_NormalizedViewPortRect", "Rectf"},
                                {"orthographic", "bool"},
                                {"m_CullingMask", "BitField"},
                                {"m_CullingMask.m_Bits", "unsigned int"},
                                {"m_RenderingPath", "int"},
                                {"m_TargetTexture", "PPtr<RenderTexture>"},
                                {"m_TargetTexture.m_FileID", "int"},
                                {"m_TargetTexture.m_PathID", "int"}}));
    EXPECT_EQ(FindChild(tree, "m_ClearFlags")->m_MetaFlags, 0x800u);
    EXPECT_EQ(FindChild(tree, "field of view")->m_MetaFlags, 0x800u);
    EXPECT_EQ(FindChild(tree, "m_CullingMask")->m_Children.front().m_MetaFlags, 0x400001u);
    EXPECT_EQ(FindChild(tree, "m_CullingMask")->m_Version, 2);
    // Data stored under the older spelling is matched to the present field through this entry.
    EXPECT_TRUE(IsFieldRenaming("Camera", "is ortho graphic", "orthographic"));
}

TEST_F(CameraTest, ResetRestoresTheSettingsButKeepsMaskAndOcclusion)
{
    Camera& camera = MakeUnattachedCamera();
    // These two are the settings that Reset leaves alone. A new camera must therefore have their
    // defaults before Reset runs.
    camera.SetCullingMask(3);
    camera.SetUseOcclusionCulling(false);
    camera.SetFov(90.0f);
    camera.SetOrthographic(true);
    camera.SetRenderingPath(kRenderPathPrePass);
    camera.SetAspect(3.0f);
    camera.Reset();
    EXPECT_EQ(camera.GetFov(), 60.0f);
    EXPECT_FALSE(camera.GetOrthographic());
    EXPECT_EQ(camera.GetStoredRenderingPath(), -1);
    // The aspect of 3 set above is dropped, and the value becomes 1 rather than the 4:3 of the
    // window.
    EXPECT_EQ(camera.GetAspect(), 1.0f);
    EXPECT_EQ(camera.GetCullingMask(), 3u);
    EXPECT_FALSE(camera.GetUseOcclusionCulling());
}

TEST_F(CameraTest, TheViewportBeyondTheTargetIsClippedNotScaled)
{
    Camera& camera = MakeCamera();
    // The rect runs from 0.5 to 1.5 of the width. The start is 512 pixels, and of the 1024 pixels
    // of width only the 512 inside the window remain. Scaling the rect to fit would have moved its
    // start.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(camera.GetPixelRect(), Rectf(512.0f, 0.0f, 512.0f, 768.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 512.0f / 768.0f);

    Manager().SetWindowRect(Rectf(10.0f, 20.0f, 1024.0f, 768.0f));
    // With false the window's origin is added, 10 + 512 = 522 and 20 + 0; with true the rect is
    // relative to the window.
    EXPECT_EQ(camera.GetPixelRect(false), Rectf(522.0f, 20.0f, 512.0f, 768.0f));
    EXPECT_EQ(camera.GetPixelRect(true), Rectf(512.0f, 0.0f, 512.0f, 768.0f));
}

TEST_F(CameraTest, APixelRectWithoutATargetSizeBecomesEmptyAndInvalid)
{
    Camera& camera = MakeCamera();
    camera.SetPixelRect(Rectf(256.0f, 192.0f, 512.0f, 384.0f));
    // Pixels are divided by the window size: 256 / 1024 and 192 / 768 are both 0.25, and 512 /
    // 1024 and 384 / 768 are both 0.5.
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.25f, 0.25f, 0.5f, 0.5f));
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    camera.SetPixelRect(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    // A window without a size has nothing to divide by, so the whole rect becomes zero, and that
    // makes the camera invalid.
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(camera.IsValidToRender());
}

struct ValidityCase
{
    bool orthographic;
    float nearPlane;
    float farPlane;
    float size;
    float fov;
    Rectf rect;
    bool valid;
};

// A near plane of 0 is refused for perspective, while an orthographic camera may even have a
// negative one. Equal planes, a size of 0 and a field of view of 0 are refused too. The last three
// rows are about the viewport: starting at the right edge, ending at the left edge, and almost
// without width.
const ValidityCase kValidityCases[] = {
    {false, 0.3f, 1000.0f, 5.0f, 60.0f, {0, 0, 1, 1}, true},
    {false, 0.0f, 1000.0f, 5.0f, 60.0f, {0, 0, 1, 1}, false},
    {true, -10.0f, 10.0f, 5.0f, 60.0f, {0, 0, 1, 1}, true},
    {true, 1.0f, 1.0f, 5.0f, 60.0f, {0, 0, 1, 1}, false},
    {true, 0.3f, 10.0f, 0.0f, 60.0f, {0, 0, 1, 1}, false},
    {false, 0.3f, 10.0f, 5.0f, 0.0f, {0, 0, 1, 1}, false},
    {false, 0.3f, 10.0f, 5.0f, 60.0f, {1, 0, 1, 1}, false},
    {false, 0.3f, 10.0f, 5.0f, 60.0f, {-1, 0, 1, 1}, false},
    {false, 0.3f, 10.0f, 5.0f, 60.0f, {0, 0, 0.000005f, 1}, false},
};

TEST_F(CameraTest, ValidityFollowsTheViewportPlanesAndProjection)
{
    // One camera serves all rows. Each round sets all six values, so nothing carries over from the
    // row before.
    Camera& camera = MakeUnattachedCamera();
    for (const ValidityCase& c : kValidityCases)
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.SetOrthographicSize(c.size);
        camera.SetFov(c.fov);
        camera.SetNormalizedViewportRect(c.rect);
        EXPECT_EQ(camera.IsValidToRender(), c.valid) << c.orthographic << " " << c.nearPlane << " " << c.rect.x;
    }
}

TEST_F(CameraTest, ConsistencyRaisesAPerspectiveNearAndTheFar)
{
    Camera& camera = MakeUnattachedCamera();
    // The near plane is raised to 0.01, and the far plane then to 0.01 beyond it, 0.02. The
    // unknown path 7 comes down to 2.
    camera.SetNear(0.0f);
    camera.SetFar(0.0f);
    camera.SetRenderingPath(static_cast<RenderingPath>(7));
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 0.02f);
    EXPECT_EQ(camera.GetStoredRenderingPath(), 2);

    camera.SetOrthographic(true);
    // An orthographic near plane may stay negative. Only the far plane moves, again to 0.01 beyond
    // the near one: -10 + 0.01 = -9.99.
    camera.SetNear(-10.0f);
    camera.SetFar(-20.0f);
    camera.CheckConsistency();
    EXPECT_EQ(camera.GetNear(), -10.0f);
    EXPECT_FLOAT_EQ(camera.GetFar(), -9.99f);
}

TEST_F(CameraTest, ImplicitProjectionsFollowTheSettings)
{
    Camera& camera = MakeUnattachedCamera();
    camera.SetAspect(2.0f);
    camera.SetNear(1.0f);
    camera.SetFar(11.0f);
    const Matrix4x4f& perspective = camera.GetProjectionMatrix();
    // The cotangent of half the default field of view of 60 degrees, about 1.732. The x scale is
    // this divided by the aspect of 2.
    const float c = 1.0f / std::tan(30.0f * 3.1415927f / 180.0f);
    EXPECT_FLOAT_EQ(perspective.Get(0, 0), c / 2.0f);
    EXPECT_FLOAT_EQ(perspective.Get(1, 1), c);
    // From near 1 and far 11: -(11 + 1) / (11 - 1) = -1.2, and below -2 * 11 * 1 / (11 - 1) =
    // -2.2.
    EXPECT_FLOAT_EQ(perspective.Get(2, 2), -1.2f);
    EXPECT_FLOAT_EQ(perspective.Get(2, 3), -2.2f);
    EXPECT_EQ(perspective.Get(3, 2), -1.0f);
    EXPECT_EQ(perspective.Get(3, 3), 0.0f);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(4.0f);
    const Matrix4x4f& ortho = camera.GetProjectionMatrix();
    // The size of 4 is half the height, so half the width is 4 * 2 = 8. Depth gives -2 / 10 = -0.2
    // and -(11 + 1) / 10 = -1.2.
    EXPECT_FLOAT_EQ(ortho.Get(0, 0), 1.0f / 8.0f);
    EXPECT_FLOAT_EQ(ortho.Get(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(ortho.Get(2, 2), -0.2f);
    EXPECT_FLOAT_EQ(ortho.Get(2, 3), -1.2f);
    EXPECT_EQ(ortho.Get(0, 3), 0.0f);
    EXPECT_EQ(ortho.Get(3, 3), 1.0f);
    // Uses the given planes in place of the camera's own but keeps the orthographic form: -2 / (21
    // - 1) = -0.1.
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrixWithNearFar(1.0f, 21.0f).Get(2, 2), -0.1f);
}

TEST_F(CameraTest, ACustomProjectionIgnoresTheFieldOfViewUntilReset)
{
    Camera& camera = MakeUnattachedCamera();
    Matrix4x4f custom;
    custom.SetPerspective(90.0f, 1.0f, 2.0f, 50.0f);
    camera.SetProjectionMatrix(custom);
    camera.SetFov(20.0f);
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(camera.GetProjectionMatrix(), custom));
    // Worked out from the custom matrix, hence the tolerance; the camera's own near plane was
    // never set to 2.
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-4f);
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    camera.ResetProjectionMatrix();
    // The field of view of 20 set while the custom matrix was active was stored all the same and
    // takes effect now, as half of it, 10 degrees.
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().Get(1, 1), 1.0f / std::tan(10.0f * 3.1415927f / 180.0f));
    EXPECT_EQ(camera.GetProjectionNear(), camera.GetNear());
}

TEST_F(CameraTest, TheTransformScaleDoesNotReachTheWorldToCameraMatrix)
{
    Camera& camera = MakeCamera(Vector3f(1.0f, 2.0f, 3.0f));
    TransformOf(camera).SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.5f));
    const Matrix4x4f unscaled = camera.GetWorldToCameraMatrix();
    TransformOf(camera).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(camera.GetWorldToCameraMatrix(), unscaled));
    // The camera looks down its forward axis: a point in front has a negative camera-space z.
    const Vector3f ahead = camera.GetPosition() + RotateVectorByQuat(TransformOf(camera).GetRotation(), Vector3f(0, 0, 5));
    // The scale of 2 is still set here. If it reached the matrix, the result would be -2.5.
    EXPECT_NEAR(camera.GetWorldToCameraMatrix().MultiplyPoint3(ahead).z, -5.0f, 1e-4f);
}

TEST_F(CameraTest, MovingTheTransformMarksTheMatricesDirty)
{
    Camera& camera = MakeCamera();
    // Reading the matrix before the move gives the camera the chance to keep it, so a result that
    // isn't refreshed would show below.
    const Matrix4x4f before = camera.GetWorldToClipMatrix();
    TransformOf(camera).SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_FALSE(Matrix4x4f::CompareApproximately(camera.GetWorldToClipMatrix(), before));
    // Camera space looks down -z, so z becomes -(z - 10), and the constant term is +10.
    EXPECT_NEAR(camera.GetWorldToCameraMatrix().Get(2, 3), 10.0f, 1e-5f);
}

TEST_F(CameraTest, RenderingPathsResolveByDeviceAndProjection)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are global, so a copy is put back at the end. The checks are EXPECTs, which
    // go on after a failure, so the restoring lines are still reached.
    const GraphicsCaps saved = caps;
    PlayerSettings& settings =
        static_cast<PlayerSettings&>(Track(*Object::Produce(ClassID(PlayerSettings), 0, kMemBaseObject, kCreateObjectDefault)));
    SetManagerPtrInContext(kPlayerSettingsSlot, &settings);
    caps.hasPrePassRenderLoop = true;
    caps.hasRenderToTexture = true;
    caps.shaderCaps = 30;

    Camera& camera = MakeUnattachedCamera();
    camera.SetRenderingPath(kRenderPathPrePass);
    EXPECT_EQ(camera.GetRenderingPath(), 2);
    camera.SetOrthographic(true);
    // The pre-pass path 2 falls back to 1 for an orthographic camera, and below also when
    // rendering to textures is missing. With shaderCaps at 10 it falls to 0.
    EXPECT_EQ(camera.GetRenderingPath(), 1);
    camera.SetOrthographic(false);
    caps.hasRenderToTexture = false;
    EXPECT_EQ(camera.GetRenderingPath(), 1);
    caps.shaderCaps = 10;
    EXPECT_EQ(camera.GetRenderingPath(), 0);
    // Full capabilities again, so that no fallback hides the value taken from the player settings.
    caps.shaderCaps = 30;
    caps.hasRenderToTexture = true;
    camera.SetRenderingPath(kRenderPathUsePlayerSettings);
    for (const int mobile : {0, 1, 2})
    {
        settings.m_MobileRenderingPath = mobile;
        EXPECT_EQ(camera.GetRenderingPath(), mobile);
    }
    // The slot must be emptied before TearDown deletes the settings object it points to.
    SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
    caps = saved;
}

TEST_F(CameraTest, TargetBuffersOfTwoSizesAreRefusedAndTheTargetKept)
{
    Camera& camera = MakeCamera();
    RenderSurfaceBase small, large, depth;
    small.width = small.height = 64;
    large.width = large.height = 128;
    depth.width = depth.height = 64;
    const CameraRenderBuffer colors[2] = {{2, &small}, {4, &large}};
    const CameraRenderBuffer depthBuffer = {6, &depth};
    {
        LogCapture capture;
        camera.SetTargetBuffers(2, colors, depthBuffer);
        EXPECT_TRUE(capture.Contains("Camera.SetTargetBuffers can only accept RenderBuffers with same size."));
    }
    // A refused call stores nothing, not even the first color buffer, which was valid by itself.
    EXPECT_EQ(camera.GetTargetBuffersTextureID(), 0);
    EXPECT_FALSE(camera.GetTargetColorBuffer(0).IsValid());

    {
        LogCapture capture;
        // A texture ID of 0 with an empty handle stands for the screen. The next call does the
        // same with the depth buffer and a default CameraRenderBuffer.
        const CameraRenderBuffer mixed[2] = {{2, &small}, {0, RenderSurfaceHandle()}};
        camera.SetTargetBuffers(2, mixed, depthBuffer);
        EXPECT_TRUE(capture.Contains("You're trying to mix color buffers from RenderTexture and from screen."));
        camera.SetTargetBuffers(1, colors, CameraRenderBuffer());
        EXPECT_TRUE(capture.Contains("You're trying to mix color and depth buffers from RenderTexture and from screen."));
    }
    EXPECT_EQ(camera.GetTargetBuffersTextureID(), 0);
}

// A camera added again goes behind the cameras of its depth: the order of two shows whether it
// was.
TEST_F(CameraTest, MatchingTargetBuffersAreTakenAndTheCameraReRegistered)
{
    // Both cameras have depth 0, so at first they are listed in the order they were made.
    Camera& camera = MakeCamera();
    Camera& other = MakeCamera();
    RenderSurfaceBase color, depth;
    color.width = depth.width = 256;
    color.height = depth.height = 128;
    const CameraRenderBuffer colors[1] = {{8, &color}};
    camera.SetTargetBuffers(1, colors, {10, &depth});
    EXPECT_EQ(camera.GetTargetBuffersTextureID(), 8);
    EXPECT_EQ(camera.GetTargetColorBuffer(0), RenderSurfaceHandle(&color));
    EXPECT_EQ(camera.GetTargetDepthBuffer(), RenderSurfaceHandle(&depth));
    EXPECT_EQ(OnscreenCameras(), (std::vector<Camera*>{&other, &camera}));
    // The surface is the target now.
    EXPECT_EQ(camera.GetPixelRect(), Rectf(0.0f, 0.0f, 256.0f, 128.0f));

    // Sets the depth it already has, only to move this camera behind the other one.
    other.SetDepth(0.0f);
    // An ASSERT, because the last check means something only from this order. Buffers that are
    // already set must not register the camera again, which would put it last.
    ASSERT_EQ(OnscreenCameras(), (std::vector<Camera*>{&camera, &other}));
    camera.SetTargetBuffers(1, colors, {10, &depth});
    EXPECT_EQ(OnscreenCameras(), (std::vector<Camera*>{&camera, &other}));
}

TEST_F(CameraTest, ChangingTheDepthReSortsAnEnabledCamera)
{
    Camera& camera = MakeCamera();
    Camera& other = MakeCamera();
    // The depth is 0 already, yet the camera is added again and goes behind its equal. Depth -1
    // then brings it to the front.
    camera.SetDepth(0.0f);
    EXPECT_EQ(OnscreenCameras(), (std::vector<Camera*>{&other, &camera}));
    camera.SetDepth(-1.0f);
    EXPECT_EQ(OnscreenCameras(), (std::vector<Camera*>{&camera, &other}));
    camera.SetEnabled(false);
    EXPECT_EQ(OnscreenCameras(), std::vector<Camera*>{&other});
    // A disabled camera only stores the new depth; sorting it again must not bring it back into
    // the list.
    camera.SetDepth(5.0f);
    EXPECT_EQ(OnscreenCameras(), std::vector<Camera*>{&other});
}

TEST_F(CameraTest, CopyFromTakesTheStateButNotTheHDRFlag)
{
    Camera& source = MakeCamera(Vector3f(3.0f, 4.0f, 5.0f));
    Camera& destination = MakeCamera();
    source.SetFov(33.0f);
    source.SetHDR(true);
    source.SetCullingMask(9);
    // The event mask and the depth texture mode aren't in the file layout above, so CopyFrom has
    // to take them over by itself.
    source.SetEventMask(3);
    source.SetDepthTextureMode(kDepthTextureDepth);
    source.GetGameObject()->SetLayer(5);
    destination.CopyFrom(source);
    EXPECT_EQ(destination.GetFov(), 33.0f);
    EXPECT_FALSE(destination.GetHDR());
    EXPECT_EQ(destination.GetCullingMask(), 9u);
    EXPECT_EQ(destination.GetEventMask(), 3u);
    EXPECT_EQ(destination.GetDepthTextureMode(), kDepthTextureDepth);
    // The position and the layer belong to the transform and the game object, so the copy reaches
    // beyond the camera itself.
    EXPECT_EQ(destination.GetPosition(), Vector3f(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(destination.GetGameObject()->GetLayer(), 5u);
}
}
