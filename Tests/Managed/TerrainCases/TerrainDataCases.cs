using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class TerrainDataCases
    {
        // A script-made asset is the smallest grid at unit scale, every height 0.
        public static void Creation(CaseTable t)
        {
            TerrainData data = new TerrainData();
            t.Equal("heightmapWidth", data.heightmapWidth, 33);
            t.Equal("heightmapHeight", data.heightmapHeight, 33);
            t.Equal("heightmapResolution", data.heightmapResolution, 33);
            t.Exact("size", data.size, new Vector3(32f, 1f, 32f));
            t.Exact("heightmapScale", data.heightmapScale, new Vector3(1f, 1f, 1f));
            t.Exact("a height", data.GetHeight(7, 9), 0f);
            t.True("no physic material", data.physicMaterial == null);
            t.True("no trees", !data.HasTreeInstances());
            data.RecalculateTreePositions();
            t.True("still none", !data.HasTreeInstances());
        }

        public static void Resolution(CaseTable t)
        {
            TerrainData data = new TerrainData();
            int[,] cases = { { 0, 33 }, { 34, 33 }, { 100, 129 }, { 512, 513 }, { 513, 513 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                t.Equal("GetAdjustedSize " + cases[i, 0], data.GetAdjustedSize(cases[i, 0]), cases[i, 1]);
                data.heightmapResolution = cases[i, 0];
                t.Equal("heightmapResolution " + cases[i, 0], data.heightmapResolution, cases[i, 1]);
            }
            data.size = new Vector3(1000f, 600f, 1000f);
            t.Exact("size", data.size, new Vector3(1000f, 600f, 1000f));
            t.Exact("heightmapScale", data.heightmapScale, new Vector3(1000f / 512f, 600f, 1000f / 512f));
        }

        public static void Users(CaseTable t)
        {
            TerrainData data = new TerrainData();
            GameObject user = new GameObject("User");
            data.AddUser(user);
            data.AddUser(user);
            t.True("listed", data.HasUser(user));
            data.RemoveUser(user);
            t.True("removed once", !data.HasUser(user));
            TamsoEngine.Object.DestroyImmediate(user);
        }

        // Heights are [y, x], normalized, rounded to the stored steps and clamped.
        public static void Heights(CaseTable t)
        {
            TerrainData data = new TerrainData();
            data.size = new Vector3(32f, 10f, 32f);
            data.SetHeights(4, 6, new float[,] { { 0.5f, 1.5f, -0.2f }, { 0.25f, 1f, 0f } });
            float[,] read = data.GetHeights(4, 6, 3, 2);
            t.Equal("rows", read.GetLength(0), 2);
            t.Equal("columns", read.GetLength(1), 3);
            t.Exact("0.5", read[0, 0], 0.5f);
            t.Exact("1.5 stores the top", read[0, 1], 1f);
            t.Exact("-0.2 stores 0", read[0, 2], 0f);
            t.Exact("the second row", read[1, 0], 8192f / 32766f);
            t.Exact("world height of (4, 6)", data.GetHeight(4, 6), 16383f * 10f / 32766f);
            t.Exact("world height of (5, 6)", data.GetHeight(5, 6), 10f);
            t.Exact("clamped to (0, 32)", data.GetHeight(-5, 10000), data.GetHeight(0, 32));
            t.Exact("the last sample", data.GetInterpolatedHeight(1f, 1f), data.GetHeight(32, 32));
            float[,] whole = data.GetHeights(0, 0, 33, 33);
            t.Exact("the whole map", whole[7, 5], 1f);
            data.SetHeightsDelayLOD(0, 0, new float[,] { { 0.75f } });
            t.Exact("delayed", data.GetHeights(0, 0, 1, 1)[0, 0], 24575f / 32766f);
            t.True("steepness is an angle", data.GetSteepness(0.15f, 0.2f) > 0f);
            Vector3 normal = data.GetInterpolatedNormal(0.15f, 0.2f);
            t.True("the normal is a unit vector", Mathf.Abs(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z - 1f) < 1e-5f);
        }

        public static void RegionsOutside(CaseTable t)
        {
            TerrainData data = new TerrainData();
            const string outside = "Trying to access out-of-bounds terrain height information.";
            t.Raises<TamsoException>("one column too many", outside, () => data.GetHeights(1, 0, 33, 1));
            t.Raises<TamsoException>("a negative base", outside, () => data.GetHeights(0, -1, 1, 1));
            t.Raises<TamsoException>("a negative width", outside, () => data.GetHeights(2, 2, -1, 1));
            t.Raises<Exception>("writing past the width", () => data.SetHeights(31, 0, new float[1, 3]));
            t.Raises<NullReferenceException>("no array", () => data.SetHeights(0, 0, null));
            t.Exact("nothing was written", data.GetHeight(31, 0), 0f);
        }

        // Trees cross whole and are clamped into place when set, not placed on the ground.
        public static void TreeInstances(CaseTable t)
        {
            TerrainData data = new TerrainData();
            t.Equal("none at first", data.treeInstances.Length, 0);
            TreeInstance tree = new TreeInstance();
            tree.position = new Vector3(1.5f, -2f, 0.5f);
            tree.widthScale = 2f;
            tree.color = new Color(2f, 0.5f, -1f, 1f);
            tree.index = 3;
            tree.cameraDistance = 7f;
            data.treeInstances = new TreeInstance[] { tree, new TreeInstance() };
            TreeInstance[] read = data.treeInstances;
            t.Equal("two trees", read.Length, 2);
            t.Exact("clamped position", read[0].position, new Vector3(1f, 0f, 0.5f));
            t.Exact("widthScale", read[0].widthScale, 2f);
            t.Exact("colour in bytes", read[0].color, new Color(1f, 127f / 255f, 0f, 1f));
            t.Equal("no prototypes: index -1", read[0].index, -1);
            t.Exact("the camera distance crosses too", read[0].cameraDistance, 7f);
            t.True("trees", data.HasTreeInstances());
            t.Raises<NullReferenceException>("a null array", "(null)", () => data.treeInstances = null);
            t.Equal("still two", data.treeInstances.Length, 2);
        }

        public static void TreeData(CaseTable t)
        {
            GameObject gameObject = new GameObject("Tree", typeof(Tree));
            Tree tree = gameObject.GetComponent<Tree>();
            t.True("no data", tree.data == null);
            tree.data = null;
            t.True("still none after an assignment", tree.data == null);
            TamsoEngine.Object.DestroyImmediate(gameObject);
            t.Raises<NullReferenceException>("a destroyed tree", () => { object unused = tree.data; });
        }
    }
}
