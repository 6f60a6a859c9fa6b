#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Filters/LODGroup.h"
#include "Runtime/Filters/LODGroupManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
const float kHeights[3] = {0.6f, 0.3f, 0.1f};

CullingParameters PerspectiveAt(float distance)
{
    CullingParameters camera;
    camera.lodFieldOfView = 60.0f;
    camera.lodPosition = Vector3f(0.0f, 0.0f, -distance);
    return camera;
}

struct Selection
{
    uint8_t mask;
    float fade;
};

Selection Select(LODGroupManager& manager, const CullingParameters& camera, int record)
{
    std::vector<uint8_t> masks(size_t(manager.GetLODGroupCount()), 0xFF);
    std::vector<float> fades(masks.size(), -1.0f);
    manager.CalculateLODMasks(camera, masks.data(), fades.data());
    EXPECT_EQ(0, masks[0]);
    EXPECT_EQ(0.0f, fades[0]);
    return Selection{masks[size_t(record)], fades[size_t(record)]};
}

struct DistanceCase
{
    float bias;
    int maximumLevel;
    float distance;
    uint8_t mask;
};

TEST(LODGroupManagerTest, LevelsFollowTheSizeOnScreen)
{
    const DistanceCase cases[] = {
        {1, 0, 1, 1},  {1, 0, 2, 2},    {1, 0, 8, 4},   {1, 0, 9, 0},
        {2, 0, 2.8f, 1}, {2, 0, 2.95f, 2},                 // bias 2 keeps level 0 to about 2.887
        {1, 1, 0.5f, 2}, {1, 3, 0.5f, 0},               // a maximum level at the LOD count draws nothing
    };
    for (const DistanceCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bias " << c.bias << ", maximum " << c.maximumLevel << ", distance "
                                        << c.distance);
        LODGroupManager manager;
        manager.SetLODBias(c.bias);
        manager.SetMaximumLODLevel(c.maximumLevel);
        const int record = manager.AddRecord(Vector3f(0, 0, 0), 1.0f, kHeights, 3, 0.0f);
        const Selection selection = Select(manager, PerspectiveAt(c.distance), record);
        EXPECT_EQ(c.mask, selection.mask);
        EXPECT_EQ(c.mask != 0 ? 1.0f : 0.0f, selection.fade);
    }
}

TEST(LODGroupManagerTest, TheTransitionBandCrossFadesIntoTheNextLevel)
{
    LODGroupManager manager;
    const int record = manager.AddRecord(Vector3f(0, 0, 0), 1.0f, kHeights, 3, 0.1f);
    EXPECT_NEAR(1.0f / 0.5f - 1.0f / 0.6f, manager.GetRecord(record).fadeBand, 1e-6f);
    // d × s = 1.5 with s = 2 tan 30°.
    const Selection selection = Select(manager, PerspectiveAt(1.5f / (2.0f * std::tan(3.14159265f / 6.0f))), record);
    EXPECT_EQ(3, selection.mask);
    EXPECT_NEAR(0.5f, selection.fade, 1e-3f);
}

TEST(LODGroupManagerTest, AForcedLevelBeatsTheCullDistance)
{
    LODGroupManager manager;
    const int record = manager.AddRecord(Vector3f(0, 0, 0), 1.0f, kHeights, 3, 0.0f);
    manager.SetForcedMask(record, 2);
    const Selection selection = Select(manager, PerspectiveAt(100.0f), record);
    EXPECT_EQ(2, selection.mask);
    EXPECT_EQ(1.0f, selection.fade);
}

TEST(LODGroupManagerTest, OrthographicCamerasIgnoreTheDistance)
{
    LODGroupManager manager;
    const float heights[3] = {0.9f, 0.45f, 0.1f};  // thresholds 1.11, 2.22, 10
    const int record = manager.AddRecord(Vector3f(0, 0, 0), 1.0f, heights, 3, 0.0f);
    CullingParameters camera;
    camera.isOrthographic = true;
    camera.lodOrthoSize = 1.0f;  // s = 2
    camera.lodPosition = Vector3f(0, 0, -1000);
    EXPECT_EQ(2, Select(manager, camera, record).mask);
}

