using System.Runtime.CompilerServices;
using TamsoEngine;
using Object = TamsoEngine.Object;

// What every sprite kind shares: the atlas and the shown entry, the tint, the per-axis mesh scale
// with mirroring, and the collider that follows the entry. It decides which refresh a change
// needs; the sprite kinds own the mesh and fill it. Lives on an object with a mesh filter and a
// mesh renderer.
public abstract class Kit2dSpriteBase : MonoBehaviour, Kit2dAtlasConsumer
{
    const float ChangeThreshold = 1e-10f;
    static readonly Vector3 ParkedCentre = new Vector3(0, 0, -100000);

    public Kit2dSpriteAtlas atlas;
    protected Kit2dSpriteAtlas activeAtlas;
    protected BoxCollider attachedBox;
    protected MeshCollider attachedMeshCollider;
    protected Vector3[] colliderPoints;
    protected Mesh colliderMesh;
    public Color tint = Color.White;
    public Vector3 meshScale = Vector3.One;
    // -1: no entry chosen yet.
    public int spriteIndex;

    public Kit2dSpriteAtlas Atlas
    {
        get { return atlas; }
        set
        {
            atlas = value;
            activeAtlas = value != null ? value.ResolveVariant() : null;
        }
    }

    public Color Tint
    {
        get { return tint; }
        set
        {
            if (SquaredDistance(value, tint) < ChangeThreshold)
                return;
            tint = value;
            ResolveActiveAtlas();
            RefreshColors();
        }
    }

    public Vector3 MeshScale
    {
        get { return meshScale; }
        set
        {
            if ((value - meshScale).SqrMagnitude < ChangeThreshold)
                return;
            meshScale = value;
            ResolveActiveAtlas();
            RefreshPositions();
            RefreshCollider();
        }
    }

    public bool MirrorX
    {
        get { return meshScale.x < 0; }
        set { MeshScale = new Vector3(Mathf.Abs(meshScale.x) * (value ? -1 : 1), meshScale.y, meshScale.z); }
    }

    public bool MirrorY
    {
        get { return meshScale.y < 0; }
        set { MeshScale = new Vector3(meshScale.x, Mathf.Abs(meshScale.y) * (value ? -1 : 1), meshScale.z); }
    }

    // Clamped to the entries; an atlas without entries keeps 0 and shows nothing.
    public int SpriteIndex
    {
        get { return spriteIndex; }
        set
        {
            if (value == spriteIndex)
                return;
            Kit2dSpriteEntry[] entries = ResolvedEntries();
            int count = entries != null ? entries.Length : 0;
            if (count == 0)
            {
                spriteIndex = 0;
                return;
            }
            int chosen = Mathf.ClampInt(value, 0, count - 1);
            Kit2dSpriteEntry next = entries[chosen];
            bool full = spriteIndex < 0 || spriteIndex >= count || MeshVertexCount() != next.vertexPositions.Length
                        || entries[spriteIndex].irregularShape != next.irregularShape;
            spriteIndex = chosen;
            if (full)
                RefreshGeometry();
            else
                RefreshPositions();
            RefreshMaterial();
            RefreshCollider();
        }
    }

    public Kit2dSpriteEntry ActiveEntry
    {
        get { return GetActiveEntry(); }
    }

    // Null without an atlas or with an index outside its entries.
    public Kit2dSpriteEntry GetActiveEntry()
    {
        ResolveActiveAtlas();
        return ShownEntry();
    }

    // The entry of the atlas already resolved, for the refreshes that run after a resolve.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    protected Kit2dSpriteEntry ShownEntry()
    {
        Kit2dSpriteEntry[] entries = ReferenceEquals(activeAtlas, null) ? null : activeAtlas.entries;
        if (entries == null)
            return null;
        return 0 <= spriteIndex && spriteIndex < entries.Length ? entries[spriteIndex] : null;
    }

    public void SelectSprite(int index)
    {
        SpriteIndex = index;
    }

    public bool SelectSprite(string spriteName)
    {
        int index = atlas != null ? atlas.FindEntryIndex(spriteName, -1) : -1;
        if (index == -1)
        {
            LogUnknownSprite(spriteName, atlas);
            return false;
        }
        SpriteIndex = index;
        return true;
    }

