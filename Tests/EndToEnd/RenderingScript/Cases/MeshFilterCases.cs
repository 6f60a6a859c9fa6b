using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Mesh filters and what they hand to their game object's mesh renderer.
    public static class MeshFilterCases
    {
        static MeshFilter NewFilter(string name)
        {
            GameObject gameObject = new GameObject(name);
            MeshFilter filter = gameObject.AddComponent<MeshFilter>();
            gameObject.AddComponent<MeshRenderer>();
            return filter;
        }

        // Reading mesh copies a shared mesh with vertices once; the copy is the filter's own.
        public static IEnumerator Instances(CaseTable t)
        {
            Mesh shared = MeshCases.Quad();
            MeshFilter first = NewFilter("First");
            MeshFilter second = NewFilter("Second");
            first.sharedMesh = shared;
            second.sharedMesh = shared;
            Mesh copy = first.mesh;
            t.True("a copy", copy != shared);
            t.Text("named after the shared mesh", copy.name, "Quad Instance");
            t.Equal("with its vertices", copy.vertexCount, 4);
            t.True("the same copy on the second read", first.mesh == copy);
            t.True("sharedMesh returns the copy", first.sharedMesh == copy);
            t.Equal("which the renderer draws", RenderingProbe.RendererMeshID(first.GetComponent<Renderer>()), copy.GetInstanceIdentifier());
            t.True("the other filter keeps the shared mesh", second.sharedMesh == shared);

            MeshFilter empty = NewFilter("Empty");
            Mesh made = empty.mesh;
            t.True("a filter without a mesh makes one", made != null);
            t.Text("named after its game object", made.name, "Empty");
            t.Equal("empty", made.vertexCount, 0);
            t.True("and keeps it", empty.mesh == made);

            MeshFilter taker = NewFilter("Taker");
            Mesh bare = new Mesh();
            bare.name = "Bare";
            taker.sharedMesh = bare;
            t.True("a mesh without vertices is taken over", taker.mesh == bare);
            t.Text("renamed after the game object", bare.name, "Taker");
            yield return null;
        }

        public static IEnumerator Shared(CaseTable t)
        {
            MeshFilter filter = NewFilter("Filter");
            t.True("no mesh at first", filter.sharedMesh == null);
            Mesh quad = MeshCases.Quad();
            filter.mesh = quad;
            t.True("mesh set assigns the mesh as it is", filter.sharedMesh == quad);
            Renderer renderer = filter.GetComponent<Renderer>();
            t.Equal("the renderer draws it", RenderingProbe.RendererMeshID(renderer), quad.GetInstanceIdentifier());
            filter.sharedMesh = null;
            t.True("null clears it", filter.sharedMesh == null);
            t.Equal("and the renderer's mesh", RenderingProbe.RendererMeshID(renderer), 0);
            filter.sharedMesh = quad;
            Object.DestroyImmediate(quad);
            t.True("a destroyed mesh reads null", filter.sharedMesh == null);
            yield return null;
        }
    }
}
