/*
 * Checks lens flares at three levels: how the manager fades a source for a camera, how an asset's
 * elements become quads, and what the asset and the component store. LensFlares gives a camera a
 * FlareLayer and steps FlareManager in sixtieths of a second; a component's handle ties it to the
 * brightness read back. StandInRaycast, put in through the IRaycast seam, decides whether the view
 * is blocked. FlareElements builds vertices straight from view positions, without a frame.
 */
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Lighting/LightFixture.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Effects/FlareManager.h"
#include "Runtime/Camera/Effects/LensFlare.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// Reports a hit for every ray while blocked, and remembers the last ray.
class StandInRaycast : public IRaycast
{
public:
    int Raycast(const RaycastSegment*, int, Hit*, uint32_t, bool) override { return 0; }
    bool RaycastClosest(const Ray& ray, float maxDistance, uint32_t layerMask, Hit&) override
    {
        lastRay = ray;
        lastDistance = maxDistance;
        lastMask = layerMask;
        return blocked;
    }

    bool blocked = false;
    Ray lastRay;
    float lastDistance = 0.0f;
    uint32_t lastMask = 0;
};

class LensFlares : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        camera = &MakeCamera();
        AddComponentOfClass(*camera->GetGameObject(), ClassID(FlareLayer));
    }
    void TearDown() override
    {
        // The test's StandInRaycast was a local and no longer exists here, so the seam is cleared
        // before the base class takes the scene down.
        Seams::Set<IRaycast>(nullptr);
        LightFixture::TearDown();
    }
    LensFlare& MakeSource(const Vector3f& position, float fadeSpeed = 3.0f)
    {
        Tamso::GameObject& gameObject = MakeGameObject("Source", position);
        LensFlare& flare = static_cast<LensFlare&>(AddComponentOfClass(gameObject, ClassID(LensFlare)));
        flare.SetFadeSpeed(fadeSpeed);
        return flare;
    }
    float Brightness(const LensFlare& flare, const Camera* which = nullptr) const
    {
        return FlareManager::Get().GetCameraBrightness(which != nullptr ? *which : *camera, flare.GetHandle());
    }
    void Frames(int count, const Camera* which = nullptr) const
    {
        for (int i = 0; i < count; ++i)
            FlareManager::Get().Update(which != nullptr ? *which : *camera, 1.0f / 60.0f);
    }

    Camera* camera = nullptr;
};

