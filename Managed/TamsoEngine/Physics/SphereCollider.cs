namespace TamsoEngine
{
    // A sphere of the radius around the centre, in the collider's local space.
    public partial class SphereCollider : Collider
    {
    }
}
