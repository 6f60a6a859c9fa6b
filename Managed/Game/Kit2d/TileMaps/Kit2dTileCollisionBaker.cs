using System;
using System.Runtime.InteropServices;
using TamsoEngine;

// Gives every changed chunk of a colliding layer one mesh collider over the collision shapes of
// its tiles: boxes and collision meshes of their atlas entries, coincident corners welded and the
// faces two neighbouring tiles share removed, so a run of boxes has no inner walls.
public static class Kit2dTileCollisionBaker
{
    public const float WeldDistance = 0.01f;

    // The four side faces of a box, two triangles each, wound outward. A face shared by two boxes
    // is cut along the same diagonal in both, so that its welded triangles coincide.
    static readonly int[] BoxCorners =
    {
        0, 1, 5, 0, 5, 4, // x min
        2, 7, 3, 2, 6, 7, // x max
        0, 2, 3, 0, 3, 1, // y min
        4, 7, 6, 4, 5, 7  // y max
    };

    public static void BakeColliders(Kit2dTileGrid grid, bool rebuildAll)
    {
        Kit2dTileLayerSettings[] settings = grid.gridData.LayerSettingsArray();
        for (int i = 0; i < settings.Length; i++)
        {
            Kit2dTileLayer layer = grid.layers[i];
            if (layer.HasNoChunks() || !settings[i].collides)
                continue;
            for (int cy = 0; cy < layer.chunkRows; cy++)
            {
                for (int cx = 0; cx < layer.chunkColumns; cx++)
                {
                    Kit2dTileChunk chunk = layer.ChunkAt(cx, cy);
                    if ((rebuildAll || chunk.dirty) && !chunk.HasNoTiles())
                        BakeChunk(grid, chunk, cx * layer.chunkWidth, cy * layer.chunkHeight);
                }
            }
        }
    }

    public static void BakeChunk(Kit2dTileGrid grid, Kit2dTileChunk chunk, int baseX, int baseY)
    {
        Vector3[] vertices;
        int[] indices;
        GatherShapes(grid, chunk, baseX, baseY, out vertices, out indices);
        if (indices.Length > 6)
        {
            vertices = WeldVertices(vertices, ref indices);
            indices = DropSharedFaces(indices);
        }
        if (vertices.Length == 0 || chunk.gameObject == null)
        {
            chunk.DestroyColliderData(grid);
            return;
        }
        grid.ReleaseAsset(chunk.colliderMesh);
        if (chunk.meshCollider == null)
        {
            chunk.meshCollider = chunk.gameObject.GetComponent<MeshCollider>();
            if (chunk.meshCollider == null)
                chunk.meshCollider = chunk.gameObject.AddComponent<MeshCollider>();
        }
        Mesh mesh = grid.CreateMesh();
        mesh.vertices = vertices;
        mesh.triangles = indices;
        mesh.RecalculateBounds();
        if (grid.computeNormals)
            mesh.RecalculateNormals();
        chunk.colliderMesh = mesh;
        chunk.meshCollider.sharedMesh = mesh;
    }

    // Every tile's shape moved to its cell; prefab tiles bring their own colliders.
    public static void GatherShapes(Kit2dTileGrid grid, Kit2dTileChunk chunk, int baseX, int baseY, out Vector3[] vertices, out int[] indices)
    {
        Kit2dTileGridData data = grid.gridData;
        Kit2dSpriteEntry[] shapes = ShapeEntries(grid.activeAtlas.ResolveVariant().entries, data);
        int[] tiles = chunk.tiles;
        int chunkWidth = grid.chunkWidth;
        int chunkHeight = grid.chunkHeight;
        int pointTotal = 0, indexTotal = 0;
        for (int t = 0; t < chunkWidth * chunkHeight; t++)
        {
            Kit2dSpriteEntry entry = ShapeEntry(shapes, tiles[t]);
            if (entry == null)
                continue;
            bool box = entry.collisionKind == (int)Kit2dCollisionKind.Box;
            pointTotal += box ? 8 : entry.collisionPoints.Length;
            indexTotal += box ? BoxCorners.Length : entry.collisionTrisFront.Length;
        }
        vertices = new Vector3[pointTotal];
        indices = new int[indexTotal];
        Vector3 size = data.tileSize;
        float shift = data.RowShiftX();
        int first = 0, written = 0;
        for (int y = 0; y < chunkHeight; y++)
        {
            float rowShift = ((baseY + y) & 1) * shift;
            for (int x = 0; x < chunkWidth; x++)
            {
                Kit2dSpriteEntry entry = ShapeEntry(shapes, tiles[y * chunkWidth + x]);
                if (entry == null)
                    continue;
                Vector3 p = new Vector3(size.x * (x + rowShift), size.y * y, 0);
                Vector3[] points = entry.collisionPoints;
                if (entry.collisionKind == (int)Kit2dCollisionKind.Box)
                {
                    WriteBox(vertices, first, points[0] + p, points[1]);
                    foreach (int corner in BoxCorners)
                        indices[written++] = first + corner;
                    first += 8;
                }
                else
                {
                    for (int k = 0; k < points.Length; k++)
                        vertices[first + k] = points[k] + p;
                    foreach (int k in entry.collisionTrisFront)
                        indices[written++] = first + k;
                    first += points.Length;
                }
            }
        }
    }

