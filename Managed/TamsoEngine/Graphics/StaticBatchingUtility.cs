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

            List<MeshSubsetCombineUtility.MeshInstance> meshes = new List<MeshSubsetCombineUtility.MeshInstance>();
            List<MeshSubsetCombineUtility.SubMeshInstance> subMeshes = new List<MeshSubsetCombineUtility.SubMeshInstance>();
            List<Part> subMeshParts = new List<Part>();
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
                    MakeBatch(meshes, subMeshes, subMeshParts, rootTransform, batchIndex);
                    batchIndex++;
                    meshes.Clear();
                    subMeshes.Clear();
                    subMeshParts.Clear();
                    batchVertexCount = 0;
                }

                MeshSubsetCombineUtility.MeshInstance meshRecord = new MeshSubsetCombineUtility.MeshInstance();
                meshRecord.meshInstanceID = mesh.GetInstanceIdentifier();
                meshRecord.transform = inverseRoot * part.filter.transform.localToWorldMatrix;
                meshRecord.lightmapTilingOffset = renderer.lightmapTilingOffset;
                meshes.Add(meshRecord);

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
                for (int j = 0; j < System.Math.Min(materials.Length, subMeshCount); j++)
                {
                    MeshSubsetCombineUtility.SubMeshInstance subMeshRecord = new MeshSubsetCombineUtility.SubMeshInstance();
                    subMeshRecord.meshInstanceID = meshRecord.meshInstanceID;
                    subMeshRecord.vertexOffset = batchVertexCount;
                    subMeshRecord.gameObjectInstanceID = part.gameObject.GetInstanceIdentifier();
                    subMeshRecord.subMeshIndex = j;
                    subMeshRecord.transform = meshRecord.transform;
                    subMeshes.Add(subMeshRecord);
                    subMeshParts.Add(part);
                }
                batchVertexCount += vertexCount;
            }
            MakeBatch(meshes, subMeshes, subMeshParts, rootTransform, batchIndex);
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
            System.Array.Sort(keys, parts);
            for (int i = 0; i < gos.Length; i++)
                gos[i] = parts[i].gameObject;
            return parts;
        }

        static void MakeBatch(List<MeshSubsetCombineUtility.MeshInstance> meshes,
                              List<MeshSubsetCombineUtility.SubMeshInstance> subMeshes, List<Part> subMeshParts,
                              Transform staticBatchRootTransform, int batchIndex)
        {
            if (meshes.Count < 2)
                return;
            MeshSubsetCombineUtility.MeshInstance[] meshRecords = meshes.ToArray();
            MeshSubsetCombineUtility.SubMeshInstance[] subMeshRecords = subMeshes.ToArray();
            string name = CombinedMeshPrefix + (staticBatchRootTransform != null ? staticBatchRootTransform.name : NoRootName) +
                          CombinedMeshSuffix;
            if (batchIndex > 0)
                name += " " + (batchIndex + 1);

            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshRecords, name);
            StaticBatchingUtility.InternalCombineIndices(subMeshRecords, combined);
            for (int i = 0; i < subMeshRecords.Length; i++)
            {
                Part part = subMeshParts[i];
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
