/*
 * Draws GUI rectangles and text into a small target and reads single pixels back, and inspects the
 * clip matrix, clip texture and materials behind them. SetUp maps one unit to one pixel with y up,
 * over black, so coordinates in draws and reads agree. SetGUIClipRect leaves its matrix in the
 * device, where later draws with a clip material pick it up, so it has to be called before them.
 * The resources are shared and made on demand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GUITestFixture.h"
#include "LogCapture.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// The slot in the device's built-in matrices from which the tests read what SetGUIClipRect stored.
constexpr int kGUIClipMatrixParam = 13;

// GUI rectangles and text drawn straight into the target in pixel coordinates, y up.
class GUIResourcesTest : public GUITestFixture
{
protected:
    void SetUp() override
    {
        GUITestFixture::SetUp();
        // A fatal assertion in the base only leaves the base's own SetUp, so without this check
        // the code below would go on to use a device that may not exist.
        if (HasFatalFailure())
            return;
        LoadPixelMatrix(Rectf(0.0F, 0.0F, kTargetSize, kTargetSize), *device, true, false);
        Matrix4x4f identity;
        identity.SetIdentity();
        device->SetWorldMatrix(identity.GetPtr());
        ClearTo(0.0F, 0.0F, 0.0F);
    }
    const Matrix4x4f& ClipMatrix() const { return device->GetBuiltinParamValues().GetMatrixParam(kGUIClipMatrixParam); }
};
}

// The clip texture is 16 texels wide with a one-texel border, so the rectangle maps to
// 1/16..15/16, a span of 0.875. For x = 10 and width 100 the scale is 0.00875 and the offset
// 0.0625 - 0.0875 = -0.025: x = 10 gives 0.0625 and x = 110 gives 0.9375.
TEST_F(GUIResourcesTest, TheClipMatrixMapsTheRectangleOntoTheOpaqueTexels)
{
    SetGUIClipRect(Rectf(10.0F, 20.0F, 100.0F, 50.0F));
    EXPECT_FLOAT_EQ(ClipMatrix().Get(0, 0), 0.875F / 100.0F);
    EXPECT_FLOAT_EQ(ClipMatrix().Get(1, 1), 0.875F / 50.0F);
    EXPECT_FLOAT_EQ(ClipMatrix().Get(0, 3), 0.0625F - 0.875F / 100.0F * 10.0F);
    EXPECT_FLOAT_EQ(ClipMatrix().Get(1, 3), 0.0625F - 0.875F / 50.0F * 20.0F);
    EXPECT_FLOAT_EQ(ClipMatrix().Get(2, 2), 1.0F);
    // A zero and a negative size both give an infinite scale, so a negative height does not mirror
    // the mapping.
    SetGUIClipRect(Rectf(10.0F, 20.0F, 0.0F, -1.0F));
    EXPECT_EQ(ClipMatrix().Get(0, 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ClipMatrix().Get(1, 1), std::numeric_limits<float>::infinity());
}

TEST_F(GUIResourcesTest, TheClipTextureHasATransparentBorderAndIsRegisteredGlobally)
{
    ASSERT_NE(GetGUIClipMaterial(), nullptr);
    Texture2D* const clip = GetGUIClipTexture();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetPixelWidth(), 16);
    EXPECT_EQ(clip->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(clip->GetSettings().m_WrapMode, 1);
    const uint8_t* const texels = clip->GetRawImageData();
    // Texels are one byte each at row * 16 + column. The first three reads fall on the border, the
    // other two on the first and last inner texels, (1, 1) and (14, 14).
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[15], 0);
    EXPECT_EQ(texels[15 * 16 + 7], 0);
    EXPECT_EQ(texels[1 * 16 + 1], 255);
    EXPECT_EQ(texels[14 * 16 + 14], 255);
    FastPropertyName name;
    name.Init("_GUIClipTexture");
    const ShaderScript::TexEnv* const texEnv = ShaderScript::GetGlobalProperties()->GetTexEnv(name.index);
    ASSERT_NE(texEnv, nullptr);
    EXPECT_EQ(texEnv->GetTexGenMode(), 3);
    EXPECT_EQ(texEnv->GetAssignedTextureID(), clip->GetTextureID());
    // Made once.
    EXPECT_EQ(GetGUIBlitMaterial() != nullptr ? GetGUIClipTexture() : nullptr, clip);
}

// The edges are rounded one by one: the left edge 0.6 goes to 1 and the right edge 0.6 + 10.4 = 11
// stays, so columns 1 to 10 are filled and 0 and 11 stay black.
TEST_F(GUIResourcesTest, ATexturedRectangleSnapsEachEdgeToWholePixels)
{
    Texture2D& texture = MakeTexture(4, 4, ColorRGBA32(255, 255, 0, 255));
    DrawGUITexture({.screenRect = Rectf(0.6F, 20.0F, 10.4F, 10.0F), .texture = &texture});
    // A plain rectangle is four corners and two triangles. With borders it becomes a 4 by 4 grid
    // of 16 vertices and nine cells of six indices, 54 in all.
    EXPECT_EQ(device->GetDynamicVBO().GetChunkVertexCount(), 4u);
    EXPECT_EQ(device->GetDynamicVBO().GetChunkIndexCount(), 6u);
    EXPECT_TRUE(Near(Read(0, 25), 0, 0, 0));
    EXPECT_TRUE(Near(Read(1, 25), 255, 255, 0));
    EXPECT_TRUE(Near(Read(10, 25), 255, 255, 0));
    EXPECT_TRUE(Near(Read(11, 25), 0, 0, 0));

    DrawGUITexture({.screenRect = Rectf(40.0F, 40.0F, 20.0F, 20.0F),
                    .texture = &texture,
                    .leftBorder = 1,
                    .rightBorder = 1,
                    .topBorder = 1,
                    .bottomBorder = 1});
    EXPECT_EQ(device->GetDynamicVBO().GetChunkVertexCount(), 16u);
    EXPECT_EQ(device->GetDynamicVBO().GetChunkIndexCount(), 54u);
    EXPECT_TRUE(Near(Read(50, 50), 255, 255, 0));

    const LogCapture log;
    DrawGUITexture({.screenRect = Rectf(0.0F, 0.0F, 10.0F, 10.0F), .texture = nullptr});
    EXPECT_TRUE(log.Contains("DrawGUITexture: texture is null"));
}

// The clip rectangle covers the left 64 units of a 128-unit quad. Pixel 62 maps to about 0.92,
// still below 0.9375 and so on an opaque texel; pixel 66 maps to about 0.97, on the transparent
// border.
TEST_F(GUIResourcesTest, TheClipMaterialShowsOnlyWhatLiesInsideTheClipRectangle)
{
    Texture2D& texture = MakeTexture(4, 4, ColorRGBA32(255, 255, 255, 255));
    Tamso::Material* const clip = GetGUIClipMaterial();
    ASSERT_NE(clip, nullptr);
    SetGUIClipRect(Rectf(0.0F, 0.0F, 64.0F, 128.0F));
    DrawGUITexture({.screenRect = Rectf(0.0F, 0.0F, 128.0F, 128.0F),
                    .texture = &texture,
                    .color = ColorRGBA32(255, 0, 0, 255),
                    .material = clip});
    EXPECT_TRUE(Near(Read(10, 64), 255, 0, 0));
    EXPECT_TRUE(Near(Read(62, 64), 255, 0, 0));
    EXPECT_TRUE(Near(Read(66, 64), 0, 0, 0));

    // Without clearing, the red pixels of the first draw would remain and hide whether the empty
    // clip rectangle, whose scale is infinite, lets anything through.
    ClearTo(0.0F, 0.0F, 0.0F);
    SetGUIClipRect(Rectf(0.0F, 0.0F, 0.0F, 128.0F));
    DrawGUITexture({.screenRect = Rectf(0.0F, 0.0F, 128.0F, 128.0F),
                    .texture = &texture,
                    .color = ColorRGBA32(255, 0, 0, 255),
                    .material = clip});
    EXPECT_TRUE(Near(Read(10, 64), 0, 0, 0));
}

TEST_F(GUIResourcesTest, TextDrawsThroughTheClipTextMaterialAtThePenOrigin)
{
    TextLayoutSettings settings;
    settings.fontID = BuiltinFont().GetInstanceID();
    settings.color = ColorRGBA32(0, 255, 0, 255);
    TextMeshGenerator& generator = *TextMeshGenerator::Get(UTF16String("\xE2\x96\x88"), settings);
    // Layout space runs downwards: a y-down pixel projection puts the text's top at the rect's top.
    Matrix4x4f projection;
    // Only this test flips the projection; Read still counts rows from the bottom, hence the
    // kTargetSize - 1 - y in the checks.
    projection.SetOrtho(0.0F, kTargetSize, kTargetSize, 0.0F, -1.0F, 100.0F);
    device->SetProjectionMatrix(projection);
    SetGUIClipRect(Rectf(0.0F, 0.0F, kTargetSize, kTargetSize));
    DrawGUIText(Rectf(20.0F, 20.0F, 60.0F, 40.0F), generator);
    // The sample point is the middle of the measured text, so the check does not depend on the
    // font's exact metrics.
    const float width = generator.GetRect().width;
    const float height = generator.GetRect().height;
    // The block lies right of and below (20, 20) in the y-down space: up from the bottom edge here.
    EXPECT_TRUE(Near(Read(static_cast<int>(20.0F + width / 2.0F), kTargetSize - 1 - static_cast<int>(20.0F + height / 2.0F)),
                     0, 255, 0, 8));
    // This pixel is left of and above the pen origin at (20, 20), so it must stay background.
    EXPECT_TRUE(Near(Read(10, kTargetSize - 10), 0, 0, 0));

    ClearTo(0.0F, 0.0F, 0.0F);
    SetGUIClipRect(Rectf(0.0F, 0.0F, 0.0F, 0.0F));
    DrawGUIText(Rectf(20.0F, 20.0F, 60.0F, 40.0F), generator);
    EXPECT_TRUE(Near(Read(static_cast<int>(20.0F + width / 2.0F), kTargetSize - 1 - static_cast<int>(20.0F + height / 2.0F)),
                     0, 0, 0));
}

TEST_F(GUIResourcesTest, OnlyIndexZeroNamesTheBuiltinSkin)
{
    EXPECT_EQ(GetBuiltinSkin(1), nullptr);
    EXPECT_EQ(GetBuiltinSkin(-1), nullptr);
}

// Unloading every object may destroy the GUI materials and the clip texture before the GUI's own
// clean-up: a resource that is gone is made again when asked for, and releasing frees only what
// is still alive.
TEST_F(GUIResourcesTest, AResourceDestroyedElsewhereIsMadeAgainAndNotFreedTwice)
{
    Tamso::Material* const first = GetGUITextureMaterial();
    ASSERT_NE(first, nullptr);
    // The id is saved now because the pointer is dead after the destroy. Ids are compared rather
    // than addresses, since a new object may be given the old address.
    const int firstID = first->GetInstanceID();
    ASSERT_NE(GetGUIClipMaterial(), nullptr);
    DestroyAndDeleteObject(first);
    DestroyAndDeleteObject(GetGUIClipTexture());
    Tamso::Material* const again = GetGUITextureMaterial();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), firstID);
    ASSERT_NE(GetGUIClipMaterial(), nullptr);
    ASSERT_NE(GetGUIClipTexture(), nullptr);
    EXPECT_EQ(GetGUIClipTexture()->GetPixelWidth(), 16);

    // Destroying the material first means the release meets an entry whose object is already gone;
    // it must pass over it without logging, and the material can still be made afterwards.
    DestroyAndDeleteObject(again);
    LogCapture capture;
    ReleaseGUIResources();
    EXPECT_EQ(capture.Text(), "");
    EXPECT_NE(GetGUITextureMaterial(), nullptr);
}
