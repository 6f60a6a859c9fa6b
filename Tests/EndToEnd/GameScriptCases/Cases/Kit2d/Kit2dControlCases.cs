using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The sprite button, the scrollbar, the fill bar and the scrollable area.
    public static class Kit2dControlCases
    {
        // A sprite button of a 2 × 2 box at (x, 0) on the UI scene's camera, noting its events.
        static Kit2dButton Button(UIScene scene, float x, List<string> notes)
        {
            GameObject go = scene.Track(new GameObject("Sprite Button"));
            go.transform.position = new Vector3(x, 0, 0);
            go.AddComponent<BoxCollider>().size = new Vector3(2, 2, 0.2f);
            Kit2dButton button = go.AddComponent<Kit2dButton>();
            button.viewCamera = scene.camera;
            button.PressBegun += b => notes.Add("PressBegun");
            button.PressLifted += b => notes.Add("PressLifted");
            button.Clicked += b => notes.Add("Clicked");
            return button;
        }

        // Frames until the button's click is handled (its real-time waits over), at most 2000.
        internal static IEnumerator UntilIdle(Kit2dButton button)
        {
            for (int i = 0; i < 2000 && button.Busy; i++)
                yield return null;
        }

        public static IEnumerator SpriteButton(CaseTable t)
        {
            UIScene scene = new UIScene();
            scene.router.AcceptInput = false;
            List<string> notes = new List<string>();
            Kit2dButton button = Button(scene, 0, notes);
            button.pressedScale = 1;
            GameObject target = scene.Track(new GameObject("Target"));
            target.AddComponent<UIMessageReceiver>();
            button.messageTarget = target;
            button.messageName = "OnPress";
            UIMessageReceiver.Received.Clear();
            yield return null;
            ScriptedPointers p = scene.pointers;
            p.Mouse(true, true, false, UIScene.Screen(0, 0));
            yield return null;
            t.Text("pressedScale 1 begins the press in the accepting frame", UIScene.Joined(notes), "PressBegun");
            p.Mouse(false, true, false, UIScene.Screen(5, 0));
            yield return null;
            p.Mouse(false, true, false, UIScene.Screen(0, 0));
            yield return null;
            p.Mouse(false, false, true, UIScene.Screen(0, 0));
            float released = Time.realtimeSinceStartup;
            yield return UIScene.Frames(2);
            t.Text("press, off, back, release", UIScene.Joined(notes), "PressLifted, PressBegun, PressLifted, Clicked");
            t.Text("sends its message", string.Join(", ", UIMessageReceiver.Received.ToArray()), "message press");
            t.True("and holds the click", button.Busy || Time.realtimeSinceStartup - released >= 0.3f);
            p.Mouse(false, false, false, UIScene.Screen(0, 0));
            yield return UntilIdle(button);
            t.True("for the hold time", !button.Busy);

            UIMessageReceiver.Received.Clear();
            p.Mouse(true, true, false, UIScene.Screen(0, 0));
            yield return null;
            p.Mouse(false, true, false, UIScene.Screen(5, 0));
            yield return null;
            p.Mouse(false, false, true, UIScene.Screen(5, 0));
            yield return UIScene.Frames(2);
            t.Text("released off the button", UIScene.Joined(notes), "PressBegun, PressLifted");
            t.True("no message, not busy", UIMessageReceiver.Received.Count == 0 && !button.Busy);

            GameObject blocker = scene.Track(new GameObject("In Front"));
            blocker.transform.position = new Vector3(0, 0, -2);
            blocker.AddComponent<BoxCollider>().size = new Vector3(2, 2, 0.2f);
            yield return null;
            p.Mouse(true, true, false, UIScene.Screen(0, 0));
            yield return null;
            p.Mouse(false, false, true, UIScene.Screen(0, 0));
            yield return UIScene.Frames(2);
            t.Equal("a collider in front refuses the press", notes.Count, 0);
            Object.DestroyImmediate(blocker);

            button.pressedScale = 2;
            button.scaleTime = 0;
            p.multiTouch = true;
            p.Touch(0, 7, UIScene.Screen(0, 0));
            yield return null;
            t.Exact("scaleTime 0 jumps", button.transform.localScale, new Vector3(2, 2, 2));
            p.touches.Add(new Kit2dUITouch(0, 8, UIScene.Screen(0, 0), Vector2.Zero, 0));
            yield return null;
            t.Text("a second finger is ignored", UIScene.Joined(notes), "PressBegun");
            button.Clicked += b => b.gameObject.SetActive(false);
            p.Touch(3, 7, UIScene.Screen(0, 0));
            yield return UIScene.Frames(2);
            t.True("a Clicked handler that deactivates the object skips the hold", !button.Busy);
            p.touches.Clear();
            button.gameObject.SetActive(true);
            button.scaleTime = 10;
            yield return null;
            p.Touch(0, 9, UIScene.Screen(0, 0));
            yield return UIScene.Frames(2);
            t.True("a slow press is growing the button", button.Busy && button.transform.localScale.x > 1);
            button.gameObject.SetActive(false);
            button.gameObject.SetActive(true);
            t.True("deactivated mid-press it comes back idle", !button.Busy);
            t.Exact("at the scale it was pressed at", button.transform.localScale, Vector3.One);
            p.touches.Clear();
            yield return null;

            GameObject bare = scene.Track(new GameObject("Bare Button"));
            bare.transform.position = new Vector3(3, 0, 0);
            Kit2dButton boxless = bare.AddComponent<Kit2dButton>();
            boxless.viewCamera = scene.camera;
            yield return null;
            t.Exact("a button without a collider gets a box 0.4 deep", bare.GetComponent<BoxCollider>().size.z, 0.4f);
            Object.DestroyImmediate(scene.camera.gameObject);
            GameObject lost = scene.Track(new GameObject("No Camera Button"));
            Kit2dButton blind = lost.AddComponent<Kit2dButton>();
            blind.PressBegun += b => notes.Add("blind");
            yield return null;
            p.multiTouch = false;
            p.Mouse(true, true, false, UIScene.Screen(0, 0));
            yield return null;
            t.True("with no camera a pointer going down does nothing", !notes.Contains("blind"));
            p.Mouse(false, false, false, Vector2.Zero);
            scene.Dispose();
        }

        // The repeats of the back button after its first step from 0.5.
        static int Repeats(Kit2dUIScrollbar bar)
        {
            return (int)System.Math.Round((0.4f - bar.ScrollPosition) / 0.1f);
        }

        static Kit2dUIScrollbar Scrollbar(UIScene scene, int axis, float track, float thumb)
        {
            GameObject go = scene.Track(new GameObject("Scrollbar"));
            go.SetActive(false);
            Kit2dUIScrollbar bar = go.AddComponent<Kit2dUIScrollbar>();
            bar.scrollAxis = axis;
            bar.trackSpan = track;
            bar.thumbSpan = thumb;
            GameObject thumbObject = scene.Track(new GameObject("Thumb"));
            thumbObject.transform.parent = go.transform;
            bar.thumbMover = thumbObject.transform;
            go.SetActive(true);
            return bar;
        }

        public static IEnumerator ScrollbarAndFillBar(CaseTable t)
        {
            UIScene scene = new UIScene();
            Kit2dUIScrollbar bar = Scrollbar(scene, 1, 5, 1);
            int scrolled = 0;
            bar.Scrolled += b => scrolled++;
            bar.ScrollPosition = 1.7f;
            t.Exact("ScrollPosition 1.7 gives 1", bar.ScrollPosition, 1);
            t.Equal("fires Scrolled once", scrolled, 1);
            t.Exact("the vertical thumb sits at -(track - thumb)", bar.thumbMover.localPosition, new Vector3(0, -4, 0));
            bar.ScrollPosition = 0;
            t.Near("and at 0 for value 0", bar.thumbMover.localPosition, Vector3.Zero, 0);

            Kit2dUIItem back = scene.Item("Back", 0, 0);
            bar.gameObject.SetActive(false);
            bar.backButton = back;
            bar.gameObject.SetActive(true);
            bar.SetValueQuietly(0.5f);
            // Real time, read before the press so that the bar's own hold time is never the longer.
            // Each frame the repeats made may not outnumber those due by the time seen (first
            // at 0.55 s, then every 0.45 s), whatever the frames' lengths.
            float pressed = Time.realtimeSinceStartup;
            back.BeginPress(new Kit2dUITouch(0, 1, Vector2.Zero, Vector2.Zero, 0));
            t.Near("the back button drops 0.5 to 0.4 at once", new Vector3(bar.ScrollPosition, 0, 0), new Vector3(0.4f, 0, 0), 1e-6f);
            bool tooMany = false;
            float held = 0;
            while (held < 1.2f)
            {
                yield return null;
                held = Time.realtimeSinceStartup - pressed;
                int due = held > 0.55f ? 1 + (int)((held - 0.55f) / 0.45f) : 0;
                tooMany |= Repeats(bar) > due;
            }
            yield return UIScene.Frames(2);
            t.True("no repeat before its time (none before 0.55 s, then one every 0.45 s)", !tooMany);
            t.True("and the repeats come", Repeats(bar) >= 2);
            back.EndPress();

            Kit2dUIScrollbar horizontal = Scrollbar(scene, 0, 5, 1);
            Kit2dUIItem track = scene.Item("Track", 6, 0);
            horizontal.gameObject.SetActive(false);
            horizontal.trackItem = track;
            horizontal.gameObject.SetActive(true);
            horizontal.SetValueQuietly(0.5f);
            track.PointerEnter(null);
            scene.pointers.wheel = 1;
            yield return null;
            scene.pointers.wheel = 0;
            t.Near("a wheel notch up over a horizontal track raises the value by 0.1", new Vector3(horizontal.ScrollPosition, 0, 0),
                   new Vector3(0.6f, 0, 0), 1e-6f);
            track.PointerLeave(null);

            Kit2dUIScrollbar stuck = Scrollbar(scene, 1, 0, 0);
            Kit2dUIItem thumb = scene.Item("Stuck Thumb", -6, 0);
            stuck.gameObject.SetActive(false);
            stuck.thumbItem = thumb;
            stuck.gameObject.SetActive(true);
            stuck.SetValueQuietly(0.3f);
            thumb.BeginPress(new Kit2dUITouch(0, 1, UIScene.Screen(-6, 0), Vector2.Zero, 0));
            thumb.RefreshTouch(new Kit2dUITouch(1, 1, UIScene.Screen(-6, -3), Vector2.Zero, 0));
            yield return null;
            t.Exact("a track no longer than its thumb keeps its value when dragged", stuck.ScrollPosition, 0.3f);
            t.True("and its thumb a number", !float.IsNaN(stuck.thumbMover.localPosition.y));
            thumb.EndPress();

            GameObject fillObject = scene.Track(new GameObject("Fill"));
            Kit2dUIFillBar fill = fillObject.AddComponent<Kit2dUIFillBar>();
            int completed = 0;
            fill.Completed += () => completed++;
            float[] levels = { 0.99f, 1, 1, 0.5f, 1 };
            int[] counts = { 0, 1, 1, 1, 2 };
            for (int i = 0; i < levels.Length; i++)
            {
                fill.FillLevel = levels[i];
                t.Equal("fill bar set to " + levels[i] + " (step " + i + ")", completed, counts[i]);
            }
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("bar", 10, 2) }, Kit2dFixtures.NewMaterial("M"));
            GameObject cropped = Kit2dFixtures.SpriteObject("Cropped Fill");
            cropped.SetActive(false);
            Kit2dCroppedSprite crop = cropped.AddComponent<Kit2dCroppedSprite>();
            crop.atlas = atlas;
            cropped.SetActive(true);
            fill.fillCropped = crop;
            fill.fillTransform = fillObject.transform;
            fill.FillLevel = 0.25f;
            t.Exact("with a cropped sprite and a transform the cropped sprite changes", crop.ClipUpperRight, new Vector2(0.25f, 1));
            t.Exact("the transform not", fillObject.transform.localScale, Vector3.One);
            Object.DestroyImmediate(cropped);
            Object.DestroyImmediate(atlas.gameObject);
            scene.Dispose();
        }

        // A vertical area of the window span over a content of the content span, its drag surface
        // a 4 × 4 box at the origin, and a button of the content at the origin in front of it.
        static Kit2dUIScrollableArea Area(UIScene scene, float content, float window, out Kit2dUIItem surface, out Kit2dUIItem button)
        {
            GameObject go = scene.Track(new GameObject("Area"));
            go.SetActive(false);
            Kit2dUIScrollableArea area = go.AddComponent<Kit2dUIScrollableArea>();
            surface = scene.Item("Surface", 0, 0);
            surface.transform.position = new Vector3(0, 0, 1);
            surface.GetComponent<BoxCollider>().size = new Vector3(4, 4, 0.2f);
            area.dragSurface = surface;
            area.contentObject = scene.Track(new GameObject("Content"));
            area.contentObject.transform.parent = go.transform;
            button = scene.Item("Content Button", 0, 0);
            button.transform.parent = area.contentObject.transform;
            button.SetParentItem(surface);
            surface.acceptChildPresses = true;
            area.contentSpan = content;
            area.windowSpan = window;
            go.SetActive(true);
            return area;
        }

        public static IEnumerator ScrollableArea(CaseTable t)
        {
            UIScene scene = new UIScene();
            List<string> notes = new List<string>();
            Kit2dUIItem surface, button;
            Kit2dUIScrollableArea area = Area(scene, 20, 10, out surface, out button);
            UIScene.Note(button, notes);
            yield return null;
            ScriptedPointers p = scene.pointers;
            float[] moves = { 0.01f, 0.03f };
            foreach (float move in moves)
            {
                p.Touch(0, 1, UIScene.Screen(0, 0));
                yield return null;
                p.Touch(1, 1, UIScene.Screen(0, move));
                yield return null;
                p.Touch(3, 1, UIScene.Screen(0, move));
                yield return null;
                p.touches.Clear();
                string events = UIScene.Joined(notes);
                if (move < 0.02f)
                {
                    t.True("moving 0.01 does not scroll", area.ContentPosition == Vector3.Zero);
                    t.True("and the button taps", events.Contains("Content Button Tapped"));
                }
                else
                {
                    t.True("moving 0.03 scrolls", area.ContentPosition.y > 0.02f);
                    t.True("the button ends its press without a tap",
                           events.Contains("Content Button PressEnded") && !events.Contains("Content Button Tapped"));
                }
                yield return UIScene.Frames(5);
            }

            area.ScrollPosition = 0.5f;
            area.ContentSpan = 30;
            t.Near("ContentSpan 20 to 30 keeps the distance", new Vector3(area.ContentPosition.y, 0, 0), new Vector3(5, 0, 0), 1e-5f);
            t.Exact("and gives 0.25", area.ScrollPosition, 0.25f);

            surface.PointerEnter(null);
            p.wheel = 1;
            yield return null;
            p.wheel = 0;
            t.Near("a wheel notch up lowers the value by 0.1", new Vector3(area.ScrollPosition, 0, 0), new Vector3(0.15f, 0, 0), 1e-6f);
            surface.PointerLeave(null);

            area.ScrollPosition = 0.5f;
            p.Touch(0, 2, UIScene.Screen(0, 0));
            yield return null;
            p.Touch(1, 2, UIScene.Screen(0, 2));
            yield return null;
            p.Touch(1, 2, UIScene.Screen(0, 3));
            yield return null;
            p.Touch(3, 2, UIScene.Screen(0, 3));
            yield return null;
            p.touches.Clear();
            float velocity = area.SwipeVelocity;
            float before = area.ContentPosition.y;
            yield return null;
            float step = Kit2dUIClock.Step;
            t.Near("after a swipe it coasts by velocity × step × 20", new Vector3(area.ContentPosition.y - before, 0, 0),
                   new Vector3(velocity * step * 20, 0, 0), 1e-4f);
            t.Near("the velocity shrinks by 1 - 2.5 step", new Vector3(area.SwipeVelocity, 0, 0),
                   new Vector3(velocity * (1 - 2.5f * step), 0, 0), 1e-4f);
            yield return UIScene.Frames(120);
            t.True("until the coast ends", !area.ScrollActive);

            Kit2dUIScrollableArea small = Area(scene, 5, 10, out surface, out button);
            p.Touch(0, 3, UIScene.Screen(0, 0));
            yield return null;
            p.Touch(1, 3, UIScene.Screen(0, 2));
            yield return null;
            p.Touch(3, 3, UIScene.Screen(0, 2));
            yield return null;
            p.touches.Clear();
            t.True("content not longer than the window ignores swipes", small.ContentPosition == Vector3.Zero);
            scene.Dispose();
        }

        // How many handlers of the area the router's frame event holds.
        static int FrameHandlersOf(Kit2dUIScrollableArea area)
        {
            System.Action handlers = Members.Get<System.Action>(Kit2dUIInputRouter.Shared, "InputProcessed");
            int count = 0;
            foreach (System.Delegate handler in handlers != null ? handlers.GetInvocationList() : new System.Delegate[0])
                count += handler.Target == (object)area ? 1 : 0;
            return count;
        }

        // The area's motion past its ends, its idle state, its scrollbar, and a swipe cut by a
        // deactivation.
        public static IEnumerator ScrollableAreaEnds(CaseTable t)
        {
            UIScene scene = new UIScene();
            Kit2dUIItem surface, button;
            Kit2dUIScrollableArea area = Area(scene, 20, 10, out surface, out button);
            yield return null;
            ScriptedPointers p = scene.pointers;
            t.Equal("an idle area has no frame handler", FrameHandlersOf(area), 0);

            p.Touch(0, 1, UIScene.Screen(0, 0));
            yield return null;
            t.Equal("a press subscribes it", FrameHandlersOf(area), 1);
            p.Touch(1, 1, UIScene.Screen(0, -2));
            yield return null;
            float pulled = area.ContentPosition.y;
            const float finger = -2;
            t.Near("a pull past the start lags the finger by half the overshoot over the window",
                   new Vector3(pulled, 0, 0), new Vector3(finger + -finger / 10 / 2, 0, 0), 1e-4f);
            p.Touch(3, 1, UIScene.Screen(0, -2));
            yield return null;
            p.touches.Clear();
            float springVelocity = Members.Get<float>(area, "springVelocity");
            float from = area.ContentPosition.y;
            yield return null;
            float expected = Mathf.SmoothDamp(from, 0, ref springVelocity, 0.05f, float.PositiveInfinity, Kit2dUIClock.Step);
            t.Near("released, it springs back toward the start with smoothing time 0.05", new Vector3(area.ContentPosition.y, 0, 0),
                   new Vector3(expected, 0, 0), 1e-5f);
            for (int i = 0; i < 400 && area.ScrollActive; i++)
                yield return null;
            t.Near("to rest at the start", new Vector3(area.ContentPosition.y, 0, 0), Vector3.Zero, 1e-3f);
            t.Equal("where the scroll ends and unsubscribes", FrameHandlersOf(area), 0);

            area.ScrollPosition = 1;
            yield return p.Stroke(2, 0, 1, 2, 3);
            float past = area.ContentPosition.y;
            springVelocity = Members.Get<float>(area, "springVelocity");
            yield return null;
            expected = Mathf.SmoothDamp(past, 10, ref springVelocity, 0.05f, float.PositiveInfinity, Kit2dUIClock.Step);
            t.True("a swipe past the end leaves the content beyond the range", past > 10);
            t.Near("which springs back toward the range", new Vector3(area.ContentPosition.y, 0, 0), new Vector3(expected, 0, 0), 1e-5f);
            for (int i = 0; i < 400 && area.ScrollActive; i++)
                yield return null;
            t.Near("to rest at the range", new Vector3(area.ContentPosition.y, 0, 0), new Vector3(10, 0, 0), 1e-3f);

            area.ScrollPosition = 0;
            p.Touch(0, 3, UIScene.Screen(0, 0));
            yield return null;
            p.Touch(1, 3, UIScene.Screen(0, 1));
            yield return null;
            t.True("swiping", area.ScrollActive);
            area.gameObject.SetActive(false);
            p.touches.Clear();
            yield return null;
            area.gameObject.SetActive(true);
            t.Equal("deactivated mid-swipe it drops its frame handler", FrameHandlersOf(area), 0);
            float stopped = area.ContentPosition.y;
            p.Touch(0, 4, UIScene.Screen(0, 0));
            yield return null;
            p.Touch(1, 4, UIScene.Screen(0, 2));
            yield return null;
            t.True("reactivated, a new swipe moves the content", area.ContentPosition.y > stopped + 1);
            p.Touch(3, 4, UIScene.Screen(0, 2));
            yield return null;
            p.touches.Clear();
            yield return UIScene.Frames(120);

            Kit2dUIScrollbar bar = Scrollbar(scene, 1, 5, 1);
            GameObject go = scene.Track(new GameObject("Fitting Area"));
            go.SetActive(false);
            Kit2dUIScrollableArea fitting = go.AddComponent<Kit2dUIScrollableArea>();
            fitting.contentObject = scene.Track(new GameObject("Fitting Content"));
            fitting.linkedScrollbar = bar;
            fitting.contentSpan = 5;
            fitting.windowSpan = 10;
            go.SetActive(true);
            yield return null;
            t.True("content that fits the window hides the linked scrollbar", !bar.gameObject.activeSelf);
            fitting.ContentSpan = 30;
            t.True("and longer content shows it", bar.gameObject.activeSelf);
            scene.Dispose();
        }
    }
}
