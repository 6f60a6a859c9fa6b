using System;
using TamsoEngine;

namespace TamsoTests
{
    // Scrollbars with their arrows and repeat timing, and the slider handler: thumb grabbing,
    // reversed ranges, trough presses, drags and paging, with the GUI's clock stepped.
    public static class GUISliderCases
    {
        static readonly Rect Vertical = new Rect(0, 0, 20, 100);

        static GUIStyle Button(float fixedWidth, float fixedHeight)
        {
            return Gui.Style(0, 0, fixedWidth, fixedHeight);
        }

        // A vertical scrollbar with 10-pixel arrows at both ends over the pass of one event.
        static float Scroll(EventType type, Vector2 mouse, float value, float size, float top, float bottom)
        {
            float result = value;
            GUIStyle plain = Gui.Style(0);
            Gui.Pass(type, mouse, () =>
                result = (float)Gui.CallStatic(typeof(GUI), "DoScrollbar", Vertical, value, size, top, bottom, plain, plain,
                                               Button(0, 10), Button(0, 10), false));
            return result;
        }

        // A press on an arrow, then the repaint while it is held: the repeat button answers there.
        static float Press(Vector2 mouse, float value, float size, float top, float bottom)
        {
            Scroll(EventType.MouseDown, mouse, value, size, top, bottom);
            return Scroll(EventType.Repaint, mouse, value, size, top, bottom);
        }

        public static void Scrollbars(CaseTable t)
        {
            Vector2 upArrow = new Vector2(10, 5);
            Vector2 downArrow = new Vector2(10, 95);
            Vector2 away = new Vector2(500, 500);
            Gui.Reset();
            t.Exact("clamped to the top of its range less its size", Scroll(EventType.Repaint, away, 95, 10, 0, 100), 90f);
            t.Exact("and to its start", Scroll(EventType.Repaint, away, -3, 10, 0, 100), 0f);
            t.Exact("the up arrow from 5 gives 0", Press(upArrow, 5, 10, 0, 100), 0f);
            Gui.Reset();
            t.Exact("reversed: the minimum arrow adds the step", Press(upArrow, 50, 10, 100, 0), 60f);
            Gui.Reset();
            t.Exact("reversed: the maximum arrow takes it", Press(downArrow, 50, 10, 100, 0), 40f);
            t.Exact("reversed: clamped to [0, 90]", Scroll(EventType.Repaint, away, 95, 10, 100, 0), 90f);
            t.Exact("a size beyond the range: the upper bound wins", Scroll(EventType.Repaint, away, 3, 10, 0, 5), -5f);

            // Arrows of fixed width 0: the trough spans the bar, a press at its left edge pages.
            Gui.Reset();
            float paged = 0;
            GUIStyle flat = Gui.Style(0);
            Gui.Pass(EventType.MouseDown, new Vector2(1, 5), () =>
                paged = (float)Gui.CallStatic(typeof(GUI), "DoScrollbar", new Rect(0, 0, 100, 20), 50f, 10f, 0f, 100f, flat,
                                              flat, Button(0, 0), Button(0, 0), true));
            t.Exact("no arrow there: the trough pages by 9", paged, 41f);
        }

        public static void ArrowRepeat(CaseTable t)
        {
            Gui.Reset();
            Vector2 down = new Vector2(10, 95);
            float value = Press(down, 50, 10, 0, 100);
            t.Exact("a step at the press", value, 60f);
            Gui.Advance(100);
            value = Scroll(EventType.Repaint, down, value, 10, 0, 100);
            t.Exact("none before 250 ms", value, 60f);
            Gui.Advance(150);
            value = Scroll(EventType.Repaint, down, value, 10, 0, 100);
            t.Exact("one at 250 ms", value, 70f);
            Gui.Advance(10);
            value = Scroll(EventType.Repaint, down, value, 10, 0, 100);
            t.Exact("none 10 ms later", value, 70f);
            Gui.Advance(20);
            value = Scroll(EventType.Repaint, down, value, 10, 0, 100);
            t.Exact("one 30 ms after the last", value, 80f);

            // The arrow of another scrollbar is a first press even while this one is remembered.
            float other = 0;
            GUIStyle plain = Gui.Style(0);
            foreach (EventType type in new[] { EventType.MouseDown, EventType.Repaint })
            {
                Gui.Pass(type, new Vector2(110, 95), () =>
                {
                    Gui.CallStatic(typeof(GUI), "DoScrollbar", Vertical, 50f, 10f, 0f, 100f, plain, plain, Button(0, 10),
                                   Button(0, 10), false);
                    other = (float)Gui.CallStatic(typeof(GUI), "DoScrollbar", new Rect(100, 0, 20, 100), 50f, 10f, 0f, 100f,
                                                  plain, plain, Button(0, 10), Button(0, 10), false);
                });
            }
            t.Exact("the second scrollbar steps at once", other, 60f);
        }

        static float Slide(EventType type, Vector2 mouse, float value, float size, float start, float end, GUIStyle thumb)
        {
            float result = value;
            GUIStyle trough = Gui.Style(0);
            Gui.Pass(type, mouse, () => result = GUI.Slider(new Rect(0, 0, 200, 20), value, size, start, end, trough, thumb, true, 77));
            return result;
        }