// Fading in adds 3 x 1/60 = 0.05 a frame, so 19 frames give 0.95 and the twentieth reaches 1.
// Fading out runs at half that rate: 39 blocked frames leave 1 - 39 x 0.025 = 0.025 and the
// fortieth ends at zero.
TEST_F(LensFlares, AFlareFadesInOverTwentyFramesAndOutOverForty)
{
    StandInRaycast raycast;
    Seams::Set<IRaycast>(&raycast);
    const LensFlare& flare = MakeSource(Vector3f(0.0f, 0.0f, 10.0f));
    ASSERT_EQ(Brightness(flare), 0.0f);
    Frames(19);
    EXPECT_NEAR(Brightness(flare), 0.95f, 1e-5f);
    Frames(1);
    EXPECT_EQ(Brightness(flare), 1.0f);
    EXPECT_NEAR(raycast.lastDistance, 10.0f, 1e-4f);
    EXPECT_NEAR(raycast.lastRay.direction.z, 1.0f, 1e-6f);
    // 6 is binary 110, the ignored layers 1 and 2. The ray is given the complement, so objects on
    // those two layers do not block a flare.
    EXPECT_EQ(raycast.lastMask, ~6u);

    raycast.blocked = true;
    Frames(39);
    EXPECT_NEAR(Brightness(flare), 0.025f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(Brightness(flare), 0.0f, 1e-5f);
}

TEST_F(LensFlares, WithoutARaycastModuleAVisibleSourceStaysLit)
{
    const LensFlare& flare = MakeSource(Vector3f(0.0f, 0.0f, 10.0f));
    Frames(30);
    EXPECT_EQ(Brightness(flare), 1.0f);
}

// The first two sources lie 0.002 apart in viewport x, on either side of the edge at 1. The last
// is straight ahead, so its depth of 1001 alone must hide it. Five frames bring a visible source
// to 0.25.
TEST_F(LensFlares, SourcesOffTheViewportOrBehindTheCameraAreHidden)
{
    const Vector3f inside = camera->ViewportToWorldPoint(Vector3f(0.999f, 0.5f, 10.0f));
    const Vector3f outside = camera->ViewportToWorldPoint(Vector3f(1.001f, 0.5f, 10.0f));
    const LensFlare& visible = MakeSource(inside);
    const LensFlare& offScreen = MakeSource(outside);
    const LensFlare& behind = MakeSource(Vector3f(0.0f, 0.0f, -10.0f));
    const LensFlare& beyondFar = MakeSource(Vector3f(0.0f, 0.0f, 1001.0f));
    Frames(5);
    EXPECT_GT(Brightness(visible), 0.0f);
    EXPECT_EQ(Brightness(offScreen), 0.0f);
    EXPECT_EQ(Brightness(behind), 0.0f);
    EXPECT_EQ(Brightness(beyondFar), 0.0f);
}

// A point source at this depth would be hidden like the one at 1001 above. For a directional one
// the rotation gives the direction, and the ray is 10000 long although the object stands 5000
// away.
TEST_F(LensFlares, ADirectionalSourceHasNoDepthLimitAndALongRay)
{
    StandInRaycast raycast;
    Seams::Set<IRaycast>(&raycast);
    // Its forward axis points at the camera, so the source lies ahead along +z.
    LensFlare& flare = MakeSource(Vector3f(0.0f, 0.0f, 5000.0f));
    flare.GetGameObject()->GetTransform()->SetRotation(LookRotation(Vector3f(0.0f, 0.0f, -1.0f)));
    flare.SetDirectional(true);
    Frames(1);
    EXPECT_GT(Brightness(flare), 0.0f);
    EXPECT_EQ(raycast.lastDistance, 10000.0f);
    EXPECT_NEAR(raycast.lastRay.direction.z, 1.0f, 1e-5f);
}

// Two cameras look in opposite directions. Five frames for each give 5 x 0.05 = 0.25 to the one
// facing the source and 0 to the other, so one camera's frames do not advance the other.
TEST_F(LensFlares, EachFlareCameraKeepsItsOwnBrightness)
{
    Camera& away = MakeCamera();
    away.GetGameObject()->GetTransform()->SetRotation(LookRotation(Vector3f(0.0f, 0.0f, -1.0f)));
    AddComponentOfClass(*away.GetGameObject(), ClassID(FlareLayer));
    const LensFlare& flare = MakeSource(Vector3f(0.0f, 0.0f, 10.0f));
    Frames(5);
    Frames(5, &away);
    EXPECT_NEAR(Brightness(flare), 0.25f, 1e-5f);
    EXPECT_EQ(Brightness(flare, &away), 0.0f);
    // Without an active layer the manager has no record for this camera and answers -1, as
    // distinct from 0 for a source that is hidden.
    away.GetGameObject()->Deactivate();
    EXPECT_EQ(Brightness(flare, &away), -1.0f) << "a camera that loses its flare layer loses its brightness";
}

// Layer 1 is in the default ignore mask of 6. Five frames would otherwise give 0.25, so the
// unchanged 0 shows that the source is passed over.
TEST_F(LensFlares, ASourceOnAnIgnoredLayerKeepsItsBrightness)
{
    LensFlare& flare = MakeSource(Vector3f(0.0f, 0.0f, 10.0f));
    flare.GetGameObject()->SetLayer(1);
    flare.UpdateFlare();
    Frames(5);
    EXPECT_EQ(Brightness(flare), 0.0f);
}

// Ten frames bring the first owner to 0.5. If the slot kept that value, its next owner would start
// half lit, so the brightness has to be back at 0 after AddFlare.
TEST_F(LensFlares, AReusedEntryFadesInAgain)
{
    LensFlare& flare = MakeSource(Vector3f(0.0f, 0.0f, 10.0f));
    Frames(10);
    const int handle = flare.GetHandle();
    flare.SetEnabled(false);
    EXPECT_FALSE(FlareManager::Get().GetFlares()[handle].used);
    const int reused = FlareManager::Get().AddFlare();
    EXPECT_EQ(reused, handle);
    EXPECT_EQ(FlareManager::Get().GetCameraBrightness(*camera, reused), 0.0f);
    // This entry was added by hand and belongs to no component, so the test has to free it.
    FlareManager::Get().DeleteFlare(reused);
}

// For a directional light the entry's position holds its forward direction: y is -1 because the
// light looks down, although it stands at the origin. The intensity of 2 scales the colour, alpha
// included.
TEST_F(LensFlares, ALightWithAFlareRegistersAsASource)
{
    Flare& asset = static_cast<Flare&>(Track(*Object::Produce(ClassID(Flare), 0, kMemBaseObject, kCreateObjectDefault)));
    asset.Reset();
    Light& light = MakeLight(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), LookRotation(Vector3f(0.0f, -1.0f, 0.0f)));
    light.SetIntensity(2.0f);
    light.SetFlare(&asset);
    ASSERT_NE(light.GetFlareHandle(), -1);
    const FlareEntry& entry = FlareManager::Get().GetFlares()[light.GetFlareHandle()];
    EXPECT_TRUE(entry.directional);
    EXPECT_NEAR(entry.position.y, -1.0f, 1e-6f);
    EXPECT_EQ(entry.flareID, asset.GetInstanceID());
    EXPECT_EQ(entry.ignoreLayers, 6u);
    EXPECT_EQ(entry.brightness, 1.0f);
    EXPECT_EQ(entry.fadeSpeed, 3.0f);
    EXPECT_EQ(entry.color, ColorRGBAf(2.0f, 2.0f, 2.0f, 2.0f));
    const int handle = light.GetFlareHandle();
    light.SetEnabled(false);
    EXPECT_EQ(light.GetFlareHandle(), -1);
    EXPECT_FALSE(FlareManager::Get().GetFlares()[handle].used);
}

