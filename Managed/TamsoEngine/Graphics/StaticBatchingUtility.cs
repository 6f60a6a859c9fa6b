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

        // Material instance ID, then lightmap index, ascending.
        internal class RendererOrder : System.Collections.IComparer
        {
            public int Compare(object a, object b)
            {
                if (ReferenceEquals(a, b))
                    return 0;
                Renderer first = GetRenderer(a as GameObject);
                Renderer second = GetRenderer(b as GameObject);
                int byMaterial = GetMaterialId(first).CompareTo(GetMaterialId(second));
                return byMaterial != 0 ? byMaterial : GetLightmapIndex(first).CompareTo(GetLightmapIndex(second));
            }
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
            System.Array.Sort(gos, new RendererOrder());

            List<MeshSubsetCombineUtility.MeshInstance> meshes = new List<MeshSubsetCombineUtility.MeshInstance>();
            List<MeshSubsetCombineUtility.SubMeshInstance> subMeshes = new List<MeshSubsetCombineUtility.SubMeshInstance>();
            List<GameObject> subMeshObjects = new List<GameObject>();
            int batchIndex = 0;
            int batchVertexCount = 0;
            foreach (GameObject gameObject in gos)
            {
                MeshFilter filter = gameObject.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    continue;
                Mesh mesh = filter.sharedMesh;
                if (mesh == null || !mesh.canAccess)
                    continue;
                Renderer renderer = filter.renderer;
                if (renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;

                if (batchVertexCount + mesh.vertexCount > MaxVerticesInBatch)
                {
                    MakeBatch(meshes, subMeshes, subMeshObjects, rootTransform, batchIndex);
                    batchIndex++;
                    meshes.Clear();
                    subMeshes.Clear();
                    subMeshObjects.Clear();
                    batchVertexCount = 0;
                }

                MeshSubsetCombineUtility.MeshInstance meshRecord = new MeshSubsetCombineUtility.MeshInstance();
                meshRecord.meshInstanceID = mesh.GetInstanceIdentifier();
                meshRecord.transform = inverseRoot * filter.transform.localToWorldMatrix;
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
                    subMeshRecord.gameObjectInstanceID = gameObject.GetInstanceIdentifier();
                    subMeshRecord.subMeshIndex = j;
                    subMeshRecord.transform = meshRecord.transform;
                    subMeshes.Add(subMeshRecord);
                    subMeshObjects.Add(gameObject);
                }
                batchVertexCount += mesh.vertexCount;
            }
            MakeBatch(meshes, subMeshes, subMeshObjects, rootTransform, batchIndex);
        }

        static void MakeBatch(List<MeshSubsetCombineUtility.MeshInstance> meshes,
                              List<MeshSubsetCombineUtility.SubMeshInstance> subMeshes, List<GameObject> subMeshObjects,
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
                GameObject gameObject = subMeshObjects[i];
                MeshFilter filter = (MeshFilter)gameObject.GetComponent(typeof(MeshFilter));
                filter.sharedMesh = combined;
                Renderer renderer = gameObject.renderer;
                renderer.SetSubsetIndex(subMeshRecords[i].subMeshIndex, i);
                renderer.staticBatchRootTransform = staticBatchRootTransform;
                renderer.enabled = false;
                renderer.enabled = true;
            }
        }

        internal static Renderer GetRenderer(GameObject gameObject)
        {
            if (gameObject == null)
                return null;
            MeshFilter filter = gameObject.GetComponent(typeof(MeshFilter)) as MeshFilter;
            return filter == null ? null : filter.renderer;
        }

        internal static int GetMaterialId(Renderer renderer)
        {
            if (renderer == null || renderer.sharedMaterial == null)
                return 0;
            return renderer.sharedMaterial.GetInstanceIdentifier();
        }

        internal static int GetLightmapIndex(Renderer renderer)
        {
            return renderer == null ? -1 : renderer.lightmapIndex;
        }
    }
}
