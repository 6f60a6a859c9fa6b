using TamsoEngine;

// Makes a complete atlas at run time from a texture: from one rectangle, from named rectangles or
// from a packed-sheet text. Rectangles are in texels with y from the texture's top; an anchor is
// a texel point from the top-left corner of the sprite's untrimmed image.
public static class Kit2dRuntimeAtlasBuilder
{
    public const string DefaultSpriteName = "sprite";
    public const string HostName = "Runtime Atlas";
    public const string ShaderName = "Sprites/Default";
    // Texture coordinates are drawn in across and pushed out down by this many texels.
    const float Inset = 0.001f;
    static readonly int[] QuadTriangles = { 0, 3, 1, 2, 3, 0 };

    public static Kit2dSpriteAtlas BuildFromRegion(Texture texture, Kit2dAtlasScale scale, Rect region, Vector2 anchor)
    {
        return BuildFromRegions(texture, scale, new[] { DefaultSpriteName }, new[] { region }, new[] { anchor });
    }

    public static Kit2dSpriteAtlas BuildFromRegions(Texture texture, Kit2dAtlasScale scale, string[] names, Rect[] regions, Vector2[] anchors)
    {
        Vector2 size = new Vector2(texture.width, texture.height);
        return BuildFromLayout(texture, scale, size, names, regions, null, anchors, null);
    }

    public static Kit2dSpriteAtlas BuildFromLayout(Texture texture, Kit2dAtlasScale scale, Vector2 textureSize, string[] names, Rect[] regions,
                                                   Rect[] trims, Vector2[] anchors, bool[] rotated)
    {
        return BuildAtlas(null, texture, scale, textureSize, names, regions, trims, anchors, rotated);
    }

    // A malformed sheet is logged and makes no atlas.
    public static Kit2dSpriteAtlas BuildFromSheetText(Kit2dAtlasScale scale, string text, Texture texture)
    {
        string error;
        Kit2dSheetLayout sheet = Kit2dSheetLayout.Parse(text, out error);
        if (sheet == null)
        {
            Debug.LogErrorMessage("The sprite sheet text cannot be read: " + error);
            return null;
        }
        return BuildFromLayout(texture, scale, sheet.textureSize, sheet.names.ToArray(), sheet.regions.ToArray(), sheet.trims.ToArray(),
                               sheet.anchors.ToArray(), sheet.rotated.ToArray());
    }

    // Trims and rotation flags may be null: untrimmed and upright.
    public static Kit2dSpriteAtlas BuildAtlas(GameObject host, Texture texture, Kit2dAtlasScale scale, Vector2 textureSize, string[] names,
                                              Rect[] regions, Rect[] trims, Vector2[] anchors, bool[] rotated)
    {
        if (names.Length < regions.Length || anchors.Length < regions.Length)
        {
            Debug.LogErrorMessage("A run-time atlas needs a name and an anchor for each of its " + regions.Length + " regions");
            return null;
        }
        Shader shader = Shader.Find(ShaderName);
        if (shader == null)
        {
            Debug.LogErrorMessage("A run-time atlas needs the shader \"" + ShaderName + "\", which is not loaded");
            return null;
        }
        Kit2dSpriteAtlas atlas = (host ?? new GameObject(HostName)).AddComponent<Kit2dSpriteAtlas>();
        atlas.ownsMaterials = true;
        atlas.formatVersion = 3;
        atlas.invBuildOrthoSize = 1 / scale.HalfHeight;
        atlas.halfBuildHeight = scale.PixelHeight * 0.5f;
        atlas.alphaPremultiplied = false;
        atlas.primaryMaterial = new Material(shader);
        atlas.primaryMaterial.mainTexture = texture;
        atlas.materialList = new[] { atlas.primaryMaterial };
        atlas.texturePages = new[] { texture };
        atlas.buildStamp = Random.Range(0, int.MaxValue);
        float s = scale.UnitsPerTexel;
        atlas.entries = new Kit2dSpriteEntry[regions.Length];
        for (int i = 0; i < regions.Length; i++)
        {
            bool turned = rotated != null && rotated[i];
            Rect r = regions[i];
            Rect trim = trims != null ? trims[i] : turned ? new Rect(0, 0, r.height, r.width) : new Rect(0, 0, r.width, r.height);
            atlas.entries[i] = BuildEntry(names[i], textureSize, s, r, trim, anchors[i], turned);
            atlas.entries[i].baseMaterial = atlas.primaryMaterial;
        }
        return atlas;
    }

    // A quad of the region's texels, s world units each, placed so that the anchor of the
    // untrimmed image lies at the origin.
    public static Kit2dSpriteEntry BuildEntry(string name, Vector2 textureSize, float s, Rect region, Rect trim, Vector2 anchor, bool rotated)
    {
        Kit2dSpriteEntry entry = new Kit2dSpriteEntry();
        entry.spriteName = name;
        entry.turnMode = rotated ? 2 : 0;
        entry.collisionKind = 0;
        float uMin = (region.x + Inset) / textureSize.x, uMax = (region.x + region.width - Inset) / textureSize.x;
        float vMin = 1 - (region.y + region.height + Inset) / textureSize.y, vMax = 1 - (region.y - Inset) / textureSize.y;
        Vector2 o = new Vector2(trim.x - anchor.x, anchor.y - trim.y);
        if (rotated)
            o.y -= region.width;
        o *= s;
        float a = region.width * s, b = region.height * s;
        if (!rotated)
        {
            entry.vertexPositions = new[] { new Vector3(o.x, o.y - b, 0), new Vector3(o.x + a, o.y - b, 0), new Vector3(o.x, o.y, 0),
                                            new Vector3(o.x + a, o.y, 0) };
            entry.texCoords = new[] { new Vector2(uMin, vMin), new Vector2(uMax, vMin), new Vector2(uMin, vMax), new Vector2(uMax, vMax) };
        }
        else
        {
            entry.vertexPositions = new[] { new Vector3(o.x, o.y, 0), new Vector3(o.x + b, o.y, 0), new Vector3(o.x, o.y + a, 0),
                                            new Vector3(o.x + b, o.y + a, 0) };
            entry.texCoords = new[] { new Vector2(uMin, vMax), new Vector2(uMin, vMin), new Vector2(uMax, vMax), new Vector2(uMax, vMin) };
        }
        entry.vertexNormals = new Vector3[0];
        entry.vertexTangents = new Vector4[0];
        entry.triangleIndices = (int[])QuadTriangles.Clone();
        Vector3 min = new Vector3(-anchor.x * s, (anchor.y - trim.height) * s, 0);
        Vector3 max = new Vector3((trim.width - anchor.x) * s, anchor.y * s, 0);
        entry.trimBounds = new[] { (min + max) / 2, max - min };
        entry.fullBounds = new[] { (min + max) / 2, max - min };
        entry.texelWorldSize = new Vector2(s, s);
        return entry;
    }
}