    // The entry whose shape each tile id adds, looked up once a chunk: none for prefab tiles and
    // entries that are neither a box nor a mesh.
    static Kit2dSpriteEntry[] ShapeEntries(Kit2dSpriteEntry[] entries, Kit2dTileGridData data)
    {
        bool[] prefabTiles = data.PrefabFlags(entries.Length);
        Kit2dSpriteEntry[] shapes = new Kit2dSpriteEntry[entries.Length];
        for (int id = 0; id < entries.Length; id++)
        {
            Kit2dSpriteEntry entry = entries[id];
            if (entry != null && !prefabTiles[id]
                && (entry.collisionKind == (int)Kit2dCollisionKind.Box || entry.collisionKind == (int)Kit2dCollisionKind.Mesh))
                shapes[id] = entry;
        }
        return shapes;
    }

    // None for ids outside the entries.
    static Kit2dSpriteEntry ShapeEntry(Kit2dSpriteEntry[] shapes, int id)
    {
        return (uint)id < (uint)shapes.Length ? shapes[id] : null;
    }

    static void WriteBox(Vector3[] points, int first, Vector3 centre, Vector3 half)
    {
        Vector3 min = centre - half, max = centre + half;
        for (int corner = 0; corner < 8; corner++)
        {
            points[first + corner] = new Vector3((corner & 2) != 0 ? max.x : min.x, (corner & 4) != 0 ? max.y : min.y,
                                                 (corner & 1) != 0 ? max.z : min.z);
        }
    }

    // 0 when the corners lie within the weld distance on every axis, else the sign of the first
    // axis that differs by more.
    public static int CompareCorners(Vector3 a, Vector3 b)
    {
        for (int c = 0; c < 3; c++)
        {
            float d = a[c] - b[c];
            if (Mathf.Abs(d) > WeldDistance)
                return d > 0 ? 1 : -1;
        }
        return 0;
    }

    // One sort of the vertex numbers by exact x, then exact y (a strict weak order); each vertex
    // then joins the latest kept vertex within the weld distance on every axis, looking back only
    // as far as x allows and past the kept vertices of one x that lie too far below in y, so no
    // comparison of near vertices depends on the order the sort left them in. A vertex with a
    // coordinate that is not finite is within no distance of any other and is kept as it is.
    public static Vector3[] WeldVertices(Vector3[] vertices, ref int[] indices)
    {
        int n = vertices.Length;
        if (n == 0)
            return vertices;
        int[] order = new int[n];
        long[] keys = new long[n];
        for (int i = 0; i < n; i++)
        {
            order[i] = i;
            keys[i] = ((long)(int)(OrderedBits(vertices[i].x) ^ 0x80000000u) << 32) | OrderedBits(vertices[i].y);
        }
        Kit2dTileKeySort.Sort(keys, order);
        Vector3[] kept = new Vector3[n];
        // The first kept vertex of the same exact x: the kept vertices from there on rise in y.
        int[] groupStart = new int[n];
        int[] remap = new int[n];
        int keptCount = 0;
        long lastX = 0;
        for (int i = 0; i < n; i++)
        {
            int vertex = order[i];
            Vector3 v = vertices[vertex];
            int match = IsFinite(v) ? FindWeld(kept, groupStart, keptCount, v) : -1;
            if (match == -1)
            {
                match = keptCount;
                long x = keys[i] >> 32;
                groupStart[match] = match > 0 && x == lastX ? groupStart[match - 1] : match;
                lastX = x;
                kept[keptCount++] = v;
            }
            remap[vertex] = match;
        }
        for (int i = 0; i < indices.Length; i++)
            indices[i] = remap[indices[i]];
        Array.Resize(ref kept, keptCount);
        return kept;
    }

