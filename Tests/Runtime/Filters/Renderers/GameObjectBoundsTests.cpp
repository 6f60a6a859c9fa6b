#include <gtest/gtest.h>

#include "MeshDrawingFixture.h"
#include "LogCapture.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Filters/LODGroup.h"
#include "Runtime/Filters/LODGroupManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SpriteRenderer.h"
#include "Runtime/Mesh/BlendShapeChannels.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
class GameObjectBoundsTest : public MeshDrawingTest
{
protected:
    // A mesh whose bounds are centred on (1, 0, 0) with extent (1, 1, 1).
    Mesh& OffsetMesh()
    {
        Mesh& mesh = NewMesh({{0, -1, -1}, {2, 1, 1}, {0, 1, -1}}, {0, 1, 2});
        mesh.RecalculateBounds();
        return mesh;
    }
};

TEST_F(GameObjectBoundsTest, ADisabledRendererStillGivesItsBoundsAndOneWithoutContentFallsBackToTheFilter)
{
    MeshRenderer& renderer = NewRenderer(&OffsetMesh(), Vector3f(2, 2, 2));
    Tamso::GameObject& gameObject = *renderer.GetGameObject();
    gameObject.GetTransform()->SetLocalPosition(Vector3f(0, 5, 0));
    renderer.SetEnabled(false);
    AABB world;
    ASSERT_TRUE(CalculateWorldAABB(gameObject, world));
    EXPECT_EQ(world.GetCenter(), Vector3f(2, 5, 0));
    EXPECT_EQ(world.GetExtent(), Vector3f(2, 2, 2));
    AABB local;
    ASSERT_TRUE(CalculateLocalAABB(gameObject, local));
    EXPECT_EQ(local.GetCenter(), Vector3f(1, 0, 0));
    EXPECT_EQ(local.GetExtent(), Vector3f(1, 1, 1));

    // Without content the renderer is passed over: the filter's mesh moved into the world.
    renderer.SetVisible(false);
    renderer.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(3, 3, 3));
    ASSERT_TRUE(CalculateWorldAABB(gameObject, world));
    EXPECT_EQ(world.GetCenter(), Vector3f(3, 5, 0));
    EXPECT_EQ(world.GetExtent(), Vector3f(3, 3, 3));
    ASSERT_TRUE(CalculateLocalAABB(gameObject, local));
    EXPECT_EQ(local.GetCenter(), Vector3f(1, 0, 0));
}

