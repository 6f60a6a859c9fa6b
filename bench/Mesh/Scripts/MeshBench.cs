using TamsoEngine;

namespace TamsoBench
{
    // The managed side of the mesh benchmark: a mesh, the arrays of a grid of vertices, and a loop
    // that writes its vertices, uv and triangles through the mesh calls and reads them back.
    public static class MeshBench
    {
        public static Mesh NewMesh()
        {
            return new Mesh();
        }

        public static Vector3[] Vertices(int columns, int rows)
        {
            Vector3[] vertices = new Vector3[columns * rows];
            for (int i = 0; i < vertices.Length; i++)
                vertices[i] = new Vector3(i % columns, i / columns, (i % 7) * 0.25f);
            return vertices;
        }

        public static Vector2[] Uv(int columns, int rows)
        {
            Vector2[] uv = new Vector2[columns * rows];
            for (int i = 0; i < uv.Length; i++)
                uv[i] = new Vector2((float)(i % columns) / columns, (float)(i / columns) / rows);
            return uv;
        }

        public static int[] Triangles(int columns, int rows)
        {
            int[] triangles = new int[(columns - 1) * (rows - 1) * 6];
            int next = 0;
            for (int row = 0; row + 1 < rows; row++)
            {
                for (int column = 0; column + 1 < columns; column++)
                {
                    int corner = row * columns + column;
                    triangles[next++] = corner;
                    triangles[next++] = corner + columns;
                    triangles[next++] = corner + 1;
                    triangles[next++] = corner + 1;
                    triangles[next++] = corner + columns;
                    triangles[next++] = corner + columns + 1;
                }
            }
            return triangles;
        }

        // The elements read back, so that nothing can be left out.
        public static int RoundTrips(Mesh mesh, Vector3[] vertices, Vector2[] uv, int[] triangles, int count)
        {
            int read = 0;
            for (int i = 0; i < count; i++)
            {
                mesh.vertices = vertices;
                mesh.uv = uv;
                mesh.triangles = triangles;
                read += mesh.vertices.Length + mesh.uv.Length + mesh.triangles.Length;
            }
            return read;
        }
    }
}