    // The latest of the kept vertices within the weld distance of v on every axis, or -1.
    static int FindWeld(Vector3[] kept, int[] groupStart, int keptCount, Vector3 v)
    {
        float xFloor = v.x - WeldDistance, yFloor = v.y - WeldDistance;
        for (int j = keptCount - 1; j >= 0; j--)
        {
            if (kept[j].x < xFloor)
                break;
            if (kept[j].y < yFloor)
            {
                j = groupStart[j];
                continue;
            }
            if (Mathf.Abs(v.x - kept[j].x) <= WeldDistance && Mathf.Abs(v.y - kept[j].y) <= WeldDistance
                && Mathf.Abs(v.z - kept[j].z) <= WeldDistance)
                return j;
        }
        return -1;
    }

    static bool IsFinite(Vector3 v)
    {
        return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
    }

    static bool IsFinite(float value)
    {
        return !float.IsNaN(value) && !float.IsInfinity(value);
    }

    // The float's bits, turned so that they rise with the value as unsigned numbers.
    static uint OrderedBits(float value)
    {
        FloatBits f = new FloatBits { value = value };
        return (f.bits & 0x80000000u) != 0 ? ~f.bits : f.bits | 0x80000000u;
    }

    [StructLayout(LayoutKind.Explicit)]
    struct FloatBits
    {
        [FieldOffset(0)] public float value;
        [FieldOffset(0)] public uint bits;
    }

    public static int CompareTriangles(int[] sorted, int i, int j)
    {
        for (int k = 0; k < 3; k++)
        {
            int d = sorted[i + k] - sorted[j + k];
            if (d != 0)
                return d;
        }
        return 0;
    }

    static void SortThree(int[] a, int s)
    {
        if (a[s] > a[s + 1])
            Swap(a, s, s + 1);
        if (a[s + 1] > a[s + 2])
            Swap(a, s + 1, s + 2);
        if (a[s] > a[s + 1])
            Swap(a, s, s + 1);
    }

    static void Swap(int[] a, int i, int j)
    {
        int t = a[i];
        a[i] = a[j];
        a[j] = t;
    }

    // By CompareTriangles: through one key per triangle while the vertex numbers fit 21 bits each.
    static void SortTriangleStarts(int[] sorted, int[] starts)
    {
        const int Bits = 21;
        bool packable = true;
        foreach (int index in sorted)
            packable &= index >= 0 && index < 1 << Bits;
        if (!packable)
        {
            Array.Sort(starts, (a, b) => CompareTriangles(sorted, a, b));
            return;
        }
        long[] keys = new long[starts.Length];
        for (int t = 0; t < starts.Length; t++)
        {
            int s = starts[t];
            keys[t] = ((long)(uint)sorted[s] << (2 * Bits)) | ((long)(uint)sorted[s + 1] << Bits) | (uint)sorted[s + 2];
        }
        Kit2dTileKeySort.Sort(keys, starts);
    }

    // Coincident triangles go in pairs, their winding aside; of three, one is left.
    public static int[] DropSharedFaces(int[] indices)
    {
        int[] sorted = (int[])indices.Clone();
        int count = indices.Length / 3;
        int[] starts = new int[count];
        for (int t = 0; t < count; t++)
        {
            int s = t * 3;
            SortThree(sorted, s);
            starts[t] = s;
        }
        SortTriangleStarts(sorted, starts);
        int keptCount = 0;
        for (int k = 0; k < count;)
        {
            int run = Run(sorted, starts, k);
            keptCount += run == 1 ? 1 : 0;
            k += run;
        }
        int[] remaining = new int[3 * keptCount];
        int written = 0;
        for (int k = 0; k < count;)
        {
            int run = Run(sorted, starts, k);
            if (run == 1)
            {
                remaining[written++] = indices[starts[k]];
                remaining[written++] = indices[starts[k] + 1];
                remaining[written++] = indices[starts[k] + 2];
            }
            k += run;
        }
        return remaining;
    }

    // 1 when the k-th sorted triangle stays (it differs from the next), 2 when it and the next
    // coincide and both go.
    static int Run(int[] sorted, int[] starts, int k)
    {
        return k == starts.Length - 1 || CompareTriangles(sorted, starts[k], starts[k + 1]) != 0 ? 1 : 2;
    }
}
