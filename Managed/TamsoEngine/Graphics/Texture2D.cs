namespace TamsoEngine
{
    // A two-dimensional texture asset.
    public sealed partial class Texture2D : Texture
    {
    }
}
