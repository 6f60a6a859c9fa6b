#include <string>
#include <vector>

#include "Runtime/Camera/CameraFixture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/StandInTerrainManager.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Camera/Culling/LODGroupManagerInterface.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Camera/TestRenderer.h"

namespace
{
// Filled in the order of delivery, so comparing the whole list also shows that no further message
// came. It outlives the single test, so SetUp clears it.
std::vector<std::string> s_Messages;

// A renderer component of the scene that records the culling messages its game object gets.
class RecordingRendererComponent : public Tamso::Component, public TestRenderer
{
public:
    // AddRecorder asks for this ID and casts the result to this type, which holds once
    // SupplyCullingTestClasses has registered the class under it.
    static constexpr int kClassID = ClassID(MeshRenderer);
    RecordingRendererComponent(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }

    static void InitializeClass()
    {
        // One function serves both messages, as Record looks up the name by the message ID.
        RegisterMessageCallback(kClassID, kOnPreCull, &Record);
        RegisterMessageCallback(kClassID, kOnWillRenderObject, &Record);
    }

private:
    static void Record(Object* receiver, int messageID, MessageData&)
    {
        // An entry is the message name, a space and the name of the receiver's game object, as in
        // "OnPreCull Camera".
        s_Messages.push_back(std::string(GetMessageHandler().GetMessageName(messageID)) + " " +
                             static_cast<Tamso::Component*>(receiver)->GetGameObject()->GetName());
    }
};

// Counts how often culling prepares the terrains: one ordinary StandaloneCull gives 1, a camera
// with an empty culling mask leaves it at 0.
class StandInTerrain : public StandInTerrainManager
{
public:
    void PrepareTerrainsForCamera(uint32_t) override { ++culls; }
    int culls = 0;
};

// Reports two groups but fills in just entry 1. Nodes outside any LOD group carry group 0, so the
// group under test is number 1 and the arrays need two entries.
class StandInLODGroups : public ILODGroupManager
{
public:
    int GetLODGroupCount() const override { return 2; }
    void CalculateLODMasks(const CullingParameters&, uint8_t* masks, float* fades) override
    {
        masks[1] = currentMask;
        fades[1] = 0.0f;
    }
    // A test changes this between two culls to switch the level: 1 shows members with mask 1, 2
    // shows members with mask 2.
    uint8_t currentMask = 1;
};

// Draws nothing and counts the releases of its mesh in a variable of the test. The pointer starts
// null and ReleaseMesh dereferences it, so it has to be set before a list can release the
// renderer.
class MeshlessIntermediate : public IntermediateRenderer
{
public:
    using IntermediateRenderer::IntermediateRenderer;
    void Render(int, const VertexChannelBindings&) override {}
    void ReleaseMesh() override { ++*releases; }
    int* releases = nullptr;
};

// The second vector is half the size, so this is a unit cube around the point: Box(0, 0, 10) spans
// z 9.5 to 10.5.
AABB Box(float x, float y, float z)
{
    return AABB(Vector3f(x, y, z), Vector3f(0.5f, 0.5f, 0.5f));
}

// Cameras culling the renderer scene, which every test starts and leaves empty.
class CullingTest : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        ResetScene();
        Seams::Set<ITerrainManager>(&terrain);
        s_Messages.clear();
    }
    void TearDown() override
    {
        Seams::Set<ILODGroupManager>(nullptr);
        Seams::Set<ITerrainManager>(nullptr);
        ResetScene();
        CameraFixture::TearDown();
    }

    static RendererScene& Scene() { return GetRendererScene(); }
    static void ResetScene()
    {
        CleanupRendererScene();
        InitializeRendererScene();
    }
    // The renderer with the bounds as a dynamic node of the layer, in the LOD group with the
    // mask; its handle.
    static int AddToScene(TestRenderer& renderer, const AABB& box, uint32_t layer = 0, int lodGroup = 0, uint8_t lodMask = 0)
    {
        // The bounds are set before the add, because the scene keeps its own copy; the node's
        // fields come after it, because the handle that finds the node is the result of the add.
        renderer.SetBounds(box);
        const int handle = Scene().AddRenderer(renderer);
        SceneNode& node = Scene().GetNode(handle);
        node.layer = layer;
        node.lodGroup = lodGroup;
        node.lodIndexMask = lodMask;
        return handle;
    }
    // The renderer's bounds change; the scene keeps the old ones until it refreshes the node.
    static void MoveInScene(TestRenderer& renderer, int handle, const AABB& box)
    {
        renderer.SetBounds(box);
        Scene().SetDirty(handle);
    }

    // A camera at the origin looking down +z with a far plane at 100.
    Camera& MakeCullingCamera()
    {
        Camera& camera = MakeCamera();
        camera.SetFar(100.0f);
        return camera;
    }
    // The component does not enter the renderer scene here. A test that wants it culled passes it
    // to AddToScene as well; one that just listens for the camera's messages does not.
    RecordingRendererComponent& AddRecorder(Tamso::GameObject& gameObject)
    {
        return static_cast<RecordingRendererComponent&>(AddComponentOfClass(gameObject, RecordingRendererComponent::kClassID));
    }
    // Keeps the order of the nodes, so the comparisons in the tests pin the order of the results
    // as well as their content.
    static std::vector<BaseRenderer*> Visible(const CullResults& results)
    {
        std::vector<BaseRenderer*> renderers;
        for (const VisibleNode& node : results.nodes)
            renderers.push_back(node.renderer);
        return renderers;
    }

    StandInTerrain terrain;
};

