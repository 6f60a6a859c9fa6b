using TamsoEngine;

// Shows the part of its entry between two clip corners given as fractions of the sprite's extent
// ((0, 0) lower-left, (1, 1) upper-right) as one quad, and can keep a box collider over exactly
// the visible part.
public class Kit2dCroppedSprite : Kit2dSpriteBase
{
    const float ChangeThreshold = 1e-10f;

    Mesh spriteMesh;
    Vector2[] meshUvs;
    Vector3[] meshVertices;
    Color32[] meshColors;
    public Vector2 clipLowerLeft = Vector2.Zero;
    public Vector2 clipUpperRight = Vector2.One;
    Rect clipRectCache;
    public bool boxFollowsClip;
    Vector3 clipBoxCenter;
    Vector3 clipBoxExtents;

    public Mesh SpriteMesh
    {
        get { return spriteMesh; }
    }

    public Rect ClipRegion
    {
        get
        {
            clipRectCache = new Rect(clipLowerLeft.x, clipLowerLeft.y, clipUpperRight.x - clipLowerLeft.x,
                                     clipUpperRight.y - clipLowerLeft.y);
            return clipRectCache;
        }
        set
        {
            ClipLowerLeft = new Vector2(value.x, value.y);
            ClipUpperRight = new Vector2(value.x + value.width, value.y + value.height);
        }
    }

    public Vector2 ClipLowerLeft
    {
        get { return clipLowerLeft; }
        set
        {
            if ((value - clipLowerLeft).SqrMagnitude < ChangeThreshold)
                return;
            clipLowerLeft = value;
            BuildMesh();
            RefreshCollider();
        }
    }

    public Vector2 ClipUpperRight
    {
        get { return clipUpperRight; }
        set
        {
            if ((value - clipUpperRight).SqrMagnitude < ChangeThreshold)
                return;
            clipUpperRight = value;
            BuildMesh();
            RefreshCollider();
        }
    }

    public bool BoxFollowsClip
    {
        get { return boxFollowsClip; }
        set
        {
            if (value == boxFollowsClip)
                return;
            boxFollowsClip = value;
            RefreshCollider();
        }
    }

    public Vector3 ClipBoxExtents
    {
        get { return clipBoxExtents; }
    }

    void Awake()
    {
        RefreshActiveAtlas();
        spriteMesh = NewSpriteMesh();
        GiveMeshToFilter(spriteMesh);
        if (atlas)
        {
            if (spriteIndex < 0 || spriteIndex >= atlas.EntryCount())
                spriteIndex = 0;
            BuildMesh();
        }
    }

    void OnDestroy()
    {
        if (spriteMesh != null)
            Destroy(spriteMesh);
    }

    // Entries of other than one quad collapse to a quad at the origin.
    void FillGeometry()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry == null)
            return;
        float zCentre, zHalf;
        BoxDepth(out zCentre, out zHalf);
        Kit2dSpriteGeometry.WriteCroppedGeometry(meshVertices, meshUvs, 0, out clipBoxCenter, out clipBoxExtents, entry, meshScale,
                                                 clipLowerLeft, clipUpperRight, zCentre, zHalf);
        if (entry.vertexPositions.Length != 4)
        {
            for (int i = 0; i < 4; i++)
                meshVertices[i] = Vector3.Zero;
        }
    }

    void FillColours()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry != null && entry.vertexPositions.Length == 4)
            Kit2dSpriteGeometry.FillColors(meshColors, 0, 4, tint, activeAtlas != null && activeAtlas.alphaPremultiplied);
    }

    public override void BuildMesh()
    {
        meshUvs = new Vector2[4];
        meshVertices = new Vector3[4];
        meshColors = new Color32[4];
        FillGeometry();
        FillColours();
        if (spriteMesh == null)
            spriteMesh = NewSpriteMesh();
        else
            spriteMesh.Clear();
        spriteMesh.vertices = meshVertices;
        spriteMesh.colors32 = meshColors;
        spriteMesh.uv = meshUvs;
        int[] indices = new int[6];
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry != null)
            Kit2dSpriteGeometry.WriteCroppedIndices(indices, 0, 0, entry);
        spriteMesh.triangles = indices;
        spriteMesh.RecalculateBounds();
        GiveMeshToFilter(spriteMesh);
        RefreshCollider();
        RefreshMaterial();
    }

    public override int MeshVertexCount()
    {
        return 4;
    }

    public override void RefreshGeometry()
    {
        RefreshPositions();
    }

    public override void RefreshPositions()
    {
        if (meshVertices == null || meshVertices.Length == 0)
        {
            BuildMesh();
            return;
        }
        FillGeometry();
        spriteMesh.vertices = meshVertices;
        spriteMesh.uv = meshUvs;
        spriteMesh.RecalculateBounds();
    }

    public override void RefreshColors()
    {
        if (meshColors == null || meshColors.Length == 0)
        {
            BuildMesh();
            return;
        }
        FillColours();
        spriteMesh.colors32 = meshColors;
    }

    public override void RefreshMaterial()
    {
        ShowEntryMaterial();
    }

    public override void SetUpCollider()
    {
        RefreshCollider();
    }

    public override void RefreshCollider()
    {
        KeepOwnBox(boxFollowsClip, clipBoxExtents, clipBoxCenter);
    }
}
