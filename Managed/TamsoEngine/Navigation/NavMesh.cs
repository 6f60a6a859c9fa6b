namespace TamsoEngine
{
    // The scene's navigation mesh, through static queries only.
    public sealed partial class NavMesh : Object
    {
        public NavMesh()
        {
        }

        // True when the path got at least one polygon; its status tells whether it is complete.
        public static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int passableMask, NavMeshPath path)
        {
            path.ClearCorners();
            return CalculatePathInternal(sourcePosition, targetPosition, passableMask, path);
        }

        // Three empty arrays without a mesh.
        public static NavMeshTriangulation CalculateTriangulation()
        {
            Vector3[] vertices = null;
            int[] indices = null;
            int[] layers = null;
            TriangulateInternal(ref vertices, ref indices, ref layers);
            NavMeshTriangulation triangulation;
            triangulation.vertices = vertices;
            triangulation.indices = indices;
            triangulation.layers = layers;
            return triangulation;
        }
    }
}