TEST_F(CullingTest, TheFrustumKeepsWhatIsInFrontAndInTheLayerMask)
{
    Camera& camera = MakeCullingCamera();
    TestRenderer ahead, behind, beyond, otherLayer, crossing;
    // Ahead has moved into view since the scene last refreshed its bounds.
    const int aheadHandle = AddToScene(ahead, Box(0, 0, -20));
    // The scene still holds the box at z -20, behind the camera. If the cull tested that one,
    // ahead would be lost, so dirty bounds have to be refreshed before the planes are tested.
    MoveInScene(ahead, aheadHandle, Box(0, 0, 10));
    const int behindHandle = AddToScene(behind, Box(0, 0, -10));
    // Spans z 149.5 to 150.5, wholly past the far plane at 100.
    AddToScene(beyond, Box(0, 0, 150));
    // Has the same box as ahead after its move, so the layer alone keeps it out.
    AddToScene(otherLayer, Box(0, 0, 10), 3);
    // Spans z 99 to 101: a box that the far plane cuts still counts as visible.
    AddToScene(crossing, AABB(Vector3f(0, 0, 100), Vector3f(1, 1, 1)));
    // Clears bit 3 and leaves the other layers on.
    camera.SetCullingMask(~(1u << 3));
    CullResults results;
    camera.StandaloneCull(results);
    EXPECT_EQ(Visible(results), (std::vector<BaseRenderer*>{&ahead, &crossing}));
    EXPECT_EQ(results.visibleIndices[kDynamicRenderers].size(), 2u);
    EXPECT_EQ(results.nodes[0].worldAABB.GetCenter(), Vector3f(0, 0, 10));
    EXPECT_FALSE(Scene().GetNode(aheadHandle).dirtyAABB);
    // The visible nodes are marked and told, the others are not.
    EXPECT_EQ(Scene().GetVisibility(aheadHandle), kVisibleThisFrame | kBecameVisibleSent);
    EXPECT_TRUE(ahead.IsVisibleInScene());
    EXPECT_EQ(Scene().GetVisibility(behindHandle), 0);
    EXPECT_FALSE(behind.IsVisibleInScene());
    EXPECT_EQ(terrain.culls, 1);
}

TEST_F(CullingTest, AnEmptyCullingMaskSeesNothingAndLeavesTheTerrainAlone)
{
    Camera& camera = MakeCullingCamera();
    TestRenderer ahead;
    AddToScene(ahead, Box(0, 0, 10));
    // The box is in plain view, so the mask is the sole reason for the empty result.
    camera.SetCullingMask(0);
    CullResults results;
    camera.StandaloneCull(results);
    EXPECT_TRUE(results.nodes.empty());
    EXPECT_EQ(terrain.culls, 0);
}

TEST_F(CullingTest, WithoutOcclusionDataTheStaticQueueIsEmpty)
{
    Camera& camera = MakeCullingCamera();
    TestRenderer ahead;
    AddToScene(ahead, Box(0, 0, 10));
    CullResults results;
    camera.StandaloneCull(results);
    // Static nodes stand for the objects of the occlusion data. None is bound here, so the box is
    // found through the dynamic queue.
    EXPECT_EQ(results.sceneCullParameters.renderers[kStaticRenderers].count, 0u);
    EXPECT_TRUE(results.visibleIndices[kStaticRenderers].empty());
    EXPECT_EQ(results.visibleIndices[kDynamicRenderers].size(), 1u);
}

struct LayerDistanceCase
{
    bool spherical;
    float layerDistance;
    Vector3f centre;
    bool visible;
};

// The boxes reach one unit to each side and stay well clear of the limits, so it makes no
// difference whether the centre or an edge is measured: 29 to 31 and 49 to 51 lie past 20, 14 to
// 16 lies before it.
const LayerDistanceCase kLayerDistanceCases[] = {
    {true, 0.0f, {0, 0, 90}, true},      // spherical 0 never rejects
    {true, 20.0f, {0, 0, 30}, false},
    {true, 20.0f, {0, 0, 15}, true},
    {false, 0.0f, {0, 0, 90}, true},     // planar 0 is the far plane
    {false, 20.0f, {0, 0, 50}, false},   // past the layer, inside the far plane
    {false, 20.0f, {0, 0, 15}, true},
};

