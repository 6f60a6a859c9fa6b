using System;
using System.Threading;
using TamsoEngine;

// The first camera played into a readable camera texture, drawn stretched into a fixed GUI
// rectangle. Until two frames have reached the texture (the first sizes it, the second fills it)
// each frame waits a little, so that the camera's thread keeps up with the virtual clock.
public class CameraPicture : MonoBehaviour
{
    WebCamTexture picture;
    int updates;

    void Start()
    {
        picture = new WebCamTexture();
        picture.Play();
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
