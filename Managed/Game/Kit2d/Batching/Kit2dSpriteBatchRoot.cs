using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using TamsoEngine;
using Object = TamsoEngine.Object;

// Draws a stored tree of sprites, panels and text labels as one mesh with one sub-mesh per run of
// equal materials, and can give the tree one mesh collider of the sprites' own colliders. The
// records are ordered by render queue, opaque ones first; each record's geometry is written into
// the batch's channels where it ends up and placed there, its indices already at their final offsets.
public class Kit2dSpriteBatchRoot : MonoBehaviour, Kit2dAtlasConsumer
{
    public const int CurrentDataVersion = 3;
    public const int GeneratePhysics = 1;
    public const int FlattenDepth = 2;
    const int OpaqueQueue = 2000;
    // The render queue groups records are ordered by.
    const int OpaqueGroup = 0, OtherGroup = 1, EmptyGroup = 2;
    static readonly Comparison<Kit2dBatchedSprite> ParentOrder = CompareParentIndex;
    // The records' geometry is written at scale one and scaled as it is placed.
    static readonly Vector3 UnitScale = Vector3.One;

    public Kit2dBatchedSprite[] batchedSprites;
    public Kit2dTextSettings[] textRecords;
    public Kit2dSpriteAtlas legacyAtlas;
    public Mesh batchMesh;
    public Mesh physicsMesh;
    public int dataVersion;
    public int buildOptions = GeneratePhysics;
    public Vector3 batchScale = Vector3.One;
    // Per record of the current order, for one build: its entry, font and material, looked up
    // once, and whether it was logged as unusable and is left out.
    Kit2dBatchLookup[] lookups = new Kit2dBatchLookup[0];
    bool[] skipped = new bool[0];
    // Kept from build to build, each used again while the record count stays: the lookups of the
    // order before, the new order and its inverse, the records' groups and geometry counts, the
    // channels and the material runs.
    Kit2dBatchLookup[] orderedLookups = new Kit2dBatchLookup[0];
    int[] order = new int[0], newIndex = new int[0], groups = new int[0];
    int[] vertexCounts = new int[0], indexCounts = new int[0];
    readonly Kit2dBatchBuffers buffers = new Kit2dBatchBuffers();
    readonly Kit2dMaterialRuns runs = new Kit2dMaterialRuns();
    readonly Kit2dBatchRepeats repeats = new Kit2dBatchRepeats();
    // For one build: the last entry positions looked at, and whether all of them are finite.
    Vector3[] checkedPositions;
    bool checkedPositionsFinite;

    public bool HasBuildOption(int mask)
    {
        return (buildOptions & mask) != 0;
    }

    public void SetBuildOption(int mask, bool on)
    {
        if (HasBuildOption(mask) == on)
            return;
        buildOptions = on ? buildOptions | mask : buildOptions & ~mask;
        BuildBatch();
    }

    void Awake()
    {
        BuildBatch();
    }

    void OnDestroy()
    {
        if (batchMesh != null)
            Destroy(batchMesh);
        if (physicsMesh != null)
            Destroy(physicsMesh);
    }

    public bool IsUsingAtlas(Kit2dSpriteAtlas atlas)
    {
        return legacyAtlas == atlas;
    }

    public void Rebuild()
    {
        BuildBatch();
    }

    public static int CompareParentIndex(Kit2dBatchedSprite a, Kit2dBatchedSprite b)
    {
        return a.parentIndex.CompareTo(b.parentIndex);
    }

    // Data older than the current version gets kinds, atlases and matrices once.
    public bool UpgradeLegacyData()
    {
        if (dataVersion == CurrentDataVersion)
            return false;
        if ((batchScale - Vector3.Zero).SqrMagnitude < 1e-10f)
            batchScale = Vector3.One;
        if (dataVersion < 2 && batchedSprites != null)
        {
            foreach (Kit2dBatchedSprite record in batchedSprites)
                record.parentIndex = -1;
        }
        if (dataVersion < 3)
        {
            if (batchedSprites != null)
            {
                foreach (Kit2dBatchedSprite record in batchedSprites)
                {
                    if (record.entryIndex == -1)
                    {
                        record.kind = Kit2dBatchedKind.Empty;
                    }
                    else
                    {
                        record.kind = Kit2dBatchedKind.Sprite;
                        if (record.spriteAtlas == null)
                            record.spriteAtlas = legacyAtlas;
                    }
                }
                ComputeBatchMatrices();
            }
            legacyAtlas = null;
        }
        dataVersion = CurrentDataVersion;
        return true;
    }

