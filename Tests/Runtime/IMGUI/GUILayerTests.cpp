/*
 * Renders GUI textures through a camera's GUI layer, then checks the pixels and the element that a
 * hit test returns. Elements join or leave the layer's registry during a render, so tests that
 * expect a hit call RenderLayer first. The same local z decides both what is drawn on top and what
 * is hit first. The later tests go through the camera, to show when it runs the layer.
 */
#include <gtest/gtest.h>

#include "GUITestFixture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Camera/CameraGUIHook.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
const ColorRGBA32 kRed(255, 0, 0, 255);
const ColorRGBA32 kGreen(0, 255, 0, 255);

// Screen elements placed by pixel insets over the 128 x 128 camera.
class GUILayerTest : public GUITestFixture
{
protected:
    // A texture of one colour over the pixel rectangle, at the local z, on the layer.
    GUITexture& MakeElement(const Rectf& pixels, const ColorRGBA32& color, float z = 0.0F, int gameObjectLayer = 0)
    {
        Tamso::GameObject& gameObject = MakeGameObject(Vector3f(0.0F, 0.0F, z));
        // A zero scale in x and y takes the relative size away, so the pixel inset alone gives the
        // element its extent.
        gameObject.GetTransform()->SetLocalScale(Vector3f(0.0F, 0.0F, 1.0F));
        gameObject.SetLayer(gameObjectLayer);
        GUITexture& element = Add<GUITexture>(gameObject);
        element.SetTexture(&MakeTexture(4, 4, color));
        element.SetPixelInset(pixels);
        return element;
    }
    GUIElement* HitAt(float x, float y) { return layer->HitTest(Vector3f(x, y, 0.0F)); }
};
}

TEST_F(GUILayerTest, ElementsEnterAndLeaveTheRegistryAtTheNextRender)
{
    GUITexture& element = MakeElement(Rectf(32.0F, 32.0F, 64.0F, 64.0F), kRed);
    // The element exists but no render has registered it yet, so the hit test misses it.
    EXPECT_EQ(HitAt(64.0F, 64.0F), nullptr);
    RenderLayer();
    EXPECT_EQ(HitAt(64.0F, 64.0F), &element);
    EXPECT_TRUE(Near(Read(64, 64), 255, 0, 0));

    element.SetEnabled(false);
    // Disabling works with the same delay: the element stays hittable until the next render drops
    // it.
    EXPECT_EQ(HitAt(64.0F, 64.0F), &element);
    RenderLayer();
    EXPECT_EQ(HitAt(64.0F, 64.0F), nullptr);
    EXPECT_TRUE(Near(Read(64, 64), 0, 0, 0));
}

TEST_F(GUILayerTest, ElementsDrawInAscendingLocalZWithinTheCullingMask)
{
    // The element with the greater z is made first, so red on top comes from sorting by z and not
    // from the order of creation.
    GUITexture& red = MakeElement(Rectf(0.0F, 0.0F, 64.0F, 64.0F), kRed, 1.0F);
    GUITexture& green = MakeElement(Rectf(0.0F, 0.0F, 64.0F, 64.0F), kGreen, 0.0F);
    MakeElement(Rectf(64.0F, 64.0F, 64.0F, 64.0F), kGreen, 0.0F, 5);
    // The mask leaves out layer 5 alone, so the third element is skipped and its area stays black.
    camera->SetCullingMask(~(1u << 5));
    RenderLayer();
    EXPECT_TRUE(Near(Read(32, 32), 255, 0, 0));
    EXPECT_TRUE(Near(Read(96, 96), 0, 0, 0));

    // Moving green from 0 to 2 puts it above red at 1; the next render has to sort by the new
    // position.
    green.GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(0.0F, 0.0F, 2.0F));
    RenderLayer();
    EXPECT_TRUE(Near(Read(32, 32), 0, 255, 0));
    EXPECT_EQ(HitAt(32.0F, 32.0F), &green);
    EXPECT_NE(HitAt(32.0F, 32.0F), &red);
}

TEST_F(GUILayerTest, AnElementOnLayerTwoIsDrawnButNeverHit)
{
    // The element fills the viewport, so the same point shows that it is drawn and that the hit
    // test passes it by.
    MakeElement(Rectf(0.0F, 0.0F, 128.0F, 128.0F), kRed, 0.0F, 2);
    RenderLayer();
    EXPECT_TRUE(Near(Read(64, 64), 255, 0, 0));
    EXPECT_EQ(HitAt(64.0F, 64.0F), nullptr);
}

TEST_F(GUILayerTest, TheCameraDrawsOnlyAnEnabledLayer)
{
    MakeElement(Rectf(0.0F, 0.0F, 128.0F, 128.0F), kRed);
    layer->SetEnabled(false);
    // Starts from black, so red could come only from the disabled layer being drawn.
    ClearTo(0.0F, 0.0F, 0.0F);
    RenderCameraGUILayer(*camera);
    EXPECT_TRUE(Near(Read(64, 64), 0, 0, 0));

    layer->SetEnabled(true);
    RenderCameraGUILayer(*camera);
    EXPECT_TRUE(Near(Read(64, 64), 255, 0, 0));
}

TEST_F(GUILayerTest, HitsIncludeTheLeftAndBottomEdgesAndStayInsideTheViewport)
{
    // The two elements span x 10 to 40 and x 30 to 230, and both span y 20 to 60, so they overlap
    // from x 30 to 40.
    GUITexture& low = MakeElement(Rectf(10.0F, 20.0F, 30.0F, 40.0F), kRed, 0.0F);
    GUITexture& high = MakeElement(Rectf(30.0F, 20.0F, 200.0F, 40.0F), kGreen, 1.0F);
    RenderLayer();
    // The left and bottom edges belong to the element and the top edge does not: 10 and 59.99 hit,
    // while 9.99 and 60 miss.
    EXPECT_EQ(HitAt(10.0F, 20.0F), &low);
    EXPECT_EQ(HitAt(9.99F, 30.0F), nullptr);
    EXPECT_EQ(HitAt(20.0F, 59.99F), &low);
    EXPECT_EQ(HitAt(20.0F, 60.0F), nullptr);
    // Where both lie, the greater z wins.
    EXPECT_EQ(HitAt(35.0F, 30.0F), &high);
    // The right element reaches past the viewport; a point out there does not hit it.
    EXPECT_EQ(HitAt(127.0F, 30.0F), &high);
    // The viewport is 128 wide and its right edge is excluded too, although the element itself
    // goes on to 230.
    EXPECT_EQ(HitAt(128.0F, 30.0F), nullptr);
    EXPECT_EQ(HitAt(150.0F, 30.0F), nullptr);
}

TEST_F(GUILayerTest, ACameraFrameEndsWithItsGUILayerOverTheClearedImage)
{
    MakeElement(Rectf(32.0F, 32.0F, 64.0F, 64.0F), kRed);
    camera->SetClearFlags(kClearSolidColor);
    // The blue background separates the two results: the centre would be blue if the layer were
    // drawn before the clear, and the corner, outside the element's 32 to 96, shows that the clear
    // took place.
    camera->SetBackgroundColor(ColorRGBAf(0.0F, 0.0F, 1.0F, 1.0F));
    CullResults results;
    camera->Render(results, 0);
    EXPECT_TRUE(Near(Read(64, 64), 255, 0, 0));
    EXPECT_TRUE(Near(Read(10, 10), 0, 0, 255));
}
