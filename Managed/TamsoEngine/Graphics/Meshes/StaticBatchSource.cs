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
    // in one call. The mesh, its matrix and the lightmap tiling of a batchable one go straight into
    // its mesh record.
    internal struct StaticBatchSource
    {
        // The filter's shared mesh's counts, set for a batchable game object only.
        public int vertexCount;
        public int subMeshCount;
        // The filter's renderer: its material count, first material (0 for none) and lightmap index
        // (-1 without a renderer), which order the batches.
        public int materialCount;
        public int materialInstanceID;
        public int lightmapIndex;
        public StaticBatchSourceState state;
        // Whether every element of the record's matrix is finite and none is -0: a matrix that the
        // identity times it gives back bit for bit, as does any matrix of ones on the diagonal and
        // zeros elsewhere.
        public bool matrixUnchangedByIdentity;
    }
}
