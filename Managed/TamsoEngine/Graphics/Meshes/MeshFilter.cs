namespace TamsoEngine
{
    // Names the mesh its game object's mesh renderer draws.
    public sealed partial class MeshFilter : Component
    {
    }
}
