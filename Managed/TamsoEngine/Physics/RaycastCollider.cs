namespace TamsoEngine
{
    // A ray of the length down the local Y axis from the centre.
    public partial class RaycastCollider : Collider
    {
    }
}
