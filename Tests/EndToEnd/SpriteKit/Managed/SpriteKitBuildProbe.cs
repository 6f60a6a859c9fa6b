using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

// Builds the kit's code-made drawings under the pixel camera and reports on them: a two-layer tile
// map over the kit atlas with a red corner and box colliders, a sphere dropped on it; a static
// batch of 200 records (plain, cropped, nine-slice and one text record over two atlases) beside
// the same records drawn as separate sprites 320 pixels to the right;
// and sprites of atlases made at run time from a generated texture and a sheet text; the run-time
// atlas demo makes a sprite of the texture twice.
public class SpriteKitBuildProbe : MonoBehaviour
{
    public Kit2dSpriteAtlas atlas;
    public Kit2dSpriteAtlas panelAtlas;
    public Kit2dBitmapFont font;
    Rigidbody sphere;
    Kit2dDemoRuntimeAtlas demo;
    GameObject firstSpawned;
    GameObject firstAtlas;
    int frames;

    void Start()
    {
        bool toolDefaults = true;
        foreach (Kit2dSpriteEntry entry in atlas.ResolveVariant().entries)
        {
            toolDefaults &= entry.sourceData == null && !entry.sourceRegionSet && entry.sourceRegionX == 0 && entry.sourceRegionY == 0
                            && entry.sourceRegionWidth == 0 && entry.sourceRegionHeight == 0 && !entry.collisionToolFlag;
            entry.collisionKind = (int)Kit2dCollisionKind.Box;
            entry.collisionPoints = new[] { Vector3.Zero, new Vector3(4, 4, 4) };
        }
        Debug.LogMessage("bundled entries keep the tools' values at their defaults: " + toolDefaults);
        BuildTileMap();
        BuildBatches();
        BuildRuntimeAtlases();
    }

    // Tiles of 8 pixels from (400, 700): layer 0 Arrow, Green, Arrow, Green in row 0 and Green at
    // (0, 1); layer 1 Arrow at (3, 1), its top-right corner painted red. The sphere drops into
    // the pit between the two upper tiles.
    void BuildTileMap()
    {
        Kit2dTileGridData data = ScriptableObject.CreateInstance<Kit2dTileGridData>();
        data.tileSize = new Vector3(8, 8, 0);
        data.layerSettings.Add(new Kit2dTileLayerSettings { name = "Ground", id = 1 });
        data.layerSettings.Add(new Kit2dTileLayerSettings { name = "Top", id = 2 });
        GameObject go = new GameObject("Tile Map");
        go.transform.position = new Vector3(400, 700, 0);
        Kit2dTileGrid grid = go.AddComponent<Kit2dTileGrid>();
        grid.width = 4;
        grid.height = 2;
        grid.chunkWidth = 2;
        grid.chunkHeight = 2;
        grid.gridData = data;
        grid.Atlas = atlas;
        grid.SyncLayers();
        for (int x = 0; x < 4; x++)
            grid.layers[0].WriteTile(x, 0, x % 2);
        grid.layers[0].WriteTile(0, 1, 1);
        grid.layers[1].WriteTile(3, 1, 0);
        grid.colorGrid.WriteVertexColor(4, 2, new Color(1, 0, 0, 1));
        grid.Refresh();
        Debug.LogMessage("tile map chunks " + grid.layers[0].CountFilledChunks() + " and " + grid.layers[1].CountFilledChunks());

        Physics.gravity = new Vector3(0, -400, 0);
        GameObject ball = GameObject.CreatePrimitive(PrimitiveType.Sphere);
        ball.renderer.enabled = false;
        ball.transform.localScale = new Vector3(8, 8, 8);
        ball.transform.position = new Vector3(416, 740, 0);
        sphere = ball.AddComponent<Rigidbody>();
    }