    // Each record's matrix under its parents'; a parent outside the records counts as the root.
    public void ComputeBatchMatrices()
    {
        bool nested = false;
        foreach (Kit2dBatchedSprite record in batchedSprites)
            nested |= record.parentIndex != -1;
        if (!nested)
        {
            foreach (Kit2dBatchedSprite record in batchedSprites)
                record.batchMatrix = Matrix4x4.TRS(record.localPosition, record.localRotation, record.localScale);
            return;
        }
        List<Kit2dBatchedSprite> sorted = new List<Kit2dBatchedSprite>(batchedSprites);
        sorted.Sort(ParentOrder);
        foreach (Kit2dBatchedSprite record in sorted)
        {
            Matrix4x4 parent = IsIndexOf(record.parentIndex, batchedSprites) ? batchedSprites[record.parentIndex].batchMatrix : Matrix4x4.Identity;
            record.batchMatrix = parent * Matrix4x4.TRS(record.localPosition, record.localRotation, record.localScale);
        }
    }

    static bool IsIndexOf(int index, Array array)
    {
        return array != null && 0 <= index && index < array.Length;
    }

    public void BuildBatch()
    {
        UpgradeLegacyData();
        if (batchMesh == null)
        {
            batchMesh = new Mesh();
            batchMesh.hideFlags = HideFlags.DontSave;
            MeshFilter filter = GetComponent<MeshFilter>();
            if (filter != null)
                filter.sharedMesh = batchMesh;
        }
        else
        {
            batchMesh.Clear(true);
        }
        if (physicsMesh != null)
        {
            Destroy(physicsMesh);
            physicsMesh = null;
        }
        if (batchedSprites == null || batchedSprites.Length == 0)
            return;
        OrderByRenderQueue();
        FindUnusableRecords();
        FillBatchMesh();
        FillPhysicsMesh();
    }

    // Null for Empty records and for records whose font or entry cannot be found.
    public Material MaterialOf(Kit2dBatchedSprite record)
    {
        if (record.kind == Kit2dBatchedKind.Empty)
            return null;
        if (record.kind == Kit2dBatchedKind.Text)
        {
            Kit2dBitmapFont font = FontOf(record);
            return font != null ? font.DrawMaterial : null;
        }
        Kit2dSpriteEntry entry = EntryOf(record);
        return entry != null ? entry.drawMaterial : null;
    }

    Kit2dBitmapFont FontOf(Kit2dBatchedSprite record)
    {
        if (!IsIndexOf(record.textRecordIndex, textRecords) || textRecords[record.textRecordIndex] == null)
            return null;
        Kit2dBitmapFont font = textRecords[record.textRecordIndex].bitmapFont;
        return font != null ? font.ResolveVariant() : null;
    }

    // The record's entry; null without an atlas, for index -1 and for an index past the entries.
    static Kit2dSpriteEntry EntryOf(Kit2dBatchedSprite record)
    {
        Kit2dSpriteAtlas effective = record.spriteAtlas != null ? record.spriteAtlas.ResolveVariant() : null;
        if (effective == null || !IsIndexOf(record.entryIndex, effective.entries))
            return null;
        return effective.entries[record.entryIndex];
    }