class FlareElements : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        flare = static_cast<Flare*>(&Track(*Object::Produce(ClassID(Flare), 0, kMemBaseObject, kCreateObjectDefault)));
        flare->Reset();
        flare->SetUseFog(false);
    }
    std::vector<FlareVertex> Build(const FlareElement& element, const Vector3f& view, float brightness = 1.0f)
    {
        flare->SetElements(&element, 1);
        std::vector<FlareVertex> quad(4);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
        // source's red, green and blue differ, so a swapped channel would show.
        EXPECT_EQ(BuildFlareVertices(*flare, view, brightness, ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), quad.data()), 1);
        return quad;
    }
    static Vector3f Centre(const std::vector<FlareVertex>& quad)
    {
        // Corners 0 and 2 are opposite, so their midpoint is the centre whatever the size of the
        // quad.
        return (quad[0].position + quad[2].position) * 0.5f;
    }

    Flare* flare = nullptr;
};

// Position moves an element along the line from the source through the screen centre: x and y are
// scaled by 1 - position and the depth stays. For the view (2, 1, -10), position 2 gives the
// factor -1 and so (-2, -1, -10).
TEST_F(FlareElements, PositionOneIsTheScreenCentreAndTwoTheMirror)
{
    FlareElement element;
    element.m_Zoom = false;
    const Vector3f view(2.0f, 1.0f, -10.0f);
    const struct
    {
        float position;
        Vector3f centre;
    } cases[] = {{0.0f, Vector3f(2, 1, -10)}, {1.0f, Vector3f(0, 0, -10)}, {2.0f, Vector3f(-2, -1, -10)}};
    for (const auto& c : cases)
    {
        element.m_Position = c.position;
        const Vector3f centre = Centre(Build(element, view));
        EXPECT_NEAR(centre.x, c.centre.x, 1e-5f) << c.position;
        EXPECT_NEAR(centre.y, c.centre.y, 1e-5f) << c.position;
        EXPECT_EQ(centre.z, -10.0f);
    }
}

