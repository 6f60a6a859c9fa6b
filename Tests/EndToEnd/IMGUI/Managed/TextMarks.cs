using System;
using TamsoEngine;

// Text-field marks drawn by a style whose text has no colour: a selection of the middle two of
// four letters with keyboard focus, and a cursor after the first letter of another line, in the
// colours of a skin of its own (the cursor does not blink). A third line is given a cursor only in
// the events that are not repaints, with a pixel placement loaded on the device, where it draws
// nothing. It prints where they lie once, so that the screenshot can be read there.
public class TextMarks : MonoBehaviour
{
    static readonly Rect SelectionRect = new Rect(20, 400, 200, 30);
    static readonly Rect CursorRect = new Rect(20, 450, 200, 30);
    static readonly Rect UnpaintedRect = new Rect(20, 500, 200, 30);

    GUIStyle style;
    GUISkin skin;
    bool printed;

    void Start()
    {
        style = new GUIStyle();
        style.normal.textColor = new Color(0, 0, 0, 0);
        skin = ScriptableObject.CreateInstance<GUISkin>();
        skin.settings.selectionColor = new Color(0, 1, 0, 1);
        skin.settings.cursorColor = new Color(1, 0, 1, 1);
        skin.settings.cursorFlashSpeed = 0;
    }

    void OnGUI()
    {
        GUI.skin = skin;
        int id = GUIUtility.GetControlID(FocusType.Keyboard);
        GUIContent text = new GUIContent("MMMM");
        GUIUtility.keyboardControl = id;
        if (Event.current.type != EventType.Repaint)
        {
            GL.LoadPixelMatrix(0, Screen.width, Screen.height, 0);
            style.DrawCursor(UnpaintedRect, text, id, 1);
            GUIUtility.keyboardControl = 0;
            return;
        }
        style.DrawWithTextSelection(SelectionRect, text, id, 3, 1);
        style.DrawCursor(CursorRect, text, id, 1);
        GUIUtility.keyboardControl = 0;
        if (printed)
            return;
        printed = true;
        Vector2 first = style.GetCursorPixelPosition(SelectionRect, text, 1);
        Vector2 last = style.GetCursorPixelPosition(SelectionRect, text, 3);
        Vector2 cursor = style.GetCursorPixelPosition(CursorRect, text, 1);
        Vector2 unpainted = style.GetCursorPixelPosition(UnpaintedRect, text, 1);
        Console.WriteLine(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                        "text marks: selection {0} {1} {2} cursor {3} {4} line {5} unpainted {6} {7}",
                                        first.x, last.x, first.y, cursor.x, cursor.y, style.lineHeight,
                                        unpainted.x, unpainted.y));
    }
}
