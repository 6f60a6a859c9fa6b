using System.Runtime.CompilerServices;
using TamsoEngine;

// The everyday sprite: one atlas entry drawn with exactly its stored geometry, scaled per axis.
// The entry's texture coordinates and triangles are handed to the mesh as they are.
public class Kit2dBasicSprite : Kit2dSpriteBase
{
    Mesh builtMesh;
    Renderer drawingRenderer;
    Vector3[] vertexBuffer;
    Vector3[] normalBuffer;
    Vector4[] tangentBuffer;
    Color32[] colorBuffer;

    public Mesh BuiltMesh
    {
        get { return builtMesh; }
    }

    public static Kit2dBasicSprite AttachBasic(GameObject go, Kit2dSpriteAtlas withAtlas, int index)
    {
        return AttachTo<Kit2dBasicSprite>(go, withAtlas, index);
    }

    public static Kit2dBasicSprite AttachBasic(GameObject go, Kit2dSpriteAtlas withAtlas, string spriteName)
    {
        return AttachTo<Kit2dBasicSprite>(go, withAtlas, spriteName);
    }

    public static GameObject SpawnBasicFromTexture(Texture texture, Kit2dAtlasScale scale, Rect region, Vector2 anchor)
    {
        return SpawnFromTexture<Kit2dBasicSprite>(texture, scale, region, anchor);
    }

    protected virtual void Awake()
    {
        RefreshActiveAtlas();
        CreateMesh();
        if (atlas)
        {
            if (spriteIndex < 0 || spriteIndex >= atlas.EntryCount())
                spriteIndex = 0;
            BuildMesh();
        }
    }

    protected virtual void OnDestroy()
    {
        if (builtMesh != null)
            Destroy(builtMesh);
        if (colliderMesh != null)
            Destroy(colliderMesh);
    }

    void CreateMesh()
    {
        builtMesh = NewSpriteMesh();
        GiveMeshToFilter(builtMesh);
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    static int LengthOf(System.Array array)
    {
        return array != null ? array.Length : 0;
    }

    void AllocateBuffers(Kit2dSpriteEntry entry)
    {
        int n = entry.vertexPositions.Length;
        vertexBuffer = new Vector3[n];
        colorBuffer = new Color32[n];
        normalBuffer = new Vector3[LengthOf(entry.vertexNormals)];
        tangentBuffer = new Vector4[LengthOf(entry.vertexTangents)];
    }

    public override void BuildMesh()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry == null)
            return;
        AllocateBuffers(entry);
        FillScaledGeometry(vertexBuffer, normalBuffer, tangentBuffer);
        FillTintColors(colorBuffer);
        if (builtMesh == null)
            CreateMesh();
        AssignWholeMesh(entry, false);
        RefreshMaterial();
        SetUpCollider();
    }

    public override int MeshVertexCount()
    {
        return vertexBuffer == null ? 0 : vertexBuffer.Length;
    }

    public override void RefreshGeometry()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (builtMesh == null || entry == null)
            return;
        if (vertexBuffer == null || vertexBuffer.Length != entry.vertexPositions.Length)
            AllocateBuffers(entry);
        FillScaledGeometry(vertexBuffer, normalBuffer, tangentBuffer);
        FillTintColors(colorBuffer);
        AssignWholeMesh(entry, true);
    }

    // Every channel anew, the triangles last; a geometry refresh sets the bounds before them.
    void AssignWholeMesh(Kit2dSpriteEntry entry, bool withBounds)
    {
        builtMesh.Clear();
        builtMesh.vertices = vertexBuffer;
        builtMesh.normals = normalBuffer;
        builtMesh.tangents = tangentBuffer;
        builtMesh.colors32 = colorBuffer;
        builtMesh.uv = entry.texCoords;
        if (withBounds)
            builtMesh.bounds = LocalBounds();
        builtMesh.triangles = entry.triangleIndices;
    }

    // An empty normal or tangent channel that stays empty is not set again: the mesh has none.
    public override void RefreshPositions()
    {
        Kit2dSpriteEntry entry = ShownEntry();
        if (vertexBuffer == null || vertexBuffer.Length == 0 || entry == null || builtMesh == null)
            return;
        bool hadNormals = normalBuffer.Length > 0;
        bool hadTangents = tangentBuffer.Length > 0;
        if (LengthOf(entry.vertexNormals) != normalBuffer.Length)
            normalBuffer = new Vector3[LengthOf(entry.vertexNormals)];
        if (LengthOf(entry.vertexTangents) != tangentBuffer.Length)
            tangentBuffer = new Vector4[LengthOf(entry.vertexTangents)];
        FillScaledGeometry(entry, vertexBuffer, normalBuffer, tangentBuffer);
        builtMesh.vertices = vertexBuffer;
        if (hadNormals || normalBuffer.Length > 0)
            builtMesh.normals = normalBuffer;
        if (hadTangents || tangentBuffer.Length > 0)
            builtMesh.tangents = tangentBuffer;
        builtMesh.uv = entry.texCoords;
        builtMesh.bounds = LocalBounds(entry);
    }

    public override void RefreshColors()
    {
        if (builtMesh == null || colorBuffer == null || colorBuffer.Length == 0)
            return;
        FillTintColors(colorBuffer);
        builtMesh.colors32 = colorBuffer;
    }

    public override void RefreshMaterial()
    {
        Kit2dSpriteEntry entry = ShownEntry();
        if (entry == null)
            return;
        if (drawingRenderer == null)
        {
            drawingRenderer = renderer;
            if (drawingRenderer == null)
                return;
        }
        Material shown = drawingRenderer.sharedMaterial;
        if (!ReferenceEquals(shown, entry.drawMaterial) && shown != entry.drawMaterial)
            drawingRenderer.sharedMaterial = entry.drawMaterial;
    }

    public override void Rebuild()
    {
        base.Rebuild();
        GiveMeshToFilter(builtMesh);
    }
}
