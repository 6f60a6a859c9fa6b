namespace TamsoEngine
{
    // Whether static batching takes a game object: gone (null or destroyed), skipped by the rules,
    // or batched.
    internal enum StaticBatchSourceState
    {
        Missing,
        Skipped,
        Batchable
    }

    // What static batching reads of one game object, filled in by the engine for many game objects
    // in one call.
    internal struct StaticBatchSource
    {
        // The filter's shared mesh; with its counts, set for a batchable game object only.
        public int meshInstanceID;
        public int vertexCount;
        public int subMeshCount;
        // The filter's renderer: its material count, first material (0 for none) and lightmap index
        // (-1 without a renderer), which order the batches.
        public int materialCount;
        public int materialInstanceID;
        public int lightmapIndex;
        // The filter's transform and the renderer's lightmap scale and offset, for a batchable one.
        public Matrix4x4 localToWorldMatrix;
        public Vector4 lightmapTilingOffset;
        public StaticBatchSourceState state;
        // Whether every element of the matrix is finite and none is -0: a matrix that the identity
        // times it gives back bit for bit, as does any matrix of ones on the diagonal and zeros
        // elsewhere.
        public bool matrixUnchangedByIdentity;
    }
}
