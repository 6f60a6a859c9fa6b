using System.Collections.Generic;
using TamsoEngine;

// Turns the tile ids of every changed chunk into one render mesh: a copy of each tile's atlas
// geometry moved to its cell, tinted from the colour grid, in one sub-mesh per atlas material in
// use. Tiles are laid down in the map's draw order, later ones over earlier ones; a tile whose
// entry has no material of the atlas is left out.
public static class Kit2dTileMeshBaker
{
    // The chunk's tiles or its colour block changed since the last refresh.
    public static bool ChunkChanged(Kit2dTileGrid grid, Kit2dTileChunk chunk, int cx, int cy)
    {
        Kit2dTileColorBlock block = grid.colorGrid != null ? grid.colorGrid.PeekBlock(cx, cy) : null;
        return chunk.dirty || (block != null && block.dirty);
    }

    public static void BakeRenderMeshes(Kit2dTileGrid grid, bool editing, bool rebuildAll)
    {
        Kit2dTileLayerSettings[] settings = grid.gridData.LayerSettingsArray();
        for (int i = 0; i < settings.Length; i++)
        {
            Kit2dTileLayer layer = grid.layers[i];
            if (layer.HasNoChunks())
                continue;
            bool tinted = grid.colorGrid != null && !grid.colorGrid.HasNoBlocks() && settings[i].tinted;
            for (int cy = 0; cy < layer.chunkRows; cy++)
            {
                for (int cx = 0; cx < layer.chunkColumns; cx++)
                {
                    Kit2dTileChunk chunk = layer.ChunkAt(cx, cy);
                    if (!rebuildAll && !ChunkChanged(grid, chunk, cx, cy))
                        continue;
                    if (chunk.mesh != null)
                        chunk.mesh.Clear(true);
                    if (!chunk.HasNoTiles() && (editing || !settings[i].hiddenInPlay))
                    {
                        Kit2dTileColorBlock block = grid.colorGrid != null ? grid.colorGrid.PeekBlock(cx, cy) : null;
                        BakeChunk(grid, chunk, block, tinted, !editing, cx * layer.chunkWidth, cy * layer.chunkHeight);
                    }
                }
            }
        }
    }

