using System;
using System.Collections;
using System.Reflection;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The mesh calls of scripts: channels, index lists, refusals and skinning data.
    public static class MeshCases
    {
        internal static Mesh Quad()
        {
            Mesh mesh = new Mesh();
            mesh.name = "Quad";
            mesh.vertices = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(1f, 1f, 0f), new Vector3(0f, 1f, 0f) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            return mesh;
        }

        // The accessibility test the engine's own batching reads.
        static bool CanAccess(Mesh mesh)
        {
            PropertyInfo property = typeof(Mesh).GetProperty("canAccess", BindingFlags.Instance | BindingFlags.NonPublic);
            return (bool)property.GetValue(mesh, null);
        }

        static string Join(int[] values)
        {
            string[] texts = new string[values.Length];
            for (int i = 0; i < values.Length; i++)
                texts[i] = values[i].ToString();
            return string.Join(",", texts);
        }

        public static IEnumerator NewMesh(CaseTable t)
        {
            Mesh mesh = new Mesh();
            t.True("readable", mesh.isReadable);
            t.True("accessible", CanAccess(mesh));
            t.Equal("no vertices", mesh.vertices.Length, 0);
            t.Equal("vertex count", mesh.vertexCount, 0);
            t.Equal("one submesh", mesh.subMeshCount, 1);
            t.Exact("empty bounds", mesh.bounds, new Bounds(Vector3.Zero, Vector3.Zero));
            mesh.subMeshCount = 3;
            mesh.Clear();
            t.Equal("Clear leaves one submesh", mesh.subMeshCount, 1);
            for (int topology = 0; topology <= 5; topology++)
                t.Equal("topology " + topology, (int)(MeshTopology)topology, topology);
            t.Equal("strips are 1", (int)MeshTopology.TriangleStrip, 1);
            t.Equal("points are 5", (int)MeshTopology.Points, 5);
            t.Raises<NullReferenceException>("through null", () => { Mesh none = null; int count = none.vertexCount; });
            Object.DestroyImmediate(mesh);
            t.Raises<NullReferenceException>("a destroyed mesh", "", () => { int count = mesh.vertexCount; });
            yield return null;
        }

        // Every channel reads back what was set; an empty or null array removes a channel.
        public static IEnumerator Channels(CaseTable t)
        {
            Mesh mesh = Quad();
            t.Equal("vertex count", mesh.vertexCount, 4);
            t.Exact("positions", mesh.vertices[2], new Vector3(1f, 1f, 0f));
            t.Equal("no normals yet", mesh.normals.Length, 0);
            mesh.normals = new Vector3[] { Vector3.Forward, Vector3.Forward, Vector3.Forward, Vector3.Back };
            t.Exact("normals", mesh.normals[3], Vector3.Back);
            mesh.tangents = new Vector4[] { Vector4.One, Vector4.One, Vector4.One, new Vector4(1f, 2f, 3f, -1f) };
            t.Exact("tangents", mesh.tangents[3], new Vector4(1f, 2f, 3f, -1f));
            mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
            t.Exact("uv", mesh.uv[1], new Vector2(1f, 0f));
            mesh.uv1 = new Vector2[] { new Vector2(0.5f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
            t.Exact("uv1 is uv2", mesh.uv2[0], new Vector2(0.5f, 0f));
            t.Exact("and reads it", mesh.uv1[0], mesh.uv2[0]);
            mesh.colors32 = new Color32[] { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255), new Color32(0, 0, 255, 255), new Color32(1, 2, 3, 4) };
            t.Equal("colors32", mesh.colors32[3].b, (byte)3);
            mesh.colors = new Color[] { Color.Red, Color.Green, Color.Blue, new Color(0.5f, 1.5f, -1f, 1f) };
            t.Exact("colours as 8 bits", mesh.colors[3], new Color(128f / 255f, 1f, 0f, 1f));
            t.Equal("colours32 of the colours", mesh.colors32[3].r, (byte)128);

            mesh.normals = new Vector3[0];
            t.Equal("an empty array removes the normals", mesh.normals.Length, 0);
            mesh.uv2 = null;
            t.Equal("null removes uv2", mesh.uv2.Length, 0);
            t.Equal("the other channels stay", mesh.uv.Length, 4);

            RenderingProbe.ClearLog();
            mesh.uv = new Vector2[3];
            t.Equal("a wrong length is refused", RenderingProbe.Count("Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."), 1);
            t.Equal("keeping the channel", mesh.uv.Length, 4);

            mesh.vertices = new Vector3[] { Vector3.Zero, Vector3.Right, Vector3.Up, Vector3.One, Vector3.One * 2f };
            t.Equal("more vertices resize the channels", mesh.uv.Length, 5);
            mesh.RecalculateBounds();
            t.Exact("bounds of the positions", mesh.bounds, new Bounds(Vector3.One, Vector3.One * 2f));
            mesh.bounds = new Bounds(Vector3.One, Vector3.One);
            t.Exact("bounds as set", mesh.bounds, new Bounds(Vector3.One, Vector3.One));
            mesh.Optimize();
            t.Equal("Optimize changes nothing", mesh.vertexCount, 5);
            t.Equal("and logs nothing", RenderingProbe.LogText().Contains("Optimize") , false);

            mesh.Clear();
            t.Equal("Clear empties the vertices", mesh.vertexCount, 0);
            mesh.vertices = new Vector3[3];
            t.Equal("with the layout kept uv comes back", mesh.uv.Length, 3);
            mesh.Clear(false);
            mesh.vertices = new Vector3[3];
            t.Equal("without the layout it does not", mesh.uv.Length, 0);
            yield return null;
        }

        public static IEnumerator SubMeshes(CaseTable t)
        {
            Mesh mesh = Quad();
            mesh.subMeshCount = 3;
            mesh.SetTriangles(new int[] { 0, 2, 3 }, 2);
            t.Equal("SetTriangles on submesh 2 keeps three", mesh.subMeshCount, 3);
            t.Text("submesh 2", Join(mesh.GetTriangles(2)), "0,2,3");
            t.Text("all triangles in order", Join(mesh.triangles), "0,1,2,0,2,3,0,2,3");
            // A count far past what any index list fills is refused; up to 65535 empty ones are made.
            RenderingProbe.ClearLog();
            mesh.subMeshCount = int.MaxValue;
            t.Equal("int.MaxValue sub-meshes are refused",
                    RenderingProbe.Count("subMeshCount 2147483647 is more than the mesh's 9 indices can fill"), 1);
            t.Equal("keeping the three", mesh.subMeshCount, 3);
            t.Text("and their triangles", Join(mesh.triangles), "0,1,2,0,2,3,0,2,3");
            Mesh empty = new Mesh();
            empty.subMeshCount = 65535;
            t.Equal("65535 empty sub-meshes are made", empty.subMeshCount, 65535);
            RenderingProbe.ClearLog();
            empty.subMeshCount = 65536;
            t.Equal("one more is refused", RenderingProbe.Count("subMeshCount 65536 is more than the mesh's 0 indices can fill"), 1);
            t.Equal("keeping 65535", empty.subMeshCount, 65535);
            Mesh.Destroy(empty);
            mesh.triangles = new int[] { 0, 1, 2 };
            t.Equal("triangles leaves one submesh", mesh.subMeshCount, 1);
            mesh.SetIndices(new int[] { 0, 1, 2 }, MeshTopology.Lines, 0);
            t.Equal("an odd count of line indices is taken", mesh.GetTopology(0), MeshTopology.Lines);
            t.Text("as stored", Join(mesh.GetIndices(0)), "0,1,2");
            RenderingProbe.ClearLog();
            mesh.SetIndices(new int[] { 0, 1, 2, 3 }, MeshTopology.Triangles, 0);
            t.Equal("four triangle indices are refused", RenderingProbe.Count("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."), 1);
            t.Equal("keeping the lines", mesh.GetTopology(0), MeshTopology.Lines);
            mesh.SetIndices(new int[] { 0, 1, 2, 3 }, MeshTopology.Quads, 0);
            t.Text("quads as triangles", Join(mesh.GetTriangles(0)), "0,1,2,0,2,3");
            t.Text("and as stored", Join(mesh.GetIndices(0)), "0,1,2,3");
            yield return null;
        }

        public static IEnumerator Refusals(CaseTable t)
        {
            Mesh mesh = Quad();
            string[] messages = {
                "Failed getting topology. Submesh index is out of bounds.",
                "subMeshCount can't be set to negative value",
                "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
                "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.",
                "Failed setting triangles. Submesh index is out of bounds.",
                "Failed setting triangles. Some indices are referencing out of bounds vertices.",
                "Failed getting triangles. Submesh index is out of bounds.",
                "Failed getting indices. Submesh index is out of bounds."
            };
            Action[] calls = {
                () => t.Equal("GetTopology(-1) is 0", (int)mesh.GetTopology(-1), 0),
                () => mesh.subMeshCount = -1,
                () => mesh.vertices = new Vector3[65536],
                () => mesh.vertices = new Vector3[2],
                () => mesh.SetTriangles(new int[] { 0, 1, 2 }, 1),
                () => mesh.triangles = new int[] { 0, 1, 4 },
                () => mesh.GetTriangles(1),
                () => mesh.GetIndices(-1)
            };
            for (int i = 0; i < messages.Length; i++)
            {
                RenderingProbe.ClearLog();
                calls[i]();
                t.Equal(messages[i], RenderingProbe.Count(messages[i]), 1);
                t.Equal("the mesh keeps its vertices after " + i, mesh.vertexCount, 4);
                t.Equal("and its submesh after " + i, mesh.subMeshCount, 1);
                t.Text("and its triangles after " + i, Join(mesh.triangles), "0,1,2,0,2,3");
            }
            yield return null;
        }

        public static IEnumerator Strips(CaseTable t)
        {
            Mesh mesh = Quad();
            mesh.SetTriangleStrip(new int[] { 0, 1, 2, 3 }, 0);
            t.Text("every second triangle swapped", Join(mesh.triangles), "0,1,2,2,1,3");
            t.Equal("as triangles", mesh.GetTopology(0), MeshTopology.Triangles);
            int[] strip = mesh.GetTriangleStrip(0);
            t.Equal("back as one strip of four indices", strip.Length, 4);
            mesh.SetTriangleStrip(strip, 0);
            t.Equal("of the same two triangles", mesh.triangles.Length, 6);
            mesh.SetTriangleStrip(new int[] { 0, 0, 1, 2 }, 0);
            t.Text("a degenerate window is skipped", Join(mesh.triangles), "1,0,2");
            mesh.vertices = new Vector3[6];
            mesh.triangles = new int[] { 0, 1, 2, 3, 4, 5 };
            mesh.SetTriangleStrip(mesh.GetTriangleStrip(0), 0);
            t.Equal("apart triangles join into one strip of the same two", mesh.triangles.Length, 6);
            t.Equal("an empty submesh gives no strip", new Mesh().GetTriangleStrip(0).Length, 0);
            yield return null;
        }

        // A mesh made unreadable refuses its data and keeps answering the rest.
        public static IEnumerator Unreadable(CaseTable t)
        {
            Mesh mesh = Quad();
            mesh.boneWeights = new BoneWeight[4];
            mesh.bindposes = new Matrix4x4[] { Matrix4x4.Identity };
            mesh.RecalculateBounds();
            mesh.UploadMeshData(true);
            t.True("no longer readable", !mesh.isReadable);
            t.True("nor accessible", !CanAccess(mesh));
            string[] names = { "vertices", "normals", "tangents", "uv", "uv2", "colors", "triangles" };
            Func<int>[] reads = {
                () => mesh.vertices.Length, () => mesh.normals.Length, () => mesh.tangents.Length, () => mesh.uv.Length,
                () => mesh.uv2.Length, () => mesh.colors.Length, () => mesh.triangles.Length
            };
            for (int i = 0; i < names.Length; i++)
            {
                RenderingProbe.ClearLog();
                t.Equal(names[i] + " reads empty", reads[i](), 0);
                t.Equal(names[i] + " is refused", RenderingProbe.Count("Not allowed to access " + names[i] + " on mesh 'Quad'"), 1);
            }
            string[] calls = { "RecalculateBounds()", "RecalculateNormals()", "GetTriangles()", "SetTriangles()", "GetIndices()", "SetIndices()" };
            Action[] actions = {
                () => mesh.RecalculateBounds(), () => mesh.RecalculateNormals(), () => mesh.GetTriangles(0),
                () => mesh.SetTriangles(new int[] { 0, 1, 2 }, 0), () => mesh.GetIndices(0),
                () => mesh.SetIndices(new int[] { 0, 1 }, MeshTopology.Lines, 0)
            };
            for (int i = 0; i < calls.Length; i++)
            {
                RenderingProbe.ClearLog();
                actions[i]();
                t.Equal(calls[i] + " is refused", RenderingProbe.Count("Not allowed to call " + calls[i] + " on mesh 'Quad'"), 1);
            }
            RenderingProbe.ClearLog();
            mesh.vertices = new Vector3[2];
            t.Equal("setting is refused too", RenderingProbe.Count("Not allowed to access vertices on mesh 'Quad'"), 1);
            t.Equal("the vertex count stays", mesh.vertexCount, 4);
            t.Equal("the submesh count", mesh.subMeshCount, 1);
            t.Exact("the bounds", mesh.bounds, new Bounds(new Vector3(0.5f, 0.5f, 0f), new Vector3(1f, 1f, 0f)));
            t.Equal("the bone weights", mesh.boneWeights.Length, 4);
            t.Equal("the bind poses", mesh.bindposes.Length, 1);
            RenderingProbe.ClearLog();
            mesh.MarkDynamic();
            mesh.UploadMeshData(false);
            t.Text("MarkDynamic and UploadMeshData say nothing", RenderingProbe.LogText(), "");
            yield return null;
        }

        public static IEnumerator Skin(CaseTable t)
        {
            Mesh mesh = Quad();
            t.Equal("no skin", mesh.boneWeights.Length, 0);
            BoneWeight weight = new BoneWeight();
            weight.weight0 = 0.75f;
            weight.weight1 = 0.25f;
            weight.boneIndex0 = 1;
            weight.boneIndex1 = 2;
            mesh.boneWeights = new BoneWeight[] { weight, weight, weight, weight };
            BoneWeight stored = mesh.boneWeights[3];
            t.True("copied unchanged", stored.Equals(weight));
            RenderingProbe.ClearLog();
            mesh.boneWeights = new BoneWeight[3];
            t.Equal("a wrong length is refused", RenderingProbe.Count("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."), 1);
            t.Equal("keeping the skin", mesh.boneWeights.Length, 4);
            mesh.boneWeights = null;
            t.Equal("null removes it", mesh.boneWeights.Length, 0);
            Matrix4x4 pose = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.Identity, Vector3.One);
            mesh.bindposes = new Matrix4x4[] { pose, Matrix4x4.Identity, pose };
            t.Equal("any count of bind poses", mesh.bindposes.Length, 3);
            t.Exact("copied unchanged", mesh.bindposes[2], pose);
            mesh.Clear();
            t.Equal("Clear keeps the bind poses", mesh.bindposes.Length, 3);
            yield return null;
        }

        public static IEnumerator BlendShapes(CaseTable t)
        {
            Mesh mesh = Quad();
            t.Equal("none", mesh.blendShapeCount, 0);
            RenderingProbe.SetBlendShapeNames(mesh, new string[] { "Smile", "Blink", "Smile" });
            t.Equal("three", mesh.blendShapeCount, 3);
            t.Text("the second's name", mesh.GetBlendShapeName(1), "Blink");
            t.Equal("the first of a name", mesh.GetBlendShapeIndex("Smile"), 0);
            t.Equal("names compare exactly", mesh.GetBlendShapeIndex("smile"), -1);
            foreach (int index in new int[] { -1, 3 })
                t.Raises<ArgumentException>("index " + index + " is refused", "Blend shape index " + index + " is out of range: the mesh has 3 blend shapes.",
                                            () => mesh.GetBlendShapeName(index));
            yield return null;
        }
    }
}
