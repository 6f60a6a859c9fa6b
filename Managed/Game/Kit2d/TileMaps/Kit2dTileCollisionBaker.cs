using System;
using System.Collections.Generic;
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
        Kit2dSpriteEntry[] entries = grid.activeAtlas.ResolveVariant().entries;
        List<Vector3> points = new List<Vector3>(8 * chunk.tiles.Length);
        List<int> triangles = new List<int>(BoxCorners.Length * chunk.tiles.Length);
        bool[] prefabTiles = data.PrefabFlags(entries.Length);
        Vector3 size = data.tileSize;
        float shift = data.RowShiftX();
        int chunkWidth = grid.chunkWidth;
        for (int y = 0; y < grid.chunkHeight; y++)
        {
            for (int x = 0; x < chunkWidth; x++)
            {
                int id = chunk.tiles[y * chunkWidth + x];
                if (id < 0 || id >= entries.Length || entries[id] == null || prefabTiles[id])
                    continue;
                Kit2dSpriteEntry entry = entries[id];
                Vector3 p = new Vector3(size.x * (x + ((baseY + y) & 1) * shift), size.y * y, 0);
                int first = points.Count;
                if (entry.collisionKind == (int)Kit2dCollisionKind.Box)
                {
                    AppendBox(points, entry.collisionPoints[0] + p, entry.collisionPoints[1]);
                    foreach (int corner in BoxCorners)
                        triangles.Add(first + corner);
                }
                else if (entry.collisionKind == (int)Kit2dCollisionKind.Mesh)
                {
                    foreach (Vector3 q in entry.collisionPoints)
                        points.Add(q + p);
                    foreach (int k in entry.collisionTrisFront)
                        triangles.Add(first + k);
                }
            }
        }
        vertices = points.ToArray();
        indices = triangles.ToArray();
    }

    static void AppendBox(List<Vector3> points, Vector3 centre, Vector3 half)
    {
        Vector3 min = centre - half, max = centre + half;
        for (int corner = 0; corner < 8; corner++)
        {
            points.Add(new Vector3((corner & 2) != 0 ? max.x : min.x, (corner & 4) != 0 ? max.y : min.y,
                                   (corner & 1) != 0 ? max.z : min.z));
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

    // One sort of the vertex numbers by exact x (a strict weak order); each vertex then joins the
    // nearest earlier kept vertex within the weld distance on every axis, looking back only as far
    // as x allows, so no comparison of near vertices depends on the order the sort left them in.
    public static Vector3[] WeldVertices(Vector3[] vertices, ref int[] indices)
    {
        int n = vertices.Length;
        if (n == 0)
            return vertices;
        int[] order = new int[n];
        float[] keys = new float[n];
        for (int i = 0; i < n; i++)
        {
            order[i] = i;
            keys[i] = vertices[i].x;
        }
        Array.Sort(keys, order);
        List<Vector3> kept = new List<Vector3>(n);
        int[] remap = new int[n];
        foreach (int vertex in order)
        {
            Vector3 v = vertices[vertex];
            int match = -1;
            for (int j = kept.Count - 1; j >= 0; j--)
            {
                Vector3 k = kept[j];
                if (k.x < v.x - WeldDistance)
                    break;
                if (Mathf.Abs(v.x - k.x) <= WeldDistance && Mathf.Abs(v.y - k.y) <= WeldDistance && Mathf.Abs(v.z - k.z) <= WeldDistance)
                {
                    match = j;
                    break;
                }
            }
            if (match == -1)
            {
                match = kept.Count;
                kept.Add(v);
            }
            remap[vertex] = match;
        }
        for (int i = 0; i < indices.Length; i++)
            indices[i] = remap[indices[i]];
        return kept.ToArray();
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
        Array.Sort(keys, starts);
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
        List<int> remaining = new List<int>(indices.Length);
        for (int k = 0; k < count;)
        {
            if (k == count - 1 || CompareTriangles(sorted, starts[k], starts[k + 1]) != 0)
            {
                remaining.Add(indices[starts[k]]);
                remaining.Add(indices[starts[k] + 1]);
                remaining.Add(indices[starts[k] + 2]);
                k += 1;
            }
            else
            {
                k += 2;
            }
        }
        return remaining.ToArray();
    }
}
