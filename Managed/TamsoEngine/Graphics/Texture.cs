namespace TamsoEngine
{
    // The base of the engine's texture assets.
    public partial class Texture : Object
    {
    }
}
