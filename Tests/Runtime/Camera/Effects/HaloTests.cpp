/*
 * Covers halos from the manager's list of entries down to the vertices of one draw, and the two
 * components that feed the list. The Halos fixture puts a HaloManager into its context slot and
 * keeps a world to camera matrix for BuildHaloVertices, which works from plain entries without the
 * manager. The component tests change a Halo or a Light and then look at the manager's entries,
 * where the change must show at once.
 */
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Lighting/LightFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Effects/Halo.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// A scene halo manager in its manager slot, and a camera at the origin looking along +z.
class Halos : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        manager = static_cast<HaloManager*>(&Track(*Object::Produce(ClassID(HaloManager), 0, kMemBaseObject, kCreateObjectDefault)));
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        SetManagerPtrInContext(kHaloManagerSlot, manager);
        // Flips z, because a camera looks along -z in its own space: a halo at world depth 12 ends
        // up at z = -12.
        worldToCamera.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    }
    void TearDown() override
    {
        // The slot is emptied before the base class takes the scene down, so that it does not go
        // on pointing at this test's manager.
        SetManagerPtrInContext(kHaloManagerSlot, nullptr);
        LightFixture::TearDown();
    }
    std::vector<int> Handles() const
    {
        std::vector<int> handles;
        for (const HaloEntry& entry : manager->GetHalos())
            handles.push_back(entry.handle);
        return handles;
    }
    static HaloEntry Entry(float depth, float size = 5.0f, uint32_t layerMask = 1)
    {
        HaloEntry entry;
        entry.position = Vector3f(1.0f, 2.0f, depth);
        entry.color = ColorRGBA32(200, 100, 50, 255);
        entry.size = size;
        entry.layerMask = layerMask;
        return entry;
    }

    HaloManager* manager = nullptr;
    Matrix4x4f worldToCamera;
};