    // 20 × 9 records of 16-pixel sprites from (8, 8), every fifth one cropped to its left half;
    // in the tenth row 19 panels of 16 × 16 pixels of the panel atlas from (8, 160), and a line of
    // text placed at (8, 256).
    void BuildBatches()
    {
        List<Kit2dBatchedSprite> records = new List<Kit2dBatchedSprite>();
        for (int i = 0; i < 180; i++)
        {
            Vector3 place = new Vector3(16 + (i % 20) * 16, 16 + (i / 20) * 16, 0);
            Kit2dBatchedSprite record = new Kit2dBatchedSprite { spriteAtlas = atlas, entryIndex = (i / 3) % 2, localPosition = place,
                                                                 meshScale = new Vector3(2, 2, 1) };
            if (i % 5 == 4)
            {
                record.kind = Kit2dBatchedKind.Cropped;
                record.CropUpperRight = new Vector2(0.5f, 1);
            }
            records.Add(record);
            SeparateSprite(record);
        }
        for (int i = 0; i < 19; i++)
        {
            Kit2dBatchedSprite panel = new Kit2dBatchedSprite { spriteAtlas = panelAtlas, kind = Kit2dBatchedKind.NineSlice,
                                                                localPosition = new Vector3(8 + i * 16, 160, 0), AreaSize = new Vector2(16, 16),
                                                                NineSliceEdgeLowerLeft = new Vector2(0.25f, 0.25f),
                                                                NineSliceEdgeUpperRight = new Vector2(0.25f, 0.25f) };
            records.Add(panel);
            SeparatePanel(panel);
        }
        Kit2dTextSettings text = new Kit2dTextSettings { bitmapFont = font, content = "Batch", upgradeLevel = 1, alignment = 0 };
        Kit2dBatchedSprite line = new Kit2dBatchedSprite { kind = Kit2dBatchedKind.Text, textRecordIndex = 0, TextContent = text.content,
                                                           localPosition = new Vector3(8, 256, 0) };
        records.Add(line);
        SeparateText(line, text);
        foreach (Kit2dBatchedSprite record in records)
            record.batchMatrix = Matrix4x4.TRS(record.localPosition, Quaternion.Identity, Vector3.One);
        GameObject go = new GameObject("Batch");
        go.SetActive(false);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        Kit2dSpriteBatchRoot batch = go.AddComponent<Kit2dSpriteBatchRoot>();
        batch.dataVersion = Kit2dSpriteBatchRoot.CurrentDataVersion;
        batch.buildOptions = 0;
        batch.batchedSprites = records.ToArray();
        batch.textRecords = new[] { text };
        go.SetActive(true);
        Debug.LogMessage("batch sub-meshes " + batch.batchMesh.subMeshCount + " vertices " + batch.batchMesh.vertexCount);
    }

    static GameObject SeparateObject(Kit2dBatchedSprite record)
    {
        GameObject go = new GameObject("Separate");
        go.transform.position = record.localPosition + new Vector3(320, 0, 0);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        return go;
    }

    void SeparateSprite(Kit2dBatchedSprite record)
    {
        GameObject go = SeparateObject(record);
        if (record.kind == Kit2dBatchedKind.Cropped)
        {
            Kit2dCroppedSprite cropped = Kit2dSpriteBase.AttachTo<Kit2dCroppedSprite>(go, atlas, record.entryIndex);
            cropped.ClipRegion = new Rect(0, 0, 0.5f, 1);
            cropped.MeshScale = record.meshScale;
        }
        else
        {
            Kit2dBasicSprite.AttachBasic(go, atlas, record.entryIndex).MeshScale = record.meshScale;
        }
    }

    void SeparatePanel(Kit2dBatchedSprite record)
    {
        Kit2dNineSliceSprite panel = Kit2dSpriteBase.AttachTo<Kit2dNineSliceSprite>(SeparateObject(record), panelAtlas, 0);
        panel.SetEdges(0.25f, 0.25f, 0.25f, 0.25f);
        panel.PanelSize = record.AreaSize;
    }

    static void SeparateText(Kit2dBatchedSprite record, Kit2dTextSettings text)
    {
        GameObject go = SeparateObject(record);
        go.SetActive(false);
        go.AddComponent<Kit2dTextLabel>().settings = new Kit2dTextSettings { bitmapFont = text.bitmapFont, content = text.content,
                                                                             upgradeLevel = 1, alignment = text.alignment };
        go.SetActive(true);
    }

