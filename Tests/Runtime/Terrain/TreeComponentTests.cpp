/*
 * Checks that a tree component answers the will-render message by putting the wind at its mesh
 * renderer's world bounds into that renderer's property block. The fixture builds an object with
 * or without a renderer and sends the message through the object, so the tests go through message
 * dispatch as well as the handler. Results are read back from the renderer's block and its hash.
 */
#include <gtest/gtest.h>

#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/Tree.h"
#include "Support/TypeTreeAssertions.h"
#include "TerrainTestSupport.h"

namespace
{
// Property blocks are addressed by index, so a name has to go through FastPropertyName before it
// can be added or looked up.
int Property(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

class TreeComponentTest : public TerrainTest
{
protected:
    // The component list ends at the first null, so a null renderer cannot simply be passed along:
    // it would end the list before "Tree". Hence the two separate calls.
    Tamso::GameObject& NewTree(const char* renderer)
    {
        Tamso::GameObject& gameObject = renderer != nullptr ? CreateGameObject("Tree", "Transform", renderer, "Tree", nullptr)
                                                            : CreateGameObject("Tree", "Transform", "Tree", nullptr);
        Keep(gameObject);
        return gameObject;
    }

    static Tree& TreeOf(Tamso::GameObject& gameObject)
    {
        return *static_cast<Tree*>(gameObject.QueryComponentExactType(ClassID(Tree)));
    }

    static void SendWillRender(Tamso::GameObject& gameObject)
    {
        MessageData data;
        gameObject.SendMessageToComponents(kOnWillRenderObject, data);
    }
};

TEST_F(TreeComponentTest, TheTreeAsksForWillRenderAndStoresOnlyTheComponent)
{
    Tree& tree = TreeOf(NewTree("MeshRenderer"));
    // 16 is a single bit, so the component asks for one message and no other.
    EXPECT_EQ(tree.GetMessageMask(), 16u);
    TypeTree typeTree;
    BuildObjectTypeTree(tree, typeTree);
    EXPECT_EQ(std::string(typeTree.m_Type.c_str()), "Tree");
    EXPECT_EQ(ChildNames(typeTree), std::vector<std::string>{"m_GameObject"});
}

TEST_F(TreeComponentTest, TheWindReplacesWhateverTheBlockHeld)
{
    Tamso::GameObject& gameObject = NewTree("MeshRenderer");
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject.QueryComponentExactType(ClassID(MeshRenderer)));
    const float other[4] = {1, 2, 3, 4};
    renderer.GetOrCreatePropertyBlock().AddVector(Property("_Other"), other);
    renderer.GetOrCreatePropertyBlock().AddFloat(Property("_Shine"), 0.5f);
    renderer.UpdatePropertyBlockHash();
    const uint32_t before = renderer.GetPropertyBlockHash();

    // With no wind zone the vector is still written, as zeros, and both earlier properties are
    // gone: two entries become one.
    SendWillRender(gameObject);
    const MaterialPropertyBlock* block = renderer.GetCustomProperties();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetProperties().size(), 1u);
    const float* wind = block->FindVector(Property("_Wind"));
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(Vector4f(wind), Vector4f(0, 0, 0, 0)) << "no wind zone";
    EXPECT_NE(renderer.GetPropertyBlockHash(), before);

    Tamso::GameObject& zoneObject = CreateGameObject("Wind", "Transform", "WindZone", nullptr);
    Keep(zoneObject);
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    const Vector4f expected = ComputeTotalWind(bounds);
    // The block already holds a zero wind from the first send, so a zero expectation would pass
    // even if the second send did nothing.
    ASSERT_NE(expected, Vector4f(0, 0, 0, 0));
    SendWillRender(gameObject);
    block = renderer.GetCustomProperties();
    ASSERT_EQ(block->GetProperties().size(), 1u);
    EXPECT_EQ(Vector4f(block->FindVector(Property("_Wind"))), expected);
}

TEST_F(TreeComponentTest, OnlyAMeshRendererOfThatVeryClassTakesTheWind)
{
    Tamso::GameObject& skinned = NewTree("SkinnedMeshRenderer");
    SendWillRender(skinned);
    const SkinnedMeshRenderer& renderer =
        *static_cast<SkinnedMeshRenderer*>(skinned.QueryComponentExactType(ClassID(SkinnedMeshRenderer)));
    // A null block shows that none was even created for the skinned renderer.
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    Tamso::GameObject& bare = NewTree(nullptr);
    // Without a renderer neither the direct call nor the message has anything to write to; the
    // test passes if both simply return.
    TreeOf(bare).OnWillRenderObject();
    SendWillRender(bare);
}
}
