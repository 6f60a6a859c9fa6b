/*
 * Checks, on a Mesa device with a 480-high screen, how rectangles and viewports are flipped for
 * the back buffer and how the clip plane parameters follow the device's matrices.
 */
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
class BackBufferTest : public MesaDeviceFixture
{
protected:
    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        screen.SetScreenSize(100.0f, 480.0f);
        // The seam holds a pointer to the fixture's own member, so TearDown must unset it before
        // the fixture goes.
        Seams::Set<ScreenManager>(&screen);
    }
    void TearDown() override
    {
        Seams::Set<ScreenManager>(nullptr);
        MesaDeviceFixture::TearDown();
    }
    ScreenManager screen;
};

TEST_F(BackBufferTest, RectsFlipAgainstTheScreenHeightAndClipAtTheTop)
{
    RectInt inside{0, 0, 100, 50};
    FlipRectForBackBuffer(*device, inside);
    // 480 - (0 + 50) = 430.
    EXPECT_EQ(inside, (RectInt{0, 430, 100, 50}));
    RectInt past{0, 450, 100, 50};
    FlipRectForBackBuffer(*device, past);
    // 480 - (450 + 50) = -20: the 20 rows below zero are cut from the height and y becomes 0.
    EXPECT_EQ(past, (RectInt{0, 0, 100, 30}));
}

TEST_F(BackBufferTest, TheViewportRoundsOriginAndSizeApart)
{
    SetGLViewport(*device, Rectf(0.4f, 9.6f, 10.4f, 20.5f));
    int viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[0], 0);
    // Rounding the edges instead would give 30.1 - 9.6 as 30 - 10 = 20 rows, not 21.
    EXPECT_EQ(viewport[1], 480 - 10 - 21);
    EXPECT_EQ(viewport[2], 10);
    EXPECT_EQ(viewport[3], 21);
}

TEST_F(BackBufferTest, ClipPlanesFollowTheDeviceMatrices)
{
    EXPECT_STREQ(GetBuiltinVectorParamName(kShaderVecCameraWorldClipPlanes0), "tamso_CameraWorldClipPlanes0");
    LoadOrthoMatrix(*device, 0.0f, 1.0f, true);
    {
        // Puts the matrices back when the scope ends. Had the identity stayed, the left plane
        // would be x >= -1 and left.w would be 1.
        DeviceViewProjMatricesState saved(*device);
        Matrix4x4f identity;
        identity.SetIdentity();
        device->SetProjectionMatrix(identity);
    }
    // Restored: the unit square's left plane is x >= 0.
    const Vector4f left = device->GetBuiltinParamValues().GetVectorParam(kShaderVecCameraWorldClipPlanes0);
    EXPECT_NEAR(left.x, 1.0f, 1e-5f);
    EXPECT_NEAR(left.w, 0.0f, 1e-5f);
    const Vector4f right = device->GetBuiltinParamValues().GetVectorParam(kShaderVecCameraWorldClipPlanes0 + 1);
    EXPECT_NEAR(right.x, -1.0f, 1e-5f);
    EXPECT_NEAR(right.w, 1.0f, 1e-5f);
}
}
