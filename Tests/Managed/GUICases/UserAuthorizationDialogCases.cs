using System;
using System.Collections;
using System.Collections.Generic;
using TamsoEngine;

namespace TamsoTests
{
    // The authorization dialog as the player runs it: the engine makes it for a pending request and
    // sends it the GUI events; its answers are recorded on their way to the application.
    public static class UserAuthorizationDialogCases
    {
        const string TooSmall = "The screen is too small to show the authorization dialog; the request is denied.";
        static readonly Type DialogType = Gui.Engine.GetType("TamsoEngine.UserAuthorizationDialog", true);

        // Granted kinds stay granted for the process: every request asks for a kind of its own.
        static int s_Kind = 4;

        struct Answer
        {
            public bool reply;
            public bool remember;
        }

        // A pending request for a new kind and the answers given to it from here on.
        sealed class Request : IDisposable
        {
            readonly Action<bool, bool> forward;
            public readonly UserAuthorization kind;
            public readonly List<Answer> answers = new List<Answer>();

            public Request()
            {
                Gui.Reset();
                Gui.SetStatic(typeof(GUILayoutUtility), "s_WindowCaches", null, true);
                GUIProbe.ClearLog();
                s_Kind <<= 1;
                kind = (UserAuthorization)s_Kind;
                forward = (Action<bool, bool>)Gui.GetStatic(DialogType, "reply");
                Gui.SetStatic(DialogType, "reply", (Action<bool, bool>)Record, false);
                Application.RequestUserAuthorization(kind);
            }

            void Record(bool reply, bool remember)
            {
                answers.Add(new Answer { reply = reply, remember = remember });
                forward(reply, remember);
            }

            // Whether the dialog's window has been laid out since the request was made.
            public bool WindowShown
            {
                get { return ((IDictionary)Gui.GetStatic(typeof(GUILayoutUtility), "s_WindowCaches")).Contains(0); }
            }

            // An open request is denied; the next event takes the dialog away.
            public void Dispose()
            {
                Gui.SetStatic(DialogType, "reply", forward, false);
                if (Application.authorizationRequestMode != 0)
                    Application.ReplyToUserAuthorizationRequest(false, false);
                GUIProbe.SendEvent((int)EventType.Repaint, Vector2.Zero);
                GUIProbe.SetScreenSize(1024, 768);
            }
        }

        struct ScreenCase
        {
            public float width;
            public float height;
            public bool denied;
            public Rect window;
        }

        // Screens too small for the window deny at start; others centre it.
        public static void Placement(CaseTable t)
        {
            ScreenCase[] cases =
            {
                new ScreenCase { width = 384, height = 800, denied = true },
                new ScreenCase { width = 1024, height = 154, denied = true },
                new ScreenCase { width = 385, height = 155, window = new Rect(0, 0, 385, 155) },
                new ScreenCase { width = 1024, height = 768, window = new Rect(320, 307, 385, 155) },
                new ScreenCase { width = 801, height = 601, window = new Rect(208, 223, 385, 155) },
            };
            foreach (ScreenCase c in cases)
            {
                string name = c.width + " x " + c.height + ": ";
                using (Request request = new Request())
                {
                    GUIProbe.SetScreenSize(c.width, c.height);
                    GUIProbe.SendEvent((int)EventType.Layout, Vector2.Zero);
                    object dialog = GUIProbe.AuthorizationDialog();
                    if (c.denied)
                    {
                        t.Equal(name + "one answer", request.answers.Count, 1);
                        t.True(name + "denied and not remembered",
                               request.answers.Count == 1 && !request.answers[0].reply && !request.answers[0].remember);
                        t.True(name + "the error is logged", GUIProbe.LogText().Contains(TooSmall));
                        t.True(name + "no window", !request.WindowShown);
                        t.True(name + "nothing granted", !Application.HasUserAuthorization(request.kind));
                        t.True(name + "the dialog goes with the request", dialog == null);
                    }
                    else
                    {
                        t.Equal(name + "no answer yet", request.answers.Count, 0);
                        t.True(name + "no error", !GUIProbe.LogText().Contains(TooSmall));
                        t.True(name + "the window is laid out", request.WindowShown);
                        t.True(name + "the dialog stays", dialog != null);
                        if (dialog != null)
                            t.Exact(name + "window", (Rect)Gui.Get(dialog, "windowRect"), c.window);
                    }
                }
            }
        }

        // The window's buttons, in the order they are laid out.
        static List<Rect> ButtonRects(object dialog)
        {
            GUIStyle button = ((GUISkin)Gui.Get(dialog, "skin")).button;
            object cache = Gui.CallStatic(typeof(GUILayoutUtility), "SelectCache", 0, true);
            List<Rect> found = new List<Rect>();
            CollectRects(Gui.Get(cache, "root"), button, found);
            return found;
        }

