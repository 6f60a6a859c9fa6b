namespace TamsoEngine
{
    // The pixel formats of render textures, by their engine numbers.
    public enum RenderTextureFormat
    {
        ARGB32 = 0,
        Depth = 1,
        ARGBHalf = 2,
        Shadowmap = 3,
        Default = 7,
        DefaultHDR = 9
    }
}
