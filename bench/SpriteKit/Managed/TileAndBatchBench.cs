using System;
using System.Diagnostics;
using System.IO;
using TamsoEngine;
using Object = TamsoEngine.Object;

// Three comparisons in one run, each round timing both sides, alternating: baking one full
// 32 × 32 tile chunk's mesh against a plain loop writing the same quads into one mesh; baking its
// welded collider, and welding the boxes of 1, 2, 4, 8 and 16 such chunks; building a batch of
// 1,000 plain and nine-slice records against a plain loop writing the same vertices, uvs, colours
// and indices into one mesh. The file gets nanoseconds per tile (or vertex) and round, and for
// the batch each side's median round per record.
public class TileAndBatchBench : MonoBehaviour
{
    const int Chunk = 32;
    const int Rounds = 40;
    const int Records = 1000;

    void Start()
    {
        Material material = NewMaterial();
        Kit2dSpriteAtlas atlas = NewAtlas(material);
        Stopwatch bake = new Stopwatch(), quads = new Stopwatch(), collider = new Stopwatch();
        TimeChunk(atlas, bake, quads, collider);
        double perTile = 1e9 / Stopwatch.Frequency / ((double)Chunk * Chunk * Rounds);
        string welds = "";
        for (int chunks = 1; chunks <= 16; chunks *= 2)
            welds += " " + TimeWeld(atlas, chunks).ToString("R");
        long[] batch = new long[Rounds], plain = new long[Rounds];
        TimeBatch(atlas, batch, plain);
        double perRecord = 1e9 / Stopwatch.Frequency / Records;
        string output = Environment.GetEnvironmentVariable("TAMSO_SPRITE_KIT_BENCH_TILES_OUT");
        if (!string.IsNullOrEmpty(output))
            File.WriteAllText(output, (bake.ElapsedTicks * perTile).ToString("R") + " " + (quads.ElapsedTicks * perTile).ToString("R") + " "
                                      + (collider.ElapsedTicks * perTile).ToString("R") + welds + " "
                                      + (SpriteKitBench.MedianTicks(batch) * perRecord).ToString("R") + " "
                                      + (SpriteKitBench.MedianTicks(plain) * perRecord).ToString("R"));
    }

    static Material NewMaterial()
    {
        GameObject source = GameObject.CreatePrimitive(PrimitiveType.Cube);
        Material material = (Material)Object.CloneObject(source.renderer.sharedMaterial);
        Object.DestroyImmediate(source);
        return material;
    }

    // Two unit quads with unit box colliders.
    static Kit2dSpriteAtlas NewAtlas(Material material)
    {
        Kit2dSpriteAtlas atlas = new GameObject("Tiles").AddComponent<Kit2dSpriteAtlas>();
        atlas.entries = new[] { Quad("a", 0), Quad("b", 0.5f) };
        atlas.materialList = new[] { material };
        foreach (Kit2dSpriteEntry entry in atlas.entries)
            entry.baseMaterial = material;
        atlas.AssignMaterialSlots();
        return atlas;
    }

    static Kit2dSpriteEntry Quad(string name, float u)
    {
        Kit2dSpriteEntry entry = new Kit2dSpriteEntry();
        entry.spriteName = name;
        entry.vertexPositions = new[] { new Vector3(-0.5f, -0.5f, 0), new Vector3(0.5f, -0.5f, 0), new Vector3(-0.5f, 0.5f, 0),
                                        new Vector3(0.5f, 0.5f, 0) };
        entry.texCoords = new[] { new Vector2(u, 0), new Vector2(u + 0.5f, 0), new Vector2(u, 1), new Vector2(u + 0.5f, 1) };
        entry.triangleIndices = new[] { 0, 3, 1, 2, 3, 0 };
        entry.trimBounds = new[] { Vector3.Zero, new Vector3(1, 1, 0) };
        entry.fullBounds = entry.trimBounds;
        entry.collisionKind = (int)Kit2dCollisionKind.Box;
        entry.collisionPoints = new[] { Vector3.Zero, new Vector3(0.5f, 0.5f, 0.5f) };
        return entry;
    }

    // A map of chunks × 1 full chunks of alternating tiles, built once.
    static Kit2dTileGrid FullMap(Kit2dSpriteAtlas atlas, int chunks)
    {
        Kit2dTileGridData data = ScriptableObject.CreateInstance<Kit2dTileGridData>();
        data.tileSize = new Vector3(1, 1, 0);
        Kit2dTileGrid grid = new GameObject("Map").AddComponent<Kit2dTileGrid>();
        grid.width = Chunk * chunks;
        grid.height = Chunk;
        grid.gridData = data;
        grid.Atlas = atlas;
        grid.SyncLayers();
        for (int y = 0; y < grid.height; y++)
        {
            for (int x = 0; x < grid.width; x++)
                grid.layers[0].WriteTile(x, y, (x + y) % 2);
        }
        grid.Refresh();
        return grid;
    }

