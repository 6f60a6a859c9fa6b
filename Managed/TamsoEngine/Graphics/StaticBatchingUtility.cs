using System.Collections.Generic;

namespace TamsoEngine
{
    // Merges the meshes of renderers that never move into a few shared meshes, so that renderers
    // of one material draw together from one mesh.
    public sealed partial class StaticBatchingUtility
    {
        // Every game object under the root (every one without a root).
        public static void Combine(GameObject staticBatchRoot)
        {
            StaticBatchBuilder.Combine(staticBatchRoot);
        }

        // The game objects are sorted in place by material, then lightmap.
        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            StaticBatchBuilder.Combine(gos, staticBatchRoot);
        }
    }

    // Plans the batches: sorts the game objects, cuts them into batches under the vertex limit,
    // and re-points each batch's filters and renderers at its combined mesh.
    internal class StaticBatchBuilder
    {
        const int MaxVerticesInBatch = 64000;
        const string CombinedMeshPrefix = "Combined Mesh (root: ";
        const string NoRootName = "scene";
        const string CombinedMeshSuffix = ")";

        // What one game object brings to a batch: its filter and renderer, read once.
        struct Part
        {
            public GameObject gameObject;
            public MeshFilter filter;
            public Renderer renderer;
        }

        public static void Combine(GameObject staticBatchRoot)
        {
            GameObject[] found = (GameObject[])Object.FindObjectsOfType(typeof(GameObject));
            List<GameObject> kept = new List<GameObject>();
            foreach (GameObject gameObject in found)
            {
                if (staticBatchRoot == null || gameObject.transform.IsChildOf(staticBatchRoot.transform))
                    kept.Add(gameObject);
            }
            Combine(kept.ToArray(), staticBatchRoot);
        }

        // The records of the open batch: arrays that grow by doubling and serve batch after batch,
        // filled in place, so that a record is never copied on its way to the native side.
        sealed class OpenBatch
        {
            public MeshSubsetCombineUtility.MeshInstance[] meshes;
            public int meshCount;
            public MeshSubsetCombineUtility.SubMeshInstance[] subMeshes;
            // The part of each sub-mesh record, index for index.
            public Part[] subMeshParts;
            public int subMeshCount;

            public OpenBatch(int capacity)
            {
                meshes = new MeshSubsetCombineUtility.MeshInstance[capacity];
                subMeshes = new MeshSubsetCombineUtility.SubMeshInstance[capacity];
                subMeshParts = new Part[capacity];
            }

            public int AddMesh()
            {
                if (meshCount == meshes.Length)
                    System.Array.Resize(ref meshes, 2 * meshCount + 1);
                return meshCount++;
            }

            public int AddSubMesh(Part part)
            {
                if (subMeshCount == subMeshes.Length)
                {
                    System.Array.Resize(ref subMeshes, 2 * subMeshCount + 1);
                    System.Array.Resize(ref subMeshParts, subMeshes.Length);
                }
                subMeshParts[subMeshCount] = part;
                return subMeshCount++;
            }

            public void Clear()
            {
                meshCount = 0;
                subMeshCount = 0;
            }
        }

        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            Matrix4x4 inverseRoot = Matrix4x4.Identity;
            Transform rootTransform = null;
            if (staticBatchRoot != null)
            {
                inverseRoot = staticBatchRoot.transform.worldToLocalMatrix;
                rootTransform = staticBatchRoot.transform;
            }
            Part[] parts = SortByMaterialAndLightmap(gos);

            OpenBatch batch = new OpenBatch(parts.Length);
            int batchIndex = 0;
            int batchVertexCount = 0;
            foreach (Part part in parts)
            {
                if (part.filter == null)
                    continue;
                Mesh mesh = part.filter.sharedMesh;
                if (mesh == null || !mesh.canAccess)
                    continue;
                Renderer renderer = part.renderer;
                if (renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;

                int vertexCount = mesh.vertexCount;
                if (batchVertexCount + vertexCount > MaxVerticesInBatch)
                {
                    MakeBatch(batch, rootTransform, batchIndex);
                    batchIndex++;
                    batch.Clear();
                    batchVertexCount = 0;
                }

                int meshInstanceID = mesh.GetInstanceIdentifier();
                int m = batch.AddMesh();
                batch.meshes[m].meshInstanceID = meshInstanceID;
                batch.meshes[m].transform = inverseRoot * part.filter.transform.localToWorldMatrix;
                batch.meshes[m].lightmapTilingOffset = renderer.lightmapTilingOffset;

                Material[] materials = renderer.sharedMaterials;
                int subMeshCount = mesh.subMeshCount;
                if (materials.Length > subMeshCount)
                {
                    Debug.LogWarningMessage("Mesh has more materials (" + materials.Length + ") than subsets (" + subMeshCount +
                                            ")", renderer);
                    Material[] kept = new Material[subMeshCount];
                    System.Array.Copy(materials, kept, subMeshCount);
                    renderer.sharedMaterials = kept;
                    materials = kept;
                }
                int gameObjectInstanceID = part.gameObject.GetInstanceIdentifier();
                for (int j = 0; j < System.Math.Min(materials.Length, subMeshCount); j++)
                {
                    int k = batch.AddSubMesh(part);
                    batch.subMeshes[k].meshInstanceID = meshInstanceID;
                    batch.subMeshes[k].vertexOffset = batchVertexCount;
                    batch.subMeshes[k].gameObjectInstanceID = gameObjectInstanceID;
                    batch.subMeshes[k].subMeshIndex = j;
                    batch.subMeshes[k].transform = batch.meshes[m].transform;
                }
                batchVertexCount += vertexCount;
            }
            MakeBatch(batch, rootTransform, batchIndex);
        }

        // Sorts gos in place by the instance ID of the first material, then the lightmap index,
        // both ascending (equal keys in any order). Each game object's keys are read once rather
        // than at every comparison. A null entry raises NullReferenceException.
        static Part[] SortByMaterialAndLightmap(GameObject[] gos)
        {
            Part[] parts = new Part[gos.Length];
            long[] keys = new long[gos.Length];
            for (int i = 0; i < gos.Length; i++)
            {
                GameObject gameObject = gos[i];
                MeshFilter filter = gameObject.GetComponent(typeof(MeshFilter)) as MeshFilter;
                Renderer renderer = filter == null ? null : filter.renderer;
                parts[i].gameObject = gameObject;
                parts[i].filter = filter;
                parts[i].renderer = renderer;
                // The material ID in the high word; the lightmap index, its sign bit flipped, in the
                // low one, so that one signed comparison orders both.
                keys[i] = ((long)GetMaterialId(renderer) << 32) | (uint)(GetLightmapIndex(renderer) ^ int.MinValue);
            }
            // Objects of one material and lightmap, the usual case, need no sort.
            bool sorted = true;
            for (int i = 1; i < keys.Length && sorted; i++)
                sorted = keys[i - 1] <= keys[i];
            if (!sorted)
                System.Array.Sort(keys, parts);
            for (int i = 0; i < gos.Length; i++)
                gos[i] = parts[i].gameObject;
            return parts;
        }

        // The first count elements of the array: the array itself when it holds no more.
        static T[] Exactly<T>(T[] array, int count)
        {
            if (array.Length == count)
                return array;
            T[] exact = new T[count];
            System.Array.Copy(array, exact, count);
            return exact;
        }

        static void MakeBatch(OpenBatch batch, Transform staticBatchRootTransform, int batchIndex)
        {
            if (batch.meshCount < 2)
                return;
            MeshSubsetCombineUtility.MeshInstance[] meshRecords = Exactly(batch.meshes, batch.meshCount);
            MeshSubsetCombineUtility.SubMeshInstance[] subMeshRecords = Exactly(batch.subMeshes, batch.subMeshCount);
            string name = CombinedMeshPrefix + (staticBatchRootTransform != null ? staticBatchRootTransform.name : NoRootName) +
                          CombinedMeshSuffix;
            if (batchIndex > 0)
                name += " " + (batchIndex + 1);

            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshRecords, name);
            StaticBatchingUtility.InternalCombineIndices(subMeshRecords, combined);
            for (int i = 0; i < subMeshRecords.Length; i++)
            {
                Part part = batch.subMeshParts[i];
                part.filter.sharedMesh = combined;
                Renderer renderer = part.renderer;
                renderer.SetSubsetIndex(subMeshRecords[i].subMeshIndex, i);
                renderer.staticBatchRootTransform = staticBatchRootTransform;
                renderer.enabled = false;
                renderer.enabled = true;
            }
        }

        // 0 without a renderer or a first material.
        static int GetMaterialId(Renderer renderer)
        {
            if (renderer == null)
                return 0;
            Material material = renderer.sharedMaterial;
            return material == null ? 0 : material.GetInstanceIdentifier();
        }

        static int GetLightmapIndex(Renderer renderer)
        {
            return renderer == null ? -1 : renderer.lightmapIndex;
        }
    }
}
