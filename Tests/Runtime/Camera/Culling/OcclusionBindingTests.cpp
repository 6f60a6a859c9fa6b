/*
 * Binds occlusion data held by SceneSettings to the global renderer scene and checks the nodes,
 * handles and portal states that result. Bind drives most tests: it gives the settings the bytes
 * and the references, awakens them, and lets BeginCameraRender carry out the rebuild. User IDs in
 * the data index the renderer references first and the portal references after them. The scene
 * outlives a test, so TearDown unbinds it and removes the test's renderers.
 * SupplyOcclusionBindingTestClasses has to run before a renderer component is made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/CameraFixture.h"
#include "LogCapture.h"
#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/OcclusionKit/OcclusionQuery.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Culling/OcclusionPortal.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/Culling/SceneSettings.h"
#include "Runtime/Camera/SceneTestRenderer.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// A renderer component of the scene (a renderer class, so that the occlusion references
// resolve to it).
class SceneRendererComponent : public Tamso::Component, public SceneTestRenderer
{
public:
    static constexpr int kClassID = ClassID(SkinnedMeshRenderer);
    SceneRendererComponent(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

// Builds data in which the objects all have the same box and the portals have an ID but no shape.
// That is enough for binding, which goes by IDs; the visibility test below describes its own
// cells.
std::vector<uint8_t> OcclusionBytes(const std::vector<uint32_t>& objectIDs, const std::vector<uint32_t>& portalIDs,
                                    bool deprecated = false)
{
    OcclusionDataDesc desc;
    for (const uint32_t id : objectIDs)
    {
        desc.objectUserIDs.push_back(id);
        desc.objectBoxes.push_back({Vector3f(-1, -1, 9), Vector3f(1, 1, 11)});
    }
    for (const uint32_t id : portalIDs)
        desc.portalUserIDs.push_back(id);
    desc.deprecated = deprecated;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    OcclusionData::Write(desc, bytes);
    // Copied out of the temporary allocation so that the bytes can be returned to the caller.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class OcclusionBindingTest : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        settings = static_cast<SceneSettings*>(&Track(*Object::Produce(ClassID(SceneSettings), 0, kMemBaseObject, kCreateObjectDefault)));
        // The scene looks up the settings through this slot, so Bind has no need to pass them on.
        // TearDown empties the slot first, and the rebuild it then asks for finds nothing to bind.
        SetManagerPtrInContext(kSceneSettingsSlot, settings);
    }
    void TearDown() override
    {
        SetManagerPtrInContext(kSceneSettingsSlot, nullptr);
        // Leave the global scene as the next test expects it: no binding, no nodes of ours.
        scene().MarkForRebuild();
        // MarkForRebuild just asks for the rebuild; this call carries it out.
        scene().BeginCameraRender();
        for (SceneRendererComponent* renderer : m_Renderers)
        {
            // A handle of -1 marks a renderer that is not in the scene. Handles are read from the
            // renderers at this point because a rebuild renumbers them.
            if (renderer->handle != -1)
                scene().RemoveRenderer(renderer->handle);
        }
        CameraFixture::TearDown();
    }
    static RendererScene& scene() { return GetRendererScene(); }

    // With inScene false the renderer exists and can be referenced by the data, but the scene has
    // no node for it. It is listed for TearDown either way.
    SceneRendererComponent& MakeRenderer(const char* name, bool inScene = true)
    {
        Tamso::GameObject& gameObject = MakeGameObject(name);
        auto& renderer = static_cast<SceneRendererComponent&>(AddComponentOfClass(gameObject, SceneRendererComponent::kClassID));
        if (inScene)
            renderer.handle = scene().AddRenderer(renderer);
        m_Renderers.push_back(&renderer);
        return renderer;
    }
    OcclusionPortal& MakePortal(const char* name)
    {
        Tamso::GameObject& gameObject = MakeGameObject(name);
        return static_cast<OcclusionPortal&>(AddComponentOfClass(gameObject, ClassID(OcclusionPortal)));
    }
    // The position in objects is the user ID, and portals count on from there: with two objects
    // the first portal is ID 2. A null object becomes a null reference, while portals have to be
    // non-null. Data and references are both in place before the awake call, and the scene takes
    // them up in BeginCameraRender.
    void Bind(const std::vector<uint8_t>& bytes, const std::vector<Object*>& objects, const std::vector<Object*>& portals = {})
    {
        settings->SetOcclusionDataBytes(bytes.data(), bytes.size());
        dynamic_array<PPtr<SceneRendererClass>> objectRefs(kMemTempAlloc);
        for (Object* object : objects)
            objectRefs.push_back(PPtr<SceneRendererClass>(object != nullptr ? object->GetInstanceID() : 0));
        settings->SetPVSObjects(objectRefs);
        dynamic_array<PPtr<OcclusionPortal>> portalRefs(kMemTempAlloc);
        for (Object* portal : portals)
            portalRefs.push_back(PPtr<OcclusionPortal>(portal->GetInstanceID()));
        settings->SetPVSPortals(portalRefs);
        settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        scene().BeginCameraRender();
    }

    SceneSettings* settings = nullptr;

private:
    std::vector<SceneRendererComponent*> m_Renderers;
};

TEST_F(OcclusionBindingTest, TheDataObjectsBecomeTheFirstNodesWithPlaceholdersForMissingRenderers)
{
    SceneRendererComponent& dynamicFirst = MakeRenderer("Dynamic");
    SceneRendererComponent& first = MakeRenderer("First");
    SceneRendererComponent& third = MakeRenderer("Third");
    SceneRendererComponent& missing = MakeRenderer("Missing", false);
    // Before this the handles follow the order of adding, with dynamicFirst at 0. The rebuild
    // gives nodes 0 to 2 to the data's objects and moves dynamicFirst to 3. Missing was never
    // added, so its object gets a node with a null renderer.
    Bind(OcclusionBytes({0, 1, 2}, {}), {&first, &missing, &third});

    ASSERT_EQ(scene().GetStaticNodeCount(), 3);
    EXPECT_EQ(scene().GetNode(0).renderer, static_cast<BaseRenderer*>(&first));
    EXPECT_EQ(scene().GetNode(1).renderer, nullptr);
    EXPECT_EQ(scene().GetNode(2).renderer, static_cast<BaseRenderer*>(&third));
    EXPECT_EQ(scene().GetNode(3).renderer, static_cast<BaseRenderer*>(&dynamicFirst));
    EXPECT_EQ(first.handle, 0);
    EXPECT_EQ(third.handle, 2);
    EXPECT_EQ(dynamicFirst.handle, 3);
    EXPECT_EQ(scene().GetDynamicNodeCount(), 1);
    // The dynamic range starts right after the static nodes, so its entry 0 is node 3.
    EXPECT_EQ(scene().GetDynamicRenderers().nodes[0].renderer, static_cast<BaseRenderer*>(&dynamicFirst));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scene().GetNode(i).occlusionObject, i);

    // A static node keeps its place when its renderer leaves.
    scene().RemoveRenderer(first.handle);
    // Tells TearDown that this renderer has already left the scene.
    first.handle = -1;
    // Closing the gap would shift the later nodes away from the data's object numbers, so the node
    // stays with a null renderer.
    EXPECT_EQ(scene().GetNodeCount(), 4u);
    EXPECT_EQ(scene().GetNode(0).renderer, nullptr);
    EXPECT_EQ(dynamicFirst.handle, 3);
}

TEST_F(OcclusionBindingTest, EveryObjectGetsItsOwnNodeEvenWithUnknownOrRepeatedUserIDs)
{
    SceneRendererComponent& a = MakeRenderer("A");
    SceneRendererComponent& b = MakeRenderer("B");
    SceneRendererComponent& d = MakeRenderer("D");
    // Object 1's user ID is past the references; object 2 names A again.
    Bind(OcclusionBytes({0, 99, 0, 1}, {}), {&a, &b});
    // Four objects make four nodes although just two renderers are referenced. ID 0 gives A, 99
    // lies past the two references, the second 0 finds A already placed, since a renderer has one
    // handle and so one node, and 1 gives B.
    ASSERT_EQ(scene().GetStaticNodeCount(), 4);
    EXPECT_EQ(scene().GetNode(0).renderer, static_cast<BaseRenderer*>(&a));
    EXPECT_EQ(scene().GetNode(1).renderer, nullptr);
    EXPECT_EQ(scene().GetNode(2).renderer, nullptr);
    EXPECT_EQ(scene().GetNode(3).renderer, static_cast<BaseRenderer*>(&b));
    EXPECT_EQ(scene().GetDynamicNodeCount(), 1);
    EXPECT_EQ(scene().GetNode(4).renderer, static_cast<BaseRenderer*>(&d));
    // D is not in the data and follows as the first dynamic node.
    EXPECT_EQ(d.handle, 4);
}

TEST_F(OcclusionBindingTest, PortalIndicesAreCheckedAndPortalsTakeTheirIndexAndState)
{
    SceneRendererComponent& a = MakeRenderer("A");
    OcclusionPortal& open = MakePortal("Open");
    OcclusionPortal& closed = MakePortal("Closed");
    closed.SetOpen(false);
    // Portal user IDs count on from the one PVS object.
    Bind(OcclusionBytes({0}, {2, 1}), {&a}, {&open, &closed});
    // The data lists IDs 2 and 1. Less the one object these are references 1 and 0, so the data's
    // portal 0 is closed and its portal 1 is open.
    EXPECT_EQ(closed.GetPortalIndex(), 0);
    EXPECT_EQ(open.GetPortalIndex(), 1);
    ASSERT_NE(scene().GetPortalStates(), nullptr);
    // Bit i is the state of portal i: bit 1 is set for open and bit 0 clear for closed, which
    // gives 2.
    EXPECT_EQ(scene().GetPortalStates()[0], 2u);

    for (const int index : {0, 1})
    {
        LogCapture log;
        scene().SetPortalOpen(index, true);
        EXPECT_EQ(log.Text(), "") << index;
    }
    EXPECT_EQ(scene().GetPortalStates()[0], 3u);
    LogCapture log;
    // With two portals the valid indices are 0 and 1. Index 2 is logged and changes no bit.
    scene().SetPortalOpen(2, false);
    EXPECT_EQ(log.Count("Invalid portal index"), 1);
    EXPECT_EQ(scene().GetPortalStates()[0], 3u);

    // The component has held the closed state all along, while the scene's bit was set past it.
    // SetOpen passes its value on even when that value does not change, so bit 0 is cleared again.
    closed.SetOpen(false);
    EXPECT_EQ(scene().GetPortalStates()[0], 2u);
}

// Two cells along +z joined by the door: the near one (z -1 .. 10) holds the camera at the origin
// and renderer A, the far one (z 10 .. 30) renderer B. Closing the door hides B from the scene's
// query; opening it shows B again.
TEST_F(OcclusionBindingTest, AClosedPortalHidesTheCellBehindItFromTheScenesQuery)
{
    SceneRendererComponent& a = MakeRenderer("A");
    SceneRendererComponent& b = MakeRenderer("B");
    OcclusionPortal& door = MakePortal("Door");
    OcclusionDataDesc desc;
    for (const float depth : {5.0f, 20.0f})
    {
        // The size before the push is the next ID, so the objects get 0 and 1.
        desc.objectUserIDs.push_back(static_cast<uint32_t>(desc.objectUserIDs.size()));
        desc.objectBoxes.push_back({Vector3f(-0.5f, -0.5f, depth - 0.5f), Vector3f(0.5f, 0.5f, depth + 0.5f)});
        desc.objectCells.push_back(depth < 10.0f ? 0 : 1);
    }
    desc.cellBoxes.push_back({Vector3f(-5, -5, -1), Vector3f(5, 5, 10)});
    desc.cellBoxes.push_back({Vector3f(-5, -5, 10), Vector3f(5, 5, 30)});
    // Two objects take IDs 0 and 1, so the door, the first portal reference, is 2.
    desc.portalUserIDs.push_back(2);
    OcclusionPortalShape opening;
    // A flat box on the face z = 10 that both cells share; the opening is 2 by 2 units.
    opening.box = {Vector3f(-1, -1, 10), Vector3f(1, 1, 10)};
    opening.cells[0] = 0;
    opening.cells[1] = 1;
    desc.portalShapes.push_back(opening);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    OcclusionData::Write(desc, bytes);
    Bind(std::vector<uint8_t>(bytes.begin(), bytes.end()), {&a, &b}, {&door});
    // Fetched after Bind, because the query belongs to the binding.
    OcclusionQuery* const query = scene().GetOcclusionQuery();
    ASSERT_NE(query, nullptr);

    // An orthographic view from the origin along +z: x and y in [-2, 2], depth 0..50.
    OcclusionFrustum view;
    // Clip x is 0.5 * x, so x = 2 lands on 1. Clip z is 0.04 * z - 1, which takes z = 0 to -1 and
    // z = 50 to 1. Both renderers are inside, so the door alone can hide B.
    view.worldToClip.SetIdentity();
    view.worldToClip.Get(0, 0) = 0.5f;
    view.worldToClip.Get(1, 1) = 0.5f;
    view.worldToClip.Get(2, 2) = 2.0f / 50.0f;
    view.worldToClip.Get(2, 3) = -1.0f;
    // Asks the query again at each call and copies the indices out, as the next call writes new
    // results.
    const auto visible = [&] {
        EXPECT_EQ(query->QueryCameraVisibility(view, *scene().GetOcclusionData(), nullptr, 0, -1.0f, 0, 0, 1),
                  kOcclusionQueryAnswered);
        return std::vector<int>(query->GetVisibleObjects(), query->GetVisibleObjects() + query->GetVisibleObjectCount());
    };
    EXPECT_EQ(visible(), (std::vector<int>{0, 1}));
    // No rebind and no BeginCameraRender follow: the door writes its bit to the scene, and the
    // next query already goes by it.
    door.SetOpen(false);
    EXPECT_EQ(visible(), std::vector<int>{0});
    door.SetOpen(true);
    EXPECT_EQ(visible(), (std::vector<int>{0, 1}));
}

TEST_F(OcclusionBindingTest, AnInactivePortalKeepsItsGateOpenWhileItsStateReadsClosed)
{
    SceneRendererComponent& a = MakeRenderer("A");
    OcclusionPortal& portal = MakePortal("Door");
    Bind(OcclusionBytes({0}, {1}), {&a}, {&portal});
    // An inactive portal must not block the view. SetOpen(false) is remembered, as GetOpen shows,
    // but IsOpen and the scene's bit stay open.
    portal.GetGameObject()->Deactivate();
    portal.SetOpen(false);
    EXPECT_FALSE(portal.GetOpen());
    EXPECT_TRUE(portal.IsOpen());
    EXPECT_EQ(scene().GetPortalStates()[0], 1u);
    portal.GetGameObject()->Activate();
    // Now that the portal is active, the same call reaches the scene and clears bit 0.
    portal.SetOpen(false);
    EXPECT_EQ(scene().GetPortalStates()[0], 0u);
}

TEST_F(OcclusionBindingTest, APortalWithoutIndexRemembersItsState)
{
    OcclusionPortal& portal = MakePortal("Door");
    // Without an index there is no bit to write, so the component just keeps the value. Binding
    // gives it index 0 and hands the closed state to the scene.
    portal.SetOpen(false);
    EXPECT_EQ(portal.GetPortalIndex(), -1);
    EXPECT_FALSE(portal.GetOpen());
    SceneRendererComponent& a = MakeRenderer("A");
    Bind(OcclusionBytes({0}, {1}), {&a}, {&portal});
    EXPECT_EQ(portal.GetPortalIndex(), 0);
    EXPECT_EQ(scene().GetPortalStates()[0], 0u);
}

TEST_F(OcclusionBindingTest, ALevelWithoutDataHasNoOcclusionAndNoPlaceholders)
{
    SceneRendererComponent& a = MakeRenderer("A");
    // Object 1 has no reference, so the two static nodes are A's and a placeholder.
    Bind(OcclusionBytes({0, 1}, {}), {&a});
    EXPECT_EQ(scene().GetStaticNodeCount(), 2);
    // Empty bytes remove the binding although A is still referenced. The placeholder goes, and A
    // stays as a dynamic node.
    Bind({}, {&a});
    EXPECT_EQ(scene().GetOcclusionData(), nullptr);
    EXPECT_EQ(scene().GetOcclusionQuery(), nullptr);
    EXPECT_EQ(scene().GetStaticNodeCount(), 0);
    for (size_t i = 0; i < scene().GetNodeCount(); ++i)
        EXPECT_NE(scene().GetNode(static_cast<int>(i)).renderer, nullptr);
}

TEST_F(OcclusionBindingTest, DeprecatedDataIsRefusedWithAWarningAndKeptNot)
{
    SceneRendererComponent& a = MakeRenderer("A");
    // Opened before Bind, since the warning comes while the data is being loaded.
    LogCapture log;
    Bind(OcclusionBytes({0}, {}, true), {&a});
    EXPECT_EQ(log.Count("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data."), 1);
    EXPECT_EQ(settings->GetOcclusionData(), nullptr);
    EXPECT_EQ(scene().GetOcclusionData(), nullptr);
}

TEST_F(OcclusionBindingTest, DestroyingTheBoundSettingsUnbindsTheScene)
{
    SceneRendererComponent& a = MakeRenderer("A");
    SceneRendererComponent& b = MakeRenderer("B", false);
    Bind(OcclusionBytes({0, 1}, {}), {&a, &b});
    EXPECT_NE(scene().GetOcclusionData(), nullptr);
    // Dropping the data cuts the scene's link at once, without waiting for the next
    // BeginCameraRender, so the scene keeps no pointer to data that is gone.
    settings->SetOcclusionDataBytes(nullptr, 0);
    EXPECT_EQ(scene().GetOcclusionData(), nullptr);
    EXPECT_TRUE(scene().NeedsRebuild());
    // There were two nodes, A's and a placeholder for B, which was never added. The placeholder
    // has gone.
    EXPECT_EQ(scene().GetNodeCount(), 1u);
}

TEST_F(OcclusionBindingTest, TheSerializedFormMatchesAHandMadeFixtureAndRoundTrips)
{
    const std::vector<uint8_t> data = OcclusionBytes({5}, {});  // 48 bytes
    ByteWriter w;
    // The layout is the byte count, the bytes, padding to a multiple of four, then a count and the
    // entries for the renderer references and again for the portal references. A reference takes
    // two ints.
    w.Int(static_cast<int32_t>(data.size()));
    for (const uint8_t byte : data)
        w.Byte(byte);
    w.Align();
    w.Int(2).Int(0).Int(0).Int(0).Int(0);  // two null renderer references
    w.Int(1).Int(0).Int(0);                // one null portal reference
    const std::vector<uint8_t> fixture = w.Bytes();

    SceneSettings& read = *static_cast<SceneSettings*>(&Track(*Object::Produce(ClassID(SceneSettings), 0, kMemBaseObject, kCreateObjectDefault)));
    EXPECT_EQ(ReadObject(read, fixture), fixture.size());
    ASSERT_NE(read.GetOcclusionData(), nullptr);
    // Reading does not match IDs with references, so ID 5 is kept although there are just two
    // references.
    EXPECT_EQ(read.GetOcclusionData()->GetObjectUserID(0), 5u);
    EXPECT_EQ(read.GetPVSObjects().size(), 2u);
    EXPECT_EQ(read.GetPVSPortals().size(), 1u);
    EXPECT_EQ(WriteObject(read), fixture);

    // Damaged data is refused with an error; the padding after its odd size still holds.
    ByteWriter damaged;
    // Five bytes after the four of the count end at 9, so three bytes of padding follow. A reader
    // that stopped at the refused data would take the next count from the wrong place.
    damaged.Int(5).Byte('X').Byte('X').Byte('X').Byte('X').Byte('X').Align();
    damaged.Int(1).Int(0).Int(0).Int(0);
    SceneSettings& refused = *static_cast<SceneSettings*>(&Track(*Object::Produce(ClassID(SceneSettings), 0, kMemBaseObject, kCreateObjectDefault)));
    LogCapture log;
    EXPECT_EQ(ReadObject(refused, damaged.Bytes()), damaged.Bytes().size());
    EXPECT_TRUE(log.Contains("Occlusion data is damaged")) << log.Text();
    EXPECT_EQ(refused.GetOcclusionData(), nullptr);
    EXPECT_EQ(refused.GetPVSObjects().size(), 1u);
    // The refused bytes are not written back: a data size of 0, one null renderer reference in
    // eight bytes, and a portal count of 0 make 20 bytes.
    EXPECT_EQ(WriteObject(refused), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}
}

// MakeRenderer casts what it gets for this class ID to SceneRendererComponent and so relies on
// this registration. The class listens to no messages, so no initializer is passed.
void SupplyOcclusionBindingTestClasses()
{
    RegisterClassImplementation<SceneRendererComponent>();
}