    static void TimeChunk(Kit2dSpriteAtlas atlas, Stopwatch bake, Stopwatch quads, Stopwatch collider)
    {
        Kit2dTileGrid grid = FullMap(atlas, 1);
        Kit2dTileChunk chunk = grid.layers[0].ChunkAt(0, 0);
        int n = Chunk * Chunk;
        Vector3[] positions = new Vector3[4 * n];
        Vector2[] uvs = new Vector2[4 * n];
        Color[] colors = new Color[4 * n];
        int[] indices = new int[6 * n];
        Mesh mesh = new Mesh();
        for (int round = 0; round < Rounds; round++)
        {
            bake.Start();
            chunk.mesh.Clear(true);
            Kit2dTileMeshBaker.BakeChunk(grid, chunk, null, false, true, 0, 0);
            bake.Stop();
            quads.Start();
            for (int t = 0; t < n; t++)
            {
                Kit2dSpriteEntry entry = atlas.entries[chunk.tiles[t]];
                Vector3 p = new Vector3(t % Chunk, t / Chunk, 0);
                for (int k = 0; k < 4; k++)
                {
                    positions[4 * t + k] = p + entry.vertexPositions[k];
                    uvs[4 * t + k] = entry.texCoords[k];
                    colors[4 * t + k] = Color.White;
                }
                for (int k = 0; k < 6; k++)
                    indices[6 * t + k] = 4 * t + entry.triangleIndices[k];
            }
            mesh.Clear(true);
            mesh.vertices = positions;
            mesh.uv = uvs;
            mesh.colors = colors;
            mesh.triangles = indices;
            mesh.RecalculateBounds();
            quads.Stop();
            collider.Start();
            Kit2dTileCollisionBaker.BakeChunk(grid, chunk, 0, 0);
            collider.Stop();
        }
        grid.ClearMeshRoot();
    }

    // Nanoseconds per gathered vertex of welding every chunk's boxes as one set.
    static double TimeWeld(Kit2dSpriteAtlas atlas, int chunks)
    {
        Kit2dTileGrid grid = FullMap(atlas, chunks);
        Vector3[] all = new Vector3[0];
        int[] allIndices = new int[0];
        for (int c = 0; c < chunks; c++)
        {
            Vector3[] vertices;
            int[] indices;
            Kit2dTileCollisionBaker.GatherShapes(grid, grid.layers[0].ChunkAt(c, 0), c * Chunk, 0, out vertices, out indices);
            int first = all.Length;
            Array.Resize(ref all, first + vertices.Length);
            for (int i = 0; i < vertices.Length; i++)
                all[first + i] = vertices[i] + new Vector3(c * Chunk, 0, 0);
            int start = allIndices.Length;
            Array.Resize(ref allIndices, start + indices.Length);
            for (int i = 0; i < indices.Length; i++)
                allIndices[start + i] = first + indices[i];
        }
        Stopwatch weld = new Stopwatch();
        const int WeldRounds = 4;
        for (int round = 0; round < WeldRounds; round++)
        {
            int[] indices = (int[])allIndices.Clone();
            weld.Start();
            Kit2dTileCollisionBaker.DropSharedFaces(indices.Length > 0 ? IndicesAfterWeld(all, ref indices) : indices);
            weld.Stop();
        }
        grid.ClearMeshRoot();
        return weld.ElapsedTicks * 1e9 / Stopwatch.Frequency / ((double)all.Length * WeldRounds);
    }

    static int[] IndicesAfterWeld(Vector3[] vertices, ref int[] indices)
    {
        Kit2dTileCollisionBaker.WeldVertices(vertices, ref indices);
        return indices;
    }

    // Half plain records, half nine-slice panels, in a 40 × 25 grid.
    static void TimeBatch(Kit2dSpriteAtlas atlas, long[] batchTicks, long[] plainTicks)
    {
        Kit2dBatchedSprite[] records = new Kit2dBatchedSprite[Records];
        for (int i = 0; i < Records; i++)
        {
            Vector3 place = new Vector3(i % 40, i / 40, 0);
            records[i] = new Kit2dBatchedSprite { spriteAtlas = atlas, entryIndex = i % 2, localPosition = place,
                                                  batchMatrix = Matrix4x4.TRS(place, Quaternion.Identity, Vector3.One) };
            if (i % 2 == 1)
            {
                records[i].kind = Kit2dBatchedKind.NineSlice;
                records[i].areaSize = new Vector2(3, 2);
                records[i].NineSliceEdgeLowerLeft = new Vector2(0.25f, 0.25f);
                records[i].NineSliceEdgeUpperRight = new Vector2(0.75f, 0.75f);
            }
        }
        GameObject go = new GameObject("Batch");
        go.SetActive(false);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        Kit2dSpriteBatchRoot root = go.AddComponent<Kit2dSpriteBatchRoot>();
        root.dataVersion = Kit2dSpriteBatchRoot.CurrentDataVersion;
        root.buildOptions = 0;
        root.batchedSprites = records;
        go.SetActive(true);
        Vector3[] positions = root.batchMesh.vertices;
        Vector2[] uvs = root.batchMesh.uv;
        Color32[] colors = root.batchMesh.colors32;
        int[] indices = root.batchMesh.GetTriangles(0);
        Vector3[] writtenPositions = new Vector3[positions.Length];
        Vector2[] writtenUvs = new Vector2[uvs.Length];
        Color32[] writtenColors = new Color32[colors.Length];
        int[] writtenIndices = new int[indices.Length];
        Mesh mesh = new Mesh();
        Stopwatch watch = new Stopwatch();
        for (int round = 0; round < Rounds; round++)
        {
            watch.Restart();
            root.BuildBatch();
            batchTicks[round] = watch.ElapsedTicks;
            watch.Restart();
            for (int v = 0; v < positions.Length; v++)
            {
                writtenPositions[v] = positions[v];
                writtenUvs[v] = uvs[v];
                writtenColors[v] = colors[v];
            }
            for (int k = 0; k < indices.Length; k++)
                writtenIndices[k] = indices[k];
            mesh.Clear(true);
            mesh.vertices = writtenPositions;
            mesh.uv = writtenUvs;
            mesh.colors32 = writtenColors;
            mesh.triangles = writtenIndices;
            mesh.RecalculateBounds();
            plainTicks[round] = watch.ElapsedTicks;
        }
        Object.DestroyImmediate(go);
    }
}
