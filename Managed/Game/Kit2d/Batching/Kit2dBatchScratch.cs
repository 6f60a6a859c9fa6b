using TamsoEngine;

// One record's geometry at its own size, before it is placed into the batch: arrays of the
// largest record's size, reused record after record, of which the first vertexCount vertices and
// indexCount indices are the current record's.
public class Kit2dBatchScratch
{
    public readonly Vector3[] positions;
    public readonly Vector2[] texCoords;
    public readonly Vector2[] texCoords2;
    public readonly Color32[] colors;
    public readonly Vector3[] normals;
    public readonly Vector4[] tangents;
    public readonly int[] indices;
    public int vertexCount;
    public int indexCount;

    // The optional channels exactly where the batch has them.
    public Kit2dBatchScratch(int vertices, int indexCapacity, Kit2dBatchBuffers batch)
    {
        positions = new Vector3[vertices];
        texCoords = new Vector2[vertices];
        colors = new Color32[vertices];
        texCoords2 = batch.texCoords2 != null ? new Vector2[vertices] : null;
        normals = batch.normals != null ? new Vector3[vertices] : null;
        tangents = batch.tangents != null ? new Vector4[vertices] : null;
        indices = new int[indexCapacity];
    }

    // The next record's size, its vertices cleared so that what it does not write stays zero.
    public void Reset(int vertices, int indexTotal)
    {
        System.Array.Clear(positions, 0, vertices);
        System.Array.Clear(texCoords, 0, vertices);
        System.Array.Clear(colors, 0, vertices);
        if (texCoords2 != null)
            System.Array.Clear(texCoords2, 0, vertices);
        if (normals != null)
            System.Array.Clear(normals, 0, vertices);
        if (tangents != null)
            System.Array.Clear(tangents, 0, vertices);
        vertexCount = vertices;
        indexCount = indexTotal;
    }
}
