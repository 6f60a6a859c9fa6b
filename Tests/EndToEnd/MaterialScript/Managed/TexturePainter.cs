using TamsoEngine;

// Makes a 4 x 4 point-filtered texture of four 2 x 2 squares (red, green, blue and yellow from
// the bottom left, counter-clockwise), a material of the transparent unlit shader showing it
// tinted by (1, 0.5, 1, 1) set by property ID, and a 4 x 4 quad of it at the origin. On the
// third frame a square orthographic camera over the quad renders it into a temporary render
// texture, which is read back into a second texture; prints the read texels and the byte count
// of that texture's PNG.
public class TexturePainter : MonoBehaviour
{
    static readonly Color32[] Squares = {
        new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255), new Color32(0, 0, 255, 255), new Color32(255, 255, 0, 255)
    };

    int frames;

    static Color32 SquareOf(int x, int y)
    {
        bool right = x >= 2;
        bool top = y >= 2;
        return Squares[top ? (right ? 2 : 3) : (right ? 1 : 0)];
    }

    void Start()
    {
        Texture2D texture = new Texture2D(4, 4, TextureFormat.RGBA32, false);
        texture.filterMode = FilterMode.Point;
        texture.wrapMode = TextureWrapMode.Clamp;
        Color32[] texels = new Color32[16];
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++)
                texels[y * 4 + x] = SquareOf(x, y);
        texture.SetPixels32(texels);
        texture.Apply();

        Material material = new Material(Shader.Find("Unlit/Transparent"));
        material.mainTexture = texture;
        material.SetColor(Shader.PropertyToID("_Color"), new Color(1f, 0.5f, 1f, 1f));

        Mesh quad = new Mesh();
        quad.vertices = new Vector3[] {
            new Vector3(-2f, -2f, 0f), new Vector3(2f, -2f, 0f), new Vector3(2f, 2f, 0f), new Vector3(-2f, 2f, 0f)
        };
        quad.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
        quad.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
        quad.RecalculateBounds();
        GameObject picture = GameObject.Find("Picture");
        picture.GetComponent<MeshFilter>().sharedMesh = quad;
        picture.GetComponent<Renderer>().sharedMaterial = material;
        print("Material: shader " + material.shader.name + ", texture " + material.mainTexture.width + " x " +
              material.mainTexture.height + ", tint " + material.color);
    }

    void Update()
    {
        frames++;
        if (frames != 3)
            return;
        Camera capture = new GameObject("Capture").AddComponent<Camera>();
        capture.enabled = false;
        capture.transform.position = new Vector3(0f, 0f, -10f);
        capture.orthographic = true;
        capture.orthographicSize = 2f;
        capture.clearFlags = CameraClearFlags.SolidColor;
        capture.backgroundColor = Color.Black;
        RenderTexture target = RenderTexture.GetTemporary(64, 64, 16);
        capture.targetTexture = target;
        capture.aspect = 1f;
        capture.Render();

        RenderTexture.active = target;
        Texture2D copy = new Texture2D(64, 64, TextureFormat.RGB24, false);
        copy.ReadPixels(new Rect(0f, 0f, 64f, 64f), 0, 0);
        copy.Apply();
        RenderTexture.active = null;
        capture.targetTexture = null;
        RenderTexture.ReleaseTemporary(target);

        print("Render texture: " + target.name + ", " + target.width + " x " + target.height);
        int[,] probes = { { 16, 16 }, { 48, 16 }, { 48, 48 }, { 16, 48 } };
        for (int i = 0; i < probes.GetLength(0); i++)
        {
            Color32 texel = copy.GetPixels32()[probes[i, 1] * 64 + probes[i, 0]];
            print("Read back (" + probes[i, 0] + ", " + probes[i, 1] + "): " + texel.r + " " + texel.g + " " + texel.b);
        }
        print("PNG bytes: " + copy.EncodeToPNG().Length);
    }
}