    // Opaque records and those without a material first, then the other queues, then the Empty
    // records, each group in its stored order; parent indices follow their records.
    public void OrderByRenderQueue()
    {
        int n = batchedSprites.Length;
        groups = OfLength(groups, n);
        LookUpRecords(groups);
        int opaqueCount = 0, otherCount = 0;
        Material last = null;
        int lastQueue = 0;
        // Records whose groups already come in order keep their places.
        bool inOrder = true;
        for (int i = 0; i < n; i++)
        {
            if (groups[i] != EmptyGroup)
            {
                Material material = lookups[i].material;
                if ((object)material != null && !ReferenceEquals(material, last))
                {
                    last = material;
                    lastQueue = material.renderQueue;
                }
                bool opaque = (object)material == null || lastQueue == OpaqueQueue;
                groups[i] = opaque ? OpaqueGroup : OtherGroup;
                if (opaque)
                    opaqueCount++;
                else
                    otherCount++;
            }
            inOrder &= i == 0 || groups[i] >= groups[i - 1];
        }
        Kit2dBatchedSprite[] ordered = new Kit2dBatchedSprite[n];
        if (inOrder)
        {
            // The same records in a new array, copied in one block.
            Array.Copy(batchedSprites, ordered, n);
            batchedSprites = ordered;
            return;
        }
        order = OfLength(order, n);
        newIndex = OfLength(newIndex, n);
        // The next place of each group, in locals: counters in an array would make each step wait
        // for the one before to be stored.
        int nextOpaque = 0, nextOther = opaqueCount, nextEmpty = opaqueCount + otherCount;
        for (int i = 0; i < n; i++)
        {
            int group = groups[i];
            int k = group == OpaqueGroup ? nextOpaque++ : group == OtherGroup ? nextOther++ : nextEmpty++;
            order[k] = i;
            newIndex[i] = k;
        }
        for (int k = 0; k < n; k++)
        {
            Kit2dBatchedSprite record = batchedSprites[order[k]];
            if (IsIndexOf(record.parentIndex, batchedSprites))
                record.parentIndex = newIndex[record.parentIndex];
            ordered[k] = record;
        }
        batchedSprites = ordered;
        orderedLookups = OfLength(orderedLookups, n);
        for (int k = 0; k < n; k++)
            orderedLookups[k] = lookups[order[k]];
        Kit2dBatchLookup[] before = lookups;
        lookups = orderedLookups;
        orderedLookups = before;
    }

    // The array itself when it has the length, else a new one; the caller writes every element.
    static T[] OfLength<T>(T[] array, int length)
    {
        return array != null && array.Length == length ? array : new T[length];
    }

    // Each record's entry, font and material once; records of one atlas share its resolve. With
    // groups, the Empty records' group as well, so that the order pass need not look at the
    // records again.
    void LookUpRecords(int[] groups)
    {
        lookups = OfLength(lookups, batchedSprites.Length);
        Kit2dSpriteAtlas lastAtlas = null, lastEffective = null;
        for (int i = 0; i < batchedSprites.Length; i++)
        {
            Kit2dBatchedSprite record = batchedSprites[i];
            lookups[i] = new Kit2dBatchLookup();
            if (groups != null)
                groups[i] = record.kind == Kit2dBatchedKind.Empty ? EmptyGroup : OpaqueGroup;
            if (record.kind == Kit2dBatchedKind.Empty)
                continue;
            if (record.kind == Kit2dBatchedKind.Text)
            {
                Kit2dBitmapFont font = FontOf(record);
                lookups[i].font = font;
                lookups[i].material = font != null ? font.DrawMaterial : null;
                continue;
            }
            if (!ReferenceEquals(record.spriteAtlas, lastAtlas) || (object)lastAtlas == null)
            {
                lastAtlas = record.spriteAtlas;
                lastEffective = lastAtlas != null ? lastAtlas.ResolveVariant() : null;
            }
            Kit2dSpriteEntry entry = (object)lastEffective != null && IsIndexOf(record.entryIndex, lastEffective.entries)
                                     ? lastEffective.entries[record.entryIndex] : null;
            lookups[i].entry = entry;
            lookups[i].material = entry != null ? entry.drawMaterial : null;
        }
    }

