/*
 * Checks the stored form of the graphics settings, occlusion areas and occlusion portals. A test
 * writes the expected bytes by hand, reads them into a new object, checks the values through the
 * getters and writes the object back, expecting the same bytes. The type tree built from the
 * object is then compared by field name, type and flags. Defaults are checked on objects that have
 * read nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CameraFixture.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Culling/OcclusionArea.h"
#include "Runtime/Camera/Culling/OcclusionPortal.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class RenderingSettingsTest : public CameraFixture
{
protected:
    template<class T>
    T& Make()
    {
        // The cast down to T holds because the object is produced from T's own class ID. Track
        // takes the object over for the fixture, so the tests don't delete it.
        return static_cast<T&>(Track(*Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    }
};

TEST_F(RenderingSettingsTest, TheRenderManagerLivesWithTheGraphicsSettingsClass)
{
    // The class callbacks ran at start-up: no graphics settings object is needed.
    ASSERT_NE(GetRenderManagerPtr(), nullptr);
}

TEST_F(RenderingSettingsTest, GraphicsSettingsKeepTheirShaderListThroughResetAndStreams)
{
    ByteWriter w;
    // The list length, then two null shader references of two ints each: 4 + 2 x 8 = 20 bytes.
    w.Int(2).Int(0).Int(0).Int(0).Int(0);
    const std::vector<uint8_t> fixture = w.Bytes();
    GraphicsSettings& settings = Make<GraphicsSettings>();
    EXPECT_TRUE(settings.GetAlwaysIncludedShaders().empty());
    EXPECT_EQ(ReadObject(settings, fixture), fixture.size());
    // Reset must leave the list that was just read alone, so the two entries are still there to be
    // written.
    settings.Reset();
    EXPECT_EQ(settings.GetAlwaysIncludedShaders().size(), 2u);
    EXPECT_EQ(WriteObject(settings), fixture);
    TypeTree tree;
    BuildObjectTypeTree(settings, tree);
    EXPECT_TRUE(HasTypes(tree, {{"m_AlwaysIncludedShaders", "vector"}, {"m_AlwaysIncludedShaders.Array.data", "PPtr<Shader>"}}));
}

TEST_F(RenderingSettingsTest, AnOcclusionAreaStreamsSixFloatsAByteAndPadding)
{
    ByteWriter w;
    w.Int(0).Int(0);  // the game object
    w.Float(2).Float(3).Float(4).Float(-1).Float(0.5f).Float(7).Bool(false).Align();
    const std::vector<uint8_t> fixture = w.Bytes();
    OcclusionArea& fresh = Make<OcclusionArea>();
    EXPECT_EQ(fresh.GetSize(), Vector3f(0, 0, 0));
    // An area is produced with size 0 and gets its unit size from Reset, while the portal further
    // down has its unit size without a Reset.
    fresh.Reset();
    EXPECT_EQ(fresh.GetSize(), Vector3f(1, 1, 1));
    EXPECT_TRUE(fresh.IsViewVolume());

    OcclusionArea& area = Make<OcclusionArea>();
    EXPECT_EQ(ReadObject(area, fixture), fixture.size());
    EXPECT_EQ(area.GetSize(), Vector3f(2, 3, 4));
    EXPECT_EQ(area.GetCenter(), Vector3f(-1, 0.5f, 7));
    EXPECT_FALSE(area.IsViewVolume());
    EXPECT_EQ(WriteObject(area), fixture);
    // Eight bytes of game object reference, then 6 x 4 bytes of floats, one byte for the flag and
    // three of padding.
    EXPECT_EQ(fixture.size(), 8u + 28u);

    TypeTree tree;
    BuildObjectTypeTree(area, tree);
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_TRUE(HasTypes(tree, {{"m_Size", "Vector3f"}, {"m_Center", "Vector3f"}, {"m_IsViewVolume", "bool"}}));
    // The mask singles out one flag bit, so other flags on the field don't matter to the check.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Size")->m_MetaFlags & 0x200000u, 0x200000u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Center")->m_MetaFlags & 0x200000u, 0x200000u);
}

TEST_F(RenderingSettingsTest, AnOcclusionPortalStreamsItsStateAndBox)
{
    ByteWriter w;
    w.Int(0).Int(0);
    // The flag comes first here, so it is padded to four bytes before the floats start. The six
    // floats all differ, which would expose a swap of centre and size.
    w.Bool(false).Align().Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
    const std::vector<uint8_t> fixture = w.Bytes();
    OcclusionPortal& fresh = Make<OcclusionPortal>();
    EXPECT_TRUE(fresh.GetOpen());
    EXPECT_EQ(fresh.GetSize(), Vector3f(1, 1, 1));
    EXPECT_EQ(fresh.GetPortalIndex(), -1);

    OcclusionPortal& portal = Make<OcclusionPortal>();
    EXPECT_EQ(ReadObject(portal, fixture), fixture.size());
    EXPECT_FALSE(portal.GetOpen());
    EXPECT_EQ(portal.GetCenter(), Vector3f(1, 2, 3));
    EXPECT_EQ(portal.GetSize(), Vector3f(4, 5, 6));
    EXPECT_EQ(WriteObject(portal), fixture);
    TypeTree tree;
    BuildObjectTypeTree(portal, tree);
    // The children are compared as an ordered list, since their order is the order of the stream.
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"m_GameObject", "m_Open", "m_Center", "m_Size"}));
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Size")->m_MetaFlags & 0x200000u, 0x200000u);
}
}
