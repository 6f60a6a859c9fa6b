namespace TamsoEngine
{
    // A shader asset.
    public sealed partial class Shader : Object
    {
    }
}