    // Before any mesh is filled: a record whose parent, text settings or entry lies outside its
    // array, or that draws without a material or a font, is logged and left out.
    void FindUnusableRecords()
    {
        skipped = OfLength(skipped, batchedSprites.Length);
        Material live = null;
        for (int i = 0; i < batchedSprites.Length; i++)
        {
            string fault = FaultOf(batchedSprites[i], ref lookups[i], ref live);
            skipped[i] = fault != null;
            if (fault == null)
                continue;
            Debug.LogErrorMessage("Sprite batch " + name + ": record " + i + " is left out: " + fault, this);
            // What handles the log may destroy objects.
            live = null;
        }
    }

    // live: the material last found alive, which a run of records of one material then checks
    // once instead of at each record.
    string FaultOf(Kit2dBatchedSprite record, ref Kit2dBatchLookup lookup, ref Material live)
    {
        if (record.kind == Kit2dBatchedKind.Empty)
            return null;
        if (record.parentIndex != -1 && !IsIndexOf(record.parentIndex, batchedSprites))
            return "its parent " + record.parentIndex + " is not a record";
        if (record.kind == Kit2dBatchedKind.Text)
        {
            if (!IsIndexOf(record.textRecordIndex, textRecords) || textRecords[record.textRecordIndex] == null)
                return "its text settings " + record.textRecordIndex + " are not a text record";
            if (textRecords[record.textRecordIndex].bitmapFont == null)
                return "its text settings have no font";
        }
        else if (record.entryIndex != -1 && lookup.entry == null && record.spriteAtlas != null)
        {
            return "its entry " + record.entryIndex + " is not in its atlas";
        }
        return IsMissing(lookup.material, ref live) ? "it has no material" : null;
    }

    // Null or destroyed.
    static bool IsMissing(Material material, ref Material live)
    {
        if ((object)material == null)
            return true;
        if (ReferenceEquals(material, live))
            return false;
        if (material == null)
            return true;
        live = material;
        return false;
    }

    // A fill called on its own, outside a build, looks the records up first.
    void EnsureLookups()
    {
        if (lookups.Length == batchedSprites.Length && skipped.Length == batchedSprites.Length)
            return;
        LookUpRecords(null);
        FindUnusableRecords();
    }

    bool IsDrawnHere(int i)
    {
        return !skipped[i];
    }

    void CountGeometry(Kit2dBatchedSprite record, Kit2dSpriteEntry entry, Kit2dBitmapFont font, out int vertices, out int indices)
    {
        vertices = 0;
        indices = 0;
        if (record.kind == Kit2dBatchedKind.Text)
        {
            Kit2dTextGeometry.BufferSizes(Kit2dTextGeometry.UseContext(textRecords[record.textRecordIndex], font, record.textContent),
                                          out vertices, out indices);
            return;
        }
        if (entry == null)
            return;
        switch (record.kind)
        {
            case Kit2dBatchedKind.Sprite:
                Kit2dSpriteGeometry.CountPlain(out vertices, out indices, entry);
                break;
            case Kit2dBatchedKind.Repeated:
                Kit2dSpriteGeometry.CountRepeated(out vertices, out indices, entry, record.areaSize);
                break;
            case Kit2dBatchedKind.NineSlice:
                Kit2dSpriteGeometry.CountNineSlice(out vertices, out indices, entry, record.HasOption(Kit2dBatchedSprite.HollowOption));
                break;
            case Kit2dBatchedKind.Cropped:
                Kit2dSpriteGeometry.CountCropped(out vertices, out indices, entry);
                break;
        }
    }

