using System.Runtime.CompilerServices;
using TamsoEngine;

// What one build of a static sprite batch worked out for the record before, for the next record
// asking the same: the 8-bit colour of a tint, and the nine-slice panel of an entry, size, edges,
// pivot and box depth, laid out once for the records of those settings, which copy its texture
// coordinates and are placed from its positions. Forgotten at the start of each build, since
// entries may change in between.
public class Kit2dBatchRepeats
{
    const int PanelVertices = 16;
    readonly Vector3[] panelPositions = new Vector3[PanelVertices];
    readonly Vector2[] panelTexCoords = new Vector2[PanelVertices];
    Kit2dSpriteEntry panelEntry;
    Vector2 panelSize, panelLowerLeft, panelUpperRight, panelDepth;
    Kit2dAnchorPoint panelPivot;
    Vector3 panelCentre, panelExtents;
    bool panelFinite;
    bool hasTint, tintPremultiplied;
    Color tint;
    Color32 packedTint;

    public void Forget()
    {
        panelEntry = null;
        hasTint = false;
    }

    // Kit2dSpriteGeometry.PackTint of the tint, kept here until the next call. Channels that
    // compare equal give the same colour whatever the signs of their zeros, so the tint is
    // compared by value. Both are taken by reference: a copy of either costs more than the rest.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public ref Color32 PackedTint(ref Color c, bool premultiply)
    {
        if (!hasTint || premultiply != tintPremultiplied || c.r != tint.r || c.g != tint.g || c.b != tint.b || c.a != tint.a)
        {
            packedTint = Kit2dSpriteGeometry.PackTint(c, premultiply);
            tint = c;
            tintPremultiplied = premultiply;
            hasTint = true;
        }
        return ref packedTint;
    }

    // Kit2dSpriteGeometry.WriteNineSliceGeometry of the record at scale one: its texture
    // coordinates from o on and its box; vertexCount is the panel's count, 16 for a quad entry and
    // 0 for any other. The positions stay in the array returned, from its start, until the next call.
    public Vector3[] WriteNineSlice(Vector2[] texCoords, int o, int vertexCount, out Vector3 boxCentre, out Vector3 boxExtents,
                                    Kit2dSpriteEntry entry, Kit2dBatchedSprite record)
    {
        if (!IsPanelOf(entry, record))
        {
            Kit2dSpriteGeometry.WriteNineSliceGeometry(panelPositions, panelTexCoords, 0, out panelCentre, out panelExtents, entry, Vector3.One,
                                                       record.areaSize, record.regionLowerLeft, record.regionUpperRight, record.pivot,
                                                       record.boxDepth.x, record.boxDepth.y);
            panelEntry = entry;
            panelSize = record.areaSize;
            panelLowerLeft = record.regionLowerLeft;
            panelUpperRight = record.regionUpperRight;
            panelPivot = record.pivot;
            panelDepth = record.boxDepth;
            panelFinite = Kit2dBatchBuffers.AllFinite(panelPositions, 0, PanelVertices);
        }
        if (vertexCount == PanelVertices)
        {
            Vector2[] from = panelTexCoords;
            for (int i = 0; i < PanelVertices; i++)
                texCoords[o + i] = from[i];
        }
        boxCentre = panelCentre;
        boxExtents = panelExtents;
        return panelPositions;
    }

    // Whether the positions of the panel laid out last are all finite.
    public bool PanelIsFinite
    {
        get { return panelFinite; }
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    bool IsPanelOf(Kit2dSpriteEntry entry, Kit2dBatchedSprite record)
    {
        return ReferenceEquals(entry, panelEntry) && record.pivot == panelPivot && Same(ref record.areaSize, ref panelSize)
               && Same(ref record.regionLowerLeft, ref panelLowerLeft) && Same(ref record.regionUpperRight, ref panelUpperRight)
               && Same(ref record.boxDepth, ref panelDepth);
    }

    // The same bits for every value but NaN, which is never the same: equal, and zeros of one
    // sign. Read in place: a copy of either costs more than the comparison.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    static bool Same(ref Vector2 a, ref Vector2 b)
    {
        return a.x == b.x && a.y == b.y && (a.x != 0 || 1 / a.x == 1 / b.x) && (a.y != 0 || 1 / a.y == 1 / b.y);
    }
}
