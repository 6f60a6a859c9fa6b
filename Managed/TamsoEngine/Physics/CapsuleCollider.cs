namespace TamsoEngine
{
    // A capsule of the radius and height along one local axis around the centre.
    public partial class CapsuleCollider : Collider
    {
    }
}
