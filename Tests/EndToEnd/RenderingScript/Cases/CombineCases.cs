using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Combining meshes through CombineInstance records.
    public static class CombineCases
    {
        static CombineInstance Instance(Mesh mesh, Vector3 offset)
        {
            CombineInstance instance = new CombineInstance();
            instance.mesh = mesh;
            instance.transform = Matrix4x4.TRS(offset, Quaternion.Identity, Vector3.One);
            return instance;
        }

        static string Describe(Mesh mesh)
        {
            string text = mesh.vertexCount + " vertices, " + mesh.subMeshCount + " submeshes:";
            for (int i = 0; i < mesh.subMeshCount; i++)
                text += " " + mesh.GetTriangles(i).Length;
            Vector3[] vertices = mesh.vertices;
            if (vertices.Length > 0)
                text += " last " + vertices[vertices.Length - 1];
            return text;
        }

        // The shorter forms are the three-argument one with the missing flags true.
        public static IEnumerator Forms(CaseTable t)
        {
            Mesh quad = MeshCases.Quad();
            CombineInstance[] inputs = { Instance(quad, Vector3.Zero), Instance(quad, new Vector3(5f, 0f, 0f)) };
            Mesh one = new Mesh(), merged = new Mesh(), two = new Mesh(), separate = new Mesh(), asIs = new Mesh();
            one.CombineMeshes(inputs);
            merged.CombineMeshes(inputs, true, true);
            two.CombineMeshes(inputs, false);
            separate.CombineMeshes(inputs, false, true);
            asIs.CombineMeshes(inputs, true, false);
            t.Text("one argument", Describe(one), Describe(merged));
            t.Text("merged and placed", Describe(merged), "8 vertices, 1 submeshes: 12 last (5.0, 1.0, 0.0)");
            t.Text("two arguments", Describe(two), Describe(separate));
            t.Text("a submesh an input", Describe(separate), "8 vertices, 2 submeshes: 6 6 last (5.0, 1.0, 0.0)");
            t.Text("the matrices unused", Describe(asIs), "8 vertices, 1 submeshes: 12 last (0.0, 1.0, 0.0)");
            t.Exact("the bounds are recalculated", merged.bounds, new Bounds(new Vector3(3f, 0.5f, 0f), new Vector3(6f, 1f, 0f)));
            yield return null;
        }

        public static IEnumerator Instances(CaseTable t)
        {
            CombineInstance empty = new CombineInstance();
            t.True("a default record has no mesh", empty.mesh == null);
            t.Equal("submesh 0", empty.subMeshIndex, 0);
            t.Exact("and the zero matrix", empty.transform, new Matrix4x4());
            Mesh quad = MeshCases.Quad();
            CombineInstance instance = new CombineInstance();
            instance.mesh = quad;
            instance.subMeshIndex = 2;
            t.True("the mesh by instance ID", instance.mesh == quad);
            t.Equal("the submesh", instance.subMeshIndex, 2);
            Object.DestroyImmediate(quad);
            t.True("a mesh destroyed after reads back null", instance.mesh == null);
            instance.mesh = quad;
            t.True("a destroyed mesh stores none", instance.mesh == null);
            Mesh other = MeshCases.Quad();
            instance.mesh = other;
            instance.mesh = null;
            t.True("null stores none", instance.mesh == null);
            yield return null;
        }

        public static IEnumerator Refusals(CaseTable t)
        {
            Mesh quad = MeshCases.Quad();
            Mesh target = MeshCases.Quad();
            target.name = "Target";
            RenderingProbe.ClearLog();
            target.CombineMeshes(new CombineInstance[] { Instance(quad, Vector3.Zero), Instance(target, Vector3.Zero) });
            t.Equal("an input that is the target is refused",
                    RenderingProbe.Count("Cannot combine into a mesh that is also in the CombineInstances input: Target"), 1);
            t.Equal("leaving it unchanged", target.vertexCount, 4);
            t.Equal("with its triangles", target.triangles.Length, 6);

            RenderingProbe.ClearLog();
            CombineInstance none = new CombineInstance();
            CombineInstance badSubMesh = Instance(quad, Vector3.Zero);
            badSubMesh.subMeshIndex = 3;
            Mesh result = new Mesh();
            result.CombineMeshes(new CombineInstance[] { none, badSubMesh, Instance(quad, Vector3.One) });
            t.Equal("a null input is skipped with a warning", RenderingProbe.Count("Combine mesh instance 0 is null."), 1);
            t.Equal("a bad submesh is warned about", RenderingProbe.Count("Submesh index 3 is invalid for mesh Quad."), 1);
            t.Equal("the rest is combined", result.vertexCount, 4);

            Mesh locked = MeshCases.Quad();
            locked.name = "Locked";
            locked.UploadMeshData(true);
            RenderingProbe.ClearLog();
            result.CombineMeshes(new CombineInstance[] { Instance(locked, Vector3.Zero) });
            t.Equal("an input without access is refused", RenderingProbe.Count("Cannot combine mesh that does not allow access: Locked"), 1);
            t.Equal("the target keeps its vertices", result.vertexCount, 4);
            RenderingProbe.ClearLog();
            locked.CombineMeshes(new CombineInstance[] { Instance(quad, Vector3.Zero) });
            t.Equal("so is a target without access", RenderingProbe.Count("Cannot combine into mesh that does not allow access: Locked"), 1);
            yield return null;
        }
    }
}
