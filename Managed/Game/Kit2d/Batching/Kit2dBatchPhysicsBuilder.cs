using TamsoEngine;

// The colliders of a static sprite batch's drawn records as one mesh: the collision meshes and
// boxes of plain sprites whose entries have them, and the panels' boxes where their records ask
// for one, in the batch's space.
public static class Kit2dBatchPhysicsBuilder
{
    // The vertex and index totals of the first drawn records' colliders.
    public static void Count(Kit2dBatchedSprite[] records, int drawn, Kit2dBatchScratch scratch, out int vertices, out int indices)
    {
        vertices = 0;
        indices = 0;
        for (int i = 0; i < drawn; i++)
        {
            int v, k;
            CountCollider(records[i], scratch.lookups[i].entry, scratch.skipped[i], out v, out k);
            vertices += v;
            indices += k;
        }
    }

    // The colliders written one after the other into arrays of the totals Count gave, each by the
    // batch scale and its record's matrix; with flattenDepth at the depth of the batch's origin.
    public static void Write(Kit2dBatchedSprite[] records, int drawn, Kit2dBatchScratch scratch, Vector3 batchScale, bool flattenDepth,
                             Vector3[] vertices, int[] indices)
    {
        Matrix4x4 scale = Matrix4x4.FromScale(batchScale);
        int v = 0, j = 0;
        for (int i = 0; i < drawn; i++)
        {
            Kit2dBatchedSprite record = records[i];
            Kit2dSpriteEntry entry = scratch.lookups[i].entry;
            int nv, nk;
            CountCollider(record, entry, scratch.skipped[i], out nv, out nk);
            if (nk == 0 && nv == 0)
                continue;
            Matrix4x4 m = scale * record.batchMatrix;
            if (flattenDepth)
                m.e23 = 0;
            if (record.kind == Kit2dBatchedKind.Sprite && entry.collisionKind == (int)Kit2dCollisionKind.Mesh)
            {
                Kit2dSpriteGeometry.WriteEntryColliderMesh(vertices, indices, v, j, v, entry, m, record.meshScale);
            }
            else
            {
                bool own = record.kind == Kit2dBatchedKind.Sprite;
                Vector3 centre = own ? entry.collisionPoints[0] : record.boxCentre;
                Vector3 half = own ? entry.collisionPoints[1] : record.boxExtents;
                Kit2dSpriteGeometry.WriteBoxColliderMesh(vertices, indices, v, j, v, centre, half, m, record.meshScale);
            }
            v += nv;
            j += nk;
        }
    }

    static void CountCollider(Kit2dBatchedSprite record, Kit2dSpriteEntry entry, bool skipped, out int vertices, out int indices)
    {
        vertices = 0;
        indices = 0;
        if (skipped)
            return;
        if (record.kind == Kit2dBatchedKind.Sprite && entry != null && entry.collisionKind == (int)Kit2dCollisionKind.Mesh)
        {
            vertices = entry.collisionPoints.Length;
            indices = entry.collisionTrisFront.Length;
        }
        else if (HasBox(record, entry))
        {
            vertices = 8;
            indices = 36;
        }
    }

    static bool HasBox(Kit2dBatchedSprite record, Kit2dSpriteEntry entry)
    {
        if (record.kind == Kit2dBatchedKind.Sprite)
            return entry != null && entry.collisionKind == (int)Kit2dCollisionKind.Box;
        bool panel = record.kind == Kit2dBatchedKind.Repeated || record.kind == Kit2dBatchedKind.NineSlice || record.kind == Kit2dBatchedKind.Cropped;
        return panel && record.HasOption(Kit2dBatchedSprite.BoxColliderOption);
    }
}