    // A 16 × 16 texture of four 8-texel quadrants (red, green lower; blue, white upper) shown
    // whole from its lower-left corner at (40, 400), and its upper-right quadrant from a sheet
    // text at (100, 400).
    void BuildRuntimeAtlases()
    {
        Texture2D texture = new Texture2D(16, 16);
        texture.filterMode = FilterMode.Point;
        Color[] quadrants = { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 1), new Color(1, 1, 1, 1) };
        for (int y = 0; y < 16; y++)
        {
            for (int x = 0; x < 16; x++)
                texture.SetPixel(x, y, quadrants[(y / 8) * 2 + x / 8]);
        }
        texture.Apply();
        texture.name = "Quadrants";
        GameObject whole = new GameObject("Texture Sprite");
        whole.SetActive(false);
        whole.transform.position = new Vector3(40, 400, 0);
        Kit2dTextureSprite shown = whole.AddComponent<Kit2dTextureSprite>();
        shown.sourceTexture = texture;
        shown.pivot = Kit2dAnchorPoint.BottomLeft;
        shown.atlasScale = Kit2dAtlasScale.ForPixelCamera();
        whole.SetActive(true);
        shown.ShownSprite.MeshScale = new Vector3(2, 2, 1);
        Kit2dSpriteAtlas sheet = Kit2dSpriteAtlas.FromDescription(Kit2dAtlasScale.ForPixelCamera(), "w 16\nh 16\n~\nn corner\ns 8 0 8 8\n~\n", texture);
        GameObject part = new GameObject("Sheet Sprite");
        part.transform.position = new Vector3(100, 400, 0);
        part.AddComponent<MeshFilter>();
        part.AddComponent<MeshRenderer>();
        Kit2dBasicSprite.AttachBasic(part, sheet, "corner").MeshScale = new Vector3(2, 2, 1);
        Debug.LogMessage("runtime atlas entries " + shown.GeneratedAtlas.entries.Length + " and " + sheet.entries.Length);

        // A second texture sprite of the same texture draws its own stamp; made again without a
        // texture it drops its atlas and material and makes none.
        GameObject other = new GameObject("Other Texture Sprite");
        other.transform.position = new Vector3(-100, -100, 0);
        Kit2dTextureSprite second = other.AddComponent<Kit2dTextureSprite>();
        second.MakeAtlas(Kit2dAtlasScale.ForPixelCamera(), texture, Kit2dAnchorPoint.Center);
        bool ownStamp = second.GeneratedAtlas.buildStamp != shown.GeneratedAtlas.buildStamp;
        Kit2dSpriteAtlas dropped = second.GeneratedAtlas;
        Material droppedMaterial = dropped.entries[0].baseMaterial;
        second.MakeAtlas(Kit2dAtlasScale.ForPixelCamera(), null, Kit2dAnchorPoint.Center);
        Debug.LogMessage("second texture sprite: " + (ownStamp ? "own stamp" : "same stamp") + ", without a texture "
                         + (!second.HasAtlas && dropped == null && droppedMaterial == null ? "no atlas" : "an atlas"));

        // The run-time atlas demo's texture button pressed twice, its sprites placed off screen.
        demo = new GameObject("Runtime Atlas Demo").AddComponent<Kit2dDemoRuntimeAtlas>();
        demo.sourceTexture = texture;
        demo.SpawnRegion(Kit2dAtlasScale.FromHeight(5, 640), new Rect(0, 0, 16, 16), new Vector2(8, 8));
        firstSpawned = demo.spawnedSprite.gameObject;
        firstAtlas = demo.spawnedAtlas.gameObject;
        demo.SpawnRegion(Kit2dAtlasScale.FromHeight(5, 640), new Rect(0, 0, 8, 8), new Vector2(4, 4));
        demo.spawnedSprite.transform.position = new Vector3(-100, -100, 0);
    }

    void Update()
    {
        if (++frames == 2)
        {
            Debug.LogMessage("demo's first sprite " + (firstSpawned == null ? "gone" : "kept") + ", its atlas " + (firstAtlas == null ? "gone" : "kept")
                             + ", the second " + (demo.spawnedSprite != null && demo.spawnedAtlas != null ? "shown" : "missing"));
        }
        if (frames % 30 == 0)
            Debug.LogMessage("sphere at " + sphere.position.x.ToString("F1") + ", " + sphere.position.y.ToString("F1"));
    }
}
