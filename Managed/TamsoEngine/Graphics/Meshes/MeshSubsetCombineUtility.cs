namespace TamsoEngine
{
    // The records static batching hands to the native combining: one per mesh for the vertices,
    // one per drawn submesh for the indices.
    internal class MeshSubsetCombineUtility
    {
        public struct MeshInstance
        {
            public int meshInstanceID;
            // Into the space of the batch's root.
            public Matrix4x4 transform;
            // The renderer's lightmap scale (x, y) and offset (z, w).
            public Vector4 lightmapTilingOffset;
        }

        public struct SubMeshInstance
        {
            public int meshInstanceID;
            // The mesh's first vertex in the combined mesh.
            public int vertexOffset;
            public int gameObjectInstanceID;
            public int subMeshIndex;
            public Matrix4x4 transform;
        }
    }
}
