using System;
using System.Collections;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // Renderers: their materials, settings, property blocks and static batching.
    public static class RendererCases
    {
        static Renderer NewRenderer(string name)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.AddComponent<MeshFilter>().sharedMesh = MeshCases.Quad();
            return gameObject.AddComponent<MeshRenderer>();
        }

        public static IEnumerator Materials(CaseTable t)
        {
            Renderer renderer = NewRenderer("Renderer");
            Material shared = RenderingProbe.NewMaterial("Shared");
            renderer.sharedMaterial = shared;
            Renderer other = NewRenderer("Other");
            other.sharedMaterial = shared;
            Material own = renderer.material;
            t.True("a copy", own != shared);
            t.Text("named an instance", own.name, "Shared (Instance)");
            t.True("the same object on the second read", renderer.material == own);
            t.True("sharedMaterial then returns it", renderer.sharedMaterial == own);
            t.True("the other renderer keeps the shared material", other.sharedMaterial == shared);
            renderer.material = shared;
            t.True("material set assigns as it is", renderer.sharedMaterial == shared);

            Renderer empty = NewRenderer("Empty");
            empty.sharedMaterials = new Material[0];
            t.True("no shared material on an empty list", empty.sharedMaterial == null);
            t.Equal("and it stays empty", empty.sharedMaterials.Length, 0);
            t.Equal("materials on an empty list is empty", empty.materials.Length, 0);
            Material fallback = empty.material;
            t.True("material on an empty list copies the default material", fallback != null);
            t.True("named an instance", fallback.name.EndsWith(" (Instance)"));
            t.Equal("into one slot", empty.sharedMaterials.Length, 1);
            yield return null;
        }

        public static IEnumerator MaterialLists(CaseTable t)
        {
            Renderer renderer = NewRenderer("Renderer");
            Material a = RenderingProbe.NewMaterial("A"), b = RenderingProbe.NewMaterial("B"), c = RenderingProbe.NewMaterial("C");
            renderer.sharedMaterials = new Material[] { a, b, c };
            renderer.sharedMaterial = c;
            Material[] slots = renderer.sharedMaterials;
            t.Equal("sharedMaterial keeps three slots", slots.Length, 3);
            t.True("and replaces the first", slots[0] == c && slots[1] == b && slots[2] == c);
            t.Raises<NullReferenceException>("null shared materials", "material array is null", () => renderer.sharedMaterials = null);
            t.Raises<NullReferenceException>("null materials", "material array is null", () => renderer.materials = null);
            t.Equal("the list stays", renderer.sharedMaterials.Length, 3);
            Material gone = RenderingProbe.NewMaterial("Gone");
            renderer.sharedMaterials = new Material[] { null, gone };
            TamsoEngine.Object.DestroyImmediate(gone);
            slots = renderer.sharedMaterials;
            t.True("a destroyed material reads null", slots.Length == 2 && slots[0] == null && slots[1] == null);
            renderer.materials = new Material[] { a, b };
            Material[] own = renderer.materials;
            t.True("materials copies every slot", own.Length == 2 && own[0].name == "A (Instance)" && own[1].name == "B (Instance)");
            t.True("into the slots", renderer.sharedMaterials[1] == own[1]);
            yield return null;
        }

        public static IEnumerator Settings(CaseTable t)
        {
            Renderer renderer = NewRenderer("Renderer");
            int[] indices = { -1, 0, 254, 255, 300, -2 };
            int[] stored = { -1, 0, 254, -1, -1, -1 };
            for (int i = 0; i < indices.Length; i++)
            {
                RenderingProbe.ClearLog();
                renderer.lightmapIndex = indices[i];
                t.Equal("lightmap index " + indices[i], renderer.lightmapIndex, stored[i]);
                bool outside = indices[i] < -1 || indices[i] > 255;
                t.Equal("lightmap index " + indices[i] + " logs", RenderingProbe.Count("Lightmap index must be less than 256"), outside ? 1 : 0);
            }
            int[] orders = { 40000, 70000, -1, 32767 };
            int[] read = { -25536, 4464, -1, 32767 };
            for (int i = 0; i < orders.Length; i++)
            {
                renderer.sortingOrder = orders[i];
                t.Equal("sorting order " + orders[i], renderer.sortingOrder, read[i]);
            }
            t.Equal("the default sorting layer", renderer.sortingLayerID, 0);
            t.Text("has no name", renderer.sortingLayerName, "");
            renderer.lightmapTilingOffset = new Vector4(2f, 3f, 0.5f, 0.25f);
            t.Exact("lightmap tiling", renderer.lightmapTilingOffset, new Vector4(2f, 3f, 0.5f, 0.25f));
            renderer.castShadows = false;
            renderer.receiveShadows = false;
            renderer.useLightProbes = true;
            t.True("the switches", !renderer.castShadows && !renderer.receiveShadows && renderer.useLightProbes);
            renderer.lightProbeAnchor = renderer.transform;
            t.True("the anchor", renderer.lightProbeAnchor == renderer.transform);
            renderer.lightProbeAnchor = null;
            t.True("cleared", renderer.lightProbeAnchor == null);
            renderer.transform.position = new Vector3(3f, 0f, 0f);
            t.Near("the matrices follow the transform", renderer.localToWorldMatrix.GetColumn(3).x, 3f, 0);
            t.Near("both ways", renderer.worldToLocalMatrix.GetColumn(3).x, -3f, 0);
            t.Exact("the world bounds", renderer.bounds, new Bounds(new Vector3(3.5f, 0.5f, 0f), new Vector3(1f, 1f, 0f)));
            RenderingProbe.ClearLog();
            renderer.Render(0);
            t.Equal("Render without a pass", RenderingProbe.Count("Render requires material.SetPass before!"), 1);
            yield return null;
        }

        // After SetPass the renderer's mesh is drawn now at its transform, and the device's view
        // and world matrices are the ones from before.
        public static IEnumerator RenderNow(CaseTable t)
        {
            Renderer renderer = NewRenderer("Renderer");
            renderer.transform.position = new Vector3(0.25f, 0f, 0f);
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.MultMatrix(Matrix4x4.TRS(new Vector3(0f, 0.5f, 0f), Quaternion.Identity, Vector3.One));
            GL.Clear(true, true, new Color(0f, 0f, 0f, 1f));
            Matrix4x4 view = RenderingProbe.ViewMatrix();
            Matrix4x4 world = RenderingProbe.WorldMatrix();
            GraphicsCases.Solid("Test/Red", "(1,0,0,1)").SetPass(0);
            renderer.Render(0);
            t.Exact("the quad is drawn where its transform puts it", RenderingProbe.ReadPixel(8, 8), new Color32(255, 0, 0, 255));
            t.Exact("and not left of it", RenderingProbe.ReadPixel(2, 8), new Color32(0, 0, 0, 255));
            t.Exact("the view matrix is restored", RenderingProbe.ViewMatrix(), view);
            t.Exact("and the world matrix", RenderingProbe.WorldMatrix(), world);
            RenderingProbe.ClearPass();
            GL.PopMatrix();
            TamsoEngine.Object.DestroyImmediate(renderer.gameObject);
            yield return null;
        }

        public static IEnumerator PropertyBlocks(CaseTable t)
        {
            Renderer renderer = NewRenderer("Renderer");
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            block.AddFloat("_Glow", 2f);
            MaterialPropertyBlock read = new MaterialPropertyBlock();
            read.AddFloat("_Stale", 1f);
            renderer.GetPropertyBlock(read);
            t.Equal("a renderer without a block empties the destination", read.GetFloat("_Stale"), 0f);
            renderer.SetPropertyBlock(block);
            block.AddFloat("_Later", 3f);
            renderer.GetPropertyBlock(read);
            t.Equal("the renderer's copy", read.GetFloat("_Glow"), 2f);
            t.Equal("taken when it was set", read.GetFloat("_Later"), 0f);
            renderer.SetPropertyBlock(null);
            renderer.GetPropertyBlock(read);
            t.Equal("null removes the renderer's block", read.GetFloat("_Glow"), 0f);
            t.Raises<NullReferenceException>("a null destination", "dest property block is null", () => renderer.GetPropertyBlock(null));
            yield return null;
        }

        // The static batching's own calls.
        static void SetSubsetIndex(Renderer renderer, int index, int subset)
        {
            MethodInfo method = typeof(Renderer).GetMethod("SetSubsetIndex", BindingFlags.Instance | BindingFlags.NonPublic);
            method.Invoke(renderer, new object[] { index, subset });
        }

        static int StaticBatchIndex(Renderer renderer)
        {
            PropertyInfo property = typeof(Renderer).GetProperty("staticBatchIndex", BindingFlags.Instance | BindingFlags.NonPublic);
            return (int)property.GetValue(renderer, null);
        }

        public static IEnumerator Batching(CaseTable t)
        {
            Renderer renderer = NewRenderer("Renderer");
            t.True("never batched", !renderer.isPartOfStaticBatch);
            t.Equal("batch index 0", StaticBatchIndex(renderer), 0);
            t.True("no root", renderer.staticBatchRootTransform == null);
            renderer.staticBatchRootTransform = renderer.transform;
            t.True("a root", renderer.staticBatchRootTransform == renderer.transform);
            renderer.sharedMaterials = new Material[2];
            RenderingProbe.ClearLog();
            SetSubsetIndex(renderer, 4, 1);
            t.Equal("the list grows to hold the index", renderer.sharedMaterials.Length, 5);
            t.Text("without a word", RenderingProbe.LogText(), "");
            foreach (int[] pair in new int[][] { new int[] { -1, 0 }, new int[] { 0, -1 } })
            {
                RenderingProbe.ClearLog();
                SetSubsetIndex(renderer, pair[0], pair[1]);
                t.True("negative indices " + pair[0] + ", " + pair[1] + " are refused", RenderingProbe.LogText().Length > 0);
            }
            yield return null;
        }
    }
}
