namespace TamsoEngine
{
    // Draws the interactive cloth of its game object.
    public partial class ClothRenderer : Renderer
    {
    }
}
