using TamsoEngine;

// Fills areaSize texels with copies of one entry, in rows from the pivot, spaced by the entry's
// untrimmed size; the last column and row are cut where the area ends. Every geometry change
// rebuilds the whole mesh, since the tile count may change with it. It can keep a box collider
// over the whole area.
public class Kit2dRepeatSprite : Kit2dSpriteBase
{
    const float ChangeThreshold = 1e-10f;

    Mesh tileMesh;
    Vector2[] tileTexCoords;
    Vector3[] tilePositions;
    Color32[] tileColors;
    int[] tileIndices;
    public Vector2 areaSize = new Vector2(50, 50);
    public Kit2dAnchorPoint pivot = Kit2dAnchorPoint.BottomLeft;
    public bool wantsBox;
    Vector3 boxCentre;
    Vector3 boxExtents;

    public Mesh TileMesh
    {
        get { return tileMesh; }
    }

    // The working positions, to tell when they are replaced.
    public Vector3[] TilePositions
    {
        get { return tilePositions; }
    }

    public Vector2 AreaSize
    {
        get { return areaSize; }
        set
        {
            if ((value - areaSize).SqrMagnitude < ChangeThreshold)
                return;
            areaSize = value;
            RefreshPositions();
            RefreshCollider();
        }
    }

    public Kit2dAnchorPoint Pivot
    {
        get { return pivot; }
        set
        {
            if (value == pivot)
                return;
            pivot = value;
            RefreshPositions();
            RefreshCollider();
        }
    }

    public bool WantsBox
    {
        get { return wantsBox; }
        set
        {
            if (value == wantsBox)
                return;
            wantsBox = value;
            RefreshCollider();
        }
    }

    void Awake()
    {
        RefreshActiveAtlas();
        tileMesh = NewSpriteMesh();
        GiveMeshToFilter(tileMesh);
        if (atlas)
        {
            if (spriteIndex < 0 || spriteIndex >= atlas.EntryCount())
                spriteIndex = 0;
            BuildMesh();
            if (attachedBox == null)
                attachedBox = GetComponent<BoxCollider>();
        }
    }

    void OnDestroy()
    {
        if (tileMesh != null)
            Destroy(tileMesh);
    }

    void FillTileColors(Color32[] colors)
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry == null)
            return;
        int vertices, indices;
        Kit2dSpriteGeometry.CountRepeated(out vertices, out indices, entry, areaSize);
        Kit2dSpriteGeometry.FillColors(colors, 0, vertices, tint, activeAtlas != null && activeAtlas.alphaPremultiplied);
    }

    public override void BuildMesh()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry == null)
            return;
        int vertices, indices;
        Kit2dSpriteGeometry.CountRepeated(out vertices, out indices, entry, areaSize);
        if (tileTexCoords == null || tileTexCoords.Length != vertices)
        {
            tileTexCoords = new Vector2[vertices];
            tilePositions = new Vector3[vertices];
            tileColors = new Color32[vertices];
        }
        if (tileIndices == null || tileIndices.Length != indices)
            tileIndices = new int[indices];
        float zCentre, zHalf;
        BoxDepth(out zCentre, out zHalf);
        Kit2dSpriteGeometry.WriteRepeatedGeometry(tilePositions, tileTexCoords, 0, out boxCentre, out boxExtents, entry, meshScale,
                                                  areaSize, pivot, zCentre, zHalf);
        Kit2dSpriteGeometry.WriteRepeatedIndices(tileIndices, 0, 0, entry, areaSize);
        FillTileColors(tileColors);
        if (tileMesh == null)
            tileMesh = NewSpriteMesh();
        else
            tileMesh.Clear();
        tileMesh.vertices = tilePositions;
        tileMesh.colors32 = tileColors;
        tileMesh.uv = tileTexCoords;
        tileMesh.triangles = tileIndices;
        tileMesh.RecalculateBounds();
        GiveMeshToFilter(tileMesh);
        RefreshCollider();
        RefreshMaterial();
    }

    public override int MeshVertexCount()
    {
        return tilePositions != null ? tilePositions.Length : 0;
    }

    public override void RefreshGeometry()
    {
        BuildMesh();
    }

    public override void RefreshPositions()
    {
        BuildMesh();
    }

    public override void RefreshColors()
    {
        if (tileColors == null || tileColors.Length == 0)
        {
            BuildMesh();
            return;
        }
        FillTileColors(tileColors);
        tileMesh.colors32 = tileColors;
    }

    public override void RefreshMaterial()
    {
        ShowEntryMaterial();
    }

    public override void SetUpCollider()
    {
        RefreshCollider();
    }

    // A box of the whole area while wantsBox is on; off, the box is destroyed.
    public override void RefreshCollider()
    {
        KeepOwnBox(wantsBox, boxExtents, boxCentre);
    }
}
