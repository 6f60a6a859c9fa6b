using TamsoEngine;

// After its camera renders, draws a band of five cyan GL lines across the screen near the top,
// in pixels.
public class LineDrawer : MonoBehaviour
{
    Material cyan;
    bool told;

    void Start()
    {
        cyan = GameObject.Find("Materials").GetComponent<Renderer>().sharedMaterials[2];
    }

    void OnPostRender()
    {
        if (cyan == null || !cyan.SetPass(0))
            return;
        GL.PushMatrix();
        GL.LoadPixelMatrix(0f, Screen.width, 0f, Screen.height);
        GL.Begin(GL.LINES);
        for (int i = 0; i < 5; i++)
        {
            GL.Vertex3(10f, 900.5f + i, 0f);
            GL.Vertex3(630f, 900.5f + i, 0f);
        }
        GL.End();
        GL.PopMatrix();
        if (!told)
            print("Lines drawn after the camera rendered");
        told = true;
    }
}
