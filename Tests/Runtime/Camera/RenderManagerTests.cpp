/*
 * Drives the render manager through frames and checks which cameras render, in what order, and
 * what happens when the set of cameras changes while it is being walked. Each camera from
 * MakeNamedCamera carries a probe component that appends its messages to one shared log, and tests
 * compare that log, or the names filtered from it, with the expected sequence. A probe can also
 * change a camera from inside its own callback, which is how a test reaches the lists in the
 * middle of a loop. The log is emptied in SetUp, so a test that wants to see a later frame alone
 * has to clear it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraFixture.h"
#include "SceneTestRenderer.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TextureClassRegistration.h"

namespace
{
// Shared by the probes because their message callbacks are static functions; entries stand in
// order of arrival, so the order across cameras can be compared.
std::vector<std::string> s_Calls;

// Records "<message> <game object>" for the culling and rendering messages of its camera; can
// disable or enable a camera from its OnPreCull.
class CameraProbe : public Tamso::Component
{
public:
    static constexpr int kClassID = ClassID(ParticleAnimator);
    CameraProbe(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }

    static void InitializeClass()
    {
        // Callbacks are registered under the class ID the probe reports, so the two must agree.
        // Pre-cull gets its own handler because it also acts on cameras; post-render only records.
        RegisterMessageCallback(kClassID, kOnPreCull, &OnPreCull);
        RegisterMessageCallback(kClassID, kOnPostRender, &Record);
    }

    // None of these is owned. This one stays set and acts in every frame until the test clears it,
    // whereas the other two are cleared once they have fired.
    Camera* disableOnPreCull = nullptr;
    Camera* enableOnPreCull = nullptr;
    Camera* destroyOnPreCull = nullptr;

private:
    static void Record(Object* receiver, int messageID, MessageData&)
    {
        s_Calls.push_back(std::string(GetMessageHandler().GetMessageName(messageID)) + " " +
                          static_cast<Tamso::Component*>(receiver)->GetGameObject()->GetName());
    }
    static void OnPreCull(Object* receiver, int messageID, MessageData& data)
    {
        // Recorded before any action, so the log holds the message even when the probe then
        // disables its own camera.
        Record(receiver, messageID, data);
        CameraProbe* const probe = static_cast<CameraProbe*>(receiver);
        if (probe->disableOnPreCull != nullptr)
            probe->disableOnPreCull->SetEnabled(false);
        // With both pointers set on one probe, the enabling comes before the destruction.
        if (probe->enableOnPreCull != nullptr)
        {
            probe->enableOnPreCull->SetEnabled(true);
            probe->enableOnPreCull = nullptr;
        }
        if (probe->destroyOnPreCull != nullptr)
        {
            DestroyObjectWithChecks(probe->destroyOnPreCull);
            // The pointer would dangle after the destruction, and the next frame would destroy the
            // same camera again.
            probe->destroyOnPreCull = nullptr;
        }
    }
};

class CountingRenderable : public Renderable
{
public:
    void RenderRenderable(const CullResults&) override { ++calls; }
    int calls = 0;
};

class RenderManagerTest : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        // A render manager as the player starts it.
        CleanupRenderManager();
        InitializeRenderManager();
        s_Calls.clear();
    }
    // Adds a probe to each camera and stores it in creation order, so probes[0] belongs to the
    // first camera a test makes, whatever its depth.
    Camera& MakeNamedCamera(const char* name, float depth)
    {
        Camera& camera = MakeCamera();
        camera.GetGameObject()->SetName(name);
        probes.push_back(&static_cast<CameraProbe&>(AddComponentOfClass(*camera.GetGameObject(), CameraProbe::kClassID)));
        camera.SetDepth(depth);
        return camera;
    }
    std::vector<std::string> Rendered() const
    {
        std::vector<std::string> rendered;
        for (const std::string& call : s_Calls)
        {
            // rfind with position 0 matches only at the start of the string, so it is a prefix
            // test. The prefix is 13 characters with its space: "OnPostRender First" gives
            // "First".
            if (call.rfind("OnPostRender ", 0) == 0)
                rendered.push_back(call.substr(13));
        }
        return rendered;
    }
    void RenderFrame()
    {
        Manager().RenderOffscreenCameras();
        Manager().RenderCameras();
    }

    std::vector<CameraProbe*> probes;
};

TEST_F(RenderManagerTest, CamerasRenderByDepthWithEqualDepthsInTheOrderAdded)
{
    MakeNamedCamera("A", 0);
    MakeNamedCamera("B", -1);
    MakeNamedCamera("C", 0);
    RenderFrame();
    // B comes first with depth -1; A and C tie at 0 and keep the order in which they were made.
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"B", "A", "C"}));
    // The camera rendered last stays the current one after the frame.
    EXPECT_EQ(Manager().GetCurrentCamera()->GetGameObject()->GetName(), std::string("C"));
}

TEST_F(RenderManagerTest, ACameraWithATargetTextureRendersOffscreenBeforeEveryOnscreenCamera)
{
    MakeNamedCamera("Screen", -5);
    Camera& target = MakeNamedCamera("Target", 10);
    RenderTexture& texture = static_cast<RenderTexture&>(Track(*Object::Produce(ClassID(RenderTexture), 0, kMemBaseObject, kCreateObjectDefault)));
    texture.SetWidth(64);
    texture.SetHeight(32);
    target.SetTargetTexture(&texture);
    // Setting the texture is enough to move the camera to the offscreen list; no frame has run
    // yet.
    EXPECT_EQ(Manager().GetOffscreenCameras().size(), 1u);
    // An arbitrary rectangle that matches neither the texture's 64 by 32 nor the starting
    // viewport, so finding it again shows that the offscreen pass put it back.
    const RectInt viewport = {3, 4, 50, 60};
    Manager().SetCurrentViewport(viewport);
    Manager().RenderOffscreenCameras();
    EXPECT_EQ(Manager().GetCurrentViewport(), viewport);
    Manager().RenderCameras();
    // By depth alone Screen (-5) would precede Target (10), so this order can only come from the
    // offscreen pass running first.
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"Target", "Screen"}));
}

TEST_F(RenderManagerTest, ACameraEnabledWhileTheCamerasRenderJoinsAtItsDepthNextFrame)
{
    MakeNamedCamera("First", 0);
    Camera& late = MakeNamedCamera("Late", 1);
    late.SetEnabled(false);
    MakeNamedCamera("Last", 2);
    // Late is enabled while First is being culled. Its depth 1 lies between First and Last, still
    // ahead of the loop, yet it must wait for the next frame.
    probes[0]->enableOnPreCull = &late;
    RenderFrame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"First", "Last"}));
    s_Calls.clear();
    RenderFrame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"First", "Late", "Last"}));
}

TEST_F(RenderManagerTest, ACameraDisabledInItsOwnPreCullIsCulledButNotRendered)
{
    Camera& camera = MakeNamedCamera("Shy", 0);
    probes[0]->disableOnPreCull = &camera;
    RenderFrame();
    EXPECT_EQ(s_Calls, std::vector<std::string>{"OnPreCull Shy"});
    EXPECT_TRUE(Manager().GetOnscreenCameras().empty());
}

// A camera that turns itself off in its OnPreCull stops culling there: what it would have seen
// is neither told it became visible nor asked whether it will render.
TEST_F(RenderManagerTest, ACameraDisabledInItsOwnPreCullTellsNoRendererItIsVisible)
{
    Camera& camera = MakeNamedCamera("Shy", 0);
    SceneTestRenderer inView(kRendererMesh, AABB(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(0.5f, 0.5f, 0.5f)));
    RendererScene& scene = GetRendererScene();
    inView.handle = scene.AddRenderer(inView);
    ASSERT_GE(inView.handle, 0);
    probes[0]->disableOnPreCull = &camera;
    RenderFrame();
    EXPECT_EQ(0, inView.becameVisible);

    probes[0]->disableOnPreCull = nullptr;
    camera.SetEnabled(true);
    RenderFrame();
    // The same bounds count once the camera stays enabled, which shows that the zero above came
    // from the disabling and not from a renderer out of view.
    EXPECT_EQ(1, inView.becameVisible);
    // The renderer is a local object, so it leaves the scene before it goes out of scope.
    scene.RemoveRenderer(inView.handle);
}

TEST_F(RenderManagerTest, RemovingTheCurrentCameraPicksTheFirstOnscreenCameraOrNone)
{
    Camera& first = MakeNamedCamera("First", 0);
    Camera& second = MakeNamedCamera("Second", 1);
    Manager().SetCurrentCamera(&second);
    second.SetEnabled(false);
    EXPECT_EQ(Manager().GetCurrentCamera(), &first);
    first.SetEnabled(false);
    // With no onscreen camera left the ID is 0, so the test asks for the ID instead of following a
    // camera pointer.
    EXPECT_EQ(Manager().GetCurrentCameraID(), 0);
}

TEST_F(RenderManagerTest, ACameraRemovedWhileTheCamerasRenderIsVisitedAndLeavesAfterTheLoop)
{
    Camera& kept = MakeNamedCamera("Kept", 0);
    Camera& removed = MakeNamedCamera("Removed", 1);
    probes[0]->disableOnPreCull = &removed;  // the removal is queued while the cameras render
    RenderFrame();
    // Removed logs neither message: it is already disabled when the loop reaches its place.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"OnPreCull Kept", "OnPostRender Kept"}));
    const RenderManager::CameraList& cameras = Manager().GetOnscreenCameras();
    EXPECT_EQ(std::vector<int>(cameras.begin(), cameras.end()), std::vector<int>{kept.GetInstanceID()});
}

// A camera destroyed while the cameras render is passed over where it stood and leaves the lists
// by its ID after the loop; a camera enabled and then destroyed in the same loop never joins.
TEST_F(RenderManagerTest, ACameraDestroyedWhileTheCamerasRenderIsPassedOverAndLeavesByItsID)
{
    Camera& first = MakeNamedCamera("First", 0);
    Camera& doomed = MakeNamedCamera("Doomed", 1);
    Camera& late = MakeNamedCamera("Late", 2);
    late.SetEnabled(false);
    Camera& last = MakeNamedCamera("Last", 3);
    // Taken now because the reference must not be used once the frame has destroyed the camera.
    const int doomedID = doomed.GetInstanceID();
    // First's callback enables Late and then destroys Doomed, which is next in line. Last's
    // callback later destroys Late while it still waits to join. probes[3] is Last's, as the
    // fourth camera made.
    probes[0]->destroyOnPreCull = &doomed;
    probes[0]->enableOnPreCull = &late;
    probes[3]->destroyOnPreCull = &late;
    RenderFrame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"First", "Last"}));
    EXPECT_EQ(Object::IDToPointer(doomedID), nullptr);
    const RenderManager::CameraList& cameras = Manager().GetOnscreenCameras();
    EXPECT_EQ(std::vector<int>(cameras.begin(), cameras.end()), (std::vector<int>{first.GetInstanceID(), last.GetInstanceID()}));
    s_Calls.clear();
    // A second frame shows that no entry for a destroyed camera is left to be visited.
    RenderFrame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"First", "Last"}));
}

TEST_F(RenderManagerTest, ARenderableAddedTwiceIsListedTwiceAndRemovedWhole)
{
    CountingRenderable halo, projector;
    Manager().AddCameraRenderable(&halo, 3000);
    Manager().AddCameraRenderable(&projector, 2000);
    Manager().AddCameraRenderable(&halo, 2000);
    std::vector<Renderable*> order;
    for (const auto& entry : Manager().GetRenderables())
        order.push_back(entry.second);
    // Entries are sorted by their number, and equal numbers keep the order of adding: projector at
    // 2000, halo at 2000, then halo at 3000.
    EXPECT_EQ(order, (std::vector<Renderable*>{&projector, &halo, &halo}));
    // One call drops both halo entries, the one at 2000 and the one at 3000.
    Manager().RemoveCameraRenderable(&halo);
    ASSERT_EQ(Manager().GetRenderables().size(), 1u);
    EXPECT_EQ(Manager().GetRenderables().begin()->second, &projector);
    // Both renderables live on the stack, so the manager must not keep a pointer to either after
    // the test.
    Manager().RemoveCameraRenderable(&projector);
}

TEST_F(RenderManagerTest, TheWindowAndViewportStartAt128AndTheWindowResizesTheCameras)
{
    EXPECT_EQ(Manager().GetWindowRect(), Rectf(0, 0, 128, 128));
    EXPECT_EQ(Manager().GetCurrentViewport(), (RectInt{0, 0, 128, 128}));
    Camera& camera = MakeNamedCamera("Wide", 0);
    Manager().SetWindowRect(Rectf(0, 0, 200, 100));
    // The aspect follows the new window: 200 / 100 = 2.
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
}
}

// Kept outside the unnamed namespace so that other source files can link to it. The texture
// classes are needed because one test produces a RenderTexture by class ID.
void SupplyRenderManagerTestClasses()
{
    RegisterClassImplementation<CameraProbe>(&CameraProbe::InitializeClass);
    RegisterTextureAndLightmapClasses();
}
