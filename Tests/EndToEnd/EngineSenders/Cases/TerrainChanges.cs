using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // What a handler changes of the dressed terrain's asset while the camera culls and draws it,
    // and what the frames after it must show: the asset holds the new data and the terrain is
    // drawn from it.
    public static class TerrainChanges
    {
        public const int Splats = 5;
        public const int AlphamapResolution = 16;
        public const int DetailResolution = 32;
        public const int Trees = 3;

        public static readonly Act[] Acts = { Act.ChangeSplats, Act.PaintSplats, Act.ChangeTreePrototypes, Act.ChangeTrees,
                                              Act.AddTree, Act.ReplantTrees, Act.ChangeDetailPrototypes, Act.PaintDetails, Act.ThinDetails,
                                              Act.RaiseHeights, Act.ChangeTreesUnderASecondCamera, Act.RaiseHeightsUnderASecondCamera,
                                              Act.RaiseHeightsUnderItsOwnCamera };

        static readonly Color NewDetailColor = new Color(1f, 0f, 0f, 1f);
        const string RenderingAlready = "Attempting to render from a camera that is currently rendering.";
        // Whether the drawing camera refused to render itself from the handler, once and with the warning.
        static bool ownCameraRefused;

        public static bool IsChange(Act act)
        {
            return Array.IndexOf(Acts, act) >= 0;
        }

        public static TreeInstance Tree(float x, float z)
        {
            TreeInstance tree = new TreeInstance();
            tree.position = new Vector3(x, 0f, z);
            tree.widthScale = 1f;
            tree.heightScale = 1f;
            tree.color = new Color(1f, 1f, 1f, 1f);
            tree.lightmapColor = new Color(1f, 1f, 1f, 1f);
            return tree;
        }

        public static int[,] DetailLayer(int count)
        {
            int[,] layer = new int[DetailResolution, DetailResolution];
            for (int z = 0; z < DetailResolution; z++)
                for (int x = 0; x < DetailResolution; x++)
                    layer[z, x] = count;
            return layer;
        }

        // Heights of the whole map at one value.
        static float[,] FlatHeights(int resolution, float height)
        {
            float[,] heights = new float[resolution, resolution];
            for (int z = 0; z < resolution; z++)
                for (int x = 0; x < resolution; x++)
                    heights[z, x] = height;
            return heights;
        }

        // A camera beside the one that draws, seeing the terrain, renders once from the handler:
        // it takes up the terrain's pending changes while the first camera's pass still holds
        // what it culled of the terrain. It goes at the end of the frame.
        static void RenderASecondCamera()
        {
            GameObject second = new GameObject("Second camera");
            second.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = second.AddComponent<Camera>();
            camera.enabled = false;
            camera.cullingMask = ~(1 << Senders.WitnessLayer);
            camera.clearFlags = CameraClearFlags.Depth;
            camera.Render();
            Object.Destroy(second);
        }

        public static void Perform(Act act, Terrain terrain)
        {
            TerrainData data = terrain.terrainData;
            switch (act)
            {
            case Act.ChangeTreesUnderASecondCamera:
                Perform(Act.ChangeTrees, terrain);
                RenderASecondCamera();
                break;
            case Act.RaiseHeightsUnderASecondCamera:
                data.SetHeights(0, 0, FlatHeights(data.heightmapResolution, 0.25f));
                RenderASecondCamera();
                break;
            case Act.RaiseHeightsUnderItsOwnCamera:
            {
                data.SetHeights(0, 0, FlatHeights(data.heightmapResolution, 0.25f));
                int warnings = SendersProbe.Count(RenderingAlready);
                Plan.whileRendering.Render();
                ownCameraRefused = SendersProbe.Count(RenderingAlready) == warnings + 1;
                break;
            }
            case Act.ChangeSplats:
                data.splatPrototypes = new SplatPrototype[] { data.splatPrototypes[1] };
                break;
            case Act.PaintSplats:
            {
                int layers = data.alphamapLayers;
                float[,,] map = new float[AlphamapResolution, AlphamapResolution, layers];
                for (int z = 0; z < AlphamapResolution; z++)
                    for (int x = 0; x < AlphamapResolution; x++)
                        map[z, x, layers - 1] = 1f;
                data.SetAlphamaps(0, 0, map);
                break;
            }
            case Act.ChangeTreePrototypes:
            {
                TreePrototype prototype = new TreePrototype();
                prototype.prefab = data.treePrototypes[0].prefab;
                prototype.bendFactor = 0.5f;
                data.treePrototypes = new TreePrototype[] { prototype };
                break;
            }
            case Act.ChangeTrees:
                data.treeInstances = new TreeInstance[] { data.treeInstances[0] };
                break;
            case Act.AddTree:
                terrain.AddTreeInstance(Tree(0.6f, 0.4f));
                break;
            case Act.ReplantTrees:
                data.treeInstances = new TreeInstance[0];
                terrain.AddTreeInstance(Tree(0.5f, 0.3f));
                break;
            case Act.ChangeDetailPrototypes:
            {
                DetailPrototype[] prototypes = data.detailPrototypes;
                prototypes[0].healthyColor = NewDetailColor;
                data.detailPrototypes = prototypes;
                break;
            }
            case Act.PaintDetails:
                data.SetDetailLayer(0, 0, 0, DetailLayer(1));
                break;
            case Act.ThinDetails:
                terrain.detailObjectDensity = 0.5f;
                break;
            case Act.RaiseHeights:
                data.SetHeightsDelayLOD(0, 0, FlatHeights(data.heightmapResolution, 0.25f));
                terrain.ApplyDelayedHeightmapModification();
                break;
            }
        }

        // The asset reads the change back and the frames after it drew the terrain from it: fewer
        // splat passes for fewer layers, a draw less for each tree gone and one more for a tree
        // added.
        public static void Check(CaseTable t, string name, Act act, Terrain terrain, int drawCallsBefore)
        {
            TerrainData data = terrain.terrainData;
            int drawCalls = SendersProbe.FrameDrawCalls();
            t.True(name + ": the terrain drew after it", drawCalls > 1);
            switch (act)
            {
            case Act.ChangeSplats:
                t.Equal(name + ": splat layers", data.alphamapLayers, 1);
                t.Equal(name + ": alphamap textures", data.alphamapTextureCount, 1);
                t.True(name + ": fewer splat passes drawn", drawCalls < drawCallsBefore);
                break;
            case Act.PaintSplats:
                t.True(name + ": painted", data.GetAlphamaps(3, 3, 1, 1)[0, 0, Splats - 1] > 0.99f);
                break;
            case Act.ChangeTreePrototypes:
                t.True(name + ": the new prototype", data.treePrototypes.Length == 1 && data.treePrototypes[0].bendFactor == 0.5f);
                break;
            case Act.ChangeTrees:
            case Act.ReplantTrees:
            case Act.ChangeTreesUnderASecondCamera:
                t.Equal(name + ": trees", data.treeInstances.Length, 1);
                t.True(name + ": fewer trees drawn", drawCalls < drawCallsBefore);
                break;
            case Act.AddTree:
                t.Equal(name + ": trees", data.treeInstances.Length, Trees + 1);
                t.True(name + ": one more tree drawn", drawCalls > drawCallsBefore);
                break;
            case Act.ChangeDetailPrototypes:
                t.True(name + ": the new prototype", data.detailPrototypes[0].healthyColor == NewDetailColor);
                break;
            case Act.PaintDetails:
                t.Equal(name + ": details", data.GetDetailLayer(5, 5, 1, 1, 0)[0, 0], 1);
                break;
            case Act.ThinDetails:
                t.True(name + ": the density", terrain.detailObjectDensity == 0.5f);
                break;
            case Act.RaiseHeights:
            case Act.RaiseHeightsUnderASecondCamera:
                t.True(name + ": raised", data.GetHeights(4, 4, 1, 1)[0, 0] > 0.24f);
                break;
            case Act.RaiseHeightsUnderItsOwnCamera:
                t.True(name + ": raised", data.GetHeights(4, 4, 1, 1)[0, 0] > 0.24f);
                t.True(name + ": the camera refused to render itself, with the warning", ownCameraRefused);
                break;
            }
        }
    }
}
