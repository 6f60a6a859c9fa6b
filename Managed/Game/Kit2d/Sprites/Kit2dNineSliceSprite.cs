using TamsoEngine;

// One atlas entry drawn as a stretchable panel of panelSize texels: four edge fractions cut the
// entry into a 3 × 3 grid whose corner cells keep their size. The mesh always has 16 vertices. It
// keeps its own box collider sized to the panel instead of the entry's collider.
public class Kit2dNineSliceSprite : Kit2dSpriteBase
{
    const float ChangeThreshold = 1e-10f;
    const int GridVertices = 16;

    Mesh builtMesh;
    Vector2[] uvBuffer;
    Vector3[] vertexBuffer;
    Color32[] colorBuffer;
    int[] indexBuffer;
    public Vector2 panelSize = new Vector2(50, 50);
    public Kit2dAnchorPoint pivot = Kit2dAnchorPoint.BottomLeft;
    public bool hollow;
    // Sized by meshScale as older data was; converted on the next BuildMesh.
    public bool fromLegacyScale;
    public float edgeTop = 0.2f;
    public float edgeBottom = 0.2f;
    public float edgeLeft = 0.2f;
    public float edgeRight = 0.2f;
    public bool keepBoxCollider;
    Vector3 boxMiddle;
    Vector3 boxHalfSize;

    public Mesh BuiltMesh
    {
        get { return builtMesh; }
    }

    public Vector3 BoxHalfSize
    {
        get { return boxHalfSize; }
    }

    public bool Hollow
    {
        get { return hollow; }
        set
        {
            if (value == hollow)
                return;
            hollow = value;
            RefreshIndices();
        }
    }

    public Vector2 PanelSize
    {
        get { return panelSize; }
        set
        {
            if ((value - panelSize).SqrMagnitude < ChangeThreshold)
                return;
            panelSize = value;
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

    public bool KeepBoxCollider
    {
        get { return keepBoxCollider; }
        set
        {
            if (value == keepBoxCollider)
                return;
            keepBoxCollider = value;
            RefreshCollider();
        }
    }

    // Positions and texture coordinates follow; the collider does not.
    public void SetEdges(float left, float bottom, float right, float top)
    {
        if (left == edgeLeft && bottom == edgeBottom && right == edgeRight && top == edgeTop)
            return;
        edgeLeft = left;
        edgeBottom = bottom;
        edgeRight = right;
        edgeTop = top;
        RefreshPanel(false);
    }

    public void RefreshIndices()
    {
        if (builtMesh == null)
            return;
        FillIndices();
        builtMesh.triangles = indexBuffer;
    }

    void Awake()
    {
        RefreshActiveAtlas();
        builtMesh = NewSpriteMesh();
        GiveMeshToFilter(builtMesh);
        if (attachedBox == null)
            attachedBox = GetComponent<BoxCollider>();
        if (atlas)
        {
            if (spriteIndex < 0 || spriteIndex >= atlas.EntryCount())
                spriteIndex = 0;
            BuildMesh();
        }
    }

    void OnDestroy()
    {
        if (builtMesh != null)
            Destroy(builtMesh);
    }

    void FillIndices()
    {
        indexBuffer = new int[hollow ? 48 : 54];
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry != null)
            Kit2dSpriteGeometry.WriteNineSliceIndices(indexBuffer, 0, 0, entry, hollow);
    }

    // Single-quad entries only: any other entry collapses to 16 vertices at the origin.
    void FillPositions()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        float zOffset, zHalf;
        BoxDepth(out zOffset, out zHalf);
        if (entry == null)
            return;
        Kit2dSpriteGeometry.WriteNineSliceGeometry(vertexBuffer, uvBuffer, 0, out boxMiddle, out boxHalfSize, entry, meshScale, panelSize,
                                                   new Vector2(edgeLeft, edgeBottom), new Vector2(edgeRight, edgeTop), pivot, zOffset,
                                                   zHalf);
        if (entry.vertexPositions.Length != 4)
        {
            for (int i = 0; i < vertexBuffer.Length; i++)
                vertexBuffer[i] = Vector3.Zero;
        }
    }