TEST_F(GameObjectBoundsTest, AnObjectWithNothingThatDrawsHasZeroBounds)
{
    Tamso::GameObject& bare = NewGameObject("MeshFilter", nullptr);
    AABB bounds(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
    EXPECT_FALSE(CalculateWorldAABB(bare, bounds));
    EXPECT_EQ(bounds.GetExtent(), Vector3f(0, 0, 0));
    EXPECT_EQ(bounds.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_FALSE(CalculateLocalAABB(bare, bounds));
}

// A sprite renderer that does not draw (its object inactive) still gives the sprite's bounds in
// the world, but no local bounds.
TEST_F(GameObjectBoundsTest, ASpriteOnlyObjectHasTheSpritesWorldBoundsButNoLocalBounds)
{
    Texture2D* const texture = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    texture->AllocateImage(64, 32, kTexFormatRGBA32, 0, 1);
    m_Objects.push_back(texture);
    Sprite* const sprite = static_cast<Sprite*>(Object::Produce(ClassID(Sprite), 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Reset();
    m_Objects.push_back(sprite);
    sprite->Initialize(texture, Rectf(0, 0, 64, 32), Vector2f(0.0f, 0.0f), 100.0f, 0, kSpriteMeshTypeFullRect);

    Tamso::GameObject& gameObject = NewGameObject("SpriteRenderer", nullptr);
    gameObject.GetTransform()->SetLocalPosition(Vector3f(0, 5, 0));
    gameObject.GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    static_cast<SpriteRenderer*>(gameObject.QueryComponentExactType(ClassID(SpriteRenderer)))->SetSprite(PPtr<Sprite>(sprite));
    gameObject.Deactivate();
    AABB world;
    ASSERT_TRUE(CalculateWorldAABB(gameObject, world));
    EXPECT_NEAR(world.GetCenter().x, 0.64f, 1e-5f);
    EXPECT_NEAR(world.GetCenter().y, 5.32f, 1e-5f);
    EXPECT_NEAR(world.GetExtent().x, 0.64f, 1e-5f);
    EXPECT_NEAR(world.GetExtent().y, 0.32f, 1e-5f);
    AABB local;
    EXPECT_FALSE(CalculateLocalAABB(gameObject, local));
}

TEST(BlendShapeLookupTest, ChannelsAreFoundByFirstNameOrHash)
{
    BlendShapeData data;
    const char* const names[] = {"smile", "blink", "smile"};
    for (int i = 0; i < 3; ++i)
    {
        MeshBlendShapeChannel channel;
        channel.name.Assign(names[i], kMemGeometry);
        channel.nameHash = uint32_t(100 + i % 2);
        data.channels.push_back(channel);
    }
    EXPECT_EQ(GetChannelIndex(data, "smile"), 0);
    EXPECT_EQ(GetChannelIndex(data, "blink"), 1);
    EXPECT_EQ(GetChannelIndex(data, "frown"), -1);
    EXPECT_EQ(GetChannelIndexByNameHash(data, 100), 0);
    EXPECT_EQ(GetChannelIndexByNameHash(data, 7), -1);
    EXPECT_STREQ(GetChannelName(data, 1), "blink");
}
}

namespace
{
// A LOD group on a game object of its own, with the renderers as one level.
LODGroup& AddGroup(Tamso::GameObject& gameObject, const std::vector<Renderer*>& renderers)
{
    LODGroup& group = *static_cast<LODGroup*>(gameObject.QueryComponentExactType(ClassID(LODGroup)));
    LODGroup::LODs lods(1);
    lods[0].screenRelativeHeight = 0.5f;
    for (Renderer* const renderer : renderers)
        lods[0].renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
    group.SetLODs(lods);
    return group;
}

TEST_F(GameObjectBoundsTest, ALODGroupTakesItsReferencePointAndSizeFromItsRenderers)
{
    MeshRenderer& renderer = NewRenderer(&NewMesh({{-1, 0, 0}, {3, 2, 1}, {0, 1, 0}}, {0, 1, 2}));
    renderer.GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(5, 0, 0));
    Tamso::GameObject& holder = NewGameObject("Transform", "LODGroup", nullptr);
    holder.GetTransform()->SetLocalPosition(Vector3f(5, 0, 0));
    LODGroup& group = AddGroup(holder, {&renderer});
    group.RecalculateBounds();
    EXPECT_EQ(group.GetLocalReferencePoint(), Vector3f(1, 1, 0.5f));
    EXPECT_EQ(group.GetSize(), 4.0f);

    // Without renderers: the origin, and a size of 1 over the largest lossy scale.
    LODGroup& empty = AddGroup(NewGameObject("Transform", "LODGroup", nullptr), {});
    empty.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1, -4, 2));
    empty.RecalculateBounds();
    EXPECT_EQ(empty.GetLocalReferencePoint(), Vector3f(0, 0, 0));
    EXPECT_EQ(empty.GetSize(), 0.25f);
}

TEST_F(GameObjectBoundsTest, ForcingALODOutsideTheGroupWarnsAndMinusOneEndsForcing)
{
    Tamso::GameObject& holder = NewGameObject("Transform", "LODGroup", nullptr);
    LODGroup& group = AddGroup(holder, {&NewRenderer(&NewCube())});
    ASSERT_GT(group.GetLODGroupIndex(), 0);
    const auto forced = [&group]() { return GetLODGroupManager().GetRecord(group.GetLODGroupIndex()).forcedMask; };
    group.ForceLOD(0);
    EXPECT_EQ(forced(), 1);
    {
        LogCapture log;
        group.ForceLOD(1);
        EXPECT_TRUE(log.Contains("SetLODs: Attempting to force a LOD outside the number available LODs")) << log.Text();
        EXPECT_EQ(forced(), 1);
    }
    group.ForceLOD(-1);
    EXPECT_EQ(forced(), 0);
}
}
