using System;
using System.Runtime.CompilerServices;
using TamsoEngine;

// One former child of a static sprite batch: what it drew and with which settings, where it sat
// relative to its parent record, and what the batch computes for it when it builds.
[Serializable]
public class Kit2dBatchedSprite
{
    public const int BoxColliderOption = 1;
    public const int HollowOption = 2;

    // Kept with the record; nothing reads it at run time.
    public string label = "";
    public Kit2dSpriteAtlas spriteAtlas;
    public string textContent = "";
    public Kit2dBatchedKind kind = Kit2dBatchedKind.Sprite;
    // -1: a child of the batch root.
    public int parentIndex = -1;
    public int entryIndex;
    // Text: the label's data record in the batch root's list.
    public int textRecordIndex = -1;
    public Quaternion localRotation = Quaternion.Identity;
    public Vector3 localPosition = Vector3.Zero;
    public Vector3 localScale = Vector3.One;
    public Color tint = Color.White;
    // Applied to the geometry before batchMatrix; negative mirrors.
    public Vector3 meshScale = Vector3.One;
    // Nine-slice: left and bottom edge fractions; cropped: the lower-left clip corner.
    public Vector2 regionLowerLeft = Vector2.Zero;
    // Nine-slice: right and top edge fractions; cropped: the upper-right clip corner.
    public Vector2 regionUpperRight = Vector2.Zero;
    // Repeated and nine-slice: in atlas texels.
    public Vector2 areaSize = Vector2.Zero;
    // x: the box's centre z, y: its half depth.
    public Vector2 boxDepth = new Vector2(0, 1);
    public int options;
    public Kit2dAnchorPoint pivot = Kit2dAnchorPoint.BottomLeft;
    public Matrix4x4 batchMatrix = Matrix4x4.Identity;
    public Vector3 boxCentre = Vector3.Zero;
    public Vector3 boxExtents = Vector3.Zero;

    public float BoxDepthCentre
    {
        get { return boxDepth.x; }
        set { boxDepth.x = value; }
    }

    public float BoxHalfDepth
    {
        get { return boxDepth.y; }
        set { boxDepth.y = value; }
    }

    public string TextContent
    {
        get { return textContent; }
        set { textContent = value; }
    }

    public Vector2 NineSliceEdgeLowerLeft
    {
        get { return regionLowerLeft; }
        set { regionLowerLeft = value; }
    }

    public Vector2 CropLowerLeft
    {
        get { return regionLowerLeft; }
        set { regionLowerLeft = value; }
    }

    public Vector2 NineSliceEdgeUpperRight
    {
        get { return regionUpperRight; }
        set { regionUpperRight = value; }
    }

    public Vector2 CropUpperRight
    {
        get { return regionUpperRight; }
        set { regionUpperRight = value; }
    }

    public Vector2 AreaSize
    {
        get { return areaSize; }
        set { areaSize = value; }
    }

    public Vector3 BoxCentre
    {
        get { return boxCentre; }
        set { boxCentre = value; }
    }

    public Vector3 BoxExtents
    {
        get { return boxExtents; }
        set { boxExtents = value; }
    }

    public bool IsDrawn()
    {
        return kind != Kit2dBatchedKind.Empty;
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public bool HasOption(int mask)
    {
        return (options & mask) != 0;
    }

    public void SetOption(int mask, bool on)
    {
        options = on ? options | mask : options & ~mask;
    }

    // The entry of the atlas's effective variant; an index past its entries raises the runtime's
    // index error.
    public Kit2dSpriteEntry GetEntry()
    {
        if (spriteAtlas == null || entryIndex == -1)
            return null;
        Kit2dSpriteAtlas effective = spriteAtlas.ResolveVariant();
        return effective != null ? effective.entries[entryIndex] : null;
    }
}
