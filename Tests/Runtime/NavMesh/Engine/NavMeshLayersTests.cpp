/*
 * Checks the table of 32 navigation layers, each with a name, a cost and an edit type: its
 * defaults, lookup by name, bounds checks, binary form and type tree. Each test makes a fresh
 * table, which already carries the defaults, and then reads it, changes it or runs it through the
 * serializer. The edit type also decides which fields the type tree marks as not editable.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "NavigationTestFixture.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
using NavMeshLayersTest = NavigationObjectTest;

TEST_F(NavMeshLayersTest, ResetWritesTheDefaultLayers)
{
    const NavMeshLayers* const layers = Make<NavMeshLayers>();
    struct Case
    {
        int layer;
        const char* name;
        float cost;
        int editType;
    };
    const Case cases[] = {{0, "Default", 1.0f, 2}, {1, "Not Walkable", 1.0f, 0}, {2, "Jump", 2.0f, 2},
                          {3, "", 1.0f, 3},        {31, "", 1.0f, 3}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(layers->GetLayer(c.layer).name.c_str(), c.name) << c.layer;
        EXPECT_EQ(layers->GetLayer(c.layer).cost, c.cost) << c.layer;
        EXPECT_EQ(layers->GetLayer(c.layer).editType, c.editType) << c.layer;
    }
}

TEST_F(NavMeshLayersTest, NamesAreLookedUpExactly)
{
    const NavMeshLayers* const layers = Make<NavMeshLayers>();
    EXPECT_EQ(layers->GetNavMeshLayerFromName("Jump"), 2);
    // The comparison is case-sensitive, and -1 reports that no layer has the name.
    EXPECT_EQ(layers->GetNavMeshLayerFromName("jump"), -1);
    EXPECT_EQ(layers->GetNavMeshLayerFromName("Not Walkable"), 1);
    EXPECT_EQ(layers->GetNavMeshLayerFromName(""), 3);
}

TEST_F(NavMeshLayersTest, LayersOutsideTheTableAreRefused)
{
    NavMeshLayers* const layers = Make<NavMeshLayers>();
    // The nearest indices on either side of the valid range 0 to 31, and one close to the smallest
    // int.
    for (const int layer : {-1, 32, -2147483647})
    {
        // A new capture for each index, so the expected 2 is one message from the setter and one
        // from the getter, which then answers 0.
        LogCapture log;
        layers->SetLayerCost(layer, 7.0f);
        EXPECT_EQ(layers->GetLayerCost(layer), 0.0f);
        EXPECT_EQ(log.Count("Index out of bounds"), 2) << layer;
    }
    // No default cost is 7, so finding it anywhere would reveal a write through a bad index.
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        EXPECT_NE(layers->GetLayerCost(i), 7.0f) << "a bad index wrote layer " << i;
    layers->SetLayerCost(31, 4.5f);
    EXPECT_EQ(layers->GetLayerCost(31), 4.5f);
}

TEST_F(NavMeshLayersTest, TheBinaryFormRoundTripsAndReadsAHandMadeFixture)
{
    NavMeshLayers* const layers = Make<NavMeshLayers>();
    ByteWriter bytes;
    // The table has a fixed size, so the stream begins with layer 0 and carries no count. Values
    // follow the index to expose any shift: layer 7 gets cost 7.5 and edit type 7 % 4 = 3.
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        bytes.String(i == 5 ? "Water" : "").Float(static_cast<float>(i) + 0.5f).Int(i % 4);
    EXPECT_EQ(ReadObject(*layers, bytes.Bytes()), bytes.Bytes().size());
    EXPECT_EQ(layers->GetNavMeshLayerFromName("Water"), 5);
    EXPECT_EQ(layers->GetLayerCost(7), 7.5f);
    EXPECT_EQ(layers->GetLayer(7).editType, 3);
    EXPECT_EQ(WriteObject(*layers), bytes.Bytes());
}

TEST_F(NavMeshLayersTest, TheTypeTreeNamesThirtyTwoLayersAndMarksWhatIsNotEditable)
{
    NavMeshLayers* const layers = Make<NavMeshLayers>();
    TypeTree tree;
    BuildObjectTypeTree(*layers, tree);
    // User labels start again at 0 after the three built-in layers, so "User Layer 28" is table
    // index 31.
    EXPECT_TRUE(HasTypes(tree, {{"Built-in Layer 0", "NavMeshLayerData"},
                                {"Built-in Layer 2", "NavMeshLayerData"},
                                {"User Layer 0", "NavMeshLayerData"},
                                {"User Layer 28", "NavMeshLayerData"},
                                {"User Layer 28.name", "string"},
                                {"User Layer 28.cost", "float"},
                                {"User Layer 28.editType", "int"}}));
    // The 3 built-in and 29 user layers are the root's only direct children.
    EXPECT_EQ(tree.m_Children.size(), 32u);
    struct Case
    {
        const char* field;
        unsigned nameFlag, costFlag;
    };
    // editType 2 (Default, Jump): the name is not editable; 0 (Not Walkable): neither; 3: both.
    const Case cases[] = {{"Built-in Layer 0", 0x10, 0}, {"Built-in Layer 1", 0x10, 0x10}, {"User Layer 4", 0, 0}};
    for (const Case& c : cases)
    {
        const std::string field = c.field;
        const TypeTree* name = TypeTree::FindByPath(tree, (field + ".name").c_str());
        const TypeTree* cost = TypeTree::FindByPath(tree, (field + ".cost").c_str());
        const TypeTree* editType = TypeTree::FindByPath(tree, (field + ".editType").c_str());
        // Stops the test here if a path is not found, since the pointers are dereferenced below.
        ASSERT_NE(name, nullptr);
        ASSERT_NE(cost, nullptr);
        ASSERT_NE(editType, nullptr);
        // Masking keeps the comparison to the one bit that depends on the edit type; other flags
        // may be set.
        EXPECT_EQ(name->m_MetaFlags & 0x10, c.nameFlag) << c.field;
        EXPECT_EQ(cost->m_MetaFlags & 0x10, c.costFlag) << c.field;
        // The edit type carries both bits on all the layers tried, whatever its own value is.
        EXPECT_EQ(editType->m_MetaFlags & 0x11, 0x11u) << c.field;
    }
}
}