    public void SelectSprite(Kit2dSpriteAtlas other, int index)
    {
        bool changed = atlas != other;
        if (changed)
        {
            atlas = other;
            activeAtlas = other != null ? other.ResolveVariant() : null;
            spriteIndex = -1;
        }
        SpriteIndex = index;
        if (changed)
            RefreshMaterial();
    }

    public bool SelectSprite(Kit2dSpriteAtlas other, string spriteName)
    {
        int index = other != null ? other.FindEntryIndex(spriteName, -1) : -1;
        if (index == -1)
        {
            LogUnknownSprite(spriteName, other);
            return false;
        }
        SelectSprite(other, index);
        return true;
    }

    static void LogUnknownSprite(string spriteName, Kit2dSpriteAtlas where)
    {
        Debug.LogErrorMessage("No sprite \"" + spriteName + "\" in the atlas " + (where != null ? where.name : "(none)"));
    }

    public int LookupSpriteIndex(string spriteName)
    {
        ResolveActiveAtlas();
        return activeAtlas != null ? activeAtlas.FindEntryIndex(spriteName, 0) : 0;
    }

    public int EntryVertexCount()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        return entry != null ? entry.vertexPositions.Length : 0;
    }

    public int EntryIndexCount()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        return entry != null ? entry.triangleIndices.Length : 0;
    }

    // The entry's positions times the mesh scale, and its normals and tangents where the arrays
    // given hold any element.
    public void FillScaledGeometry(Vector3[] positions, Vector3[] normals, Vector4[] tangents)
    {
        FillScaledGeometry(GetActiveEntry(), positions, normals, tangents);
    }

    protected void FillScaledGeometry(Kit2dSpriteEntry entry, Vector3[] positions, Vector3[] normals, Vector4[] tangents)
    {
        if (entry == null)
            return;
        // Written component by component: a struct call per vertex costs more than the vertex.
        Vector3[] source = entry.vertexPositions;
        float sx = meshScale.x, sy = meshScale.y, sz = meshScale.z;
        int n = source.Length;
        for (int i = 0; i < n; i++)
        {
            positions[i].x = source[i].x * sx;
            positions[i].y = source[i].y * sy;
            positions[i].z = source[i].z * sz;
        }
        if (normals != null && normals.Length > 0)
        {
            for (int i = 0; i < n; i++)
                normals[i] = entry.vertexNormals[i];
        }
        if (tangents != null && tangents.Length > 0)
        {
            for (int i = 0; i < n; i++)
                tangents[i] = entry.vertexTangents[i];
        }
    }

    public void FillTintColors(Color32[] colors)
    {
        bool premultiplied = activeAtlas != null && activeAtlas.alphaPremultiplied;
        Kit2dSpriteGeometry.FillColors(colors, 0, EntryVertexCount(), tint, premultiplied);
    }

    public Bounds LocalBounds()
    {
        return LocalBounds(GetActiveEntry());
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    protected Bounds LocalBounds(Kit2dSpriteEntry entry)
    {
        if (entry == null)
            return new Bounds(Vector3.Zero, Vector3.Zero);
        return ScaledBounds(entry.trimBounds);
    }

    // The box of centre pair[0] and size pair[1], both times the mesh scale.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    Bounds ScaledBounds(Vector3[] pair)
    {
        float sx = meshScale.x, sy = meshScale.y, sz = meshScale.z;
        Bounds box;
        box.center.x = pair[0].x * sx;
        box.center.y = pair[0].y * sy;
        box.center.z = pair[0].z * sz;
        box.extents.x = pair[1].x * sx * 0.5f;
        box.extents.y = pair[1].y * sy * 0.5f;
        box.extents.z = pair[1].z * sz * 0.5f;
        return box;
    }

    public Bounds UntrimmedLocalBounds()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry == null)
            return new Bounds(Vector3.Zero, Vector3.Zero);
        return ScaledBounds(entry.fullBounds);
    }

    // One atlas texel becomes one screen pixel; each axis keeps its sign.
    public void FitToPixels()
    {
        if (atlas == null)
            return;
        float s = 1.0f;
        Camera main = Camera.main;
        if (Kit2dPixelCamera.Current != null)
        {
            if (atlas.formatVersion < 2)
                Debug.LogErrorMessage("Sprite atlas " + atlas.name + " is too old to fit sprites to pixels; rebuild it", this);
            s = atlas.halfBuildHeight;
        }
        else if (main != null)
        {
            s = main.orthographic ? main.orthographicSize
                                  : Kit2dPixelScaleHelper.PerspectiveSize(main.fieldOfView,
                                                                          transform.position.z - main.transform.position.z);
        }
        else
        {
            Debug.LogErrorMessage("No camera to fit the sprite " + name + " to pixels", this);
        }
        s *= atlas.invBuildOrthoSize;
        MeshScale = new Vector3(SignOf(meshScale.x) * s, SignOf(meshScale.y) * s, SignOf(meshScale.z) * s);
    }

    static float SignOf(float value)
    {
        return value < 0 ? -1.0f : 1.0f;
    }

    // Adds a T showing that entry, built.
    public static T AttachTo<T>(GameObject go, Kit2dSpriteAtlas withAtlas, int index) where T : Kit2dSpriteBase
    {
        T sprite = go.AddComponent<T>();
        sprite.spriteIndex = -1;
        sprite.SelectSprite(withAtlas, index);
        sprite.BuildMesh();
        return sprite;
    }

    // A new object showing a one-sprite atlas made from the region of the texture; null when no
    // atlas is made.
    public static GameObject SpawnFromTexture<T>(Texture texture, Kit2dAtlasScale scale, Rect region, Vector2 anchor) where T : Kit2dSpriteBase
    {
        Kit2dSpriteAtlas made = Kit2dRuntimeAtlasBuilder.BuildFromRegion(texture, scale, region, anchor);
        if (made == null)
            return null;
        GameObject go = new GameObject(made.entries[0].spriteName);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        AttachTo<T>(go, made, 0);
        return go;
    }

    // Null, and no component added, when the atlas lacks the name.
    public static T AttachTo<T>(GameObject go, Kit2dSpriteAtlas withAtlas, string spriteName) where T : Kit2dSpriteBase
    {
        int index = withAtlas != null ? withAtlas.FindEntryIndex(spriteName, -1) : -1;
        if (index == -1)
        {
            Debug.LogErrorMessage(string.Format("Cannot attach the sprite \"{0}\": the atlas {1} has no such sprite", spriteName,
                                                withAtlas != null ? withAtlas.name : "(none)"));
            return null;
        }
        return AttachTo<T>(go, withAtlas, index);
    }

    public bool IsUsingAtlas(Kit2dSpriteAtlas other)
    {
        return atlas == other;
    }

    public virtual void Rebuild()
    {
        if (atlas == null)
            return;
        activeAtlas = atlas.ResolveVariant();
        int count = EntryCountOf(activeAtlas);
        if (spriteIndex < 0 || spriteIndex >= count)
            SpriteIndex = 0;
        BuildMesh();
    }

    // The collider components the shown entry asks for.
    public virtual void SetUpCollider()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        if (entry == null || entry.collisionKind == (int)Kit2dCollisionKind.Unset)
            return;
        if (GetComponent<Collider>() != null)
        {
            attachedBox = GetComponent<BoxCollider>();
            attachedMeshCollider = GetComponent<MeshCollider>();
        }
        if ((RequiresBoxCollider() || entry.collisionKind == (int)Kit2dCollisionKind.Box) && attachedMeshCollider == null)
        {
            if (attachedBox == null)
                attachedBox = gameObject.AddComponent<BoxCollider>();
        }
        else if (entry.collisionKind == (int)Kit2dCollisionKind.Mesh && attachedBox == null)
        {
            if (attachedMeshCollider == null)
                attachedMeshCollider = gameObject.AddComponent<MeshCollider>();
            if (colliderMesh == null)
                colliderMesh = new Mesh();
            colliderMesh.Clear();
            colliderPoints = new Vector3[entry.collisionPoints.Length];
            for (int i = 0; i < colliderPoints.Length; i++)
                colliderPoints[i] = Vector3.Scale(entry.collisionPoints[i], meshScale);
            colliderMesh.vertices = colliderPoints;
            float volume = meshScale.x * meshScale.y * meshScale.z;
            colliderMesh.triangles = volume >= 0 ? entry.collisionTrisFront : entry.collisionTrisBack;
            attachedMeshCollider.sharedMesh = colliderMesh;
            attachedMeshCollider.convex = entry.collisionConvex;
            if (rigidbody != null)
                rigidbody.centerOfMass = Vector3.Zero;
        }
        else if (entry.collisionKind != (int)Kit2dCollisionKind.None && Application.isPlaying)
        {
            Debug.LogErrorMessage("Sprite " + name + ": its entry's collider (kind " + entry.collisionKind
                                  + ") conflicts with the collider on the object or is not supported", this);
        }
        RefreshCollider();
    }

    // Keeps the box in line with the shown entry; other kinds park it far away with no volume.
    public virtual void RefreshCollider()
    {
        Kit2dSpriteEntry entry = ShownEntry();
        if (entry == null || entry.collisionKind == (int)Kit2dCollisionKind.Unset)
            return;
        if (entry.collisionKind == (int)Kit2dCollisionKind.Box && attachedBox == null)
        {
            attachedBox = GetComponent<BoxCollider>();
            if (attachedBox == null)
                attachedBox = gameObject.AddComponent<BoxCollider>();
        }
        if (attachedBox == null)
            return;
        if (entry.collisionKind == (int)Kit2dCollisionKind.Box)
        {
            attachedBox.center = Vector3.Scale(entry.collisionPoints[0], meshScale);
            attachedBox.extents = Vector3.Scale(entry.collisionPoints[1], meshScale);
        }
        else
        {
            attachedBox.center = ParkedCentre;
            attachedBox.extents = Vector3.Zero;
        }
    }

    // A mesh the sprite owns, not saved with the scene.
    protected static Mesh NewSpriteMesh()
    {
        Mesh mesh = new Mesh();
        mesh.hideFlags = HideFlags.DontSave;
        return mesh;
    }

    protected void GiveMeshToFilter(Mesh mesh)
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null)
            filter.mesh = mesh;
    }

    // The panel-like kinds keep a box of their own shape: while wanted it is found or added and
    // given the extents and centre; unwanted, it is destroyed.
    protected void KeepOwnBox(bool wanted, Vector3 extents, Vector3 centre)
    {
        if (!wanted)
        {
            if (attachedBox != null)
                Destroy(attachedBox);
            return;
        }
        if (attachedBox == null)
        {
            attachedBox = GetComponent<BoxCollider>();
            if (attachedBox == null)
                attachedBox = gameObject.AddComponent<BoxCollider>();
        }
        attachedBox.extents = extents;
        attachedBox.center = centre;
    }

    // The z centre and half depth of the attached box, or 0 and 0.5 without a live one.
    protected void BoxDepth(out float zCentre, out float zHalf)
    {
        bool live = attachedBox != null;
        zCentre = live ? attachedBox.center.z : 0.0f;
        zHalf = live ? attachedBox.size.z * 0.5f : 0.5f;
    }

    // The shown entry's material on the renderer, unless it is there already.
    protected void ShowEntryMaterial()
    {
        Kit2dSpriteEntry entry = GetActiveEntry();
        Renderer drawing = renderer;
        if (entry != null && drawing != null && drawing.sharedMaterial != entry.drawMaterial)
            drawing.sharedMaterial = entry.drawMaterial;
    }

    public virtual bool RequiresBoxCollider()
    {
        return false;
    }

    public abstract void BuildMesh();
    public abstract int MeshVertexCount();
    public abstract void RefreshGeometry();
    public abstract void RefreshPositions();
    public abstract void RefreshColors();
    public abstract void RefreshMaterial();

    // A destroyed active atlas counts as none.
    protected void ResolveActiveAtlas()
    {
        if (!ReferenceEquals(atlas, null) && activeAtlas == null && atlas != null)
            activeAtlas = atlas.ResolveVariant();
    }

    // The entries of the active atlas, resolved as ResolveActiveAtlas does; null without a live
    // one. A live active atlas costs one check.
    Kit2dSpriteEntry[] ResolvedEntries()
    {
        if (activeAtlas != null)
            return activeAtlas.entries;
        if (!ReferenceEquals(atlas, null) && atlas != null)
            activeAtlas = atlas.ResolveVariant();
        return activeAtlas != null ? activeAtlas.entries : null;
    }

    protected void RefreshActiveAtlas()
    {
        if (atlas != null)
            activeAtlas = atlas.ResolveVariant();
    }

    protected static int EntryCountOf(Kit2dSpriteAtlas effective)
    {
        return effective != null && effective.entries != null ? effective.entries.Length : 0;
    }

    static float SquaredDistance(Color a, Color b)
    {
        float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
        return dr * dr + dg * dg + db * db + da * da;
    }
}
