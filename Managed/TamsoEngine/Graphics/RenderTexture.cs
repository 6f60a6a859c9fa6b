namespace TamsoEngine
{
    // A texture a camera renders into.
    public partial class RenderTexture : Texture
    {
    }
}
