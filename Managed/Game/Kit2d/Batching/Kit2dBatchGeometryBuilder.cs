using System.Runtime.CompilerServices;
using TamsoEngine;

// Fills a static sprite batch's channels and material runs from its ordered records: each drawn
// record's geometry is written where it ends up in the batch's channels and placed there by the
// batch scale and its matrix, its indices already at their final offsets in its material's run.
// Keeps the channels and runs from build to build, for the mesh to take.
public sealed class Kit2dBatchGeometryBuilder
{
    // The records' geometry is written at scale one and scaled as it is placed.
    static readonly Vector3 UnitScale = Vector3.One;

    readonly Kit2dBatchBuffers buffers = new Kit2dBatchBuffers();
    readonly Kit2dMaterialRuns runs = new Kit2dMaterialRuns();
    readonly Kit2dBatchRepeats repeats = new Kit2dBatchRepeats();
    // For one fill: the text settings the records point to, the batch scale, the last entry
    // positions looked at and whether all of them are finite.
    Kit2dTextSettings[] textRecords;
    Vector3 batchScale;
    Vector3[] checkedPositions;
    bool checkedPositionsFinite;
    // The mesh given the channels last, with its vertex count and the optional channels it got.
    Mesh filledMesh;
    int filledVertices;
    bool filledUv2, filledNormals, filledTangents;

    // The first drawn records, those before the first Empty one, with their lookups in the
    // scratch; a record the scratch marks as skipped is left out.
    public void Fill(Kit2dBatchedSprite[] records, int drawn, Kit2dTextSettings[] texts, Kit2dBatchScratch scratch, Vector3 scale,
                     bool flattenDepth)
    {
        textRecords = texts;
        batchScale = scale;
        buffers.Reset();
        repeats.Forget();
        checkedPositions = null;
        runs.Clear();
        bool everyVertex;
        int total = PlanRecords(records, drawn, scratch, out everyVertex);
        buffers.Allocate(total, everyVertex);
        runs.EveryIndexWritten = everyVertex;
        WriteRecords(records, drawn, scratch, flattenDepth);
        buffers.FlushColors();
        runs.End();
        textRecords = null;
        checkedPositions = null;
    }

    // The channels and one sub-mesh per run, the bounds recalculated. The mesh is cleared first,
    // keeping its vertex layout, unless it holds what the last fill gave it: as many vertices in
    // the same channels, every one of which is written again, and sub-meshes that are all set anew.
    public void AssignTo(Mesh mesh)
    {
        if (!HoldsLastFill(mesh))
            mesh.Clear(true);
        buffers.AssignTo(mesh, runs);
        filledMesh = mesh;
        filledVertices = buffers.positions.Length;
        filledUv2 = buffers.texCoords2 != null;
        filledNormals = buffers.normals != null;
        filledTangents = buffers.tangents != null;
    }

    bool HoldsLastFill(Mesh mesh)
    {
        int vertices = buffers.positions.Length;
        return ReferenceEquals(mesh, filledMesh) && vertices > 0 && runs.Count > 0 && vertices == filledVertices
               && filledUv2 == (buffers.texCoords2 != null) && filledNormals == (buffers.normals != null)
               && filledTangents == (buffers.tangents != null) && mesh.vertexCount == vertices;
    }

    // One material per sub-mesh, in order.
    public Material[] Materials()
    {
        return runs.Materials();
    }

    // Each drawn record's channels, vertex and index counts and material run, ahead of the
    // writes; the total vertex count, and whether the records write every vertex they count.
    // The passes over the records are methods of their own, which keeps each loop's values in
    // registers.
    int PlanRecords(Kit2dBatchedSprite[] records, int drawn, Kit2dBatchScratch scratch, out bool everyVertex)
    {
        int[] vertexCounts = scratch.vertexCounts = Kit2dBatchScratch.OfLength(scratch.vertexCounts, drawn);
        int[] indexCounts = scratch.indexCounts = Kit2dBatchScratch.OfLength(scratch.indexCounts, drawn);
        bool[] skipped = scratch.skipped;
        Kit2dBatchLookup[] lookups = scratch.lookups;
        int total = 0;
        everyVertex = true;
        for (int i = 0; i < drawn; i++)
        {
            vertexCounts[i] = 0;
            indexCounts[i] = 0;
            if (skipped[i])
                continue;
            Kit2dBatchedSprite record = records[i];
            ref Kit2dBatchLookup lookup = ref lookups[i];
            Kit2dSpriteEntry entry = lookup.entry;
            buffers.NoteChannels(record, entry, lookup.font);
            int vertices, indices;
            CountGeometry(record, entry, lookup.font, out vertices, out indices);
            vertexCounts[i] = vertices;
            indexCounts[i] = indices;
            everyVertex &= WritesAllItCounts(record, entry, vertices, indices);
            total += vertices;
            runs.Plan(lookup.material, indices);
        }
        return total;
    }

    // Each drawn record's geometry written and placed where its counts put it.
    void WriteRecords(Kit2dBatchedSprite[] records, int drawn, Kit2dBatchScratch scratch, bool flatten)
    {
        int[] vertexCounts = scratch.vertexCounts, indexCounts = scratch.indexCounts;
        bool[] skipped = scratch.skipped;
        Kit2dBatchLookup[] lookups = scratch.lookups;
        // Records only moved are placed without the matrix product, unless normals or tangents
        // are to be turned.
        bool movable = IsOne(ref batchScale) && buffers.normals == null && buffers.tangents == null;
        int o = 0;
        for (int i = 0; i < drawn; i++)
        {
            if (skipped[i])
                continue;
            Kit2dBatchedSprite record = records[i];
            ref Kit2dBatchLookup lookup = ref lookups[i];
            runs.Begin(lookup.material);
            int count = vertexCounts[i];
            int firstIndex = runs.Reserve(indexCounts[i]);
            Vector3[] local;
            int localStart;
            WriteRecordGeometry(record, lookup.entry, lookup.font, o, count, runs.OpenIndices, firstIndex, out local, out localStart);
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
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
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

    // The vertices and indices the record's kind writes: none without an entry.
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

    // Whether the record's local positions are all finite: looked at once a build for an entry's
    // own positions, and once a layout for a panel's.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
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

    // Matrix4x4.FromScale(scale) × m as the matrix product forms it, with the scale matrix's known
    // elements in place: each element is the sum, in row order, of its diagonal term and of zero
    // times m's elements of the other three rows (which keep the sign of a zero and turn an
    // infinity into NaN, as the product does), formed in double and rounded once.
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
}
