namespace TamsoEngine
{
    // How a render texture holds its colours: as the project's colour space asks, linear, or sRGB.
    public enum RenderTextureReadWrite
    {
        Default = 0,
        Linear = 1,
        sRGB = 2
    }
}
