namespace TamsoEngine
{
    // Marks a tree prefab; the wind sways its mesh renderer.
    public sealed partial class Tree : Component
    {
    }
}
