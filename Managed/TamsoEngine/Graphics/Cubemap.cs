namespace TamsoEngine
{
    // A texture of six square faces.
    public sealed partial class Cubemap : Texture
    {
    }
}
