using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The UI clock, items, the input router and the press visuals, driven by scripted pointers.
    public static class Kit2dUICases
    {
        public static IEnumerator Clock(CaseTable t)
        {
            float scale = Time.timeScale;
            Time.timeScale = 0.5f;
            Kit2dUIClock.Advance();
            t.Near("at time scale 0.5 the step is twice the frame delta", new Vector3(Kit2dUIClock.Step, 0, 0),
                   new Vector3(Time.deltaTime * 2, 0, 0), 1e-6f);
            Time.timeScale = 0;
            Kit2dUIClock.Advance();
            t.True("paused, it is the real time since the last frame, at most 1/15 s",
                   Kit2dUIClock.Step >= 0 && Kit2dUIClock.Step <= 0.06666667f);
            Time.timeScale = scale;
            Kit2dUIClock.Restart();
            t.Exact("Restart takes the longest frame step", Kit2dUIClock.Step, Time.maximumDeltaTime);
            yield return null;
        }

        public static IEnumerator Items(CaseTable t)
        {
            UIScene scene = new UIScene();
            List<string> notes = UIMessageReceiver.Received;
            notes.Clear();
            Kit2dUIItem button = scene.Item("Button", 0, 0);
            button.messageTarget = scene.Track(new GameObject("Target"));
            button.messageTarget.AddComponent<UIMessageReceiver>();
            button.pressStartedMessage = "OnStarted";
            button.pressEndedMessage = "OnEnded";
            button.tappedMessage = "OnTapped";
            button.pointerLiftedMessage = "OnLifted";
            UIScene.Note(button, notes);
            Kit2dUITouch touch = new Kit2dUITouch(0, 3, new Vector2(1, 2), Vector2.Zero, 0);
            t.True("a first press is accepted", button.BeginPress(touch));
            t.True("a second press on a held item is refused",
                   !button.BeginPress(new Kit2dUITouch(0, 4, Vector2.Zero, Vector2.Zero, 0)) && button.LastTouch.touchId == 3);
            button.EndPress();
            t.Text("a tap's events and messages in order", UIScene.Joined(notes),
                   "Button PressStarted, Button PressStartedWithItem, message started, Button PressEnded, Button PressEndedWithItem, "
                   + "message ended, Button Tapped, Button TappedWithItem, message tapped, Button PointerLifted, "
                   + "Button PointerLiftedWithItem, message lifted");
            notes = new List<string>();

            foreach (bool accept in new[] { true, false })
            {
                Kit2dUIItem parent = scene.Item("Parent", 10, 0);
                Kit2dUIItem child = scene.Item("Child", 10, 0);
                child.SetParentItem(parent);
                parent.acceptChildPresses = accept;
                UIScene.Note(parent, notes);
                UIScene.Note(child, notes);
                child.BeginPress(touch);
                child.NotifyPointerOver(parent);
                child.EndPress();
                string started = accept ? "Parent PressStarted, Parent PressStartedWithItem, " : "";
                string tapped = accept ? "Parent PressEnded, Parent PressEndedWithItem, Parent Tapped, Parent TappedWithItem, " : "";
                t.Text("child presses with acceptChildPresses " + accept, UIScene.Joined(notes),
                       "Child PressStarted, Child PressStartedWithItem, " + started + "Child PressEnded, Child PressEndedWithItem, "
                       + "Child PointerLifted, Child PointerLiftedWithItem, " + tapped
                       + "Parent PointerLifted, Parent PointerLiftedWithItem");
            }

            Kit2dUIItem outer = scene.Item("Outer", 20, 0);
            Kit2dUIItem inner = scene.Item("Inner", 20, 0);
            Kit2dUIItem other = scene.Item("Other", 30, 0);
            inner.SetParentItem(outer);
            outer.reactsToHover = inner.reactsToHover = other.reactsToHover = true;
            UIScene.Note(outer, notes);
            UIScene.Note(inner, notes);
            UIScene.Note(other, notes);
            inner.PointerEnter(null);
            t.Text("entering the child enters it, then its parent", UIScene.Joined(notes), "Inner PointerEntered, Outer PointerEntered");
            t.True("the parent does not count the child as its own place", !outer.PointerEnter(inner));
            inner.PointerLeave(outer);
            t.Text("leaves the child only", UIScene.Joined(notes), "Inner PointerLeft");
            inner.PointerEnter(outer);
            notes.Clear();
            inner.PointerLeave(other);
            t.Text("moving to an unrelated item leaves the child, then the parent", UIScene.Joined(notes), "Inner PointerLeft, Outer PointerLeft");
            scene.Dispose();
            yield return null;
        }

        public static IEnumerator Router(CaseTable t)
        {
            UIScene scene = new UIScene();
            List<string> notes = new List<string>();
            Kit2dUIItem a = scene.Item("A", 0, 0);
            Kit2dUIItem b = scene.Item("B", 3, 0);
            UIScene.Note(a, notes);
            UIScene.Note(b, notes);
            yield return null;
            scene.pointers.Touch(0, 1, UIScene.Screen(0, 0));
            yield return null;
            scene.pointers.Touch(3, 1, UIScene.Screen(0, 0));
            yield return null;
            scene.pointers.touches.Clear();
            t.Text("a touch tap", UIScene.Joined(notes), "A PressStarted, A PressStartedWithItem, A PressEnded, A PressEndedWithItem, A Tapped, "
                   + "A TappedWithItem, A PointerLifted, A PointerLiftedWithItem");

            scene.pointers.Touch(0, 1, UIScene.Screen(0, 0));
            yield return null;
            notes.Clear();
            scene.pointers.Touch(1, 1, UIScene.Screen(3, 0));
            yield return null;
            t.Text("moved onto another item the press is cancelled", UIScene.Joined(notes), "A PressEnded, A PressEndedWithItem");
            scene.pointers.Touch(3, 1, UIScene.Screen(3, 0));
            yield return null;
            t.Text("and the release only lifts", UIScene.Joined(notes), "A PointerLifted, A PointerLiftedWithItem");

            scene.pointers.Touch(0, 2, UIScene.Screen(0, 0));
            yield return null;
            notes.Clear();
            scene.pointers.touches.Clear();
            yield return null;
            t.Text("a vanished touch is cancelled and released", UIScene.Joined(notes),
                   "A PressEnded, A PressEndedWithItem, A PointerLifted, A PointerLiftedWithItem");

            scene.pointers.Touch(0, 3, UIScene.Screen(0, 0));
            yield return null;
            notes.Clear();
            scene.router.AcceptInput = false;
            t.Text("refusing input releases the held item within the call", UIScene.Joined(notes),
                   "A PressEnded, A PressEndedWithItem, A PointerLifted, A PointerLiftedWithItem");
            yield return null;
            t.Equal("with input refused nothing is routed", notes.Count, 0);
            scene.router.AcceptInput = true;
            scene.pointers.touches.Clear();
            yield return null;

            scene.router.MultiTouchMode = true;
            scene.pointers.touches.Clear();
            for (int i = 0; i < 6; i++)
                scene.pointers.touches.Add(new Kit2dUITouch(0, 10 + i, UIScene.Screen(i % 2 == 0 ? 0 : 3, 0), Vector2.Zero, 0));
            yield return null;
            int routed = 0;
            foreach (Kit2dUIItem hit in scene.router.TouchHits)
                routed += hit != null ? 1 : 0;
            t.Equal("six fingers route five", routed, 5);
            t.True("HeldItem is the most recent held item", scene.router.HeldItem == b);
            scene.pointers.touches.Clear();
            yield return null;
            t.True("none when nothing is held", scene.router.HeldItem == null);
            scene.router.MultiTouchMode = false;
            notes.Clear();

            scene.pointers.Mouse(true, true, false, UIScene.Screen(3, 0));
            yield return null;
            scene.pointers.Mouse(false, false, true, UIScene.Screen(3, 0));
            yield return null;
            scene.pointers.Mouse(false, false, false, UIScene.Screen(10, 10));
            t.True("the mouse presses and taps", UIScene.Joined(notes).Contains("B Tapped"));

            GameObject second = new GameObject("Second Router");
            second.AddComponent<Kit2dUIInputRouter>();
            yield return null;
            t.True("a second router destroys its own object", second == null);
            t.True("and the first stays", Kit2dUIInputRouter.Shared == scene.router);
            scene.Dispose();
            yield return null;
        }

        public static IEnumerator Visuals(CaseTable t)
        {
            UIScene scene = new UIScene();
            Kit2dUIItem item = scene.Item("Button", 0, 0);
            GameObject up = scene.Track(new GameObject("Up"));
            GameObject down = scene.Track(new GameObject("Down"));
            item.gameObject.SetActive(false);
            Kit2dUIPressStateButton state = item.gameObject.AddComponent<Kit2dUIPressStateButton>();
            state.boundItem = item;
            state.upObject = up;
            state.downObject = down;
            state.releaseEndsPress = true;
            item.gameObject.SetActive(true);
            Kit2dUITouch touch = new Kit2dUITouch(0, 1, Vector2.Zero, Vector2.Zero, 0);
            item.BeginPress(touch);
            item.CancelPress();
            t.True("releaseEndsPress keeps the down look off the item", down.activeSelf && !up.activeSelf);
            item.EndPress();
            t.True("until the lift", up.activeSelf && !down.activeSelf);

            Kit2dUIItem hoverItem = scene.Item("Hover Button", 5, 0);
            GameObject lit = scene.Track(new GameObject("Lit"));
            hoverItem.gameObject.SetActive(false);
            Kit2dUIUpDownHoverButton hover = hoverItem.gameObject.AddComponent<Kit2dUIUpDownHoverButton>();
            hover.boundItem = hoverItem;
            hover.downObject = hover.hoverObject = lit;
            hoverItem.gameObject.SetActive(true);
            int litChanges = 0;
            hover.LitChanged += b => litChanges++;
            hoverItem.PointerEnter(null);
            hoverItem.BeginPress(touch);
            hoverItem.EndPress();
            t.True("one object for down and hover stays shown from hover-in", lit.activeSelf);
            hoverItem.PointerLeave(null);
            t.True("to leave", !lit.activeSelf);
            hoverItem.PointerEnter(null);
            hoverItem.BeginPress(touch);
            litChanges = 0;
            hover.IsLit = false;
            t.True("IsLit false on a down, hovered button clears both", !hover.IsLit && !lit.activeSelf);
            t.Equal("and fires LitChanged once", litChanges, 1);
            hoverItem.CancelPress();

            Kit2dUIItem hovered = scene.Item("Hover Item", 15, 0);
            GameObject inside = scene.Track(new GameObject("Inside"));
            GameObject outside = scene.Track(new GameObject("Outside"));
            hovered.gameObject.SetActive(false);
            Kit2dUIHoverItem hoverVisual = hovered.gameObject.AddComponent<Kit2dUIHoverItem>();
            hoverVisual.boundItem = hovered;
            hoverVisual.insideObject = inside;
            hoverVisual.outsideObject = outside;
            hovered.gameObject.SetActive(true);
            t.True("a hover item wakes showing its outside object", outside.activeSelf && !inside.activeSelf && !hoverVisual.IsInside);
            int hoverChanges = 0;
            Kit2dUIHoverItem changed = null;
            hoverVisual.HoverChanged += h => { hoverChanges++; changed = h; };
            hovered.PointerEnter(null);
            t.True("the pointer entering shows its inside object", inside.activeSelf && !outside.activeSelf && hoverVisual.IsInside);
            hovered.PointerEnter(null);
            t.True("HoverChanged fires once per change, with the control", hoverChanges == 1 && changed == hoverVisual);
            hovered.PointerLeave(null);
            t.True("leaving shows the outside object again", outside.activeSelf && !inside.activeSelf && hoverChanges == 2);
            hoverVisual.enabled = false;
            hovered.PointerEnter(null);
            t.True("disabled, it no longer follows the item", !hoverVisual.IsInside && hoverChanges == 2);
            hoverVisual.outsideObject = null;
            hoverVisual.SetInside(true);
            t.True("a missing object is skipped", inside.activeSelf && hoverChanges == 3);

            Kit2dUIItem scaled = scene.Item("Scaled", 10, 0);
            scaled.gameObject.SetActive(false);
            Kit2dUIPressScaler scaler = scaled.gameObject.AddComponent<Kit2dUIPressScaler>();
            scaler.boundItem = scaled;
            scaler.tweenSeconds = 0;
            scaled.gameObject.SetActive(true);
            scaled.BeginPress(touch);
            t.Exact("tweenSeconds 0 switches at once", scaled.transform.localScale, new Vector3(0.9f, 0.9f, 0.9f));
            scaled.EndPress();
            t.Exact("both ways", scaled.transform.localScale, Vector3.One);
            scaled.gameObject.SetActive(false);
            scaler.tweenSeconds = 0.1f;
            scaler.holdable = false;
            scaled.gameObject.SetActive(true);
            scaled.BeginPress(touch);
            for (int i = 0; i < 15; i++)
                yield return null;
            t.Exact("not holdable, it shrinks and grows back while held", scaled.transform.localScale, Vector3.One);
            scaled.CancelPress();
            scaled.gameObject.SetActive(false);
            scaler.holdable = true;
            scaled.gameObject.SetActive(true);
            scaled.BeginPress(touch);
            yield return null;
            yield return null;
            Vector3 midway = scaled.transform.localScale;
            scaled.EndPress();
            yield return null;
            t.True("a quick tap turns the running tween toward rest from where it is",
                   scaled.transform.localScale.x > midway.x && scaled.transform.localScale.x < 1);

            Kit2dUIItem dragged = scene.Item("Dragged", 0, 2);
            dragged.transform.position = new Vector3(0, 2, 3);
            dragged.gameObject.AddComponent<Kit2dUIDraggable>().boundItem = dragged;
            dragged.GetComponent<Kit2dUIDraggable>().enabled = false;
            dragged.GetComponent<Kit2dUIDraggable>().enabled = true;
            dragged.BeginPress(new Kit2dUITouch(0, 1, UIScene.Screen(0.5f, 2), Vector2.Zero, 0));
            dragged.RefreshTouch(new Kit2dUITouch(1, 1, UIScene.Screen(2.5f, 3), Vector2.Zero, 0));
            yield return null;
            t.Near("a draggable follows the finger keeping its z and its offset", dragged.transform.position, new Vector3(2, 3, 3), 1e-4f);
            dragged.EndPress();
            scene.Dispose();
        }

        public static IEnumerator Sounds(CaseTable t)
        {
            UIScene scene = new UIScene();
            Kit2dUISoundPlayer player = Kit2dUISoundPlayer.Shared;
            t.True("the first UI sound makes the shared player", player != null && player.Source != null);
            t.True("which is reused", Kit2dUISoundPlayer.Shared == player);
            t.True("its source does not play on awake", !player.Source.playOnAwake);
            GameObject newcomer = new GameObject("Scene Sounds");
            newcomer.AddComponent<Kit2dUISoundPlayer>();
            yield return null;
            t.True("a scene's own player meeting the shared one removes itself", newcomer == null);
            Kit2dUIItem item = scene.Item("Sounding", 0, 0);
            item.gameObject.SetActive(false);
            Kit2dUIEventSounds sounds = item.gameObject.AddComponent<Kit2dUIEventSounds>();
            sounds.boundItem = item;
            item.gameObject.SetActive(true);
            Kit2dUITouch touch = new Kit2dUITouch(0, 1, Vector2.Zero, Vector2.Zero, 0);
            player.Source.Stop();
            item.BeginPress(touch);
            item.EndPress();
            t.True("an item without clips plays nothing and fails nothing",
                   !item.IsPressHeld && GameProbe.OneShotClips(player.Source) == "");
            scene.Dispose();
        }
    }
}
