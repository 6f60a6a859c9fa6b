namespace TamsoEngine
{
    // The base of the 3D colliders: enabled and trigger flags, material, the owning body.
    public partial class Collider : Component
    {
    }
}