TEST_F(CullingTest, LayerDistancesCullSphericallyOrAlongTheForwardAxis)
{
    for (const LayerDistanceCase& c : kLayerDistanceCases)
    {
        Camera& camera = MakeCullingCamera();
        // All layers start at 0, and just layer 2, the one the renderer is put in, gets the
        // distance of the case.
        float distances[kCameraLayerCount] = {};
        distances[2] = c.layerDistance;
        camera.SetLayerCullDistances(distances);
        camera.SetLayerCullSpherical(c.spherical);
        // The cases share one scene, so it is emptied first and the node count speaks for this
        // case's box alone.
        ResetScene();
        TestRenderer renderer;
        AddToScene(renderer, AABB(c.centre, Vector3f(1, 1, 1)), 2);
        CullResults results;
        camera.StandaloneCull(results);
        EXPECT_EQ(results.nodes.size(), c.visible ? 1u : 0u) << c.spherical << " " << c.layerDistance << " " << c.centre.z;
        // The renderer is destroyed at the end of this turn, so its node leaves the scene before
        // that.
        ResetScene();
    }
}

TEST_F(CullingTest, LODMembersShowOnlyWhileTheirGroupSharesTheirMask)
{
    StandInLODGroups lods;
    Seams::Set<ILODGroupManager>(&lods);
    Camera& camera = MakeCullingCamera();
    TestRenderer first, second, free;
    // First and second share layer 0, group 1 and the same box, so the masks alone decide. With
    // the group's mask at 1, first passes (1 & 1) and second does not (2 & 1 is 0); free is in
    // group 0 and needs no matching bit.
    AddToScene(first, Box(0, 0, 10), 0, 1, 1);
    AddToScene(second, Box(0, 0, 10), 0, 1, 2);
    AddToScene(free, Box(0, 0, 10), 0, 0, 0);
    CullResults results;
    camera.StandaloneCull(results);
    EXPECT_EQ(Visible(results), (std::vector<BaseRenderer*>{&first, &free}));
    lods.currentMask = 2;
    CullResults next;
    camera.StandaloneCull(next);
    EXPECT_EQ(Visible(next), (std::vector<BaseRenderer*>{&second, &free}));
}

TEST_F(CullingTest, PreCullReachesADisabledCameraThatThenSeesNothing)
{
    Camera& camera = MakeCullingCamera();
    AddRecorder(*camera.GetGameObject());
    TestRenderer ahead;
    AddToScene(ahead, Box(0, 0, 10));
    // Being disabled does not hold back OnPreCull, but it stops the culling that would follow.
    camera.SetEnabled(false);
    CullResults results;
    camera.StandaloneCull(results);
    EXPECT_EQ(s_Messages, std::vector<std::string>{"OnPreCull Camera"});
    EXPECT_TRUE(results.nodes.empty());

    // Forced culling goes on.
    CullResults forced;
    camera.Cull(nullptr, "", forced);
    EXPECT_EQ(forced.nodes.size(), 1u);
}

TEST_F(CullingTest, AnInvalidCameraIsSkippedWithoutMessages)
{
    Camera& camera = MakeCullingCamera();
    AddRecorder(*camera.GetGameObject());
    TestRenderer moved;
    const int handle = AddToScene(moved, Box(0, 0, 10));
    // Leaves the node dirty as a probe: a cull that reached the scene would refresh the bounds and
    // clear the flag.
    MoveInScene(moved, handle, Box(0, 0, 20));
    // A perspective view cannot have its near plane at distance 0, so the camera is refused before
    // it sends OnPreCull.
    camera.SetNear(0.0f);
    CullResults results;
    camera.StandaloneCull(results);
    EXPECT_TRUE(s_Messages.empty());
    // The scene's bounds wait for a camera that culls.
    EXPECT_TRUE(Scene().GetNode(handle).dirtyAABB);
}

TEST_F(CullingTest, WillRenderObjectReachesTheVisibleRenderersThatAskedForIt)
{
    Camera& camera = MakeCullingCamera();
    Tamso::GameObject& asking = MakeGameObject("Asking");
    Tamso::GameObject& quiet = MakeGameObject("Quiet");
    Tamso::GameObject& hidden = MakeGameObject("Hidden");
    // Asking is in view and wants the callback, quiet is in view without wanting it, hidden wants
    // it but lies behind the camera. One message therefore shows that both conditions are needed.
    RecordingRendererComponent& askingRenderer = AddRecorder(asking);
    RecordingRendererComponent& quietRenderer = AddRecorder(quiet);
    RecordingRendererComponent& hiddenRenderer = AddRecorder(hidden);
    Scene().GetNode(AddToScene(askingRenderer, Box(0, 0, 10))).needsCullCallback = true;
    AddToScene(quietRenderer, Box(0, 0, 10));
    Scene().GetNode(AddToScene(hiddenRenderer, Box(0, 0, -10))).needsCullCallback = true;
    CullResults results;
    camera.StandaloneCull(results);
    // The camera's own game object has no recorder, so its OnPreCull leaves no entry.
    EXPECT_EQ(s_Messages, std::vector<std::string>{"OnWillRenderObject Asking"});
    // The scene takes changes again once the callbacks are done.
    EXPECT_FALSE(Scene().IsPreventAddRemove());
}