// With zoom on, brightness scales the size as well as the colour. In bytes the colour is source x
// brightness x 255: 127.5 rounds to 128, 63.75 to 64 and 31.875 to 32.
TEST_F(FlareElements, SizeFollowsDepthAndZoomAndColourFollowsTheSource)
{
    FlareElement element;
    element.m_Size = 50.0f;
    element.m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    const std::vector<FlareVertex> quad = Build(element, Vector3f(0.0f, 0.0f, -4.0f), 0.5f);
    // s = 50 x -4 x 0.5 x 0.01 = -1: the first corner lies at the upper right.
    EXPECT_NEAR(quad[0].position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(quad[0].position.y, 1.0f, 1e-5f);
    EXPECT_EQ(quad[0].color, ColorRGBA32(128, 64, 32, 128));
    EXPECT_EQ(quad[0].uv, Vector2f(1.0f, 1.0f));

    // Without the source colour the white element is merely dimmed to 128. Without zoom,
    // brightness drops out of the size: 50 x -4 x 0.01 = -2, so the corner moves out to 2.
    element.m_UseLightColor = false;
    element.m_Zoom = false;
    const std::vector<FlareVertex> plain = Build(element, Vector3f(0.0f, 0.0f, -4.0f), 0.5f);
    EXPECT_NEAR(plain[0].position.x, 2.0f, 1e-5f);
    EXPECT_EQ(plain[0].color, ColorRGBA32(128, 128, 128, 128));
}

// The layout decides how the texture is cut up: image 0 of layout 2 is the whole texture, while
// image 10 of layout 1 is a cell of a quarter by an eighth, u from 0.75 to 1 and v from 0.875 to
// 1. The edges are binary fractions, so they can be compared exactly.
TEST_F(FlareElements, ImageCellsFollowTheLayout)
{
    const struct
    {
        int layout;
        uint32_t image;
        FlareImageRect rect;
    } cases[] = {
        {0, 0, {1.0f, 0.0f, 0.0f, 0.5f}},   {0, 3, {0.5f, 0.0f, 0.75f, 1.0f}}, {1, 1, {0.5f, 0.0f, 0.5f, 0.75f}},
        {1, 10, {1.0f, 0.75f, 0.875f, 1.0f}}, {2, 0, {1.0f, 0.0f, 0.0f, 1.0f}}, {3, 3, {1.0f, 0.5f, 0.5f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        const FlareImageRect rect = Flare::GetImageRect(c.layout, c.image, 0.0f, 0.0f);
        EXPECT_EQ(rect.u0, c.rect.u0) << c.layout << " " << c.image;
        EXPECT_EQ(rect.u1, c.rect.u1) << c.layout << " " << c.image;
        EXPECT_EQ(rect.va, c.rect.va) << c.layout << " " << c.image;
        EXPECT_EQ(rect.vb, c.rect.vb) << c.layout << " " << c.image;
    }
}

// The reset flare stores its one element as the image index, two floats, a colour and four
// bytes of switches, then the fog switch padded to four bytes.
TEST_F(FlareElements, TheStoredFormHoldsTheElementsAndEndsOnTheFogSwitch)
{
    // SetUp switched fog off; resetting again turns it back on, which the check of the last stored
    // switch depends on.
    flare->Reset();
    const std::vector<uint8_t> bytes = WriteObject(*flare);
    // An element takes 32 bytes and the asset 56: name length 4, texture reference 8, layout 4,
    // element count 4, the element 32 and the padded fog switch 4.
    const size_t element = 4 + 4 + 4 + 16 + 4;
    ASSERT_EQ(bytes.size(), 4u + 8 + 4 + 4 + element + 4);
    const uint8_t* const elements = bytes.data() + 4 + 8 + 4;
    int32_t count = 0;
    std::memcpy(&count, elements, 4);
    EXPECT_EQ(1, count);
    float size = 0.0f;
    std::memcpy(&size, elements + 4 + 8, 4);
    EXPECT_EQ(0.5f, size);
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 1, 1}), std::vector<uint8_t>(elements + 4 + 28, elements + 4 + 32));
    EXPECT_EQ(1, bytes[bytes.size() - 4]);

    TypeTree tree;
    BuildObjectTypeTree(*flare, tree);
    EXPECT_EQ((std::vector<std::string>{"m_Name", "m_FlareTexture", "m_TextureLayout", "m_Elements", "m_UseFog"}),
              ChildNames(tree));
    // The element fields carry the editable flag (the switches get it from the vector above them).
    EXPECT_TRUE(HasNodes(tree, {{"m_FlareTexture", "PPtr<Texture>", 0x800},
                                {"m_TextureLayout", "int", 0x800},
                                {"m_Elements", "vector", 0x800},
                                {"m_Elements.Array.data", "FlareElement", StoredNode::kInheritedFlags},
                                {"m_Elements.Array.data.m_ImageIndex", "unsigned int", 0x800},
                                {"m_Elements.Array.data.m_Position", "float", 0x800},
                                {"m_Elements.Array.data.m_Size", "float", 0x800},
                                {"m_Elements.Array.data.m_Color", "ColorRGBA", 0x800},
                                {"m_Elements.Array.data.m_UseLightColor", "bool", 0x800},
                                {"m_Elements.Array.data.m_Rotate", "bool", 0x800},
                                {"m_Elements.Array.data.m_Zoom", "bool", 0x800},
                                {"m_Elements.Array.data.m_Fade", "bool", 0x800},
                                {"m_UseFog", "bool", StoredNode::kInheritedFlags}}));
    const TypeTree* const data = TypeTree::FindByPath(tree, "m_Elements.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ((std::vector<std::string>{"m_ImageIndex", "m_Position", "m_Size", "m_Color", "m_UseLightColor", "m_Rotate",
                                        "m_Zoom", "m_Fade"}),
              ChildNames(*data));
}