TEST(LODGroupManagerTest, MoreThanEightLevelsAreCut)
{
    LODGroupManager manager;
    const float heights[10] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f};
    const int record = manager.AddRecord(Vector3f(0, 0, 0), 1.0f, heights, 10, 0.0f);
    EXPECT_EQ(8, manager.GetRecord(record).lodCount);
    EXPECT_FLOAT_EQ(5.0f * 5.0f, manager.GetRecord(record).cullDistanceSqr);
}

// Game objects with a transform, made from code.
class LODGroupTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
        Renderer::FlushTransformChanges();
    }

    Tamso::GameObject& MakeGameObject(const char* name)
    {
        Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        gameObject->SetName(name);
        m_Objects.push_back(gameObject);
        Object* const transform = Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault);
        static_cast<Transform*>(transform)->Reset();
        gameObject->AddComponentInternal(static_cast<Tamso::Component*>(transform));
        m_Objects.insert(m_Objects.begin(), transform);
        gameObject->Activate();
        return *gameObject;
    }

    Renderer& MakeRenderer(const char* name)
    {
        Tamso::GameObject& gameObject = MakeGameObject(name);
        Renderer* const renderer =
            static_cast<Renderer*>(Object::Produce(ClassID(MeshRenderer), 0, kMemBaseObject, kCreateObjectDefault));
        renderer->Reset();
        gameObject.AddComponentInternal(renderer);
        m_Objects.insert(m_Objects.begin(), renderer);
        return *renderer;
    }

    // A group of one level per renderer.
    LODGroup& MakeGroup(const char* name, const std::vector<Renderer*>& renderers)
    {
        Tamso::GameObject& gameObject = MakeGameObject(name);
        LODGroup* const group =
            static_cast<LODGroup*>(Object::Produce(ClassID(LODGroup), 0, kMemBaseObject, kCreateObjectDefault));
        group->Reset();
        gameObject.AddComponentInternal(group);
        m_Objects.insert(m_Objects.begin(), group);
        LODGroup::LODs lods;
        float height = 0.6f;
        for (Renderer* renderer : renderers)
        {
            LOD level;
            level.screenRelativeHeight = height;
            height *= 0.5f;
            level.renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
            lods.push_back(level);
        }
        group->SetLODs(lods);
        group->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *group;
    }

private:
    std::vector<Object*> m_Objects;
};

TEST_F(LODGroupTest, DisablingHidesTheRenderersAndEnablingGivesANewRecord)
{
    Renderer& near = MakeRenderer("Near");
    Renderer& far = MakeRenderer("Far");
    LODGroup& group = MakeGroup("Group", {&near, &far});
    const int count = GetLODGroupManager().GetLODGroupCount();
    ASSERT_GT(group.GetLODGroupIndex(), 0);
    EXPECT_EQ(group.GetLODGroupIndex(), near.GetLODGroupIndex());
    EXPECT_EQ(1, near.GetLODMask());
    EXPECT_EQ(2, far.GetLODMask());

    group.SetEnabled(false);
    EXPECT_EQ(0, group.GetLODGroupIndex());
    EXPECT_EQ(0, near.GetLODGroupIndex());
    EXPECT_EQ(&group, near.GetLODGroup());
    EXPECT_EQ(count - 1, GetLODGroupManager().GetLODGroupCount());

    group.SetEnabled(true);
    EXPECT_EQ(count, GetLODGroupManager().GetLODGroupCount());
    EXPECT_EQ(count - 1, group.GetLODGroupIndex());
    EXPECT_EQ(group.GetLODGroupIndex(), far.GetLODGroupIndex());
    EXPECT_EQ(2, far.GetLODMask());
}

