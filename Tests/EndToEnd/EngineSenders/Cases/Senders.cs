using System;
using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // How a sender takes an immediate destruction that its handler asks for.
    public enum Policy
    {
        AtOnce,       // done inside the call; the sender looks again at what it walks
        AfterThePass, // done when the sender's pass (a camera's culling and drawing) ends
        Refused,      // refused with an error: the handler must use Destroy
        RefusedAsDestroyed, // refused with an error: the object goes already, as the sender was told
    }

    // The scene of one case: everything it made goes at its end.
    public sealed class Stage
    {
        public readonly List<Object> made = new List<Object>();
        public Component sender;
        // The sender of each receiver, found on the receiver's object (a network view).
        public Type senderType;
        public Renderer ahead;
        public AssetBundle bundle;
        public Terrain terrain;
        // The draw calls of the last frame before the case armed its action, for a terrain change.
        public int terrainDrawCalls;
        public Camera whileRendering;
        // The engine destroys the sender right after the message (a broken joint).
        public bool senderGoesAfterMessage;
        // Frames the scene runs unarmed before the case arms its action, then what makes the
        // sender send.
        public int settleFrames = 1;
        public Action afterFirstFrame;
        public Action trigger;
        public Action onDismantle;
        // How long the handler may take to act: frames, and a pause in each for what happens on
        // the real clock (the other peer's messages).
        public int actFrames = 30;
        public int frameSleepMilliseconds;
        // The one message of the receivers that acts, when they take others too; null: any.
        public string message;

        public GameObject NewObject(string name, Vector3 position)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = position;
            made.Add(gameObject);
            return gameObject;
        }

        // A camera ten units in front of the origin, looking at it, that does not see the witness.
        public Camera NewCamera(string name, float depth)
        {
            Camera camera = NewObject(name, new Vector3(0f, 0f, -10f)).AddComponent<Camera>();
            camera.depth = depth;
            camera.cullingMask = ~(1 << Senders.WitnessLayer);
            camera.clearFlags = CameraClearFlags.Depth;
            return camera;
        }

        // A unit quad facing the camera.
        public Renderer NewQuad(string name, Vector3 position)
        {
            GameObject gameObject = NewObject(name, position);
            gameObject.AddComponent<MeshFilter>().sharedMesh = Senders.Quad();
            MeshRenderer renderer = gameObject.AddComponent<MeshRenderer>();
            renderer.sharedMaterial = Senders.Material();
            return renderer;
        }

        // The renderer wears the material of the bundle Ahead, loaded for the case and unloaded
        // with everything of it at its end.
        public void WearBundleMaterial(Renderer renderer)
        {
            bundle = AssetBundle.CreateFromFile(Application.streamingAssetsPath + "/Ahead.bundle");
            renderer.sharedMaterial = (Material)bundle.mainAsset;
        }

        // A small terrain below the camera's view axis, seen by it.
        public Terrain NewTerrain()
        {
            TerrainData data = new TerrainData();
            data.heightmapResolution = 33;
            data.size = new Vector3(20f, 2f, 20f);
            made.Add(data);
            GameObject gameObject = Terrain.NewTerrainGameObject(data);
            gameObject.transform.position = new Vector3(-10f, -3f, -5f);
            made.Add(gameObject);
            terrain = gameObject.GetComponent<Terrain>();
            return terrain;
        }

        // The same terrain dressed with what its renderers make materials, meshes and textures
        // for: five splat layers (two alphamap textures) in view, a tree prototype of a quad with
        // three trees before the camera, and a grass layer of two a sample.
        public Terrain NewDressedTerrain()
        {
            Terrain made = NewTerrain();
            TerrainData data = made.terrainData;
            SplatPrototype[] splats = new SplatPrototype[TerrainChanges.Splats];
            for (int i = 0; i < splats.Length; i++)
            {
                splats[i] = new SplatPrototype();
                splats[i].texture = NewTexture(new Color(0.2f * i, 1f - 0.2f * i, 0.5f, 1f));
                splats[i].tileSize = new Vector2(4f, 4f);
            }
            data.alphamapResolution = TerrainChanges.AlphamapResolution;
            data.splatPrototypes = splats;

            GameObject prefab = NewObject("Tree", new Vector3(0f, -100f, 0f));
            prefab.AddComponent<MeshFilter>().sharedMesh = Senders.Quad();
            Material bark = new Material(Shader.Find("Test/Tree Solid"));
            this.made.Add(bark);
            prefab.AddComponent<MeshRenderer>().sharedMaterial = bark;
            TreePrototype prototype = new TreePrototype();
            prototype.prefab = prefab;
            data.treePrototypes = new TreePrototype[] { prototype };
            data.treeInstances = new TreeInstance[] { TerrainChanges.Tree(0.4f, 0.3f), TerrainChanges.Tree(0.5f, 0.3f),
                                                      TerrainChanges.Tree(0.6f, 0.3f) };

            DetailPrototype grass = new DetailPrototype();
            grass.prototypeTexture = NewTexture(new Color(0f, 1f, 0f, 1f));
            grass.renderMode = DetailRenderMode.Billboard;
            data.detailPrototypes = new DetailPrototype[] { grass };
            data.SetDetailResolution(TerrainChanges.DetailResolution, 8);
            data.SetDetailLayer(0, 0, 0, TerrainChanges.DetailLayer(2));
            made.treeDistance = 200f;
            made.detailObjectDistance = 200f;
            return made;
        }

        Texture2D NewTexture(Color color)
        {
            Texture2D texture = new Texture2D(4, 4);
            Color[] pixels = new Color[16];
            for (int i = 0; i < pixels.Length; i++)
                pixels[i] = color;
            texture.SetPixels(pixels);
            texture.Apply();
            made.Add(texture);
            return texture;
        }

        // A unit box with a collider, a trigger or not, and a rigid body when it moves.
        public GameObject NewBox(string name, Vector3 position, bool body, bool trigger)
        {
            GameObject gameObject = NewObject(name, position);
            gameObject.AddComponent<BoxCollider>().isTrigger = trigger;
            if (body)
                gameObject.AddComponent<Rigidbody>();
            return gameObject;
        }

        // The same in the 2D world.
        public GameObject NewBox2D(string name, Vector3 position, bool body, bool trigger)
        {
            GameObject gameObject = NewObject(name, position);
            gameObject.AddComponent<BoxCollider2D>().isTrigger = trigger;
            if (body)
                gameObject.AddComponent<Rigidbody2D>();
            return gameObject;
        }

        // Two actors of the class on the first game object, partners, and one on the second, their
        // rival.
        public T Receivers<T>(GameObject own, GameObject other) where T : Actor
        {
            T first = own.AddComponent<T>();
            T second = own.AddComponent<T>();
            first.partner = second;
            second.partner = first;
            T third = other.AddComponent<T>();
            first.rival = third;
            second.rival = third;
            third.rival = first;
            third.partner = first;
            return first;
        }

        // The same on two new game objects at the origin, A and B.
        public T Receivers<T>() where T : Actor
        {
            return Receivers<T>(NewObject("A", new Vector3(0f, 0f, 0f)), NewObject("B", new Vector3(0f, 0f, 0f)));
        }

        public void Dismantle()
        {
            if (onDismantle != null)
                onDismantle();
            if (bundle != null)
                bundle.Unload(true);
            foreach (Object made in this.made)
            {
                if (made != null)
                    Object.Destroy(made);
            }
        }
    }

    public static class Senders
    {
        public const int WitnessLayer = 31;
        public const float OutOfView = -40f;

        // Every action a handler takes on what the message reached: its object, itself, the next
        // script, the sending component, another receiver; deactivation and delayed destruction.
        public static readonly Act[] ReceiverActions = {
            Act.DestroyOwnObject, Act.DestroyOwnScript, Act.DestroyNextScript, Act.DestroySender, Act.DestroyOtherReceiver,
            Act.DeactivateOwnObject, Act.DestroyOwnObjectLater
        };

        static Mesh quad;
        static Material material;
        static GameObject witness;
        static GameObject witnessed;

        public static Mesh Quad()
        {
            if (quad == null)
            {
                quad = new Mesh();
                quad.vertices = new Vector3[] { new Vector3(-0.5f, -0.5f, 0f), new Vector3(-0.5f, 0.5f, 0f),
                                                new Vector3(0.5f, 0.5f, 0f), new Vector3(0.5f, -0.5f, 0f) };
                quad.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
                quad.RecalculateBounds();
            }
            return quad;
        }

        public static Material Material()
        {
            if (material == null)
                material = SendersProbe.NewMaterial("Senders");
            return material;
        }

        // The cases of a table between a witness made for it and gone with it: a camera that
        // draws one quad of its own every frame, whatever the cases do, so that a frame that draws
        // nothing is a frame that broke off. It outlives level loads; its mesh and material are
        // the table's own, made on the table's device.
        public static IEnumerator Table(IEnumerator cases)
        {
            MakeWitness();
            yield return cases;
            Object.DestroyImmediate(witness);
            Object.DestroyImmediate(witnessed);
            Object.DestroyImmediate(quad);
            Object.DestroyImmediate(material);
            yield return null;
        }

        static void MakeWitness()
        {
            witness = new GameObject("Witness");
            Object.DontDestroyOnLoad(witness);
            witness.transform.position = new Vector3(1000f, 0f, -10f);
            Camera camera = witness.AddComponent<Camera>();
            camera.depth = 100f;
            camera.cullingMask = 1 << WitnessLayer;
            camera.clearFlags = CameraClearFlags.Depth;
            GameObject seen = witnessed = new GameObject("Witnessed");
            Object.DontDestroyOnLoad(seen);
            seen.layer = WitnessLayer;
            seen.transform.position = new Vector3(1000f, 0f, 0f);
            seen.AddComponent<MeshFilter>().sharedMesh = Quad();
            seen.AddComponent<MeshRenderer>().sharedMaterial = Material();
        }

        // Every receiver action in turn; a sender that is no component of its own (the GUI) has
        // no DestroySender.
        public static IEnumerator EveryReceiverAction(CaseTable t, string message, Policy policy, Action<Stage> build)
        {
            return EveryReceiverAction(t, message, act => policy, build);
        }

        public static IEnumerator EveryReceiverAction(CaseTable t, string message, Func<Act, Policy> policy, Action<Stage> build)
        {
            foreach (Act act in ReceiverActions)
                yield return Case(t, message, act, policy(act), build);
        }

        static bool Destroys(Act act)
        {
            switch (act)
            {
            case Act.DeactivateOwnObject:
            case Act.DestroyOwnObjectLater:
            case Act.FlushTerrain:
            case Act.DisableTerrain:
            case Act.LoadLevel:
                return false;
            default:
                return !TerrainChanges.IsChange(act) && !DrawnChanges.IsChange(act);
            }
        }

        // One case: the scene, the action armed, the trigger; then the handler must have acted
        // within a few frames, its action must show as the sender's policy has it, and the two
        // frames after it must have drawn (the witness at least) and ended.
        public static IEnumerator Case(CaseTable t, string message, Act act, Policy policy, Action<Stage> build)
        {
            string name = message + " " + act;
            Stage stage = new Stage();
            build(stage);
            if (act == Act.DestroySender && stage.sender == null && stage.senderType == null)
            {
                stage.Dismantle();
                yield break;
            }
            for (int i = 0; i < stage.settleFrames; i++)
            {
                yield return null;
                if (i == 0 && stage.afterFirstFrame != null)
                    stage.afterFirstFrame();
            }
            if (TerrainChanges.IsChange(act))
            {
                yield return new WaitForEndOfFrame();
                stage.terrainDrawCalls = SendersProbe.FrameDrawCalls();
            }
            int exceptionsBefore = SendersProbe.Count("Exception");
            int refusalsBefore = SendersProbe.Count("immediately is not permitted");
            int destroyedRefusalsBefore = SendersProbe.Count("Destroying object multiple times");
            Plan.Arm(act);
            Plan.sender = stage.sender;
            Plan.senderType = stage.senderType;
            Plan.onlyMessage = stage.message;
            Plan.ahead = stage.ahead;
            Plan.bundle = stage.bundle;
            Plan.terrain = stage.terrain;
            Plan.whileRendering = stage.whileRendering;
            if (stage.trigger != null)
                stage.trigger();
            for (int i = 0; i < stage.actFrames && !Plan.acted; i++)
            {
                if (stage.frameSleepMilliseconds > 0)
                    System.Threading.Thread.Sleep(stage.frameSleepMilliseconds);
                yield return null;
            }
            t.True(name + ": the handler ran and acted", Plan.acted);
            if (!Plan.acted)
            {
                stage.Dismantle();
                Plan.armed = false;
                yield return null;
                yield break;
            }
            Plan.armed = false;
            yield return null;
            yield return null;
            yield return new WaitForEndOfFrame();
            t.True(name + ": the frames after it ended", SendersProbe.FinishedFrames() >= Plan.actedAtFrame + 2);
            t.True(name + ": the frame after it drew", SendersProbe.FrameDrawCalls() > 0);
            t.Equal(name + ": exceptions", SendersProbe.Count("Exception") - exceptionsBefore, 0);

            if (Destroys(act))
            {
                switch (policy)
                {
                case Policy.AtOnce:
                    t.True(name + ": gone when the handler went on", Plan.victimGoneAtOnce);
                    t.True(name + ": gone", Plan.victim == null);
                    break;
                case Policy.AfterThePass:
                    t.True(name + ": kept through the pass", !Plan.victimGoneAtOnce);
                    t.True(name + ": gone after the pass", Plan.victim == null);
                    break;
                case Policy.Refused:
                    t.True(name + ": refused", SendersProbe.Count("immediately is not permitted") > refusalsBefore);
                    if (act != Act.DestroySender || !stage.senderGoesAfterMessage)
                        t.True(name + ": kept", Plan.victim != null);
                    break;
                case Policy.RefusedAsDestroyed:
                    t.True(name + ": refused", SendersProbe.Count("Destroying object multiple times") > destroyedRefusalsBefore);
                    t.True(name + ": gone with its object", Plan.victim == null);
                    break;
                }
            }
            else if (act == Act.DeactivateOwnObject)
            {
                GameObject victim = Plan.victim as GameObject;
                if (policy == Policy.RefusedAsDestroyed)
                    t.True(name + ": gone", Plan.victim == null);
                else
                    t.True(name + ": inactive", victim != null && !victim.activeSelf);
            }
            else if (act == Act.DestroyOwnObjectLater)
            {
                t.True(name + ": gone", Plan.victim == null);
            }
            else if (act == Act.DisableTerrain)
            {
                t.True(name + ": disabled", Plan.terrain != null && !Plan.terrain.enabled);
            }
            else if (act == Act.LoadLevel)
            {
                t.Text(name + ": the level", Application.loadedLevelName, "Loaded");
            }
            else if (TerrainChanges.IsChange(act))
            {
                TerrainChanges.Check(t, name, act, Plan.terrain, stage.terrainDrawCalls);
            }
            else if (DrawnChanges.IsChange(act))
            {
                DrawnChanges.Check(t, name, act);
            }
            stage.Dismantle();
            yield return null;
        }
    }
}