TEST_F(LensFlares, TheComponentStoresItsFieldsAfterTheBehaviour)
{
    LensFlare& source = MakeSource(Vector3f(0.0f, 0.0f, 5.0f));
    TypeTree tree;
    BuildObjectTypeTree(source, tree);
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Flare", "m_Color", "m_Brightness", "m_FadeSpeed",
                                        "m_IgnoreLayers", "m_Directional"}),
              ChildNames(tree));
    EXPECT_TRUE(HasNodes(tree, {{"m_Flare", "PPtr<Flare>", 0x800},
                                {"m_Color", "ColorRGBA", 0x800},
                                {"m_Brightness", "float", StoredNode::kInheritedFlags},
                                {"m_FadeSpeed", "float", StoredNode::kInheritedFlags},
                                {"m_IgnoreLayers", "BitField", StoredNode::kInheritedFlags},
                                {"m_Directional", "bool", StoredNode::kInheritedFlags}}));

    source.Reset();
    const std::vector<uint8_t> bytes = WriteObject(source);
    // After the game object reference and the enabled byte: the flare reference, the colour,
    // brightness, fade speed, the ignored layers and the directional switch.
    ASSERT_EQ(bytes.size(), 8u + 4 + 8 + 16 + 4 + 4 + 4 + 4);
    // Skips the object reference of 8 bytes and the padded enabled byte of 4. Counted from here
    // the colour is at 8, the fade speed at 8 + 16 + 4 = 28, the ignored layers at 32 and the
    // directional switch at 36.
    const uint8_t* const fields = bytes.data() + 12;
    float color[4];
    std::memcpy(color, fields + 8, 16);
    EXPECT_EQ((std::vector<float>{1, 1, 1, 0}), std::vector<float>(color, color + 4));
    float fadeSpeed = 0.0f;
    std::memcpy(&fadeSpeed, fields + 28, 4);
    EXPECT_EQ(3.0f, fadeSpeed);
    uint32_t ignored = 0;
    std::memcpy(&ignored, fields + 32, 4);
    EXPECT_EQ(6u, ignored);
    EXPECT_EQ(0, fields[36]);
}
}