        public static void Troughs(CaseTable t)
        {
            GUIStyle thumb = Gui.Style(0, 0, 4, 0);
            Gui.Reset();
            t.Exact("start = end ignores a press", Slide(EventType.MouseDown, new Vector2(100, 10), 5, 0, 5, 5, thumb), 5f);
            t.Equal("and takes no mouse", GUIUtility.hotControl, 0);
            object empty = Gui.New("SliderHandler", new Rect(10, 0, 200, 20), 5f, 0f, 5f, 5f, Gui.Style(0, 2), thumb, true, 77);
            Rect thumbRect = (Rect)Gui.Call(empty, "ThumbRect");
            t.Exact("its thumb still lies at the trough's start", thumbRect, new Rect(12, 2, 4, 16));

            // A 4-pixel thumb at 0 spans x 0..4: it is grabbed up to 6 pixels from its centre.
            Gui.Reset();
            t.Exact("a press 6 from the centre grabs the thumb", Slide(EventType.MouseDown, new Vector2(7.5f, 10), 0, 0, 0, 100, thumb), 0f);
            t.Equal("and takes the mouse", GUIUtility.hotControl, 77);
            Gui.Reset();
            float jumped = Slide(EventType.MouseDown, new Vector2(8.5f, 10), 0, 0, 0, 100, thumb);
            t.True("a press beyond it moves the value", jumped > 0);

            // A plain slider's trough press puts the thumb's centre under the pointer; the drag
            // follows from there.
            GUIStyle wide = Gui.Style(0, 0, 10, 0);
            Gui.Reset();
            float centred = Slide(EventType.MouseDown, new Vector2(105, 10), 0, 0, 0, 100, wide);
            t.True("the thumb centres on the pointer", Math.Abs(centred - 100f / 1.9f) < 1e-3);
            float dragged = Slide(EventType.MouseDrag, new Vector2(124, 10), centred, 0, 0, 100, wide);
            t.True("the drag follows", Math.Abs(dragged - (100f / 1.9f + 10)) < 1e-3);
            Slide(EventType.MouseUp, new Vector2(900, 900), dragged, 0, 0, 100, wide);
            t.Equal("a release outside frees the mouse", GUIUtility.hotControl, 0);
        }

        public static void Handler(CaseTable t)
        {
            // Reversed range 10 to 0 with size 2: values stay in [0, 8] and a drag toward the end
            // lowers the value.
            GUIStyle thumb = Gui.Style(0, 0, 10, 0);
            Gui.Reset();
            object handler = Gui.New("SliderHandler", new Rect(0, 0, 200, 20), 5f, 2f, 10f, 0f, Gui.Style(0), thumb, true, 77);
            Rect onThumb = (Rect)Gui.Call(handler, "ThumbRect");
            Vector2 grab = new Vector2(onThumb.x + onThumb.width / 2, 10);
            Slide(EventType.MouseDown, grab, 5, 2, 10, 0, thumb);
            float moved = Slide(EventType.MouseDrag, grab + new Vector2(19, 0), 5, 2, 10, 0, thumb);
            t.True("dragging toward the end lowers the value", Math.Abs(moved - 4f) < 1e-4);
            t.Exact("a drag far toward the start stops at 8", Slide(EventType.MouseDrag, grab - new Vector2(1000, 0), 5, 2, 10, 0, thumb), 8f);
            t.Exact("one far toward the end at 0", Slide(EventType.MouseDrag, grab + new Vector2(1000, 0), 5, 2, 10, 0, thumb), 0f);
            Slide(EventType.MouseUp, grab, moved, 2, 10, 0, thumb);
            Gui.Reset();
            t.True("a trough press pages 1.8 toward the pointer",
                   Math.Abs(Slide(EventType.MouseDown, new Vector2(199, 10), 5, 2, 10, 0, thumb) - 3.2f) < 1e-4);
        }

        public static void Paging(CaseTable t)
        {
            // Size 10 over 0..100 on 200 pixels: the thumb at 0 spans 0..19 with a 10-pixel style.
            GUIStyle thumb = Gui.Style(0, 0, 10, 0);
            Vector2 right = new Vector2(150, 10);
            Gui.Reset();
            float value = Slide(EventType.MouseDown, right, 0, 10, 0, 100, thumb);
            t.Exact("a trough press pages at once", value, 9f);
            Gui.Advance(100);
            value = Slide(EventType.Repaint, right, value, 10, 0, 100, thumb);
            t.Exact("not again before 250 ms", value, 9f);
            Gui.Advance(150);
            value = Slide(EventType.Repaint, right, value, 10, 0, 100, thumb);
            t.Exact("again at 250 ms", value, 18f);
            Gui.Advance(29);
            value = Slide(EventType.Repaint, right, value, 10, 0, 100, thumb);
            t.Exact("not within 30 ms", value, 18f);
            Gui.Advance(1);
            value = Slide(EventType.Repaint, right, value, 10, 0, 100, thumb);
            t.Exact("then every 30 ms", value, 27f);
            for (int i = 0; i < 10; i++)
            {
                Gui.Advance(30);
                value = Slide(EventType.Repaint, right, value, 10, 0, 100, thumb);
            }
            t.Equal("paging stops once the thumb reaches the pointer", GUIUtility.hotControl, 0);
            t.True("with the thumb under it", value > 60 && value < 80);
        }
    }
}