        static void CollectRects(object entry, GUIStyle style, List<Rect> found)
        {
            if (ReferenceEquals(Gui.Get(entry, "style"), style))
                found.Add((Rect)Gui.Get(entry, "rect"));
            IList children = entry.GetType().GetField("entries") != null ? (IList)Gui.Get(entry, "entries") : null;
            if (children == null)
                return;
            foreach (object child in children)
                CollectRects(child, style, found);
        }

        struct ButtonCase
        {
            public int index;
            public bool reply;
            public bool remember;
        }

        // A click on each button answers the request; only the second's answer is remembered.
        public static void Buttons(CaseTable t)
        {
            ButtonCase[] cases =
            {
                new ButtonCase { index = 0, reply = false, remember = false },
                new ButtonCase { index = 1, reply = true, remember = true },
                new ButtonCase { index = 2, reply = true, remember = false },
            };
            foreach (ButtonCase c in cases)
            {
                string name = "button " + c.index + ": ";
                using (Request request = new Request())
                {
                    GUIProbe.SendEvent((int)EventType.Layout, Vector2.Zero);
                    object dialog = GUIProbe.AuthorizationDialog();
                    List<Rect> buttons = ButtonRects(dialog);
                    t.Equal(name + "three buttons", buttons.Count, 3);
                    if (buttons.Count != 3)
                        continue;
                    Rect window = (Rect)Gui.Get(dialog, "windowRect");
                    Rect pressed = buttons[c.index];
                    Vector2 click = new Vector2(window.x + pressed.x + pressed.width / 2, window.y + pressed.y + pressed.height / 2);
                    GUIProbe.SendEvent((int)EventType.MouseDown, click);
                    t.Equal(name + "a press alone does not answer", request.answers.Count, 0);
                    GUIProbe.SendEvent((int)EventType.MouseUp, click);
                    t.Equal(name + "one answer", request.answers.Count, 1);
                    if (request.answers.Count == 1)
                    {
                        t.Equal(name + "reply", request.answers[0].reply, c.reply);
                        t.Equal(name + "remember", request.answers[0].remember, c.remember);
                    }
                    t.Equal(name + "granted", Application.HasUserAuthorization(request.kind), c.reply);
                    t.True(name + "the dialog goes with the request", GUIProbe.AuthorizationDialog() == null);
                }
            }
        }

        static int SkinCount()
        {
            return Resources.FindObjectsOfTypeAll(typeof(GUISkin)).Length;
        }

        // One adjusted skin for the dialog's life, whatever the number of events, gone with it.
        public static void Skin(CaseTable t)
        {
            int before;
            GUISkin skin;
            using (Request request = new Request())
            {
                before = SkinCount();
                GUIProbe.SendEvent((int)EventType.Layout, Vector2.Zero);
                object dialog = GUIProbe.AuthorizationDialog();
                skin = (GUISkin)Gui.Get(dialog, "skin");
                GUIProbe.SendEvent((int)EventType.Repaint, Vector2.Zero);
                GUIProbe.SendEvent((int)EventType.MouseMove, new Vector2(500, 400));
                GUIProbe.SendEvent((int)EventType.Repaint, Vector2.Zero);
                t.True("the same skin on every event", ReferenceEquals(Gui.Get(dialog, "skin"), skin));
                t.Equal("one skin more while the dialog lives", SkinCount(), before + 1);
                t.True("the skin is the dialog's own", skin != Gui.DefaultSkin);

                t.Equal("window padding", skin.window.padding.ToString(), new RectOffset(8, 8, 20, 5).ToString());
                t.Equal("window border", skin.window.border.ToString(), new RectOffset(8, 8, 18, 8).ToString());
                t.Equal("window alignment", skin.window.alignment, TextAnchor.UpperCenter);
                t.Exact("window content offset", skin.window.contentOffset, new Vector2(0, -18));
                t.Exact("window text colour", skin.window.normal.textColor, new Color(1, 1, 1, 1));
                t.Equal("button padding", skin.button.padding.ToString(), new RectOffset(8, 8, 4, 4).ToString());
                t.Exact("button hover text colour", skin.button.hover.textColor, new Color(1, 1, 1, 1));
                t.Exact("button active text colour", skin.button.active.textColor, new Color(0.9f, 0.9f, 0.9f, 1));
                t.Equal("box border", skin.box.border.ToString(), new RectOffset(6, 6, 6, 6).ToString());
                t.Equal("label margin", skin.label.margin.ToString(), new RectOffset(4, 4, 4, 4).ToString());
                t.Equal("label alignment", skin.label.alignment, TextAnchor.UpperLeft);
            }
            t.True("the dialog's skin is destroyed with it", skin == null);
            t.Equal("no skin left behind", SkinCount(), before);
        }
    }
}
