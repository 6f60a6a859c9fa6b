using System;

// The view an atlas made at run time is drawn for: world units per texel are
// 2 × HalfHeight / PixelHeight.
[Serializable]
public class Kit2dAtlasScale
{
    public Kit2dAtlasScaleKind kind = Kit2dAtlasScaleKind.ByScreen;
    // Half the view height in world units (the orthographic size).
    public float viewHalfHeight = 10;
    // In pixels; kept with the settings, the builder does not read it.
    public float screenWidth = 960;
    // In pixels.
    public float screenHeight = 640;

    public static Kit2dAtlasScale FromHeight(float halfHeight, float height)
    {
        return FromScreen(halfHeight, height, height);
    }

    public static Kit2dAtlasScale FromScreen(float halfHeight, float width, float height)
    {
        return new Kit2dAtlasScale { viewHalfHeight = halfHeight, screenWidth = width, screenHeight = height };
    }

    public static Kit2dAtlasScale ForPixelCamera()
    {
        return new Kit2dAtlasScale { kind = Kit2dAtlasScaleKind.ForPixelCamera };
    }

    public void TakeFrom(Kit2dAtlasScale other)
    {
        kind = other.kind;
        viewHalfHeight = other.viewHalfHeight;
        screenWidth = other.screenWidth;
        screenHeight = other.screenHeight;
    }

    public float HalfHeight
    {
        get { return kind == Kit2dAtlasScaleKind.ForPixelCamera ? 0.5f : viewHalfHeight; }
    }

    public float PixelHeight
    {
        get { return kind == Kit2dAtlasScaleKind.ForPixelCamera ? 1 : screenHeight; }
    }

    // World units per texel.
    public float UnitsPerTexel
    {
        get { return 2 * HalfHeight / PixelHeight; }
    }
}