    public static void BakeChunk(Kit2dTileGrid grid, Kit2dTileChunk chunk, Kit2dTileColorBlock block, bool tinted, bool skipPrefabTiles,
                                 int baseX, int baseY)
    {
        Kit2dTileGridData data = grid.gridData;
        Kit2dSpriteAtlas atlas = grid.activeAtlas.ResolveVariant();
        Kit2dSpriteEntry[] entries = atlas.entries;
        Color32 base8 = tinted && grid.colorGrid != null ? (Color32)grid.colorGrid.fillColor : (Color32)Color.White;
        Color baseColor = base8;
        if (block == null || block.HasNoColors())
            tinted = false;
        Material[] materials = atlas.materialList;
        bool[] prefabTiles = skipPrefabTiles ? data.PrefabFlags(entries.Length) : new bool[entries.Length];
        Vector3 size = data.tileSize;
        float shift = data.RowShiftX();
        int chunkWidth = grid.chunkWidth;
        int stride = chunkWidth + 1;
        Kit2dTileSceneSync.Walk w = Kit2dTileSceneSync.DrawOrderWalk(data.drawOrder, chunkWidth, grid.chunkHeight);
        // First the sizes: the vertices of every drawn tile and the indices of each material.
        int vertexTotal = 0;
        int[] indexTotals = new int[materials.Length];
        foreach (int id in chunk.tiles)
        {
            Kit2dSpriteEntry entry = DrawnEntry(entries, id, prefabTiles, materials.Length);
            if (entry == null)
                continue;
            vertexTotal += entry.vertexPositions.Length;
            indexTotals[entry.materialSlot] += entry.triangleIndices.Length;
        }
        Vector3[] positions = new Vector3[vertexTotal];
        Vector2[] uvs = new Vector2[vertexTotal];
        Color[] colors = new Color[vertexTotal];
        int[][] indexLists = new int[materials.Length][];
        for (int m = 0; m < materials.Length; m++)
            indexLists[m] = new int[indexTotals[m]];
        int[] written = new int[materials.Length];
        int first = 0;
        for (int y = w.y0; y != w.y1; y += w.dy)
        {
            for (int x = w.x0; x != w.x1; x += w.dx)
            {
                Kit2dSpriteEntry entry = DrawnEntry(entries, chunk.tiles[y * chunkWidth + x], prefabTiles, materials.Length);
                if (entry == null)
                    continue;
                Vector3 p = new Vector3(size.x * (x + ((baseY + y) & 1) * shift), size.y * y, 0);
                Vector3 toCell = size * 0.5f - entry.fullBounds[0];
                Vector3[] corners = entry.vertexPositions;
                for (int k = 0; k < corners.Length; k++)
                {
                    Vector3 q = corners[k];
                    colors[first + k] = tinted ? CornerBlend(block.colors, stride * y + x, stride, q + toCell, size) : baseColor;
                    positions[first + k] = p + q;
                    uvs[first + k] = entry.texCoords[k];
                }
                int[] list = indexLists[entry.materialSlot];
                int n = written[entry.materialSlot];
                foreach (int k in entry.triangleIndices)
                    list[n++] = first + k;
                written[entry.materialSlot] = n;
                first += corners.Length;
            }
        }
        if (chunk.mesh == null)
            chunk.mesh = grid.CreateMesh();
        Mesh mesh = chunk.mesh;
        mesh.vertices = positions;
        mesh.uv = uvs;
        mesh.colors = colors;
        AssignSubMeshes(chunk, mesh, materials, indexLists);
        mesh.RecalculateBounds();
        if (grid.computeNormals)
            mesh.RecalculateNormals();
        chunk.gameObject.GetComponent<MeshFilter>().sharedMesh = mesh;
    }

    // The tile's corner colours blended at d across the cell, each parameter clamped to [0, 1].
    static Color CornerBlend(Color32[] colors, int corner, int stride, Vector3 d, Vector3 size)
    {
        Color c00 = colors[corner], c10 = colors[corner + 1];
        Color c01 = colors[corner + stride], c11 = colors[corner + stride + 1];
        float u = Mathf.Saturate(d.x / size.x), v = Mathf.Saturate(d.y / size.y);
        return Color.Lerp(Color.Lerp(c00, c10, u), Color.Lerp(c01, c11, u), v);
    }

    // The entry a tile id draws: none for ids outside the entries, prefab tiles (when skipped) and
    // entries without a material of the atlas.
    static Kit2dSpriteEntry DrawnEntry(Kit2dSpriteEntry[] entries, int id, bool[] prefabTiles, int materialCount)
    {
        if (id < 0 || id >= entries.Length || prefabTiles[id])
            return null;
        Kit2dSpriteEntry entry = entries[id];
        return entry != null && entry.materialSlot >= 0 && entry.materialSlot < materialCount ? entry : null;
    }

    // One sub-mesh per material whose list is not empty, in slot order.
    static void AssignSubMeshes(Kit2dTileChunk chunk, Mesh mesh, Material[] materials, int[][] indexLists)
    {
        List<Material> used = new List<Material>();
        List<int[]> triangles = new List<int[]>();
        for (int m = 0; m < materials.Length; m++)
        {
            if (indexLists[m].Length == 0)
                continue;
            used.Add(materials[m]);
            triangles.Add(indexLists[m]);
        }
        if (used.Count == 0)
            return;
        mesh.subMeshCount = used.Count;
        chunk.gameObject.renderer.materials = used.ToArray();
        for (int k = 0; k < triangles.Count; k++)
            mesh.SetTriangles(triangles[k], k);
    }
}
