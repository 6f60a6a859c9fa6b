using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The messages of rendering: a renderer's visibility and its culling callback, the camera's
    // callbacks, the scripts' drawing after a camera and the image filters. What a handler
    // destroys at once inside a camera's culling and drawing goes when the camera is done; a
    // renderer leaving the view is told outside any camera, and what its handler destroys goes at
    // once.
    public static class RenderSenders
    {
        static readonly Vector3 Left = new Vector3(-1.5f, 0f, 0f);
        static readonly Vector3 Right = new Vector3(1.5f, 0f, 0f);

        static Vector3 Away(Vector3 position)
        {
            return new Vector3(position.x, position.y, Senders.OutOfView);
        }

        // Two quads with actors of the class: A (the sender's renderer, with two actors) and B.
        static Action<Stage> TwoRenderers<T>(bool startInView, bool moveInView) where T : Actor
        {
            return stage => {
                stage.NewCamera("Camera", 0f);
                Renderer a = stage.NewQuad("A", startInView ? Left : Away(Left));
                Renderer b = stage.NewQuad("B", startInView ? Right : Away(Right));
                stage.Receivers<T>(a.gameObject, b.gameObject);
                stage.sender = a;
                stage.settleFrames = 2;
                if (startInView == moveInView)
                    return;
                stage.trigger = () => {
                    a.transform.position = moveInView ? Left : Away(Left);
                    b.transform.position = moveInView ? Right : Away(Right);
                };
            };
        }

        // Cameras A (the sender, with two actors of the class) and B after it, both seeing two quads.
        static Action<Stage> TwoCameras<T>() where T : Actor
        {
            return stage => {
                Camera a = stage.NewCamera("Camera A", 0f);
                Camera b = stage.NewCamera("Camera B", 1f);
                stage.NewQuad("Left", Left);
                stage.ahead = stage.NewQuad("Right", Right);
                stage.WearBundleMaterial(stage.ahead);
                stage.Receivers<T>(a.gameObject, b.gameObject);
                stage.sender = a;
            };
        }

        static IEnumerator EveryReceiverAction(CaseTable t, string message, Policy policy, Action<Stage> build)
        {
            return Senders.Table(Senders.EveryReceiverAction(t, message, policy, build));
        }

        public static IEnumerator OnBecameVisible(CaseTable t)
        {
            return EveryReceiverAction(t, "OnBecameVisible", Policy.AfterThePass, TwoRenderers<BecameVisibleActor>(false, true));
        }

        public static IEnumerator OnBecameInvisible(CaseTable t)
        {
            return EveryReceiverAction(t, "OnBecameInvisible", Policy.AtOnce, TwoRenderers<BecameInvisibleActor>(true, false));
        }

        public static IEnumerator OnWillRenderObject(CaseTable t)
        {
            return EveryReceiverAction(t, "OnWillRenderObject", Policy.AfterThePass, TwoRenderers<WillRenderObjectActor>(true, true));
        }

        public static IEnumerator OnPreCull(CaseTable t)
        {
            return EveryReceiverAction(t, "OnPreCull", Policy.AfterThePass, TwoCameras<PreCullActor>());
        }

        public static IEnumerator OnPreRender(CaseTable t)
        {
            return EveryReceiverAction(t, "OnPreRender", Policy.AfterThePass, TwoCameras<PreRenderActor>());
        }

        public static IEnumerator OnPostRender(CaseTable t)
        {
            return EveryReceiverAction(t, "OnPostRender", Policy.AfterThePass, TwoCameras<PostRenderActor>());
        }

        public static IEnumerator OnRenderImage(CaseTable t)
        {
            return EveryReceiverAction(t, "OnRenderImage", Policy.AfterThePass, TwoCameras<RenderImageActor>());
        }

        // Scripts anywhere draw after each camera: the sender is the camera that just drew.
        public static IEnumerator OnRenderObject(CaseTable t)
        {
            return EveryReceiverAction(t, "OnRenderObject", Policy.AfterThePass, stage => {
                Camera camera = stage.NewCamera("Camera", 0f);
                stage.NewQuad("Left", Left);
                stage.Receivers<RenderObjectActor>();
                stage.sender = camera;
                stage.whileRendering = camera;
            });
        }

        // From inside a camera's culling and drawing, a handler changes the scene the camera
        // walks: a renderer it is about to draw or its material, the terrain it draws or its
        // asset's splats, trees, details and heights, the text and particles it draws, or the level.
        static Action<Stage> TerrainScene<T>(string receiver, Act act) where T : Actor
        {
            return stage => {
                Camera camera = stage.NewCamera("Camera", 0f);
                Renderer left = stage.NewQuad("Left", Left);
                stage.ahead = stage.NewQuad("Right", Right);
                stage.WearBundleMaterial(stage.ahead);
                stage.NewDressedTerrain();
                if (DrawnChanges.IsChange(act))
                    DrawnChanges.Dress(stage);
                GameObject own = receiver == "camera" ? camera.gameObject : receiver == "renderer" ? left.gameObject
                                                                                                   : stage.NewObject("Script", new Vector3(0f, 0f, 0f));
                stage.Receivers<T>(own, stage.NewObject("Rival", new Vector3(0f, 0f, 0f)));
                stage.sender = camera;
                stage.whileRendering = camera;
                stage.settleFrames = 2;
            };
        }

        static readonly Act[] SceneActions = { Act.DestroyRendererAhead, Act.FlushTerrain, Act.DisableTerrain, Act.DestroyTerrain,
                                               Act.DestroyTerrainObject, Act.LoadLevel, Act.UnloadMaterialAhead,
                                               Act.UnloadBundleAhead, Act.ChangeSplats, Act.PaintSplats,
                                               Act.ChangeTreePrototypes, Act.ChangeTrees, Act.AddTree, Act.ReplantTrees,
                                               Act.ChangeDetailPrototypes, Act.PaintDetails, Act.ThinDetails,
                                               Act.RaiseHeights, Act.ChangeTreesUnderASecondCamera, Act.RaiseHeightsUnderASecondCamera,
                                               Act.RaiseHeightsUnderItsOwnCamera, Act.ChangeTextAhead, Act.ChangeParticlesAhead,
                                               Act.ChangeLegacyParticlesAhead };

        public static IEnumerator SceneChanges(CaseTable t)
        {
            return Senders.Table(EverySceneChange(t));
        }

        static IEnumerator EverySceneChange(CaseTable t)
        {
            foreach (Act act in SceneActions)
            {
                yield return Senders.Case(t, "OnPreCull", act, Policy.AfterThePass, TerrainScene<PreCullActor>("camera", act));
                yield return Senders.Case(t, "OnPreRender", act, Policy.AfterThePass, TerrainScene<PreRenderActor>("camera", act));
                yield return Senders.Case(t, "OnPostRender", act, Policy.AfterThePass, TerrainScene<PostRenderActor>("camera", act));
                yield return Senders.Case(t, "OnRenderImage", act, Policy.AfterThePass, TerrainScene<RenderImageActor>("camera", act));
                yield return Senders.Case(t, "OnWillRenderObject", act, Policy.AfterThePass,
                                          TerrainScene<WillRenderObjectActor>("renderer", act));
                yield return Senders.Case(t, "OnRenderObject", act, Policy.AfterThePass, TerrainScene<RenderObjectActor>("script", act));
            }
        }
    }
}