// A forced level is drawn at every distance; releasing it gives each level its distances again.
TEST_F(LODGroupTest, ForcingALevelAndReleasingItReturnsBothLevelsToTheDistance)
{
    Renderer& near = MakeRenderer("Near");
    Renderer& far = MakeRenderer("Far");
    LODGroup& group = MakeGroup("Group", {&near, &far});
    const int record = group.GetLODGroupIndex();
    ASSERT_GT(record, 0);
    LODGroupManager& manager = GetLODGroupManager();
    const uint8_t byDistance[2] = {1, 2};  // levels 0.6 and 0.3: the first up to about 1.4 away
    const float distances[2] = {1.0f, 2.0f};
    group.ForceLOD(1);
    for (const float distance : distances)
        EXPECT_EQ(2, Select(manager, PerspectiveAt(distance), record).mask) << "forced, at " << distance;
    group.ForceLOD(-1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(byDistance[i], Select(manager, PerspectiveAt(distances[i]), record).mask) << "released, at " << distances[i];
}

TEST_F(LODGroupTest, RemovingAGroupMovesTheLastRecordIntoItsPlace)
{
    std::vector<LODGroup*> groups;
    std::vector<Renderer*> renderers;
    const int first = GetLODGroupManager().GetLODGroupCount();
    for (int i = 0; i < 4; ++i)
    {
        renderers.push_back(&MakeRenderer("Renderer"));
        groups.push_back(&MakeGroup("Group", {renderers.back()}));
        EXPECT_EQ(first + i, groups.back()->GetLODGroupIndex());
    }
    const int removed = groups[1]->GetLODGroupIndex();
    groups[1]->SetEnabled(false);
    EXPECT_EQ(removed, groups[3]->GetLODGroupIndex());
    EXPECT_EQ(removed, renderers[3]->GetLODGroupIndex());
    EXPECT_EQ(groups[3], GetLODGroupManager().GetRecord(removed).group);
}

TEST_F(LODGroupTest, ARendererInTwoGroupsStaysWithTheFirst)
{
    Renderer& shared = MakeRenderer("Shared");
    LODGroup& first = MakeGroup("First", {&shared});
    LogCapture capture;
    LODGroup& second = MakeGroup("Second", {&shared});
    EXPECT_TRUE(capture.Contains("Renderer 'Shared' is registered with more than one LODGroup ('Second' and 'First')."));
    EXPECT_EQ(&first, shared.GetLODGroup());
    EXPECT_EQ(first.GetLODGroupIndex(), shared.GetLODGroupIndex());
    EXPECT_TRUE(second.GetRegisteredRenderers().empty());
}

TEST_F(LODGroupTest, TheResetContextGivesThreeLevels)
{
    LODGroup& group = MakeGroup("Group", {});
    group.ResetFromContext();
    ASSERT_EQ(3, group.GetLODCount());
    EXPECT_EQ(0.6f, group.GetLOD(0).screenRelativeHeight);
    EXPECT_EQ(0.3f, group.GetLOD(1).screenRelativeHeight);
    EXPECT_EQ(0.1f, group.GetLOD(2).screenRelativeHeight);
}

TEST_F(LODGroupTest, TheSerializedFormMatchesAHandMadeFixtureAndRoundTrips)
{
    ByteWriter w;
    w.Int(0).Int(0);                          // the game object
    w.Float(1).Float(2).Float(3);             // m_LocalReferencePoint
    w.Float(4);                               // m_Size
    w.Float(0.1f);                            // m_ScreenRelativeTransitionHeight
    w.Int(2);                                 // m_LODs
    w.Float(0.5f).Int(1).Int(0).Int(0);       // level 0: one (empty) renderer reference
    w.Float(0.25f).Int(0);                    // level 1: none
    w.Bool(false).Align();                    // m_Enabled
    const std::vector<uint8_t> fixture = w.Bytes();

    LODGroup& group = MakeGroup("Group", {});
    EXPECT_EQ(fixture.size(), ReadObject(group, fixture));
    EXPECT_EQ(Vector3f(1, 2, 3), group.GetLocalReferencePoint());
    EXPECT_EQ(4.0f, group.GetSize());
    EXPECT_EQ(0.1f, group.GetScreenRelativeTransitionHeight());
    ASSERT_EQ(2, group.GetLODCount());
    EXPECT_EQ(0.25f, group.GetLOD(1).screenRelativeHeight);
    ASSERT_EQ(1u, group.GetLOD(0).renderers.size());
    EXPECT_FALSE(group.GetEnabled());
    EXPECT_EQ(fixture, WriteObject(group));

    TypeTree tree;
    BuildObjectTypeTree(group, tree);
    EXPECT_EQ(0x200000u, TypeTree::FindByPath(tree, "m_LocalReferencePoint")->m_MetaFlags & 0x200000u);
    EXPECT_EQ(1u, TypeTree::FindByPath(tree, "m_Enabled")->m_MetaFlags & 1u);
    EXPECT_NE(nullptr, TypeTree::FindByPath(tree, "m_LODs.Array.data.renderers.Array.data.renderer"));
}
}
