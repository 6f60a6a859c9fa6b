using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Static batching at run time: the order of the renderers, the batches under the vertex limit,
    // their names, the materials trimmed to the submeshes and the batch root.
    public static class StaticBatchingCases
    {
        // A mesh of count vertices along x and one triangle per given submesh.
        static Mesh Strip(int count, int subMeshCount)
        {
            Mesh mesh = new Mesh();
            Vector3[] vertices = new Vector3[count];
            for (int i = 0; i < count; i++)
                vertices[i] = new Vector3(i * 0.001f, (i % 2) * 0.5f, 0f);
            mesh.vertices = vertices;
            mesh.subMeshCount = subMeshCount;
            for (int s = 0; s < subMeshCount; s++)
                mesh.SetTriangles(new int[] { 0, 1, 2 }, s);
            return mesh;
        }

        static MeshRenderer Static(string name, Mesh mesh, Material[] materials, Vector3 position)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = position;
            gameObject.AddComponent<MeshFilter>().sharedMesh = mesh;
            MeshRenderer renderer = gameObject.AddComponent<MeshRenderer>();
            renderer.sharedMaterials = materials;
            return renderer;
        }

        static MeshRenderer Static(string name, Mesh mesh, Material material)
        {
            return Static(name, mesh, new Material[] { material }, new Vector3(0f, 0f, 0f));
        }

        static Mesh MeshOf(Renderer renderer)
        {
            return renderer.gameObject.GetComponent<MeshFilter>().sharedMesh;
        }

        public static IEnumerator Order(CaseTable t)
        {
            Material first = RenderingProbe.NewMaterial("First");
            Material second = RenderingProbe.NewMaterial("Second");
            Material low = first.GetInstanceIdentifier() < second.GetInstanceIdentifier() ? first : second;
            Material high = low == first ? second : first;
            Material[] highOnly = { high };
            Material[] lowOnly = { low };
            MeshRenderer a = Static("A", Strip(3, 1), highOnly, new Vector3(10f, 0f, 0f));
            MeshRenderer b = Static("B", Strip(4, 1), lowOnly, new Vector3(20f, 0f, 0f));
            b.lightmapIndex = 4;
            MeshRenderer c = Static("C", Strip(5, 1), lowOnly, new Vector3(30f, 0f, 0f));
            c.lightmapIndex = 2;
            GameObject[] gos = { a.gameObject, b.gameObject, c.gameObject };
            StaticBatchingUtility.Combine(gos, null);
            t.True("by material, then by lightmap", gos[0] == c.gameObject && gos[1] == b.gameObject && gos[2] == a.gameObject);
            // Each renderer draws its own vertices, placed by its own matrix, after the reordering.
            t.Near("the first renderer's vertices", a.bounds.center, new Vector3(10.001f, 0.25f, 0f), 1e-4f);
            t.Near("the second renderer's vertices", b.bounds.center, new Vector3(20.001f, 0.25f, 0f), 1e-4f);
            t.Near("the third renderer's vertices", c.bounds.center, new Vector3(30.001f, 0.25f, 0f), 1e-4f);
            t.True("the combined renderers share one mesh", MeshOf(a) == MeshOf(b) && MeshOf(b) == MeshOf(c));
            t.Equal("the name of the first batch without a root", MeshOf(a).name, "Combined Mesh (root: scene)");
            t.True("part of a static batch", a.isPartOfStaticBatch && b.isPartOfStaticBatch && c.isPartOfStaticBatch);
            t.True("no root", a.staticBatchRootTransform == null);
            t.Equal("three submeshes", MeshOf(a).subMeshCount, 3);
            yield return null;

            Mesh alone = Strip(3, 1);
            MeshRenderer single = Static("Single", alone, low);
            StaticBatchingUtility.Combine(new GameObject[] { single.gameObject }, null);
            t.True("one renderer keeps its mesh", MeshOf(single) == alone && !single.isPartOfStaticBatch);
            yield return null;
        }

        public static IEnumerator Batches(CaseTable t)
        {
            Material material = RenderingProbe.NewMaterial("Batch");
            MeshRenderer[] three = { Static("30k 1", Strip(30000, 1), material), Static("30k 2", Strip(30000, 1), material),
                                     Static("30k 3", Strip(30000, 1), material) };
            Mesh third = MeshOf(three[2]);
            StaticBatchingUtility.Combine(new GameObject[] { three[0].gameObject, three[1].gameObject, three[2].gameObject }, null);
            t.True("the first two in batch 0", MeshOf(three[0]) == MeshOf(three[1]) && MeshOf(three[0]) != third);
            t.Equal("batch 0 has no number", MeshOf(three[0]).name, "Combined Mesh (root: scene)");
            t.True("the third alone keeps its mesh", MeshOf(three[2]) == third && !three[2].isPartOfStaticBatch);
            yield return null;

            // Past the limit on its own: closes an empty batch 0 and sits alone in batch 1; batch 2
            // holds two of 30000.
            Mesh huge = Strip(64001, 1);
            GameObject root = new GameObject("Root");
            MeshRenderer big = Static("Past the limit", huge, new Material[] { material }, new Vector3(0f, 0f, 0f));
            MeshRenderer[] more = { Static("More 1", Strip(30000, 1), material), Static("More 2", Strip(30000, 1), material) };
            foreach (Renderer renderer in new Renderer[] { big, more[0], more[1] })
                renderer.transform.parent = root.transform;
            StaticBatchingUtility.Combine(new GameObject[] { big.gameObject, more[0].gameObject, more[1].gameObject }, root);
            t.True("a mesh past the limit is never combined", MeshOf(big) == huge && !big.isPartOfStaticBatch);
            t.Equal("the third batch is numbered 3", MeshOf(more[0]).name, "Combined Mesh (root: Root) 3");
            t.True("the root", more[0].staticBatchRootTransform == root.transform);
            yield return null;
        }

        public static IEnumerator MaterialsAndRoot(CaseTable t)
        {
            Material material = RenderingProbe.NewMaterial("Sub");
            GameObject root = new GameObject("Root");
            root.transform.position = new Vector3(10f, 0f, 0f);
            MeshRenderer three = Static("Three", Strip(3, 2), new Material[] { material, material, material }, new Vector3(11f, 0f, 0f));
            MeshRenderer one = Static("One", Strip(3, 2), new Material[] { material }, new Vector3(12f, 0f, 0f));
            three.transform.parent = root.transform;
            one.transform.parent = root.transform;
            RenderingProbe.ClearLog();
            StaticBatchingUtility.Combine(root);
            t.Equal("more materials than submeshes are trimmed", three.sharedMaterials.Length, 2);
            t.Equal("with a warning", RenderingProbe.Count("Mesh has more materials (3) than subsets (2)"), 1);
            Mesh combined = MeshOf(one);
            t.True("both combined", combined == MeshOf(three) && one.isPartOfStaticBatch);
            t.Equal("one submesh per material that draws", combined.subMeshCount, 3);
            t.Exact("the vertices in the root's space", combined.bounds.center, new Vector3(1.5f + 0.001f, 0.25f, 0f));
            t.True("the root", one.staticBatchRootTransform == root.transform);
            t.True("the combined mesh is not readable", !combined.isReadable);
            yield return null;
        }

        // What each game object brings is read before the batches are planned: game objects
        // without a filter, mesh, readable mesh, renderer or enabled renderer, or already batched,
        // are skipped and keep their state; the sort reads the renderer only through a filter.
        public static IEnumerator SkippedGameObjects(CaseTable t)
        {
            Material first = RenderingProbe.NewMaterial("Kept First");
            Material second = RenderingProbe.NewMaterial("Kept Second");
            Material low = first.GetInstanceIdentifier() < second.GetInstanceIdentifier() ? first : second;
            Material high = low == first ? second : first;
            MeshRenderer a = Static("Batched A", Strip(3, 1), high);
            MeshRenderer b = Static("Batched B", Strip(3, 1), high);

            GameObject rendererOnly = new GameObject("Renderer without filter");
            MeshRenderer unfiltered = rendererOnly.AddComponent<MeshRenderer>();
            unfiltered.sharedMaterials = new Material[] { low };
            unfiltered.lightmapIndex = 2;
            GameObject filterOnly = new GameObject("Filter without renderer");
            Mesh unrendered = Strip(3, 1);
            filterOnly.AddComponent<MeshFilter>().sharedMesh = unrendered;
            MeshRenderer meshless = Static("No mesh", null, low);
            Mesh closed = Strip(3, 1);
            closed.UploadMeshData(true);
            MeshRenderer unreadable = Static("Unreadable mesh", closed, low);
            Mesh disabledMesh = Strip(3, 1);
            MeshRenderer disabled = Static("Disabled", disabledMesh, low);
            disabled.lightmapIndex = 3;
            disabled.enabled = false;
            MeshRenderer lit = Static("Lightmapped", Strip(3, 1), low);
            lit.lightmapIndex = 1;
            MeshRenderer[] earlier = { Static("Earlier 1", Strip(3, 1), low), Static("Earlier 2", Strip(3, 1), low) };
            StaticBatchingUtility.Combine(new GameObject[] { earlier[0].gameObject, earlier[1].gameObject }, null);
            Mesh earlierMesh = MeshOf(earlier[0]);
            MeshRenderer noMaterials = Static("No materials", Strip(3, 1), new Material[0], new Vector3(0f, 0f, 0f));
            Mesh noMaterialsMesh = MeshOf(noMaterials);

            GameObject[] gos = { a.gameObject, rendererOnly, b.gameObject, disabled.gameObject, lit.gameObject,
                                 filterOnly, meshless.gameObject, unreadable.gameObject, earlier[0].gameObject,
                                 noMaterials.gameObject };
            StaticBatchingUtility.Combine(gos, null);
            // Three without a first material (key 0) side by side; the renderer without a filter is
            // among them, although its own material and lightmap would sort it with "Lightmapped".
            int none = Array.IndexOf(gos, filterOnly);
            t.True("a renderer without a filter sorts as none", Math.Abs(Array.IndexOf(gos, rendererOnly) - none) <= 2 &&
                                                                 Math.Abs(Array.IndexOf(gos, noMaterials.gameObject) - none) <= 2);
            t.True("by lightmap within a material", Array.IndexOf(gos, lit.gameObject) == Array.IndexOf(gos, disabled.gameObject) - 1);
            t.Equal("one material side by side", Math.Abs(Array.IndexOf(gos, a.gameObject) - Array.IndexOf(gos, b.gameObject)), 1);
            Mesh combined = MeshOf(a);
            t.True("the batchable ones share one mesh", combined == MeshOf(b) && combined == MeshOf(lit) && a.isPartOfStaticBatch);
            t.Equal("their vertices, the one without materials too", combined.vertexCount, 12);
            t.Equal("one submesh per drawn material", combined.subMeshCount, 3);
            t.True("no materials: the mesh is combined, the renderer not re-pointed",
                   MeshOf(noMaterials) == noMaterialsMesh && !noMaterials.isPartOfStaticBatch);
            t.True("a filter without renderer keeps its mesh", filterOnly.GetComponent<MeshFilter>().sharedMesh == unrendered);
            t.True("a renderer without filter stays out", !unfiltered.isPartOfStaticBatch);
            t.True("no mesh stays without", MeshOf(meshless) == null && !meshless.isPartOfStaticBatch);
            t.True("an unreadable mesh is kept", MeshOf(unreadable) == closed && !unreadable.isPartOfStaticBatch);
            t.True("a disabled renderer is kept and stays disabled",
                   MeshOf(disabled) == disabledMesh && !disabled.isPartOfStaticBatch && !disabled.enabled);
            t.True("an earlier batch is kept", MeshOf(earlier[0]) == earlierMesh && earlierMesh != combined);
            yield return null;

            MeshRenderer c = Static("Before null", Strip(3, 1), high);
            MeshRenderer d = Static("After null", Strip(3, 1), low);
            GameObject[] withNull = { c.gameObject, null, d.gameObject };
            t.Raises<ArgumentNullException>("no array at all is refused as a missing argument",
                                            () => StaticBatchingUtility.Combine(null, null));
            t.Raises<NullReferenceException>("a null entry raises", () => StaticBatchingUtility.Combine(withNull, null));
            t.True("before anything is sorted or built", withNull[0] == c.gameObject && MeshOf(c) != MeshOf(d));
            GameObject gone = Static("Destroyed", Strip(3, 1), low).gameObject;
            TamsoEngine.Object.DestroyImmediate(gone);
            t.Raises<NullReferenceException>("so does a destroyed one",
                                             () => StaticBatchingUtility.Combine(new GameObject[] { c.gameObject, gone, d.gameObject }, null));
            t.True("and nothing is built", !c.isPartOfStaticBatch && !d.isPartOfStaticBatch);
            // A missing entry orders as material 0, so one of these arrays is in order by the keys
            // alone, whichever the sign of the material's instance ID.
            MeshRenderer e = Static("Same material", Strip(3, 1), high);
            t.Raises<NullReferenceException>("a null entry first raises",
                                             () => StaticBatchingUtility.Combine(new GameObject[] { null, c.gameObject, e.gameObject }, null));
            t.Raises<NullReferenceException>("a null entry last raises",
                                             () => StaticBatchingUtility.Combine(new GameObject[] { c.gameObject, e.gameObject, null }, null));
            t.True("and neither builds anything", !c.isPartOfStaticBatch && !e.isPartOfStaticBatch);
            yield return null;
        }

        // Without a root the records' matrices are the identity times the world matrices, which
        // turns a -0 translation into +0: vertices at x = -0 whose every product is -0 land at +0.
        public static IEnumerator SignedZeros(CaseTable t)
        {
            Material material = RenderingProbe.NewMaterial("Zeros");
            MeshRenderer[] placed = new MeshRenderer[2];
            for (int i = 0; i < placed.Length; i++)
            {
                Mesh mesh = new Mesh();
                mesh.vertices = new Vector3[] { new Vector3(-0f, -1f, -1f), new Vector3(-0f, -1f, -1f), new Vector3(-0f, -1f, -1f) };
                mesh.triangles = new int[] { 0, 1, 2 };
                placed[i] = Static("Zero " + i, mesh, new Material[] { material }, new Vector3(-0f, 0f, 0f));
            }
            StaticBatchingUtility.Combine(new GameObject[] { placed[0].gameObject, placed[1].gameObject }, null);
            Mesh combined = MeshOf(placed[0]);
            t.True("combined", combined == MeshOf(placed[1]) && placed[0].isPartOfStaticBatch);
            t.Exact("the product's +0", combined.bounds.center, new Vector3(0f, -1f, -1f));
            yield return null;
        }
    }
}
