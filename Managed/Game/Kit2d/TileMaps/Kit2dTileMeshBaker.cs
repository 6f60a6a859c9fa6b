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
        Color32 base8 = tinted && grid.colorGrid != null ? (Color32)grid.colorGrid.fillColor : (Color32)Color.White;
        Color baseColor = base8;
        if (block == null || block.HasNoColors())
            tinted = false;
        Material[] materials = atlas.materialList;
        Kit2dSpriteEntry[] drawn = DrawnEntries(atlas.entries, skipPrefabTiles ? data.PrefabFlags(atlas.entries.Length) : null,
                                                materials.Length);
        int[] tiles = chunk.tiles;
        Vector3 size = data.tileSize;
        float shift = data.RowShiftX();
        int chunkWidth = grid.chunkWidth;
        int stride = chunkWidth + 1;
        Kit2dTileSceneSync.Walk w = Kit2dTileSceneSync.DrawOrderWalk(data.drawOrder, chunkWidth, grid.chunkHeight);
        // First the sizes: the vertices of every drawn tile and the indices of each material.
        int vertexTotal = 0;
        int[] indexTotals = new int[materials.Length];
        foreach (int id in tiles)
        {
            Kit2dSpriteEntry entry = DrawnEntry(drawn, id);
            if (entry == null)
                continue;
            vertexTotal += entry.vertexPositions.Length;
            indexTotals[entry.materialSlot] += entry.triangleIndices.Length;
        }
        Kit2dTileMeshBuffers buffers = grid.MeshBuffers();
        Vector3[] positions = buffers.Positions(vertexTotal);
        Vector2[] uvs = buffers.Uvs(vertexTotal);
        Color[] colors = buffers.Colors(vertexTotal);
        int[][] indexLists = buffers.IndexLists(indexTotals);
        int[] written = new int[materials.Length];
        int first = 0;
        for (int y = w.y0; y != w.y1; y += w.dy)
        {
            int row = y * chunkWidth;
            float rowShift = ((baseY + y) & 1) * shift;
            float py = size.y * y;
            for (int x = w.x0; x != w.x1; x += w.dx)
            {
                Kit2dSpriteEntry entry = DrawnEntry(drawn, tiles[row + x]);
                if (entry == null)
                    continue;
                float px = size.x * (x + rowShift);
                Vector3[] corners = entry.vertexPositions;
                Vector2[] texCoords = entry.texCoords;
                int count = corners.Length;
                if (tinted)
                    WriteTint(colors, first, block.colors, stride * y + x, stride, corners, size * 0.5f - entry.fullBounds[0], size);
                else
                    for (int k = 0; k < count; k++)
                        colors[first + k] = baseColor;
                for (int k = 0; k < count; k++)
                {
                    Vector3 q = corners[k];
                    positions[first + k] = new Vector3(px + q.x, py + q.y, 0f + q.z);
                    uvs[first + k] = texCoords[k];
                }
                int slot = entry.materialSlot;
                int[] list = indexLists[slot];
                int n = written[slot];
                int[] triangles = entry.triangleIndices;
                for (int k = 0; k < triangles.Length; k++)
                    list[n + k] = first + triangles[k];
                written[slot] = n + triangles.Length;
                first += count;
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

    // The colours of one tile's vertices: its four corner colours, read from the block once,
    // blended at each vertex's place d across the cell, each parameter clamped to [0, 1].
    static void WriteTint(Color[] colors, int first, Color32[] block, int corner, int stride, Vector3[] corners, Vector3 toCell,
                          Vector3 size)
    {
        Color c00 = block[corner], c10 = block[corner + 1];
        Color c01 = block[corner + stride], c11 = block[corner + stride + 1];
        for (int k = 0; k < corners.Length; k++)
        {
            Vector3 d = corners[k] + toCell;
            float u = Mathf.Saturate(d.x / size.x), v = Mathf.Saturate(d.y / size.y);
            colors[first + k] = Color.Lerp(Color.Lerp(c00, c10, u), Color.Lerp(c01, c11, u), v);
        }
    }

    // The entry each tile id draws, looked up once a bake: none for prefab tiles (when skipped)
    // and entries without a material of the atlas.
    static Kit2dSpriteEntry[] DrawnEntries(Kit2dSpriteEntry[] entries, bool[] prefabTiles, int materialCount)
    {
        Kit2dSpriteEntry[] drawn = new Kit2dSpriteEntry[entries.Length];
        for (int id = 0; id < entries.Length; id++)
        {
            Kit2dSpriteEntry entry = entries[id];
            if (entry != null && (prefabTiles == null || !prefabTiles[id]) && entry.materialSlot >= 0 && entry.materialSlot < materialCount)
                drawn[id] = entry;
        }
        return drawn;
    }

    // None for ids outside the entries.
    static Kit2dSpriteEntry DrawnEntry(Kit2dSpriteEntry[] drawn, int id)
    {
        return (uint)id < (uint)drawn.Length ? drawn[id] : null;
    }

    // One sub-mesh per material whose list is not empty, in slot order.
    static void AssignSubMeshes(Kit2dTileChunk chunk, Mesh mesh, Material[] materials, int[][] indexLists)
    {
        int usedCount = 0;
        foreach (int[] list in indexLists)
        {
            if (list.Length > 0)
                usedCount++;
        }
        if (usedCount == 0)
            return;
        Material[] used = new Material[usedCount];
        int[][] triangles = new int[usedCount][];
        int k = 0;
        for (int m = 0; m < materials.Length; m++)
        {
            if (indexLists[m].Length == 0)
                continue;
            used[k] = materials[m];
            triangles[k] = indexLists[m];
            k++;
        }
        mesh.subMeshCount = usedCount;
        chunk.gameObject.renderer.materials = used;
        for (k = 0; k < usedCount; k++)
            mesh.SetTriangles(triangles[k], k);
    }
}
