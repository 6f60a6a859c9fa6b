using TamsoEngine;

// Builds a 4 x 4 quad around the origin through the mesh calls, hands it to the game object's
// mesh filter and tints the renderer red through a property block; prints what it built.
public class QuadBuilder : MonoBehaviour
{
    void Start()
    {
        Mesh mesh = new Mesh();
        mesh.name = "Script Quad";
        mesh.vertices = new Vector3[] {
            new Vector3(-2f, -2f, 0f), new Vector3(2f, -2f, 0f), new Vector3(2f, 2f, 0f), new Vector3(-2f, 2f, 0f)
        };
        mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
        mesh.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
        mesh.RecalculateBounds();
        GetComponent<MeshFilter>().sharedMesh = mesh;

        MaterialPropertyBlock block = new MaterialPropertyBlock();
        block.AddColor("_Color", Color.Red);
        Renderer quadRenderer = GetComponent<Renderer>();
        quadRenderer.SetPropertyBlock(block);
        print("Quad built: " + mesh.vertexCount + " vertices, bounds " + mesh.bounds.Size + ", material " +
                  quadRenderer.sharedMaterial.name);
    }
}
