using TamsoEngine;

// One record's geometry at its own size, before it is placed into the batch.
public class Kit2dBatchScratch
{
    public readonly Vector3[] positions;
    public readonly Vector2[] texCoords;
    public readonly Vector2[] texCoords2;
    public readonly Color32[] colors;
    public readonly Vector3[] normals;
    public readonly Vector4[] tangents;
    public readonly int[] indices;

    // The optional channels exactly where the batch has them.
    public Kit2dBatchScratch(int vertices, int indexCount, Kit2dBatchBuffers batch)
    {
        positions = new Vector3[vertices];
        texCoords = new Vector2[vertices];
        colors = new Color32[vertices];
        texCoords2 = batch.texCoords2 != null ? new Vector2[vertices] : null;
        normals = batch.normals != null ? new Vector3[vertices] : null;
        tangents = batch.tangents != null ? new Vector4[vertices] : null;
        indices = new int[indexCount];
    }
}
