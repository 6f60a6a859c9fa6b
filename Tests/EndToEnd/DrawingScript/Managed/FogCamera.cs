using TamsoEngine;

// Turns its camera into one of the right half of the screen that draws layer 8 over the main
// camera's picture, with magenta linear fog from 0 to 1 metres on while it renders.
public class FogCamera : MonoBehaviour
{
    void Start()
    {
        Camera own = GetComponent<Camera>();
        own.rect = new Rect(0.5f, 0f, 0.5f, 1f);
        own.clearFlags = CameraClearFlags.Depth;
        own.cullingMask = 1 << 8;
        own.depth = 1f;
        RenderSettings.fogColor = new Color(1f, 0f, 1f, 1f);
        RenderSettings.fogMode = FogMode.Linear;
        RenderSettings.fogStartDistance = 0f;
        RenderSettings.fogEndDistance = 1f;
        RenderSettings.fog = false;
    }

    void OnPreRender()
    {
        RenderSettings.fog = true;
    }

    bool told;

    void OnPostRender()
    {
        RenderSettings.fog = false;
        if (!told)
            print("Fog camera rendered with fog " + RenderSettings.fogMode + ", the main camera without");
        told = true;
    }
}
