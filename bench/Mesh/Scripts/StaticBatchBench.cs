using TamsoEngine;

namespace TamsoBench
{
    // The managed side of the static batching benchmark: a field of cubes sharing one mesh,
    // merged by StaticBatchingUtility.Combine and taken down again.
    public static class StaticBatchBench
    {
        static Mesh cube;
        static GameObject[] cubes;

        // The 24-vertex unit cube: four vertices per face with the face's normal and corner uv.
        static Mesh Cube()
        {
            Vector3[] normals = { new Vector3(1f, 0f, 0f), new Vector3(-1f, 0f, 0f), new Vector3(0f, 1f, 0f),
                                  new Vector3(0f, -1f, 0f), new Vector3(0f, 0f, 1f), new Vector3(0f, 0f, -1f) };
            Vector3[] vertices = new Vector3[24];
            Vector3[] vertexNormals = new Vector3[24];
            Vector2[] uv = new Vector2[24];
            int[] triangles = new int[36];
            for (int face = 0; face < 6; face++)
            {
                Vector3 n = normals[face];
                Vector3 u = new Vector3(n.y, n.z, n.x);
                Vector3 v = new Vector3(n.z, n.x, n.y);
                for (int corner = 0; corner < 4; corner++)
                {
                    float su = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
                    float sv = corner >= 2 ? 0.5f : -0.5f;
                    int i = face * 4 + corner;
                    vertices[i] = n * 0.5f + u * su + v * sv;
                    vertexNormals[i] = n;
                    uv[i] = new Vector2(su + 0.5f, sv + 0.5f);
                }
                int first = face * 4;
                int[] quad = { first, first + 1, first + 2, first, first + 2, first + 3 };
                quad.CopyTo(triangles, face * 6);
            }
            Mesh mesh = new Mesh();
            mesh.vertices = vertices;
            mesh.normals = vertexNormals;
            mesh.uv = uv;
            mesh.triangles = triangles;
            return mesh;
        }

        // count cubes on a grid of 10 x 10 layers, each with a filter and a renderer.
        public static void Prepare(int count)
        {
            if (cube == null)
                cube = Cube();
            cubes = new GameObject[count];
            for (int i = 0; i < count; i++)
            {
                GameObject gameObject = new GameObject("Cube");
                gameObject.transform.position = new Vector3(i % 10, (i / 10) % 10, i / 100);
                gameObject.AddComponent<MeshFilter>().sharedMesh = cube;
                gameObject.AddComponent<MeshRenderer>();
                cubes[i] = gameObject;
            }
        }

        // The vertex count of the first cube's combined mesh, so that nothing is left out.
        public static int Combine()
        {
            StaticBatchingUtility.Combine(cubes, null);
            return cubes[0].GetComponent<MeshFilter>().sharedMesh.vertexCount;
        }

        public static void Clear()
        {
            Mesh combined = cubes[0].GetComponent<MeshFilter>().sharedMesh;
            foreach (GameObject gameObject in cubes)
                Object.DestroyImmediate(gameObject);
            if (combined != cube)
                Object.DestroyImmediate(combined);
            cubes = null;
        }
    }
}
