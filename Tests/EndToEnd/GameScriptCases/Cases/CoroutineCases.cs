using System;
using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The menu's panel slide and page slide, and the splash, as enumerators and as running coroutines.
    public static class CoroutineCases
    {
        static IEnumerator Enumerator(MenuButton button, string method, object argument)
        {
            return (IEnumerator)Members.Call(button, method, argument);
        }

        public static IEnumerator Enumerators(CaseTable t)
        {
            MenuScene menu = new MenuScene();
            MenuButton button = menu.Button(MenuButton.OpenPanel);
            yield return null;

            IEnumerator slide = Enumerator(button, GameNames.SlideMethod, true);
            t.Exact("creating the panel slide moves nothing", menu.panel.localPosition, new Vector3(0, 1024, -2));
            t.Raises<NotSupportedException>("Reset is not supported", () => slide.Reset());
            ((IDisposable)slide).Dispose();
            t.True("a disposed slide ends at once", !slide.MoveNext());
            t.True("without moving or flagging", menu.panel.localPosition == new Vector3(0, 1024, -2) && !menu.state.panelOpen);

            int[] pages = { 1, 2, 4 };
            float[] targets = { 0, -768, -2304 };
            for (int i = 0; i < pages.Length; i++)
            {
                menu.strip.localPosition = new Vector3(100, 5, 5);
                menu.state.ready = false;
                IEnumerator scroll = Enumerator(button, GameNames.ScrollMethod, pages[i]);
                t.Exact("creating the page slide moves nothing", menu.strip.localPosition, new Vector3(100, 5, 5));
                int steps = 0;
                while (scroll.MoveNext() && steps < 1000)
                {
                    t.True("a step yields nothing", scroll.Current == null);
                    steps++;
                }
                t.Exact("page " + pages[i] + " ends at its place", menu.strip.localPosition, new Vector3(targets[i], 0, 0));
                t.True("and marks the scroll finished", menu.state.ready);
            }
            IEnumerator disposed = Enumerator(button, GameNames.ScrollMethod, 3);
            disposed.MoveNext();
            Vector3 stopped = menu.strip.localPosition;
            ((IDisposable)disposed).Dispose();
            menu.state.ready = false;
            t.True("a disposed page slide ends", !disposed.MoveNext());
            t.True("leaving the strip and the flag", menu.strip.localPosition == stopped && !menu.state.ready);
        }

        public static IEnumerator PanelSlide(CaseTable t)
        {
            MenuScene menu = new MenuScene();
            MenuButton open = menu.Button(MenuButton.OpenPanel);
            MenuButton close = menu.Button(MenuButton.ClosePanel);
            yield return null;

            menu.panel.localPosition = new Vector3(1, 2, -2);
            open.StartCoroutine(GameNames.SlideMethod, true);
            t.True("showing a panel already near ends inside the call", menu.state.panelOpen);
            t.Exact("placing it exactly", menu.panel.localPosition, new Vector3(0, 0, -2));
            yield return WaitReady(menu.state);

            close.OnPress();
            bool flaggedEarly = false;
            Vector3 last = menu.panel.localPosition;
            for (int frame = 0; frame < 300 && menu.state.panelOpen; frame++)
            {
                last = menu.panel.localPosition;
                yield return null;
                flaggedEarly |= !menu.state.panelOpen && menu.panel.localPosition != new Vector3(0, 1024, -2);
            }
            t.True("the hidden panel is placed exactly", menu.panel.localPosition == new Vector3(0, 1024, -2));
            t.True("the open flag turns false only then", !menu.state.panelOpen && !flaggedEarly);
            t.True("the last step stopped within a squared distance of 5",
                   (new Vector3(0, 1024, -2) - last).SqrMagnitude <= 5.0f);
            Vector3 left = Members.Get<Vector3>(close, "followVelocity");
            t.True("the slide velocity is kept after a slide", left != Vector3.Zero);

            open.OnPress();
            yield return null;
            t.True("the page slide runs beside the panel slide", !menu.state.ready || menu.strip.localPosition == Vector3.Zero);
            for (int frame = 0; frame < 300 && !menu.state.panelOpen; frame++)
                yield return null;
            t.True("the panel opens", menu.state.panelOpen && menu.panel.localPosition == new Vector3(0, 0, -2));
        }

        // The splash laid over the screen, then the menu loaded by name 5 s of game time later.
        public static IEnumerator Splash(CaseTable t)
        {
            GameObject idle = new GameObject("Idle Splash");
            idle.transform.position = new Vector3(3, 4, 5);
            idle.AddComponent<GUITexture>();
            SplashScreen unstarted = idle.AddComponent<SplashScreen>();
            unstarted.enabled = false;
            IEnumerator steps = (IEnumerator)Members.Call(unstarted, "Start");
            t.Exact("creating the splash coroutine moves nothing", idle.transform.position, new Vector3(3, 4, 5));
            t.True("its first step yields", steps.MoveNext());
            WaitForSeconds wait = steps.Current as WaitForSeconds;
            t.True("a wait for seconds", wait != null);
            t.Exact("of 5 s", Members.Get<float>(wait, "m_Seconds"), 5.0f);
            t.True("kept as the current value", ((IEnumerator<object>)steps).Current == (object)wait);
            t.Raises<NotSupportedException>("Reset is not supported", () => steps.Reset());
            ((IDisposable)steps).Dispose();
            t.True("a disposed splash ends without loading", !steps.MoveNext() && Application.loadedLevelName == "Boot");
            Object.DestroyImmediate(idle);

            GameObject holder = new GameObject("Splash");
            holder.transform.position = new Vector3(0.5f, 0.5f, 1);
            holder.transform.localScale = new Vector3(2, 2, 2);
            holder.AddComponent<GUITexture>();
            holder.AddComponent<SplashScreen>();
            yield return null;
            float started = Time.time;
            t.Exact("the first step puts the picture at the origin", holder.transform.position, Vector3.Zero);
            t.Exact("with no scale", holder.transform.localScale, Vector3.Zero);
            t.Exact("its inset covering the screen", holder.guiTexture.pixelInset, new Rect(0, 0, Screen.width, Screen.height));

            float lastInBoot = started;
            for (int frame = 0; frame < 400 && Application.loadedLevelName == "Boot"; frame++)
            {
                lastInBoot = Time.time;
                yield return null;
            }
            t.Text("the menu is loaded by name", Application.loadedLevelName, GameNames.MenuScene);
            t.True("not before 5 s of game time", lastInBoot >= started + 5.0f - 1e-3f);
            t.True("in the frame after the first one at 5 s", lastInBoot < started + 5.0f + 0.02f - 1e-3f);
            yield return TamsoTests.Boot.Load();
        }

        static IEnumerator WaitReady(MenuState state)
        {
            for (int frame = 0; frame < 200 && !state.ready; frame++)
                yield return null;
        }
    }
}
