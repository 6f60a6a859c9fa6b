using System;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // The GUI's value types as scripts make them: style states and offsets, styles, contents,
    // skins, events and the style's measuring.
    public static class GUITypeCases
    {
        const BindingFlags Statics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;

        public static void StatesAndOffsets(CaseTable t)
        {
            Gui.Reset();
            GUIStyleState state = new GUIStyleState();
            t.True("a new state has no background", state.background == null);
            t.Exact("and black text", state.textColor, new Color(0, 0, 0, 1));

            // The state holds its background by reference: once the texture is destroyed the
            // getter hands out no wrapper at all, not the dead one.
            Texture2D texture = (Texture2D)GUIProbe.MakeTexture();
            state.background = texture;
            t.True("the background set", ReferenceEquals(state.background, texture));
            TamsoEngine.Object.DestroyImmediate(texture);
            t.True("a destroyed background reads null", ReferenceEquals(state.background, null));

            RectOffset offset = new RectOffset(1, 2, 3, 4);
            t.Equal("horizontal", offset.horizontal, 3);
            t.Equal("vertical", offset.vertical, 7);
            t.Exact("added", offset.Add(new Rect(10, 10, 100, 50)), new Rect(9, 7, 103, 57));
            t.Exact("removed", offset.Remove(new Rect(10, 10, 100, 50)), new Rect(11, 13, 97, 43));

            // A state and an offset taken from a style keep working once the style is let go.
            GUIStyle style = new GUIStyle();
            style.normal.textColor = new Color(0.25f, 0.5f, 0.75f, 1);
            style.padding.left = 9;
            GUIStyleState taken = style.normal;
            RectOffset padding = style.padding;
            style = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
            t.Exact("the taken state", taken.textColor, new Color(0.25f, 0.5f, 0.75f, 1));
            t.Equal("the taken offset", padding.left, 9);
        }

        public static void Styles(CaseTable t)
        {
            Gui.Reset();
            GUIStyle style = new GUIStyle();
            t.True("rich text", style.richText);
            t.True("stretches in width", style.stretchWidth);
            t.True("no word wrap", !style.wordWrap);
            t.True("does not stretch in height", !style.stretchHeight);
            t.Text("no name", style.name, "");
            style.name = null;
            t.Text("a null name reads empty", style.name, "");
            t.True("the normal state is one object", ReferenceEquals(style.normal, style.normal));

            GUIStyle other = new GUIStyle();
            other.normal.textColor = new Color(1, 0, 0, 1);
            style.hover = other.normal;
            t.Exact("assigning another's state copies it", style.hover.textColor, new Color(1, 0, 0, 1));
            other.normal.textColor = new Color(0, 1, 0, 1);
            t.Exact("and keeps the copy", style.hover.textColor, new Color(1, 0, 0, 1));

            GUIStyle copy = new GUIStyle(style);
            copy.hover.textColor = new Color(0, 0, 1, 1);
            t.Exact("the copy has a record of its own", style.hover.textColor, new Color(1, 0, 0, 1));
            t.True("none is one object", ReferenceEquals(GUIStyle.none, GUIStyle.none));
        }

        static int Hash(GUIContent content)
        {
            return (int)typeof(GUIContent).GetProperty("hash", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(content, null);
        }

        static GUIContent Temp(string text)
        {
            return (GUIContent)typeof(GUIContent).GetMethod("Temp", Statics, null, new[] { typeof(string) }, null)
                .Invoke(null, new object[] { text });
        }

        public static void Contents(CaseTable t)
        {
            Gui.Reset();
            t.Equal("an empty text hashes to 0", Hash(new GUIContent("")), 0);
            t.Equal("a null text hashes to 0", Hash(new GUIContent((string)null)), 0);
            t.Equal("equal texts hash equal", Hash(new GUIContent("Play")), Hash(new GUIContent("Play")));
            GUIContent scratch = Temp("first");
            t.True("Temp reuses one object", ReferenceEquals(scratch, Temp("second")));
            scratch.tooltip = "kept";
            Gui.CallStatic(typeof(GUIContent), "ClearStaticCache");
            t.True("clearing the cache nulls the scratch text", scratch.text == null);
            t.Text("and keeps its tooltip", scratch.tooltip, "kept");
        }

        public static void Skins(CaseTable t)
        {
            Gui.Reset();
            GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
            GUIStyle custom = new GUIStyle();
            custom.name = "Banner";
            skin.customStyles = new[] { custom };
            t.True("a custom style is found in any letter case", ReferenceEquals(skin.FindStyle("bANNER"), custom));
            custom.name = "Renamed";
            t.True("a renamed style keeps its old name until the styles are applied", ReferenceEquals(skin.FindStyle("banner"), custom));
            Gui.Call(skin, "ApplyStyles");
            t.True("then it goes by its new name", ReferenceEquals(skin.FindStyle("renamed"), custom));

            GUIProbe.ClearLog();
            GUIStyle missing = null;
            Gui.Pass(EventType.Repaint, Vector2.Zero, () => missing = skin.GetStyle("nothing such"));
            t.True("an unknown style is the error style", ReferenceEquals(missing, Gui.GetStaticProperty(typeof(GUISkin), "error")));
            t.Exact("which is red", missing.normal.textColor, new Color(1, 0, 0, 1));
            // Before the first GUI event there is no current event: the same warning and style.
            Event current = Event.current;
            Gui.SetStatic(typeof(Event), "s_Current", null, false);
            GUIProbe.ClearLog();
            try
            {
                t.True("an unknown style before any event is the error style",
                       ReferenceEquals(skin.GetStyle("nope"), Gui.GetStaticProperty(typeof(GUISkin), "error")));
                t.True("with the warning naming the style", GUIProbe.LogText().Contains("Unable to find style 'nope'"));
            }
            finally
            {
                Gui.SetStatic(typeof(Event), "s_Current", current, false);
            }

            // The custom styles are stored with the skin and read back into its custom styles.
            GUISkin stored = ScriptableObject.CreateInstance<GUISkin>();
            GUIStyle kept = new GUIStyle();
            kept.name = "Stored";
            kept.normal.textColor = new Color(0.5f, 0.25f, 1, 1);
            kept.padding.left = 6;
            stored.customStyles = new[] { new GUIStyle(), kept };
            GUISkin read = ScriptableObject.CreateInstance<GUISkin>();
            t.True("the skin reads every byte stored", GUIProbe.CopyThroughStream(stored, read));
            t.Equal("both custom styles read back", read.customStyles.Length, 2);
            Gui.Call(read, "ApplyStyles");
            GUIStyle readStyle = read.FindStyle("stored");
            t.True("the stored style is found by its name", readStyle != null && !ReferenceEquals(readStyle, kept));
            if (readStyle != null)
            {
                t.Exact("with its text colour", readStyle.normal.textColor, new Color(0.5f, 0.25f, 1, 1));
                t.Equal("and its padding", readStyle.padding.left, 6);
            }

            // Null custom styles: the change says so and the built-in styles are still found.
            GUISkin bare = ScriptableObject.CreateInstance<GUISkin>();
            GUIProbe.ClearLog();
            bare.customStyles = null;
            t.True("null custom styles are told", GUIProbe.LogText().Contains("custom styles is null"));
            t.True("the built-in styles are still found", ReferenceEquals(bare.FindStyle("Button"), bare.button));
            t.True("a custom name is not", bare.FindStyle("banner") == null);

            // A destroyed skin finds nothing and says so; its styles by name are the error style.
            GUISkin gone = ScriptableObject.CreateInstance<GUISkin>();
            TamsoEngine.Object.DestroyImmediate(gone);
            GUIProbe.ClearLog();
            t.True("a destroyed skin finds no style", gone.FindStyle("button") == null);
            t.True("with an error", GUIProbe.LogText().Contains("GUISkin is NULL"));
            GUIStyle fromGone = null;
            Gui.Pass(EventType.Repaint, Vector2.Zero, () => fromGone = gone.GetStyle("button"));
            t.True("and gives the error style by name", ReferenceEquals(fromGone, Gui.GetStaticProperty(typeof(GUISkin), "error")));
            t.True("with the warning naming the style", GUIProbe.LogText().Contains("Unable to find style 'button'"));

            GUISettings settings = skin.settings;
            t.Exact("a new blink period", settings.cursorFlashSpeed, 2f);
            settings.cursorFlashSpeed = 0;
            t.Exact("a zero period stays", settings.cursorFlashSpeed, 0f);
            settings.cursorFlashSpeed = -5;
            t.Exact("a negative one is the platform's", settings.cursorFlashSpeed, 2f);

            // A skin before the engine's enable message, as loading makes it: no constructor and no
            // cache yet. Scripts' skins are enabled as they are made, which builds the cache.
            GUISkin loading = (GUISkin)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(GUISkin));
            GUISkin made = ScriptableObject.CreateInstance<GUISkin>();
            int builtin = 0;
            foreach (PropertyInfo getter in typeof(GUISkin).GetProperties(BindingFlags.Instance | BindingFlags.Public))
            {
                if (getter.PropertyType != typeof(GUIStyle))
                    continue;
                ++builtin;
                t.True(getter.Name + " is null before the first cache build", getter.GetValue(loading, null) == null);
                GUIStyle style = (GUIStyle)getter.GetValue(made, null);
                t.True(getter.Name + " holds a style found under its name after it",
                       style != null && style.name != "" && ReferenceEquals(made.FindStyle(style.name), style));
            }
            t.Equal("a skin has twenty built-in styles", builtin, 20);
        }

        // The default font of the styles follows the font of the current skin only.
        public static void SkinFonts(CaseTable t)
        {
            Gui.Reset();
            GUISkin current = ScriptableObject.CreateInstance<GUISkin>();
            GUISkin other = ScriptableObject.CreateInstance<GUISkin>();
            Gui.Call(current, "MakeCurrent");
            object fallback = GUIProbe.FallbackFont();
            t.True("styles start on the built-in font", fallback != null);
            Font font = new Font();
            other.font = font;
            t.True("a font set on a skin that is not current leaves the default font", ReferenceEquals(GUIProbe.FallbackFont(), fallback));
            current.font = font;
            t.True("the current skin's font becomes the default font", ReferenceEquals(GUIProbe.FallbackFont(), font));
            current.font = null;
            t.True("and none gives the built-in font back", ReferenceEquals(GUIProbe.FallbackFont(), fallback));
        }

        // The cursor shows for the first half of each blink period after the last press and is
        // transparent in the second half; a zero period never blinks.
        public static void CursorBlink(CaseTable t)
        {
            Gui.Reset();
            GUISettings settings = Gui.DefaultSkin.settings;
            settings.cursorColor = new Color(0, 1, 0, 1);
            settings.cursorFlashSpeed = 2;
            double[] times = { 0.4, 1.2, 2.4, 3.9 };
            bool[] shown = { true, false, true, false };
            try
            {
                // The blink starts at the press; after 2^24 s of running a float no longer holds
                // the fractions of a second the phase is made of.
                foreach (double start in new[] { 1000.0, 16777216.0 })
                {
                    GUIProbe.HoldClock(start);
                    GUIProbe.QueuePress();
                    for (int i = 0; i < times.Length; ++i)
                    {
                        GUIProbe.HoldClock(start + times[i]);
                        Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
                        {
                            Color color = (Color)Gui.CallStatic(typeof(GUIStyle), "CursorColor");
                            t.Exact("the cursor at " + times[i] + " s after " + start + " s", color,
                                    shown[i] ? settings.cursorColor : new Color(0, 0, 0, 0));
                        });
                    }
                }
                settings.cursorFlashSpeed = 0;
                Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
                    t.Exact("a zero period shows the cursor", (Color)Gui.CallStatic(typeof(GUIStyle), "CursorColor"), settings.cursorColor));
            }
            finally
            {
                settings.cursorFlashSpeed = 2;
                GUIProbe.UseRealClock();
            }
        }

        public static void Events(CaseTable t)
        {
            Gui.Reset();
            Event fresh = new Event();
            t.Equal("a new event's raw type", (int)fresh.rawType, 11);
            t.Equal("and type", (int)fresh.type, 11);
            Event key = Event.KeyboardEvent("^a");
            t.Equal("a key event", (int)key.type, 4);
            t.True("with control", key.control);
            t.Equal("for the key a", (int)key.keyCode, 97);
            t.Equal("all four modifiers", (int)Event.KeyboardEvent("#&%^a").modifiers, 0x0F);
            t.Equal("a capital gives its lower-case character", Event.KeyboardEvent("A").character, 'a');
            Event numeric = new Event();
            numeric.numeric = true;
            t.Equal("numeric sets bit 0x10 alone", (int)numeric.modifiers, 0x10);
            key.Use();
            t.Equal("a used event", (int)key.rawType, 12);
            t.Raises<ArgumentException>("copying null", () => new Event(null));
        }

        // Addresses that name no live record: a state over a forged address, a style's state after
        // the style's record went away. Builds without the check take addresses as they are.
        public static void Measuring(CaseTable t)
        {
            Gui.Reset();
            GUIStyle style = new GUIStyle();
            style.padding = new RectOffset(1, 2, 3, 4);
            t.Exact("the screen size rounds up with the padding", style.CalcScreenSize(new Vector2(10.2f, 5)), new Vector2(14, 12));
            style.fixedWidth = 50;
            t.Exact("a fixed width wins", style.CalcScreenSize(new Vector2(10.2f, 5)), new Vector2(50, 12));
            style.wordWrap = true;
            style.imagePosition = ImagePosition.ImageOnly;
            t.True("an image alone does not wrap", !style.isHeightDependentOnWidth);
            style.imagePosition = ImagePosition.ImageLeft;
            t.True("a wrapping text beside an image does", style.isHeightDependentOnWidth);
        }
    }
}
