/*
 * Drives a renderer scene with test renderers that remember the handle the scene gave them. The
 * fixture's helpers add a renderer at a chosen x, report node indices as seen by one camera, and
 * compare handles with node positions. Frames are played by hand: UpdateDirtyRenderers opens a
 * frame and the visibility reports after it belong to that frame. The tests follow what removal
 * does to the packed node arrays, what is put off while culling or notifying, and how dirty bounds
 * are refreshed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/SceneTestRenderer.h"

namespace
{
AABB BoxAt(float x)
{
    return AABB(Vector3f(x, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
}

class RendererSceneTest : public testing::Test
{
protected:
    SceneTestRenderer& Add(float x)
    {
        // The renderers sit behind unique_ptr so that the references handed out by earlier calls
        // stay valid when the vector grows.
        renderers.push_back(std::make_unique<SceneTestRenderer>(kRendererMesh, BoxAt(x)));
        SceneTestRenderer& renderer = *renderers.back();
        renderer.handle = scene.AddRenderer(renderer);
        return renderer;
    }
    // One camera seeing the dynamic nodes.
    void See(std::vector<int> dynamic) { scene.NotifyVisible(nullptr, 0, dynamic.data(), dynamic.size()); }
    // The handles the scene's nodes and the renderers agree on.
    void ExpectConsistent() const
    {
        // Renderer i must hold handle i; a node without a renderer is passed over.
        for (size_t i = 0; i < scene.GetNodeCount(); ++i)
        {
            const auto* const renderer = static_cast<const SceneTestRenderer*>(scene.GetNode(static_cast<int>(i)).renderer);
            if (renderer != nullptr)
            {
                EXPECT_EQ(renderer->handle, static_cast<int>(i));
            }
        }
    }

    RendererScene scene;
    std::vector<std::unique_ptr<SceneTestRenderer>> renderers;
};

TEST_F(RendererSceneTest, RemovingAMiddleNodeMovesTheLastNodeInWithItsBoundsAndVisibility)
{
    SceneTestRenderer& a = Add(0);
    SceneTestRenderer& b = Add(1);
    SceneTestRenderer& c = Add(2);
    EXPECT_EQ(c.handle, 2);
    See({2});
    EXPECT_EQ(scene.RemoveRenderer(b.handle), &b);
    ASSERT_EQ(scene.GetNodeCount(), 2u);
    // The test stored 2 here itself, so the 1 can only come from the scene calling SetSceneHandle
    // when it moved the node.
    EXPECT_EQ(c.handle, 1);
    EXPECT_EQ(scene.GetNode(1).renderer, &c);
    EXPECT_EQ(scene.GetBounds(1), BoxAt(2));
    EXPECT_EQ(scene.GetVisibility(1), kVisibleThisFrame | kBecameVisibleSent);

    // The last node only shrinks the arrays.
    EXPECT_EQ(scene.RemoveRenderer(1), &c);
    ASSERT_EQ(scene.GetNodeCount(), 1u);
    EXPECT_EQ(scene.GetNode(0).renderer, &a);
    EXPECT_EQ(scene.GetBounds(0), BoxAt(0));
}

TEST_F(RendererSceneTest, BadHandlesAreRefusedWithAnError)
{
    Add(0);
    // With one node, -1 lies below the range, 1 is the first index past the end and 7 is well
    // beyond it.
    for (const int handle : {-1, 1, 7})
    {
        LogCapture log;
        EXPECT_EQ(scene.RemoveRenderer(handle), nullptr) << handle;
        EXPECT_EQ(log.Count("Invalid SceneHandle"), 1) << handle;
    }
    EXPECT_EQ(scene.GetNodeCount(), 1u);
}

TEST_F(RendererSceneTest, WhileCullingAddingIsRefusedAndRemovalsWaitForTheEndOfTheCamera)
{
    for (int i = 0; i < 6; ++i)
        Add(static_cast<float>(i));
    scene.SetPreventAddRemove(true);
    SceneTestRenderer late(kRendererMesh);
    EXPECT_EQ(scene.AddRenderer(late), -1);
    // Indexing renderers by handle works because nothing has moved yet: the nodes are just marked,
    // and handles 0 to 5 still match the order of adding.
    for (const int handle : {1, 4, 2})
        EXPECT_EQ(scene.RemoveRenderer(handle), renderers[handle].get());
    EXPECT_EQ(scene.GetNodeCount(), 6u);
    EXPECT_TRUE(scene.GetNode(4).disable);
    scene.SetPreventAddRemove(false);
    // The pending nodes go from the highest index down, whatever the order of the requests. The
    // node list runs 0 1 2 3 5, then 0 1 5 3, then 0 3 5; taken in the requested order 1, 4, 2 it
    // would end as 0 5 3.
    scene.EndCameraRender();

    ASSERT_EQ(scene.GetNodeCount(), 3u);
    std::vector<BaseRenderer*> left;
    for (int i = 0; i < 3; ++i)
    {
        left.push_back(scene.GetNode(i).renderer);
        EXPECT_FALSE(scene.GetNode(i).disable);
    }
    // 4 takes 5, then 2 takes 5, then 1 takes 3.
    EXPECT_EQ(left, (std::vector<BaseRenderer*>{renderers[0].get(), renderers[3].get(), renderers[5].get()}));
    EXPECT_EQ(scene.GetBounds(1), BoxAt(3));
    ExpectConsistent();
}

TEST_F(RendererSceneTest, VisibilityCallsComeOnceWhenARendererEntersAndLeavesTheView)
{
    SceneTestRenderer& r = Add(0);
    // Frame 1: two cameras see it.
    scene.UpdateDirtyRenderers();
    See({0});
    See({0});
    EXPECT_EQ(r.becameVisible, 1);
    // Frame 2: seen again.
    scene.UpdateDirtyRenderers();
    See({0});
    EXPECT_EQ(r.becameVisible, 1);
    EXPECT_EQ(r.becameInvisible, 0);
    // Frame 3: unseen; frame 4 starts with the call.
    scene.UpdateDirtyRenderers();
    EXPECT_EQ(r.becameInvisible, 0);
    // The call comes one frame late, because the start of frame 4 is the first point where frame 3
    // is known to have passed without a sighting.
    scene.UpdateDirtyRenderers();
    EXPECT_EQ(r.becameInvisible, 1);
    scene.UpdateDirtyRenderers();
    EXPECT_EQ(r.becameInvisible, 1);
    See({0});
    EXPECT_EQ(r.becameVisible, 2);
}

TEST_F(RendererSceneTest, ARendererLeavingFromItsNotificationLeavesAfterTheWalk)
{
    SceneTestRenderer& first = Add(0);
    SceneTestRenderer& second = Add(1);
    scene.UpdateDirtyRenderers();
    See({0, 1});
    scene.UpdateDirtyRenderers();
    // The lambda reads the handle when it runs, inside the walk over the nodes. Removing at once
    // would move the second renderer into slot 0 and could make the walk miss it.
    first.onInvisible = [&] { scene.RemoveRenderer(first.handle); };
    scene.UpdateDirtyRenderers();
    EXPECT_EQ(first.becameInvisible, 1);
    EXPECT_EQ(second.becameInvisible, 1);
    ASSERT_EQ(scene.GetNodeCount(), 1u);
    EXPECT_EQ(scene.GetNode(0).renderer, &second);
    EXPECT_EQ(second.handle, 0);
}

TEST_F(RendererSceneTest, DirtyNodesAreQueuedOnceAndRefreshedWhereverTheyMoved)
{
    Add(0);
    Add(1);
    SceneTestRenderer& c = Add(2);
    c.SetBounds(BoxAt(20));
    scene.SetDirty(c.handle);
    scene.SetDirty(c.handle);
    // Node 2 moves to slot 0 while it is queued, so an entry still saying 2 would point past the
    // two nodes left.
    scene.RemoveRenderer(0);
    EXPECT_EQ(c.handle, 0);
    const int updatesBefore = c.updates;
    scene.RecalculateDirtyBounds();
    EXPECT_EQ(c.updates, updatesBefore + 1);
    EXPECT_EQ(scene.GetBounds(0), BoxAt(20));
    EXPECT_FALSE(scene.GetNode(0).dirtyAABB);
}

TEST_F(RendererSceneTest, WithoutOcclusionDataEveryNodeIsDynamic)
{
    Add(0);
    Add(1);
    EXPECT_EQ(scene.GetStaticNodeCount(), 0);
    EXPECT_EQ(scene.GetStaticRenderers().count, 0u);
    EXPECT_EQ(scene.GetDynamicRenderers().count, 2u);
    LogCapture log;
    scene.SetPortalOpen(3, false);
    EXPECT_EQ(log.Text(), "");
}
}