// A new handle is one more than that of the last entry, and 1 for an empty list. After 2 is
// deleted the last is 3, so 4 follows; with 4 and 3 gone the last is 1, so 2 is handed out again.
TEST_F(Halos, HandlesGrowAndAreNotReusedWhileLaterHalosExist)
{
    EXPECT_EQ(manager->AddHalo(), 1);
    EXPECT_EQ(manager->AddHalo(), 2);
    EXPECT_EQ(manager->AddHalo(), 3);
    manager->DeleteHalo(2);
    EXPECT_EQ(Handles(), (std::vector<int>{1, 3}));
    EXPECT_EQ(manager->AddHalo(), 4);
    manager->DeleteHalo(4);
    manager->DeleteHalo(3);
    EXPECT_EQ(manager->AddHalo(), 2);
    const HaloEntry& fresh = manager->GetHalos().back();
    EXPECT_EQ(fresh.color, ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(fresh.size, 1.0f);
}

// The distances go with the size of 5. At depth 7.5 the factor is 129 / 256, so red becomes 200 x
// 129 >> 8 = 100. At depth 5 the halo is black and clear yet still counts as drawn; at 4 or behind
// the camera it is left out.
TEST_F(Halos, CloseHalosFadeAndTooCloseOnesAreNotDrawn)
{
    const struct
    {
        float depth;
        int drawn;
        ColorRGBA32 color;
    } cases[] = {
        {12.0f, 1, ColorRGBA32(200, 100, 50, 255)},
        {7.5f, 1, ColorRGBA32(200 * 129 >> 8, 100 * 129 >> 8, 50 * 129 >> 8, 255 * 129 >> 8)},
        {5.0f, 1, ColorRGBA32(0, 0, 0, 0)},
        {4.0f, 0, ColorRGBA32(0, 0, 0, 0)},
        {-12.0f, 0, ColorRGBA32(0, 0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        const HaloEntry entry = Entry(c.depth);
        std::vector<HaloVertex> vertices(kHaloVertexCount);
        ASSERT_EQ(BuildHaloVertices(&entry, 1, worldToCamera, ~0u, vertices.data()), c.drawn) << c.depth;
        if (c.drawn != 0)
        {
            for (const HaloVertex& vertex : vertices)
                EXPECT_EQ(vertex.color, c.color) << c.depth;
        }
    }
}

TEST_F(Halos, EachHaloIsAFanAroundARaisedCentre)
{
    const HaloEntry entry = Entry(12.0f, 2.0f);
    std::vector<HaloVertex> vertices(kHaloVertexCount);
    ASSERT_EQ(BuildHaloVertices(&entry, 1, worldToCamera, ~0u, vertices.data()), 1);
    const Vector3f center(1.0f, 2.0f, -12.0f + 0.333f * 2.0f);
    for (const int i : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20})
    {
        EXPECT_EQ(vertices[i].position, center) << i;
        EXPECT_EQ(vertices[i].uv, Vector2f(0.5f, 0.5f)) << i;
    }
    EXPECT_EQ(vertices[2].position, Vector3f(-1.0f, 2.0f, -12.0f));
    EXPECT_EQ(vertices[2].uv, Vector2f(0.0f, 0.5f));
    EXPECT_EQ(vertices[4].position, Vector3f(-1.0f, 0.0f, -12.0f));
    EXPECT_EQ(vertices[12].position, Vector3f(3.0f, 4.0f, -12.0f));
    EXPECT_EQ(vertices[12].uv, Vector2f(1.0f, 1.0f));
    EXPECT_EQ(vertices[18].position, vertices[2].position);
}

TEST_F(Halos, TheCameraMaskHidesHalosOfOtherLayersAndOneDrawHoldsAtMost3120)
{
    // A halo is drawn if its layer mask shares a bit with the camera's mask, here bit 8.
    const HaloEntry onLayer8 = Entry(12.0f, 5.0f, 1u << 8);
    std::vector<HaloVertex> vertices(kHaloVertexCount);
    EXPECT_EQ(BuildHaloVertices(&onLayer8, 1, worldToCamera, ~(1u << 8), vertices.data()), 0);
    EXPECT_EQ(BuildHaloVertices(&onLayer8, 1, worldToCamera, 1u << 8, vertices.data()), 1);

    // These are 80 more than one draw takes. The buffer has room for just kMaxHalosPerDraw halos,
    // so the limit also keeps the writes inside it.
    const std::vector<HaloEntry> many(3200, Entry(12.0f));
    std::vector<HaloVertex> all(static_cast<size_t>(kMaxHalosPerDraw) * kHaloVertexCount);
    EXPECT_EQ(BuildHaloVertices(many.data(), static_cast<int>(many.size()), worldToCamera, ~0u, all.data()), kMaxHalosPerDraw);
}

TEST_F(Halos, AHaloComponentRegistersWhileEnabled)
{
    Tamso::GameObject& gameObject = MakeGameObject("Glow", Vector3f(0.0f, 1.0f, 2.0f));
    Halo& halo = static_cast<Halo&>(AddComponentOfClass(gameObject, ClassID(Halo)));
    ASSERT_EQ(Handles(), (std::vector<int>{1}));
    EXPECT_EQ(manager->GetHalos()[0].position, Vector3f(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(manager->GetHalos()[0].color, ColorRGBA32(128, 128, 128, 255));
    EXPECT_EQ(manager->GetHalos()[0].size, 5.0f);
    gameObject.GetTransform()->SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(manager->GetHalos()[0].position, Vector3f(3.0f, 0.0f, 0.0f));
    halo.SetEnabled(false);
    EXPECT_TRUE(Handles().empty());
    // 0 stands for no entry, which cannot be mistaken for a handle because those start at 1.
    EXPECT_EQ(halo.GetHandle(), 0);
}

// After the behaviour's fields: the colour as one word of four bytes, then the size.
TEST_F(Halos, TheComponentStoresItsColourAsOneWordAndItsSize)
{
    Tamso::GameObject& gameObject = MakeGameObject("Glow");
    Halo& halo = static_cast<Halo&>(AddComponentOfClass(gameObject, ClassID(Halo)));
    halo.Reset();
    const std::vector<uint8_t> bytes = WriteObject(halo);
    ASSERT_EQ(bytes.size(), 8u + 4 + 4 + 4);
    EXPECT_EQ((std::vector<uint8_t>{128, 128, 128, 255}), std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16));
    float size = 0.0f;
    std::memcpy(&size, bytes.data() + 16, 4);
    EXPECT_EQ(5.0f, size);

    TypeTree tree;
    BuildObjectTypeTree(halo, tree);
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Color", "m_Size"}), ChildNames(tree));
    EXPECT_TRUE(HasNodes(tree, {{"m_Color", "ColorRGBA", 0x800},
                                {"m_Color.rgba", "unsigned int", StoredNode::kInheritedFlags},
                                {"m_Size", "float", 0x800}}));
}

TEST_F(Halos, ALightWithAHaloDrivesItsEntry)
{
    Light& light = MakeLight(kLightPoint, Vector3f(1.0f, 0.0f, 0.0f));
    light.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    light.SetRange(4.0f);
    light.SetDrawHalo(true);
    ASSERT_EQ(manager->GetHalos().size(), 1u);
    const HaloEntry& entry = manager->GetHalos()[0];
    EXPECT_EQ(entry.size, 2.0f) << "halo strength 0.5 times the range";
    EXPECT_EQ(entry.color, ColorRGBA32(128, 64, 0, 128));
    EXPECT_EQ(entry.position, Vector3f(1.0f, 0.0f, 0.0f));
    // Disabling removes the entry, so the reference above must not be read from here on. The halo
    // setting itself survives: enabling the light is enough to bring an entry back.
    light.SetEnabled(false);
    EXPECT_TRUE(manager->GetHalos().empty());
    EXPECT_EQ(light.GetHaloHandle(), 0);
    light.SetEnabled(true);
    EXPECT_EQ(manager->GetHalos().size(), 1u);
    light.SetDrawHalo(false);
    EXPECT_TRUE(manager->GetHalos().empty());
}
}
