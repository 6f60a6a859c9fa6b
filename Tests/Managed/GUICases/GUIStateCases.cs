using System;
using TamsoEngine;

namespace TamsoTests
{
    // The GUI class's static state, the guard of the operations that need a GUI pass, the GUI state
    // properties over the engine and the skin.
    public static class GUIStateCases
    {
        const string GuardMessage = "You can only call GUI functions from inside OnGUI.";

        public static void StaticState(CaseTable t)
        {
            Gui.Reset();
            t.Exact("scroll step size", (float)Gui.GetStatic(typeof(GUI), "scrollStepSize"), 10f);
            t.Equal("hot text field", (int)Gui.GetStatic(typeof(GUI), "hotTextField"), -1);
            t.Equal("scroll control ID", (int)Gui.GetStatic(typeof(GUI), "scrollControlID"), 0);
            string[] hints = { "boxHash", "repeatButtonHash", "toggleHash", "buttonGridHash", "sliderHash", "beginGroupHash",
                               "scrollviewHash" };
            System.Collections.Generic.List<int> values = new System.Collections.Generic.List<int>();
            foreach (string hint in hints)
            {
                int value = (int)Gui.GetStatic(typeof(GUI), hint);
                if (!values.Contains(value))
                    values.Add(value);
            }
            t.Equal("seven distinct hints", values.Count, 7);
            t.True("page scrollbars", (bool)typeof(GUI).GetProperty("usePageScrollbars",
                                          System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic)
                                          .GetValue(null, null));
        }

        // Outside a pass the guarded calls raise before they take an ID or touch the hot control.
        public static void Guard(CaseTable t)
        {
            Gui.Reset();
            Rect r = new Rect(0, 0, 100, 20);
            Action[] guarded =
            {
                () => GUI.Box(r, GUIContent.none, GUIStyle.none),
                () => GUI.RepeatButton(r, GUIContent.none, GUIStyle.none),
                () => GUI.Toolbar(r, 0, new GUIContent[] { new GUIContent("a") }, GUIStyle.none),
                () => GUI.Slider(r, 0, 0, 0, 1, GUIStyle.none, GUIStyle.none, true, 1),
                () => GUI.BeginGroup(r),
                () => { GUISkin unused = GUI.skin; },
                () => GUI.skin = null,
                () => GUI.Window(1, r, id => { }, "w"),
            };
            for (int i = 0; i < guarded.Length; i++)
            {
                int before = GUIUtility.GetPermanentControlID();
                t.Raises<ArgumentException>("guarded call " + i, GuardMessage, guarded[i]);
                t.Equal("no ID taken by call " + i, GUIUtility.GetPermanentControlID(), before + 1);
                t.Equal("hot control after call " + i, GUIUtility.hotControl, 0);
            }

            // Text fields take their ID before the editing core guards; sliders and scrollbars of
            // the default skin guard in the skin getter.
            Action[] guardedAfterTheirID =
            {
                () => GUI.TextField(r, "text", GUIStyle.none),
                () => GUI.PasswordField(r, "secret", '*', GUIStyle.none),
                () => GUI.HorizontalScrollbar(r, 0, 1, 0, 10),
                () => GUI.HorizontalSlider(r, 0, 0, 10),
                () => GUI.BeginScrollView(r, Vector2.Zero, r),
            };
            for (int i = 0; i < guardedAfterTheirID.Length; i++)
            {
                t.Raises<ArgumentException>("guarded control " + i, GuardMessage, guardedAfterTheirID[i]);
                t.Equal("hot control after control " + i, GUIUtility.hotControl, 0);
                t.Equal("hot text field after control " + i, (int)Gui.GetStatic(typeof(GUI), "hotTextField"), -1);
            }
            t.True("no keyboard opened", !GUIProbe.KeyboardActive());
            t.Equal("no scroll view left open", ((System.Collections.Stack)Gui.GetStatic(typeof(GUI), "scrollViewStates")).Count, 0);
        }

        public static void Properties(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                t.Exact("colour starts white", GUI.color, new Color(1, 1, 1, 1));
                t.Equal("depth starts at 1", GUI.depth, 1);
                t.True("enabled starts true", GUI.enabled);
                t.True("changed starts false", !GUI.changed);
                GUI.color = new Color(1, 0.5f, 0.25f, 0.75f);
                GUI.backgroundColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
                GUI.contentColor = new Color(0.9f, 0.8f, 0.7f, 0.6f);
                t.Exact("colour", GUI.color, new Color(1, 0.5f, 0.25f, 0.75f));
                t.Exact("background colour", GUI.backgroundColor, new Color(0.1f, 0.2f, 0.3f, 0.4f));
                t.Exact("content colour", GUI.contentColor, new Color(0.9f, 0.8f, 0.7f, 0.6f));
                t.Exact("the colour is the native state's", GUIProbe.NativeColor(), new Color(1, 0.5f, 0.25f, 0.75f));
                t.Exact("so is the background colour", GUIProbe.NativeBackgroundColor(), new Color(0.1f, 0.2f, 0.3f, 0.4f));
                GUI.enabled = false;
                t.True("enabled written", !GUI.enabled);
                GUI.enabled = true;
                GUI.changed = true;
                t.True("changed written", GUI.changed);
                GUI.depth = -3;
                t.Equal("depth written", GUI.depth, -3);
                t.Equal("into the native state", GUIProbe.NativeDepth(), -3);
                t.True("as is changed", GUIProbe.NativeChanged());
                t.Text("no tooltip reads empty", GUI.tooltip, "");
                GUI.tooltip = "tip";
                t.Text("tooltip written", GUI.tooltip, "tip");
                Matrix4x4 scaled = Matrix4x4.Identity;
                scaled[0, 0] = 2;
                GUI.matrix = scaled;
                t.Exact("matrix written", GUI.matrix, scaled);
                GUI.matrix = Matrix4x4.Identity;
            });
        }

        public static void Skin(CaseTable t)
        {
            Gui.Reset();
            GUISkin other = ScriptableObject.CreateInstance<GUISkin>();
            GUISkin destroyed = ScriptableObject.CreateInstance<GUISkin>();
            TamsoEngine.Object.DestroyImmediate(destroyed);
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                t.True("a pass starts with the default skin", GUI.skin == Gui.DefaultSkin);
                GUI.skin = other;
                t.True("a skin set is current", GUI.skin == other);
                GUI.skin = null;
                t.True("null selects the default skin", GUI.skin == Gui.DefaultSkin);
                GUI.skin = other;
                GUI.skin = destroyed;
                t.True("a destroyed skin selects the default skin", GUI.skin == Gui.DefaultSkin);
                GUI.skin = other;
            });
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
                t.True("the next pass starts with the default skin again", GUI.skin == Gui.DefaultSkin));
            TamsoEngine.Object.DestroyImmediate(other);
        }
    }
}
