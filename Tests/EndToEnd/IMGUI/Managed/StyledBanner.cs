using System;
using TamsoEngine;

// A box in a custom style of a skin made at start: an orange fill, found by its name in another
// letter case. At start, before any GUI event, it asks the skin for a style it does not have. The first GUI pass leaves at once through the GUI's exit signal. In the last frame
// it asks for a screenshot of twice the size, which the player finishes writing as it ends.
public class StyledBanner : MonoBehaviour
{
    GUISkin skin;
    bool exited;

    void Start()
    {
        Texture2D fill = new Texture2D(1, 1);
        fill.SetPixel(0, 0, new Color(0.8f, 0.4f, 0.1f, 1));
        fill.Apply();
        GUIStyle banner = new GUIStyle();
        banner.name = "OrangeBanner";
        banner.normal.background = fill;
        skin = ScriptableObject.CreateInstance<GUISkin>();
        skin.customStyles = new GUIStyle[] { banner };
        // No GUI event has run yet: a missing style still gives the error style, with a warning.
        if (skin.GetStyle("nope") == null)
            Console.WriteLine("no style for a missing name");
    }

    void Update()
    {
        if (Time.frameCount == 3)
            Application.CaptureScreenshot("banner-twice.png", 2);
    }

    void OnGUI()
    {
        if (!exited)
        {
            exited = true;
            GUIUtility.ExitGUI();
        }
        GUIStyle found = skin.FindStyle("orangebanner");
        if (found == null)
        {
            Console.WriteLine("the banner style is missing");
            return;
        }
        GUI.Box(new Rect(300, 200, 120, 40), GUIContent.none, found);
    }
}
