using System;
using TamsoEngine;

// A box, a button and a horizontal slider at fixed GUI rectangles, drawn with the built-in skin;
// a click on the button prints one line. Beside them the button's texture is fitted into a wide
// rectangle, tinted by the GUI colour.
public class ControlPanel : MonoBehaviour
{
    float value = 0.5f;

    void OnGUI()
    {
        GUI.Box(new Rect(10, 10, 100, 50), "");
        if (GUI.Button(new Rect(10, 70, 100, 30), ""))
            Console.WriteLine("the button was clicked");
        value = GUI.HorizontalSlider(new Rect(10, 110, 200, 20), value, 0, 1);

        GUI.color = new Color(1, 0.5f, 1, 1);
        GUI.DrawTexture(new Rect(300, 20, 200, 100), GUI.skin.button.normal.background, ScaleMode.ScaleToFit);
        GUI.color = Color.White;
    }
}