    void FillColours()
    {
        Kit2dSpriteGeometry.FillColors(colorBuffer, 0, GridVertices, tint, activeAtlas != null && activeAtlas.alphaPremultiplied);
    }

    public override void BuildMesh()
    {
        if (fromLegacyScale)
            ConvertLegacyScale();
        uvBuffer = new Vector2[GridVertices];
        vertexBuffer = new Vector3[GridVertices];
        colorBuffer = new Color32[GridVertices];
        FillIndices();
        FillPositions();
        FillColours();
        if (builtMesh != null)
        {
            builtMesh.Clear();
        }
        else
        {
            builtMesh = NewSpriteMesh();
        }
        builtMesh.vertices = vertexBuffer;
        builtMesh.colors32 = colorBuffer;
        builtMesh.uv = uvBuffer;
        builtMesh.triangles = indexBuffer;
        builtMesh.RecalculateBounds();
        GiveMeshToFilter(builtMesh);
        RefreshCollider();
        RefreshMaterial();
    }

    public override int MeshVertexCount()
    {
        return GridVertices;
    }

    public override void RefreshGeometry()
    {
        RefreshPositions();
    }

    public override void RefreshPositions()
    {
        RefreshPanel(true);
    }

    // Positions and texture coordinates anew, with the collider or (for new edges) without.
    void RefreshPanel(bool withCollider)
    {
        if (vertexBuffer == null || vertexBuffer.Length == 0)
        {
            BuildMesh();
            return;
        }
        FillPositions();
        builtMesh.vertices = vertexBuffer;
        builtMesh.uv = uvBuffer;
        builtMesh.RecalculateBounds();
        if (withCollider)
            RefreshCollider();
    }

    public override void RefreshColors()
    {
        if (colorBuffer == null || colorBuffer.Length == 0)
        {
            BuildMesh();
            return;
        }
        FillColours();
        builtMesh.colors32 = colorBuffer;
    }

    public override void RefreshMaterial()
    {
        ShowEntryMaterial();
    }

    public override void SetUpCollider()
    {
        RefreshCollider();
    }

    // A box of the panel while keepBoxCollider is on; off, the box is destroyed.
    public override void RefreshCollider()
    {
        KeepOwnBox(keepBoxCollider, boxHalfSize, boxMiddle);
    }

    static bool NearlyEqualRelative(float value, float target, float scale)
    {
        return Mathf.Abs((value - target) / scale) < 0.01f;
    }

    // An older sprite sized by meshScale, its pivot implied by where the entry's untrimmed bounds
    // lie, becomes one of panelSize texels from that pivot.
    void ConvertLegacyScale()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry == null)
            return;
        Vector3 c = entry.fullBounds[0];
        Vector3 s = entry.fullBounds[1];
        float[] xs = { 0, -s.x / 2, s.x / 2 };
        float[] ys = { -s.y / 2, 0, s.y / 2 };
        Kit2dAnchorPoint[] pivots = {
            Kit2dAnchorPoint.TopCenter, Kit2dAnchorPoint.Center, Kit2dAnchorPoint.BottomCenter,
            Kit2dAnchorPoint.TopRight, Kit2dAnchorPoint.CenterRight, Kit2dAnchorPoint.BottomRight,
            Kit2dAnchorPoint.TopLeft, Kit2dAnchorPoint.CenterLeft, Kit2dAnchorPoint.BottomLeft
        };
        bool found = false;
        for (int i = 0; i < 9 && !found; i++)
        {
            if (NearlyEqualRelative(c.x, xs[i / 3], s.x) && NearlyEqualRelative(c.y, ys[i % 3], s.y))
            {
                pivot = pivots[i];
                found = true;
            }
        }
        if (!found)
        {
            Debug.LogErrorMessage("Nine-slice sprite " + name + ": its legacy pivot is not recognised; the centre is used", this);
            pivot = Kit2dAnchorPoint.Center;
        }
        Vector2 texel = entry.texelWorldSize;
        panelSize = new Vector2(meshScale.x * s.x / texel.x, meshScale.y * s.y / texel.y);
        meshScale = Vector3.One;
        fromLegacyScale = false;
    }
}
