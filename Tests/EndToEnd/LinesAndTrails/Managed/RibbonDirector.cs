using TamsoEngine;

// Makes a line from (-3, 3) to (3, 3), red at its left end and blue at its right; a white trail
// that starts at (-3, -1.5) and moves half a unit right each frame up to x = 2; three green cubes
// at y = -4 merged under a root, printing whether each is part of a static batch; and sets the
// sign's text.
public class RibbonDirector : MonoBehaviour
{
    Transform trail;

    void Start()
    {
        Material vertexColour = new Material(Shader.Find("Test/VertexColor"));

        LineRenderer line = new GameObject("Line").AddComponent<LineRenderer>();
        line.material = vertexColour;
        line.SetVertexCount(2);
        line.SetPosition(0, new Vector3(-3f, 3f, 0f));
        line.SetPosition(1, new Vector3(3f, 3f, 0f));
        line.SetWidth(0.6f, 0.6f);
        line.SetColors(Color.Red, Color.Blue);

        GameObject trailObject = new GameObject("Trail");
        trailObject.transform.position = new Vector3(-3f, -1.5f, 0f);
        TrailRenderer ribbon = trailObject.AddComponent<TrailRenderer>();
        ribbon.material = vertexColour;
        ribbon.time = 100f;
        ribbon.startWidth = 0.4f;
        ribbon.endWidth = 0.4f;
        trail = trailObject.transform;

        GameObject.Find("Sign").GetComponent<TextMesh>().text = "RIBBONS";

        Material green = new Material(Shader.Find("Unlit/Color"));
        green.color = new Color(0f, 1f, 0f, 1f);
        Mesh cube = Cube();
        GameObject root = new GameObject("Root");
        MeshRenderer[] cubes = new MeshRenderer[3];
        for (int i = 0; i < cubes.Length; i++)
        {
            GameObject gameObject = new GameObject("Cube");
            gameObject.transform.position = new Vector3(-2f + 2f * i, -4f, 0f);
            gameObject.transform.parent = root.transform;
            gameObject.AddComponent<MeshFilter>().sharedMesh = cube;
            cubes[i] = gameObject.AddComponent<MeshRenderer>();
            cubes[i].sharedMaterial = green;
        }
        StaticBatchingUtility.Combine(root);
        foreach (MeshRenderer renderer in cubes)
            print("Part of a static batch: " + renderer.isPartOfStaticBatch);
    }

    void Update()
    {
        if (trail.position.x < 2f)
            trail.position = trail.position + new Vector3(0.5f, 0f, 0f);
    }

    // The unit cube, four vertices a face.
    static Mesh Cube()
    {
        Vector3[] normals = { new Vector3(1f, 0f, 0f), new Vector3(-1f, 0f, 0f), new Vector3(0f, 1f, 0f),
                              new Vector3(0f, -1f, 0f), new Vector3(0f, 0f, 1f), new Vector3(0f, 0f, -1f) };
        Vector3[] vertices = new Vector3[24];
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
                vertices[face * 4 + corner] = n * 0.5f + u * su + v * sv;
            }
            int first = face * 4;
            int[] quad = { first, first + 1, first + 2, first, first + 2, first + 3 };
            quad.CopyTo(triangles, face * 6);
        }
        Mesh mesh = new Mesh();
        mesh.vertices = vertices;
        mesh.triangles = triangles;
        return mesh;
    }
}
