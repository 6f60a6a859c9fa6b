using TamsoEngine;

// Fills the level in through the drawing calls: one white material tinted red on Left and blue on
// Right by property blocks; the green square blitted through the inverting material into a render
// texture that Blitted shows; a sprite of the square on Sprite; Far on layer 8, which the fog
// camera draws; and every frame a yellow quad queued above the centre. Prints what it made.
public class Drawer : MonoBehaviour
{
    Mesh quad;
    Material yellow;

    static Mesh Quad()
    {
        Mesh mesh = new Mesh();
        mesh.name = "Quad";
        mesh.vertices = new Vector3[] {
            new Vector3(-0.5f, -0.5f, 0f), new Vector3(0.5f, -0.5f, 0f), new Vector3(0.5f, 0.5f, 0f), new Vector3(-0.5f, 0.5f, 0f)
        };
        mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
        mesh.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
        mesh.RecalculateBounds();
        return mesh;
    }

    static void Tint(string name, Color color)
    {
        MaterialPropertyBlock block = new MaterialPropertyBlock();
        block.AddColor("_Color", color);
        GameObject.Find(name).GetComponent<Renderer>().SetPropertyBlock(block);
    }

    void Start()
    {
        quad = Quad();
        foreach (string name in new string[] { "Left", "Right", "Blitted", "Far" })
            GameObject.Find(name).GetComponent<MeshFilter>().sharedMesh = quad;
        Tint("Left", Color.Red);
        Tint("Right", Color.Blue);
        GameObject.Find("Far").layer = 8;

        Material[] materials = GameObject.Find("Materials").GetComponent<Renderer>().sharedMaterials;
        yellow = materials[0];
        Texture2D square = (Texture2D)GameObject.Find("Source").GetComponent<GUITexture>().texture;
        RenderTexture inverted = new RenderTexture(8, 8, 0);
        Graphics.Blit(square, inverted, materials[1]);
        Graphics.SetRenderTarget((RenderTexture)null);
        MaterialPropertyBlock shown = new MaterialPropertyBlock();
        shown.AddTexture("_MainTex", inverted);
        GameObject.Find("Blitted").GetComponent<Renderer>().SetPropertyBlock(shown);

        Sprite sprite = Sprite.Create(square, new Rect(0f, 0f, 8f, 8f), new Vector2(0.5f, 0.5f), 8f);
        SpriteRenderer spriteRenderer = GameObject.Find("Sprite").GetComponent<SpriteRenderer>();
        spriteRenderer.sprite = sprite;

        print("Blitted " + square.width + " x " + square.height + " through " + materials[1].name);
        print("Sprite " + sprite.rect + " bounds " + sprite.bounds.Size + (spriteRenderer.sprite == sprite ? " shown" : " lost"));
    }

    void Update()
    {
        Graphics.DrawMesh(quad, new Vector3(0f, 1f, 0f), Quaternion.Identity, yellow, 0);
    }
}
