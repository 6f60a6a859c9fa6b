using System;
using System.Threading;
using TamsoEngine;

// The first camera played into a readable camera texture, drawn stretched into a fixed GUI
// rectangle and shown on a quad above it through the quad renderer's own material (the camera
// made orthographic, five units from the centre to the top). Until two frames have reached the texture (the first sizes it, the second fills it)
// each frame waits a little, so that the camera's thread keeps up with the virtual clock.
public class CameraPicture : MonoBehaviour
{
    WebCamTexture picture;
    int updates;

    void Start()
    {
        picture = new WebCamTexture();
        picture.Play();

        Camera view = GameObject.Find("Camera").GetComponent<Camera>();
        view.orthographic = true;
        view.orthographicSize = 5f;
        Mesh quad = new Mesh();
        quad.vertices = new Vector3[] {
            new Vector3(-2f, 3f, 0f), new Vector3(2f, 3f, 0f), new Vector3(2f, 4.5f, 0f), new Vector3(-2f, 4.5f, 0f)
        };
        quad.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
        quad.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
        quad.RecalculateBounds();
        GameObject screen = GameObject.Find("Screen");
        screen.GetComponent<MeshFilter>().sharedMesh = quad;
        Renderer shown = screen.GetComponent<Renderer>();
        shown.sharedMaterial = new Material(Shader.Find("Unlit/Transparent"));
        shown.material.mainTexture = picture;
    }

    void Update()
    {
        if (picture.didUpdateThisFrame)
            ++updates;
        if (updates < 2)
            Thread.Sleep(20);
    }

    void OnGUI()
    {
        if (updates >= 2)
            GUI.DrawTexture(new Rect(120, 240, 400, 300), picture, ScaleMode.StretchToFill, false);
    }
}
