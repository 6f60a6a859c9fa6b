using TamsoEngine;

// Builds a 2 x 2 point-filtered texture with SetPixels (red, green at the bottom, blue, white at
// the top) and draws it with GL quads over x 0.1..0.4, y 0.35..0.65 of the screen after the
// camera has rendered; queues a yellow 2 x 2 quad at (2.5, 0, 0) with Graphics.DrawMesh every
// frame. On the second frame drawn it reads the GL quad back from the frame and prints the
// byte count of the copy's PNG and the copy's corner texels.
public class ScriptPainter : MonoBehaviour
{
    Material textured;
    Material yellow;
    Mesh quad;
    int drawn;

    void Start()
    {
        Texture2D texture = new Texture2D(2, 2, TextureFormat.RGBA32, false);
        texture.filterMode = FilterMode.Point;
        texture.wrapMode = TextureWrapMode.Clamp;
        texture.SetPixels(new Color[] { Color.Red, Color.Green, Color.Blue, Color.White });
        texture.Apply();
        textured = new Material(Shader.Find("Unlit/Transparent"));
        textured.mainTexture = texture;
        yellow = new Material(Shader.Find("Unlit/Color"));
        yellow.color = new Color(1f, 1f, 0f, 1f);

        quad = new Mesh();
        quad.vertices = new Vector3[] {
            new Vector3(-1f, -1f, 0f), new Vector3(1f, -1f, 0f), new Vector3(1f, 1f, 0f), new Vector3(-1f, 1f, 0f)
        };
        quad.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
        quad.RecalculateBounds();
    }

    void Update()
    {
        Graphics.DrawMesh(quad, new Vector3(2.5f, 0f, 0f), Quaternion.Identity, yellow, 0);
    }

    void OnPostRender()
    {
        if (!textured.SetPass(0))
            print("SetPass failed");
        GL.PushMatrix();
        GL.LoadOrtho();
        GL.Begin(GL.QUADS);
        GL.TexCoord2(0f, 0f);
        GL.Vertex3(0.1f, 0.35f, 0f);
        GL.TexCoord2(0f, 1f);
        GL.Vertex3(0.1f, 0.65f, 0f);
        GL.TexCoord2(1f, 1f);
        GL.Vertex3(0.4f, 0.65f, 0f);
        GL.TexCoord2(1f, 0f);
        GL.Vertex3(0.4f, 0.35f, 0f);
        GL.End();
        GL.PopMatrix();

        drawn++;
        if (drawn != 2)
            return;
        // The quad's pixels: 64..256 across, 336..624 up on the 640 x 960 screen.
        Texture2D copy = new Texture2D(192, 288, TextureFormat.RGB24, false);
        copy.ReadPixels(new Rect(64f, 336f, 192f, 288f), 0, 0);
        copy.Apply();
        Color32[] texels = copy.GetPixels32();
        int[,] probes = { { 48, 72 }, { 144, 72 }, { 48, 216 }, { 144, 216 } };
        for (int i = 0; i < probes.GetLength(0); i++)
        {
            Color32 texel = texels[probes[i, 1] * 192 + probes[i, 0]];
            print("Copy (" + probes[i, 0] + ", " + probes[i, 1] + "): " + texel.r + " " + texel.g + " " + texel.b);
        }
        print("PNG bytes: " + copy.EncodeToPNG().Length);
    }
}