TEST_F(CullingTest, IntermediateRenderersFormTheSceneAndCameraQueues)
{
    Camera& camera = MakeCullingCamera();
    int releases = 0;
    Matrix4x4f at10;
    at10.SetTranslate(Vector3f(0, 0, 10));
    Matrix4x4f behind;
    behind.SetTranslate(Vector3f(0, 0, -10));
    // The box is given around the local origin and the matrix carries it to z 10 or -10; the world
    // bounds checked below are centred at 10 for that reason. The last argument is the layer, so
    // layer 1 gives the mask 1 << 1 = 2.
    MeshlessIntermediate* const shared = TAMSO_NEW(MeshlessIntermediate, kMemRenderer)(at10, Box(0, 0, 0), PPtr<Tamso::Material>(), 0);
    MeshlessIntermediate* const own = TAMSO_NEW(MeshlessIntermediate, kMemRenderer)(at10, Box(0, 0, 0), PPtr<Tamso::Material>(), 1);
    MeshlessIntermediate* const away = TAMSO_NEW(MeshlessIntermediate, kMemRenderer)(behind, Box(0, 0, 0), PPtr<Tamso::Material>(), 1);
    for (MeshlessIntermediate* renderer : {shared, own, away})
        renderer->releases = &releases;
    Scene().GetIntermediateRenderers().Add(shared);
    camera.GetIntermediateRenderers().Add(own);
    camera.GetIntermediateRenderers().Add(away);
    EXPECT_EQ(own->GetLayerMask(), 2u);

    CullResults results;
    camera.StandaloneCull(results);
    EXPECT_EQ(results.visibleIndices[kSceneIntermediateRenderers].size(), 1u);
    EXPECT_EQ(results.visibleIndices[kCameraIntermediateRenderers].size(), 1u);
    // Nodes of the scene's list come before those of the camera's list, and away is culled like
    // any other renderer behind the view.
    EXPECT_EQ(Visible(results), (std::vector<BaseRenderer*>{shared, own}));
    EXPECT_EQ(results.nodes[1].worldAABB.GetCenter(), Vector3f(0, 0, 10));

    camera.GetIntermediateRenderers().Clear(1);
    // The counter is shared by all three renderers. One release matches the one renderer that left
    // the camera's list of two.
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(camera.GetIntermediateRenderers().GetRendererCount(), 1u);
}

TEST_F(CullingTest, CullingParametersCarryTheCameraAndItsPlanarLayerDistances)
{
    Camera& camera = MakeCullingCamera();
    TransformOf(camera).SetPosition(Vector3f(0, 0, 5));
    CullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    EXPECT_EQ(parameters.cullingPlaneCount, 6);
    // Planar is what a camera uses when SetLayerCullSpherical has not been called.
    EXPECT_EQ(parameters.layerCull, kLayerCullPlanar);
    EXPECT_EQ(parameters.position, Vector3f(0, 0, 5));
    EXPECT_EQ(parameters.lodCameraPixelHeight, 768);
    // The far plane: -z . p + (5 + 100) >= 0, so points up to z = 105 are inside.
    const Plane& farPlane = parameters.cullingPlanes[kPlaneFrustumFar];
    EXPECT_NEAR(farPlane.GetDistanceToPoint(Vector3f(0, 0, 105)), 0.0f, 1e-3f);
    // A layer without a distance of its own gets the far plane's. The value is the plane's offset,
    // about 105, and not the camera's far distance of 100, since it includes the camera's position
    // along z.
    EXPECT_NEAR(parameters.layerFarCullDistances[0], farPlane.distance, 1e-3f);
    const Plane& nearPlane = parameters.cullingPlanes[kPlaneFrustumNear];
    // The near distance is 0.3, so the plane lies at 5 + 0.3.
    EXPECT_NEAR(nearPlane.GetDistanceToPoint(Vector3f(0, 0, 5.3f)), 0.0f, 1e-4f);
}
}

// Stands outside the unnamed namespace so that the test program can call it. Passing
// InitializeClass gets the two message callbacks registered along with the class.
void SupplyCullingTestClasses()
{
    RegisterClassImplementation<RecordingRendererComponent>(&RecordingRendererComponent::InitializeClass);
}
