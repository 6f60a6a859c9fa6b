namespace TamsoEngine
{
    // The base of the 3D colliders: enabled and trigger flags, material, the owning body.
    public partial class Collider : Component
    {
        // The ray against this collider alone, up to the distance.
        public bool Raycast(Ray ray, out RaycastHit hitInfo, float maxDistance)
        {
            return Internal_Raycast(this, ray, out hitInfo, maxDistance);
        }
    }
}
