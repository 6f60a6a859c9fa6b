using System;
using TamsoEngine;

// An area with a text field and a scroll view of labels, and a window with a button, laid out
// by the automatic layout; the field's text is printed once when an edit of it is done.
public class LayoutPanel : MonoBehaviour
{
    string text = "type here";
    Vector2 scroll;
    Rect window = new Rect(100, 500, 300, 200);

    void OnGUI()
    {
        GUILayout.BeginArea(new Rect(20, 20, 600, 400), GUI.skin.box);
        GUI.changed = false;
        text = GUILayout.TextField(text);
        if (GUI.changed)
            Console.WriteLine("the field reads " + text);
        scroll = GUILayout.BeginScrollView(scroll);
        for (int i = 0; i < 30; i++)
            GUILayout.Label("line " + i);
        GUILayout.EndScrollView();
        GUILayout.EndArea();
        window = GUILayout.Window(1, window, WindowContent, "window");
    }

    void WindowContent(int id)
    {
        GUILayout.Button("inside");
        GUI.DragWindow();
    }
}
