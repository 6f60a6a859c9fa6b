namespace TamsoEngine
{
    // A collider of a mesh's triangles, or of their convex hull.
    public partial class MeshCollider : Collider
    {
        public Mesh mesh
        {
            get { return sharedMesh; }
            set { sharedMesh = value; }
        }
    }
}
