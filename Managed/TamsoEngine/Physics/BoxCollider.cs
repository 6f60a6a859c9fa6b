namespace TamsoEngine
{
    // A box of the size around the centre, in the collider's local space.
    public partial class BoxCollider : Collider
    {
        public Vector3 extents
        {
            get { return size * 0.5f; }
            set { size = value * 2.0f; }
        }
    }
}
