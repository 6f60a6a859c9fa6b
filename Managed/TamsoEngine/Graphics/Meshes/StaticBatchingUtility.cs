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

        // Game objects read again at a time once a batch was built: its renderers may have run
        // scripts that changed the ones after it.
        const int GatherWindow = 256;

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

        // The records of the open batch: arrays that serve batch after batch, filled in place, so
        // that a record is never copied on its way to the native side. The gathering writes each
        // batchable game object's mesh record at the game object's own index; the batch's records
        // move down to the front, which never passes a record not yet taken, since a batch holds at
        // most one mesh record per game object taken before. The sub-mesh records grow by doubling.
        sealed class OpenBatch
        {
            public readonly MeshSubsetCombineUtility.MeshInstance[] meshes;
            public int meshCount;
            public MeshSubsetCombineUtility.SubMeshInstance[] subMeshes;
            // The game object of each sub-mesh record, index for index.
            public GameObject[] subMeshGameObjects;
            public int subMeshCount;

            public OpenBatch(MeshSubsetCombineUtility.MeshInstance[] gatheredMeshes, int gameObjectCount)
            {
                meshes = gatheredMeshes;
                subMeshes = new MeshSubsetCombineUtility.SubMeshInstance[gameObjectCount];
                subMeshGameObjects = new GameObject[gameObjectCount];
            }

            // Doubles the room for sub-mesh records. The caller tests for room first, so that adding
            // a record makes no call.
            public void GrowSubMeshes()
            {
                System.Array.Resize(ref subMeshes, 2 * subMeshCount + 1);
                System.Array.Resize(ref subMeshGameObjects, subMeshes.Length);
            }

            public void Clear()
            {
                meshCount = 0;
                subMeshCount = 0;
            }
        }

        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            // Refused as sorting a missing array is.
            if (gos == null)
                throw new System.ArgumentNullException("array");
            Matrix4x4 inverseRoot = Matrix4x4.Identity;
            Transform rootTransform = null;
            if (staticBatchRoot != null)
            {
                inverseRoot = staticBatchRoot.transform.worldToLocalMatrix;
                rootTransform = staticBatchRoot.transform;
            }
            MeshSubsetCombineUtility.MeshInstance[] gatheredMeshes;
            StaticBatchSource[] sources = SortByMaterialAndLightmap(gos, out gatheredMeshes);
            bool identityRoot = IsExactIdentity(ref inverseRoot);

            OpenBatch batch = new OpenBatch(gatheredMeshes, gos.Length);
            int batchIndex = 0;
            int batchVertexCount = 0;
            // The sources before this index are as the engine holds them now.
            int gathered = gos.Length;
            for (int i = 0; i < gos.Length; i++)
            {
                if (i == gathered)
                {
                    int count = System.Math.Min(GatherWindow, gos.Length - i);
                    StaticBatchingUtility.InternalGatherSources(gos, i, count, sources, batch.meshes);
                    gathered = i + count;
                }
                ref StaticBatchSource source = ref sources[i];
                if (source.state != StaticBatchSourceState.Batchable)
                    continue;

                int vertexCount = source.vertexCount;
                if (batchVertexCount + vertexCount > MaxVerticesInBatch)
                {
                    if (MakeBatch(batch, rootTransform, batchIndex))
                        gathered = i + 1;
                    batchIndex++;
                    batch.Clear();
                    batchVertexCount = 0;
                }

                // Each record is reached once and filled where it lies, instead of the array being
                // indexed again for every field.
                int m = batch.meshCount++;
                ref MeshSubsetCombineUtility.MeshInstance mesh = ref batch.meshes[m];
                if (m != i)
                    CopyMeshInstance(ref batch.meshes[i], ref mesh);
                if (!identityRoot || !source.matrixUnchangedByIdentity)
                {
                    // The product is written element by element over the matrix it reads.
                    Matrix4x4 localToWorld = mesh.transform;
                    Matrix4x4.Multiply(ref inverseRoot, ref localToWorld, out mesh.transform);
                }
                int meshInstanceID = mesh.meshInstanceID;

                int materialCount = source.materialCount;
                int subMeshCount = source.subMeshCount;
                if (materialCount > subMeshCount)
                {
                    TrimMaterials(gos[i], subMeshCount);
                    materialCount = subMeshCount;
                    // The warning may have run scripts.
                    gathered = i + 1;
                }
                GameObject gameObject = gos[i];
                int gameObjectInstanceID = gameObject.GetInstanceIdentifier();
                for (int j = 0; j < materialCount; j++)
                {
                    if (batch.subMeshCount == batch.subMeshes.Length)
                        batch.GrowSubMeshes();
                    int k = batch.subMeshCount++;
                    batch.subMeshGameObjects[k] = gameObject;
                    ref MeshSubsetCombineUtility.SubMeshInstance subMesh = ref batch.subMeshes[k];
                    subMesh.meshInstanceID = meshInstanceID;
                    subMesh.vertexOffset = batchVertexCount;
                    subMesh.gameObjectInstanceID = gameObjectInstanceID;
                    subMesh.subMeshIndex = j;
                    CopyMatrix(ref mesh.transform, ref subMesh.transform);
                }
                batchVertexCount += vertexCount;
            }
            MakeBatch(batch, rootTransform, batchIndex);
        }

        // Ones on the diagonal and zeros (of either sign) elsewhere, with no tolerance, unlike
        // isIdentity: a matrix that times a matrix of finite elements without -0 gives it back.
        static bool IsExactIdentity(ref Matrix4x4 m)
        {
            return m.e00 == 1f && m.e01 == 0f && m.e02 == 0f && m.e03 == 0f &&
                   m.e10 == 0f && m.e11 == 1f && m.e12 == 0f && m.e13 == 0f &&
                   m.e20 == 0f && m.e21 == 0f && m.e22 == 1f && m.e23 == 0f &&
                   m.e30 == 0f && m.e31 == 0f && m.e32 == 0f && m.e33 == 1f;
        }

        static void CopyMeshInstance(ref MeshSubsetCombineUtility.MeshInstance from, ref MeshSubsetCombineUtility.MeshInstance to)
        {
            to.meshInstanceID = from.meshInstanceID;
            CopyMatrix(ref from.transform, ref to.transform);
            to.lightmapTilingOffset = from.lightmapTilingOffset;
        }

        // Element by element: the runtime copies a matrix assigned whole through a temporary, with two
        // calls to its block copy.
        static void CopyMatrix(ref Matrix4x4 from, ref Matrix4x4 to)
        {
            to.e00 = from.e00; to.e10 = from.e10; to.e20 = from.e20; to.e30 = from.e30;
            to.e01 = from.e01; to.e11 = from.e11; to.e21 = from.e21; to.e31 = from.e31;
            to.e02 = from.e02; to.e12 = from.e12; to.e22 = from.e22; to.e32 = from.e32;
            to.e03 = from.e03; to.e13 = from.e13; to.e23 = from.e23; to.e33 = from.e33;
        }

        // The renderer keeps the first subMeshCount of its materials, with a warning.
        static void TrimMaterials(GameObject gameObject, int subMeshCount)
        {
            Renderer renderer = gameObject.GetComponent<MeshFilter>().renderer;
            Material[] materials = renderer.sharedMaterials;
            Debug.LogWarningMessage("Mesh has more materials (" + materials.Length + ") than subsets (" + subMeshCount + ")",
                                    renderer);
            Material[] kept = new Material[subMeshCount];
            System.Array.Copy(materials, kept, subMeshCount);
            renderer.sharedMaterials = kept;
        }

        // Reads what batching needs of every game object, then sorts gos in place by the instance ID
        // of the first material, then the lightmap index, both ascending (equal keys in any order);
        // the records and the mesh records come back in the sorted order. A null or destroyed entry
        // raises NullReferenceException before anything is sorted.
        static StaticBatchSource[] SortByMaterialAndLightmap(GameObject[] gos, out MeshSubsetCombineUtility.MeshInstance[] meshes)
        {
            StaticBatchSource[] sources = new StaticBatchSource[gos.Length];
            meshes = new MeshSubsetCombineUtility.MeshInstance[gos.Length];
            // Objects of one material and lightmap, the usual case, need no sort.
            if (StaticBatchingUtility.InternalGatherSources(gos, 0, gos.Length, sources, meshes))
                return sources;
            for (int i = 0; i < gos.Length; i++)
            {
                if (sources[i].state == StaticBatchSourceState.Missing)
                    throw new System.NullReferenceException();
            }
            long[] keys = new long[gos.Length];
            for (int i = 0; i < gos.Length; i++)
                keys[i] = SortKey(ref sources[i]);
            int[] order = new int[gos.Length];
            for (int i = 0; i < order.Length; i++)
                order[i] = i;
            System.Array.Sort(keys, order);
            GameObject[] unsorted = (GameObject[])gos.Clone();
            StaticBatchSource[] sortedSources = new StaticBatchSource[gos.Length];
            MeshSubsetCombineUtility.MeshInstance[] sortedMeshes = new MeshSubsetCombineUtility.MeshInstance[gos.Length];
            for (int i = 0; i < order.Length; i++)
            {
                gos[i] = unsorted[order[i]];
                sortedSources[i] = sources[order[i]];
                CopyMeshInstance(ref meshes[order[i]], ref sortedMeshes[i]);
            }
            meshes = sortedMeshes;
            return sortedSources;
        }

        // The material ID in the high word; the lightmap index, its sign bit flipped, in the low one,
        // so that one signed comparison orders both.
        static long SortKey(ref StaticBatchSource source)
        {
            return ((long)source.materialInstanceID << 32) | (uint)(source.lightmapIndex ^ int.MinValue);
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

        // Whether a combined mesh was built: not for fewer than two meshes.
        static bool MakeBatch(OpenBatch batch, Transform staticBatchRootTransform, int batchIndex)
        {
            if (batch.meshCount < 2)
                return false;
            MeshSubsetCombineUtility.MeshInstance[] meshRecords = Exactly(batch.meshes, batch.meshCount);
            MeshSubsetCombineUtility.SubMeshInstance[] subMeshRecords = Exactly(batch.subMeshes, batch.subMeshCount);
            GameObject[] gameObjects = Exactly(batch.subMeshGameObjects, batch.subMeshCount);
            string name = CombinedMeshPrefix + (staticBatchRootTransform != null ? staticBatchRootTransform.name : NoRootName) +
                          CombinedMeshSuffix;
            if (batchIndex > 0)
                name += " " + (batchIndex + 1);

            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshRecords, name);
            StaticBatchingUtility.InternalCombineIndices(subMeshRecords, combined);
            StaticBatchingUtility.InternalSetUpRenderers(subMeshRecords, gameObjects, combined, staticBatchRootTransform);
            return true;
        }
    }
}
