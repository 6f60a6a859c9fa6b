using System;
using TamsoEngine;

// A box, a button and a horizontal slider at fixed GUI rectangles, drawn with the built-in skin;
// a click on the button prints one line.
public class ControlPanel : MonoBehaviour
{
    float value = 0.5f;

    void OnGUI()
    {
        GUI.Box(new Rect(10, 10, 100, 50), "");
        if (GUI.Button(new Rect(10, 70, 100, 30), ""))
            Console.WriteLine("the button was clicked");
        value = GUI.HorizontalSlider(new Rect(10, 110, 200, 20), value, 0, 1);
    }
}
