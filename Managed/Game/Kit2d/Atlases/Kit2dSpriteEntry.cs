using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// How a sprite's collider is made from its entry.
public enum Kit2dCollisionKind
{
    Unset = 0,
    None = 1,
    Box = 2,
    Mesh = 3
}

// One sprite of an atlas: its ready-made geometry and texture coordinates, its material and its
// collision shape. Bounds pairs hold the centre, then the size, in local units.
[Serializable]
public class Kit2dSpriteEntry
{
    public string spriteName = "";
    public Vector3[] trimBounds = new Vector3[0];
    public Vector3[] fullBounds = new Vector3[0];
    // Lower-left, lower-right, upper-left, upper-right for a plain quad.
    public Vector3[] vertexPositions = new Vector3[0];
    public Vector3[] vertexNormals = new Vector3[0];
    public Vector4[] vertexTangents = new Vector4[0];
    public Vector2[] texCoords = new Vector2[0];
    public int[] triangleIndices = new int[6];
    public Material baseMaterial;
    [NonSerialized]
    public Material drawMaterial;
    // Kept with the entry for the tools that made it; nothing at run time reads them, and an
    // atlas made at run time leaves them at their defaults.
    public Object sourceData;
    public bool sourceRegionSet;
    public int sourceRegionX;
    public int sourceRegionY;
    public int sourceRegionWidth;
    public int sourceRegionHeight;
    // A box: centre then half-size; a mesh: its vertices.
    public Vector3[] collisionPoints = new Vector3[0];
    public int[] collisionTrisFront = new int[0];
    public int[] collisionTrisBack = new int[0];
    public Vector2 texelWorldSize;
    public int materialSlot;
    // 0 upright; 1 or 2 quarter-turned in the atlas (u follows the sprite's y axis).
    public int turnMode;
    public bool irregularShape;
    public int collisionKind;
    public bool collisionConvex;
    // Kept for the tools as well.
    public bool collisionToolFlag;

    public bool IsUsable()
    {
        return !string.IsNullOrEmpty(spriteName);
    }

    public Bounds TrimBoundsBox()
    {
        return new Bounds(trimBounds[0], trimBounds[1]);
    }

    public Bounds FullBoundsBox()
    {
        return new Bounds(fullBounds[0], fullBounds[1]);
    }
}
