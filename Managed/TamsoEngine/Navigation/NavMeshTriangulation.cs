namespace TamsoEngine
{
    // The navigation mesh as triangles: three indices into vertices and one layer per triangle.
    public struct NavMeshTriangulation
    {
        public Vector3[] vertices;
        public int[] indices;
        public int[] layers;
    }
}
