using System;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // A scriptable object that is not a skin, in the built-in skin's slot.
    public class NotASkin : ScriptableObject
    {
    }

    // The clip stack's conversions and the utility's exit signal, skins, pivots and flags.
    public static class GUIUtilityCases
    {
        const BindingFlags Statics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;
        static readonly Rect Group = new Rect(10, 20, 100, 50);

        static Vector3 Flat(Vector2 v)
        {
            return new Vector3(v.x, v.y, 0f);
        }

        static Matrix4x4 AroundPivot(Vector2 pivot, Quaternion rotation, Vector3 scale)
        {
            return Matrix4x4.TRS(Flat(pivot), rotation, scale) *
                   Matrix4x4.TRS(new Vector3(-pivot.x, -pivot.y, 0f), Quaternion.Identity, Vector3.One);
        }

        public static void Clip(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, new Vector2(40, 30), () =>
            {
                GUI.BeginGroup(Group);
                t.Exact("the topmost rectangle on screen", GUIClip.topmostRect, Group);
                t.Exact("a rectangle unclipped", GUIClip.Unclip(new Rect(1, 2, 3, 4)), new Rect(11, 22, 3, 4));
                t.Exact("and clipped back", GUIClip.Clip(new Rect(11, 22, 3, 4)), new Rect(1, 2, 3, 4));
                t.Exact("the absolute mouse", GUIClip.GetAbsoluteMousePosition(), new Vector2(40, 30));
                t.Exact("the event's mouse in the group", Event.current.mousePosition, new Vector2(30, 10));

                Matrix4x4 turned = Matrix4x4.TRS(new Vector3(5, 7, 0), Quaternion.Euler(0, 0, 30), new Vector3(2, 2, 1));
                GUI.matrix = turned;
                t.Exact("rectangles ignore the matrix", GUIClip.Unclip(new Rect(1, 2, 3, 4)), new Rect(11, 22, 3, 4));
                // Unclip applies the matrix and then adds the clip's offsets, Clip the inverse matrix
                // and then takes them away: a point comes back whole in the base clip, without offsets.
                GUI.EndGroup();
                Vector2 back = GUIClip.Clip(GUIClip.Unclip(new Vector2(3, 4)));
                t.Near("a point unclipped and clipped under an invertible matrix", Flat(back), new Vector3(3, 4, 0), 1e-4f);
                GUI.BeginGroup(Group);

                GUIProbe.ClearLog();
                GUI.matrix = Matrix4x4.TRS(Vector3.Zero, Quaternion.Identity, new Vector3(1, 1, 0));
                t.True("a zero z scale is refused", GUIProbe.LogText().Contains("the matrix needs to be invertible"));
                t.Exact("and the matrix before stays", GUI.matrix, turned);
                GUI.matrix = Matrix4x4.Identity;
                Gui.CallStatic(typeof(GUIClip), "Reapply");
                t.Exact("re-applying the top entry keeps the local mouse", Event.current.mousePosition, new Vector2(30, 10));
                GUI.EndGroup();

                GUIProbe.ClearLog();
                Gui.CallStatic(typeof(GUIClip), "Pop");
                t.True("popping the base entry", GUIProbe.LogText().Contains("Invalid GUIClip stack popping"));
                t.Exact("leaves it in place", GUIClip.topmostRect, GUIClip.visibleRect);
            });
        }

        public static void Conversions(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                GUI.BeginGroup(Group);
                t.Exact("a point to the screen", GUIUtility.GUIPointToScreenPoint(new Vector2(1, 2)), new Vector2(11, 22));
                t.Exact("a rectangle to the screen", GUIUtility.GUIRectToScreenRect(new Rect(1, 2, 3, 4)), new Rect(11, 22, 3, 4));
                t.Exact("a screen point back", GUIUtility.ScreenPointToGUIPoint(new Vector2(11, 22)), new Vector2(1, 2));
                t.Exact("a screen rectangle back", GUIUtility.ScreenRectToGUIRect(new Rect(11, 22, 3, 4)), new Rect(1, 2, 3, 4));

                // Rotation finds the pivot under the identity matrix, scaling under the current one.
                Matrix4x4 doubled = Matrix4x4.TRS(Vector3.Zero, Quaternion.Identity, new Vector3(2, 2, 1));
                GUI.matrix = doubled;
                GUIUtility.RotateGUIAroundPoint(90f, new Vector2(5, 5));
                t.Near("rotated about (15, 25)", GUI.matrix,
                       AroundPivot(new Vector2(15, 25), Quaternion.Euler(0, 0, 90), Vector3.One) * doubled, 1e-4f);
                GUI.matrix = doubled;
                GUIUtility.ScaleGUIAroundPoint(new Vector2(2, 3), new Vector2(5, 5));
                t.Near("scaled about (20, 30)", GUI.matrix,
                       AroundPivot(new Vector2(20, 30), Quaternion.Identity, new Vector3(2, 3, 1)) * doubled, 1e-4f);
                GUI.matrix = Matrix4x4.Identity;
                GUI.EndGroup();
            });
        }

        public static void NativeCalls(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                t.Equal("a fresh pass's depth", GUI.depth, 1);
                Gui.CallStatic(typeof(GUI), "Internal_SetTooltip", "Hint");
                t.Text("the mouse tooltip", (string)Gui.CallStatic(typeof(GUI), "Internal_GetMouseTooltip"), "Hint");
                t.Text("the tooltip", (string)Gui.CallStatic(typeof(GUI), "Internal_GetTooltip"), "Hint");
                Gui.CallStatic(typeof(GUI), "Internal_SetTooltip", "");
                t.True("an empty tooltip: no mouse tooltip", Gui.CallStatic(typeof(GUI), "Internal_GetMouseTooltip") == null);
                t.True("and no tooltip", Gui.CallStatic(typeof(GUI), "Internal_GetTooltip") == null);

                GUI.SetNextControlName("Name field");
                int field = GUIUtility.GetControlID(FocusType.Keyboard);
                GUIUtility.keyboardControl = field;
                t.Text("the focused control's name", GUI.GetNameOfFocusedControl(), "Name field");
                GUI.FocusControl("nothing of that name");
                t.Equal("an unknown name clears the keyboard control", GUIUtility.keyboardControl, 0);
                t.Text("which has no name", GUI.GetNameOfFocusedControl(), "");
            });

            int named = 0;
            foreach (string name in new[] { "Zeta", "Alpha", "Mid" })
            {
                Gui.Pass(EventType.Layout, Vector2.Zero, () =>
                {
                    GUI.SetNextControlName(name);
                    named = GUIUtility.GetControlID(FocusType.Keyboard);
                });
            }
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                GUIUtility.keyboardControl = named;
                t.Text("of the names one control was given, the first in name order", GUI.GetNameOfFocusedControl(), "Alpha");
            });
        }

        public static void ControlIDs(CaseTable t)
        {
            Gui.Reset();
            int[][] ids = new int[2][];
            EventType[] passes = { EventType.Layout, EventType.Repaint };
            for (int pass = 0; pass < 2; ++pass)
            {
                int[] taken = new int[3];
                Gui.Pass(passes[pass], Vector2.Zero, () =>
                {
                    taken[0] = GUIUtility.GetControlID(5, FocusType.Passive);
                    taken[1] = GUIUtility.GetControlID(7, FocusType.Passive);
                    taken[2] = GUIUtility.GetControlID(5, FocusType.Passive);
                });
                ids[pass] = taken;
            }
            for (int i = 0; i < 3; ++i)
                t.Equal("control " + i + " has one ID in both passes", ids[1][i], ids[0][i]);
            t.True("a hint met again gets a new ID", ids[0][2] != ids[0][0] && ids[0][2] != ids[0][1]);
            int[] a = ids[0];
            Func<int[], int[]> request = hints =>
            {
                int[] taken = new int[hints.Length];
                Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
                {
                    for (int i = 0; i < hints.Length; ++i)
                        taken[i] = GUIUtility.GetControlID(hints[i], FocusType.Passive);
                });
                return taken;
            };
            int[] sevenFive = request(new[] { 7, 5 });
            t.True("7 then 5 take the second and third IDs", sevenFive[0] == a[1] && sevenFive[1] == a[2]);
            int[] fiveFiveSeven = request(new[] { 5, 5, 7 });
            t.True("5, 5 take the first and third IDs", fiveFiveSeven[0] == a[0] && fiveFiveSeven[1] == a[2]);
            t.True("and the 7 after them a fresh one", fiveFiveSeven[2] > a[2]);
            t.Equal("which the next pass finds at the end", request(new[] { 5, 5, 7 })[2], fiveFiveSeven[2]);
            int[] missed = request(new[] { 9, 5 });
            t.True("a missed hint gets a fresh ID", missed[0] > fiveFiveSeven[2]);
            t.True("and so does every request after it in the pass", missed[1] > missed[0]);

            GUIUtility.SetHotControl(42);
            t.Equal("the hot control set", GUIUtility.GetHotControl(), 42);
            t.Equal("is the hot control property", GUIUtility.hotControl, 42);
            GUIUtility.hotControl = 0;
            t.Equal("and the property's value is the method's", GUIUtility.GetHotControl(), 0);
            int used = 0;
            Gui.Pass(EventType.MouseDown, Vector2.Zero, () =>
            {
                Event.current.Use();
                used = GUIUtility.GetControlID(5, FocusType.Passive);
            });
            t.Equal("a used event gives no ID", used, -1);
        }

        // A drawing record whose texture comes before its rectangle.
        [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
        struct MisplacedDrawTextureArguments
        {
#pragma warning disable 649
            public Texture texture;
            public Rect screenRect;
            public Rect sourceRect;
            public int leftBorder;
            public int rightBorder;
            public int topBorder;
            public int bottomBorder;
            public Color32 color;
            public Material mat;
#pragma warning restore 649
        }

        public static void DrawTextureRecord(CaseTable t)
        {
            Gui.Reset();
            Type engineRecord = Gui.Engine.GetType("TamsoEngine.InternalDrawTextureArguments");
            t.True("the engine's record lies where the engine reads it", GUIProbe.DrawTextureLayoutMatches(engineRecord));
            GUIProbe.ClearLog();
            t.True("a record of another layout does not", !GUIProbe.DrawTextureLayoutMatches(typeof(MisplacedDrawTextureArguments)));
            t.True("and names its first misplaced field",
                   GUIProbe.LogText().Contains("InternalDrawTextureArguments.screenRect does not lie where the engine reads it"));
        }

        public static void Utility(CaseTable t)
        {
            Gui.Reset();
            Func<Exception, bool> ends = e => (bool)Gui.CallStatic(typeof(GUIUtility), "EndGUIFromException", e);
            t.True("no exception", !ends(null));
            t.True("the exit signal", ends(new GUIExitException()));
            t.True("the signal one level inside", ends(new ArgumentException("outer", new GUIExitException())));
            t.True("two levels inside", !ends(new Exception("a", new Exception("b", new GUIExitException()))));
            t.True("another exception", !ends(new InvalidOperationException()));
            t.Raises<GUIExitException>("ExitGUI raises the signal", () => GUIUtility.ExitGUI());

            foreach (int slot in new[] { -1, 1, 2, 3 })
                t.True("no built-in skin in slot " + slot, Gui.CallStatic(typeof(GUIUtility), "GetBuiltinSkin", slot) == null);
            t.True("slot 0 holds the built-in skin",
                   ReferenceEquals(Gui.CallStatic(typeof(GUIUtility), "GetBuiltinSkin", 0), Gui.DefaultSkin));
            GUIProbe.RegisterScript(typeof(NotASkin));
            NotASkin other = ScriptableObject.CreateInstance<NotASkin>();
            GUIProbe.ResetGUI();
            GUIProbe.UseDefaultSkin(other);
            t.True("the slot holds the other object",
                   ReferenceEquals(Gui.CallStatic(typeof(GUIUtility), "Internal_GetBuiltinSkin", 0), other));
            t.True("which is no built-in skin", Gui.CallStatic(typeof(GUIUtility), "GetBuiltinSkin", 0) == null);
            Gui.Reset();
            t.True("every skin mode has the default skin",
                   Gui.CallStatic(typeof(GUIUtility), "Internal_GetDefaultSkin", 5) ==
                       Gui.CallStatic(typeof(GUIUtility), "Internal_GetDefaultSkin", 0));

            PropertyInfo textFieldInput = typeof(GUIUtility).GetProperty("textFieldInput", Statics);
            foreach (bool value in new[] { true, false })
            {
                textFieldInput.SetValue(null, value, null);
                t.Equal("the input manager's text-field flag " + value, (bool)textFieldInput.GetValue(null, null), value);
            }
            foreach (bool value in new[] { true, false })
            {
                Gui.CallStatic(typeof(GUIUtility), "SetDidGUIWindowsEatLastEvent", value);
                t.Equal("the GUI manager hears the windows ate the event " + value, GUIProbe.WindowsAteLastEvent(), value);
            }
            Gui.CallStatic(typeof(GUIUtility), "UpdateUndoName");

            ConstructorInfo adopting = typeof(Event).GetConstructor(BindingFlags.Instance | BindingFlags.NonPublic, null,
                                                                    new[] { typeof(IntPtr) }, null);
            t.True("the event over a native record is not public", adopting != null && !adopting.IsPublic);
            t.Raises<TargetInvocationException>("a null record", () => adopting.Invoke(new object[] { IntPtr.Zero }));

            GUIProbe.ClearLog();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () => GUIStyle.none.DrawPrefixLabel(new Rect(0, 0, 10, 10), null, 1));
            t.True("a null prefix label logs", GUIProbe.LogText().Contains("DrawPrefixLabel may not be called with GUIContent that is null"));
        }
    }
}