    // Whether the record's local positions are all finite: looked at once a build for an entry's
    // own positions, and once a layout for a panel's.
    bool LocalIsFinite(Kit2dBatchedKind kind, Vector3[] local, int localStart, int count)
    {
        if (kind == Kit2dBatchedKind.NineSlice)
            return repeats.PanelIsFinite;
        if (kind != Kit2dBatchedKind.Sprite)
            return Kit2dBatchBuffers.AllFinite(local, localStart, count);
        if (!ReferenceEquals(local, checkedPositions))
        {
            checkedPositions = local;
            checkedPositionsFinite = Kit2dBatchBuffers.AllFinite(local, 0, local.Length);
        }
        return checkedPositionsFinite;
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    static bool IsOne(ref Vector3 scale)
    {
        return scale.x == 1 && scale.y == 1 && scale.z == 1;
    }

    Matrix4x4 BatchScaleMatrix()
    {
        return Matrix4x4.FromScale(batchScale);
    }

    // BatchScaleMatrix() × m as the matrix product forms it, with the scale matrix's known elements
    // in place: each element is the sum, in row order, of its diagonal term and of zero times m's
    // elements of the other three rows (which keep the sign of a zero and turn an infinity into
    // NaN, as the product does), formed in double and rounded once.
    static void ScaledByBatch(Vector3 scale, ref Matrix4x4 m, out Matrix4x4 product)
    {
        double s0 = scale.x, s1 = scale.y, s2 = scale.z;
        double b0 = m.e00, b1 = m.e10, b2 = m.e20, b3 = m.e30;
        double z0 = 0.0 * b0, z1 = 0.0 * b1, z2 = 0.0 * b2, z3 = 0.0 * b3;
        product.e00 = (float)(s0 * b0 + z1 + z2 + z3);
        product.e10 = (float)(z0 + s1 * b1 + z2 + z3);
        product.e20 = (float)(z0 + z1 + s2 * b2 + z3);
        product.e30 = (float)(z0 + z1 + z2 + b3);
        b0 = m.e01; b1 = m.e11; b2 = m.e21; b3 = m.e31;
        z0 = 0.0 * b0; z1 = 0.0 * b1; z2 = 0.0 * b2; z3 = 0.0 * b3;
        product.e01 = (float)(s0 * b0 + z1 + z2 + z3);
        product.e11 = (float)(z0 + s1 * b1 + z2 + z3);
        product.e21 = (float)(z0 + z1 + s2 * b2 + z3);
        product.e31 = (float)(z0 + z1 + z2 + b3);
        b0 = m.e02; b1 = m.e12; b2 = m.e22; b3 = m.e32;
        z0 = 0.0 * b0; z1 = 0.0 * b1; z2 = 0.0 * b2; z3 = 0.0 * b3;
        product.e02 = (float)(s0 * b0 + z1 + z2 + z3);
        product.e12 = (float)(z0 + s1 * b1 + z2 + z3);
        product.e22 = (float)(z0 + z1 + s2 * b2 + z3);
        product.e32 = (float)(z0 + z1 + z2 + b3);
        b0 = m.e03; b1 = m.e13; b2 = m.e23; b3 = m.e33;
        z0 = 0.0 * b0; z1 = 0.0 * b1; z2 = 0.0 * b2; z3 = 0.0 * b3;
        product.e03 = (float)(s0 * b0 + z1 + z2 + z3);
        product.e13 = (float)(z0 + s1 * b1 + z2 + z3);
        product.e23 = (float)(z0 + z1 + s2 * b2 + z3);
        product.e33 = (float)(z0 + z1 + z2 + b3);
    }

    public void FillBatchMesh()
    {
        EnsureLookups();
        buffers.Reset();
        repeats.Forget();
        checkedPositions = null;
        int drawn = CountDrawn();
        runs.Clear();
        bool everyVertex;
        int total = PlanRecords(drawn, out everyVertex);
        buffers.Allocate(total, everyVertex);
        runs.EveryIndexWritten = everyVertex;
        WriteRecords(drawn);
        buffers.FlushColors();
        runs.End();
        if (batchMesh != null)
            buffers.AssignTo(batchMesh, runs);
        if (renderer != null)
            renderer.sharedMaterials = runs.Materials();
    }

    // Each drawn record's channels, vertex and index counts and material run, ahead of the
    // writes; the total vertex count, and whether the records write every vertex they count.
    // The passes over the records are methods of their own, which keeps each loop's values in
    // registers.
    int PlanRecords(int drawn, out bool everyVertex)
    {
        vertexCounts = OfLength(vertexCounts, drawn);
        indexCounts = OfLength(indexCounts, drawn);
        int total = 0;
        everyVertex = true;
        for (int i = 0; i < drawn; i++)
        {
            vertexCounts[i] = 0;
            indexCounts[i] = 0;
            if (!IsDrawnHere(i))
                continue;
            Kit2dBatchedSprite record = batchedSprites[i];
            Kit2dSpriteEntry entry = lookups[i].entry;
            buffers.NoteChannels(record, entry, lookups[i].font);
            int vertices, indices;
            CountGeometry(record, entry, lookups[i].font, out vertices, out indices);
            vertexCounts[i] = vertices;
            indexCounts[i] = indices;
            everyVertex &= WritesAllItCounts(record, entry, vertices, indices);
            total += vertices;
            runs.Plan(lookups[i].material, indices);
        }
        return total;
    }

    // Each drawn record's geometry written and placed where its counts put it.
    void WriteRecords(int drawn)
    {
        bool flatten = HasBuildOption(FlattenDepth);
        // Records only moved are placed without the matrix product, unless normals or tangents
        // are to be turned.
        bool movable = IsOne(ref batchScale) && buffers.normals == null && buffers.tangents == null;
        int o = 0;
        for (int i = 0; i < drawn; i++)
        {
            if (!IsDrawnHere(i))
                continue;
            Kit2dBatchedSprite record = batchedSprites[i];
            runs.Begin(lookups[i].material);
            int count = vertexCounts[i];
            int firstIndex = runs.Reserve(indexCounts[i]);
            Vector3[] local;
            int localStart;
            WriteRecordGeometry(record, lookups[i].entry, lookups[i].font, o, count, runs.OpenIndices, firstIndex, out local, out localStart);
            if (movable && IsOne(ref record.meshScale) && Kit2dBatchBuffers.Moves(ref record.batchMatrix)
                && LocalIsFinite(record.kind, local, localStart, count))
                buffers.PlaceMoved(local, localStart, o, count, ref record.batchMatrix, flatten);
            else
                PlaceScaled(record, local, localStart, o, count, flatten);
            o += count;
        }
    }

    // The record's points placed by the product of the batch scale and its matrix.
    void PlaceScaled(Kit2dBatchedSprite record, Vector3[] local, int localStart, int o, int count, bool flatten)
    {
        Matrix4x4 m;
        ScaledByBatch(batchScale, ref record.batchMatrix, out m);
        buffers.Place(local, localStart, o, count, ref m, record, flatten);
    }

    // Whether the record's writes give each of its counted vertices a position, texture
    // coordinates and a colour, and fill each of its counted indices. A plain sprite writes as many
    // texture coordinates as its entry has; a repeated one writes no tiles for a negative count of
    // rows and columns, whose product is positive.
    static bool WritesAllItCounts(Kit2dBatchedSprite record, Kit2dSpriteEntry entry, int vertexCount, int indexCount)
    {
        if (vertexCount < 0 || indexCount < 0)
            return false;
        if (vertexCount == 0)
            return true;
        switch (record.kind)
        {
            case Kit2dBatchedKind.Sprite:
                return entry.texCoords != null && entry.texCoords.Length == vertexCount;
            case Kit2dBatchedKind.Repeated:
                return false;
            default:
                return true;
        }
    }

    // Records up to the first Empty one.
    int CountDrawn()
    {
        for (int i = 0; i < batchedSprites.Length; i++)
        {
            if (batchedSprites[i].kind == Kit2dBatchedKind.Empty)
                return i;
        }
        return batchedSprites.Length;
    }

    // The record's vertices from o on in the batch's own channels, before they are placed, and its
    // indices from firstIndex on, already offset by o. Its local positions are left where they
    // already are when it has them unchanged elsewhere: local gets their array and localStart
    // the first of them, which is the batch's own positions at o otherwise. A plain sprite's
    // positions are its entry's at scale one, and a nine-slice panel's those of the panel laid out
    // before: both are placed from there.
    void WriteRecordGeometry(Kit2dBatchedSprite record, Kit2dSpriteEntry entry, Kit2dBitmapFont font, int o, int vertexCount, int[] indices,
                             int firstIndex, out Vector3[] local, out int localStart)
    {
        Kit2dBatchBuffers b = buffers;
        local = b.positions;
        localStart = o;
        Vector3 centre = default(Vector3), extents = default(Vector3);
        Kit2dBatchedKind kind = record.kind;
        if (kind == Kit2dBatchedKind.Text)
        {
            WriteTextGeometry(record, font, b, o, vertexCount, indices, firstIndex);
        }
        else if (entry != null)
        {
            switch (kind)
            {
                case Kit2dBatchedKind.Sprite:
                    Kit2dSpriteGeometry.WritePlainChannels(b.texCoords, b.normals, b.tangents, o, entry);
                    Kit2dSpriteGeometry.WritePlainIndices(indices, firstIndex, o, entry);
                    local = entry.vertexPositions;
                    localStart = 0;
                    break;
                case Kit2dBatchedKind.Repeated:
                    Kit2dSpriteGeometry.WriteRepeatedGeometry(b.positions, b.texCoords, o, out centre, out extents, entry, UnitScale, record.areaSize,
                                                              record.pivot, record.boxDepth.x, record.boxDepth.y);
                    Kit2dSpriteGeometry.WriteRepeatedIndices(indices, firstIndex, o, entry, record.areaSize);
                    break;
                case Kit2dBatchedKind.NineSlice:
                    local = repeats.WriteNineSlice(b.texCoords, o, vertexCount, out centre, out extents, entry, record);
                    localStart = 0;
                    Kit2dSpriteGeometry.WriteNineSliceIndices(indices, firstIndex, o, entry, record.HasOption(Kit2dBatchedSprite.HollowOption));
                    break;
                case Kit2dBatchedKind.Cropped:
                    Kit2dSpriteGeometry.WriteCroppedGeometry(b.positions, b.texCoords, o, out centre, out extents, entry, UnitScale,
                                                             record.regionLowerLeft, record.regionUpperRight, record.boxDepth.x, record.boxDepth.y);
                    Kit2dSpriteGeometry.WriteCroppedIndices(indices, firstIndex, o, entry);
                    break;
            }
        }
        record.boxCentre = centre;
        record.boxExtents = extents;
        // An entry was found only through a live atlas.
        if (vertexCount > 0 && kind != Kit2dBatchedKind.Text)
        {
            bool premultiply = entry != null && record.spriteAtlas.alphaPremultiplied;
            b.FillColor(o, vertexCount, ref repeats.PackedTint(ref record.tint, premultiply));
        }
    }

    // The glyph quads in the label's colours: top two vertices of a quad the top colour, the
    // bottom two the bottom one, unless the font packs its channels.
    void WriteTextGeometry(Kit2dBatchedSprite record, Kit2dBitmapFont font, Kit2dBatchBuffers b, int o, int vertexCount, int[] indices,
                           int firstIndex)
    {
        b.FlushColors();
        Kit2dTextSettings settings = textRecords[record.textRecordIndex];
        Kit2dTextContext context = Kit2dTextGeometry.UseContext(settings, font, record.textContent);
        Kit2dTextGeometry.BuildGlyphQuads(b.positions, b.texCoords, b.texCoords2, b.colors, o, context);
        if (!font.channelPacked)
        {
            Color32 top = Kit2dSpriteGeometry.ToColor32(settings.topColor);
            Color32 bottom = settings.useVerticalGradient ? Kit2dSpriteGeometry.ToColor32(settings.bottomColor) : top;
            for (int i = 0; i < vertexCount; i++)
                b.colors[o + i] = Kit2dBatchBuffers.Modulate(b.colors[o + i], i % 4 < 2 ? top : bottom, font.alphaPremultiplied);
        }
        Kit2dTextGeometry.WriteQuadIndices(indices, firstIndex, o, context);
    }

    // The sprites' own colliders as one mesh: collision meshes and boxes of plain sprites whose
    // entries have them, and the panels' boxes where their records ask for one.
    public void FillPhysicsMesh()
    {
        MeshCollider found = GetComponent<MeshCollider>();
        if (found != null)
        {
            if (collider != found)
                return;
            if (!HasBuildOption(GeneratePhysics))
                Destroy(found);
        }
        if (!HasBuildOption(GeneratePhysics))
            return;
        EnsureLookups();
        int drawn = CountDrawn();
        int vertexTotal = 0, indexTotal = 0;
        for (int i = 0; i < drawn; i++)
        {
            int v, k;
            CountCollider(i, out v, out k);
            vertexTotal += v;
            indexTotal += k;
        }
        if (indexTotal == 0)
        {
            if (physicsMesh != null)
                Destroy(physicsMesh);
            return;
        }
        if (found == null)
            found = gameObject.AddComponent<MeshCollider>();
        if (physicsMesh == null)
        {
            physicsMesh = new Mesh();
            physicsMesh.hideFlags = HideFlags.DontSave;
        }
        else
        {
            physicsMesh.Clear(true);
        }
        Vector3[] vertices = new Vector3[vertexTotal];
        int[] indices = new int[indexTotal];
        WriteColliders(drawn, vertices, indices);
        physicsMesh.vertices = vertices;
        physicsMesh.triangles = indices;
        found.sharedMesh = physicsMesh;
    }

    void CountCollider(int i, out int vertices, out int indices)
    {
        vertices = 0;
        indices = 0;
        Kit2dBatchedSprite record = batchedSprites[i];
        if (!IsDrawnHere(i))
            return;
        Kit2dSpriteEntry entry = lookups[i].entry;
        if (record.kind == Kit2dBatchedKind.Sprite && entry != null && entry.collisionKind == (int)Kit2dCollisionKind.Mesh)
        {
            vertices = entry.collisionPoints.Length;
            indices = entry.collisionTrisFront.Length;
        }
        else if (HasBox(record, entry))
        {
            vertices = 8;
            indices = 36;
        }
    }

    static bool HasBox(Kit2dBatchedSprite record, Kit2dSpriteEntry entry)
    {
        if (record.kind == Kit2dBatchedKind.Sprite)
            return entry != null && entry.collisionKind == (int)Kit2dCollisionKind.Box;
        bool panel = record.kind == Kit2dBatchedKind.Repeated || record.kind == Kit2dBatchedKind.NineSlice || record.kind == Kit2dBatchedKind.Cropped;
        return panel && record.HasOption(Kit2dBatchedSprite.BoxColliderOption);
    }

    void WriteColliders(int drawn, Vector3[] vertices, int[] indices)
    {
        Matrix4x4 scale = BatchScaleMatrix();
        bool flatten = HasBuildOption(FlattenDepth);
        int v = 0, j = 0;
        for (int i = 0; i < drawn; i++)
        {
            int nv, nk;
            CountCollider(i, out nv, out nk);
            if (nk == 0 && nv == 0)
                continue;
            Kit2dBatchedSprite record = batchedSprites[i];
            Kit2dSpriteEntry entry = lookups[i].entry;
            Matrix4x4 m = scale * record.batchMatrix;
            if (flatten)
                m.e23 = 0;
            if (record.kind == Kit2dBatchedKind.Sprite && entry.collisionKind == (int)Kit2dCollisionKind.Mesh)
            {
                Kit2dSpriteGeometry.WriteEntryColliderMesh(vertices, indices, v, j, v, entry, m, record.meshScale);
            }
            else
            {
                bool own = record.kind == Kit2dBatchedKind.Sprite;
                Vector3 centre = own ? entry.collisionPoints[0] : record.boxCentre;
                Vector3 half = own ? entry.collisionPoints[1] : record.boxExtents;
                Kit2dSpriteGeometry.WriteBoxColliderMesh(vertices, indices, v, j, v, centre, half, m, record.meshScale);
            }
            v += nv;
            j += nk;
        }
    }
}
