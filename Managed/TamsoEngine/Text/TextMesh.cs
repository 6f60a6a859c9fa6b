namespace TamsoEngine
{
    // How the lines of a text line up with each other.
    public enum TextAlignment
    {
        Left = 0,
        Center = 1,
        Right = 2
    }

    // Lays its text out with a font into the mesh its game object's mesh renderer draws.
    public sealed partial class TextMesh : Component
    {
    }
}
