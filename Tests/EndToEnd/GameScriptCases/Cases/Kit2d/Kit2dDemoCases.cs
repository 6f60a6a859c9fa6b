using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The kit's demo scripts: the window switcher's tweens and progress bar, the animation panel's
    // chained clip and the spinner.
    public static class Kit2dDemoCases
    {
        public static IEnumerator WindowSwitcher(CaseTable t)
        {
            GameObject go = new GameObject("Switcher");
            go.SetActive(false);
            Kit2dDemoWindowSwitcher switcher = go.AddComponent<Kit2dDemoWindowSwitcher>();
            switcher.showSecondButton = new GameObject("Show second").AddComponent<Kit2dUIItem>();
            switcher.showFirstButton = new GameObject("Show first").AddComponent<Kit2dUIItem>();
            switcher.firstWindow = new GameObject("First window");
            switcher.secondWindow = new GameObject("Second window");
            switcher.progressBar = new GameObject("Progress").AddComponent<Kit2dUIFillBar>();
            GameObject scrollbarObject = new GameObject("Scrollbar");
            scrollbarObject.SetActive(false);
            switcher.sourceScrollbar = scrollbarObject.AddComponent<Kit2dUIScrollbar>();
            switcher.sourceScrollbar.thumbMover = new GameObject("Thumb").transform;
            scrollbarObject.SetActive(true);
            go.SetActive(true);
            yield return null;
            t.True("skipping the first selection shows nothing", switcher.currentWindow == null);

            switcher.showSecondButton.FireTapSequence();
            t.True("a tap shows the second window", switcher.currentWindow == switcher.secondWindow);
            t.Exact("from nothing", switcher.secondWindow.transform.localScale, Vector3.Zero);
            for (int i = 0; i < 10; i++)
                yield return null;
            t.True("growing", switcher.secondWindow.transform.localScale.x > 0);
            t.True("while the first shrinks", switcher.firstWindow.transform.localScale.x < 1);
            switcher.showSecondButton.FireTapSequence();
            t.Exact("a second tap restarts the window's tween", switcher.secondWindow.transform.localScale, Vector3.Zero);
            float step = Kit2dUIClock.Step;
            for (int i = 0; i < 6; i++)
                yield return null;
            t.Near("but not the progress: one animation fills the bar", switcher.progressBar.FillLevel, 6 * step / 2, 64);
            for (int i = 0; i < 30; i++)
                yield return null;
            t.Exact("the tween ends at full size", switcher.secondWindow.transform.localScale, Vector3.One);
            t.Exact("and the first window at none", switcher.firstWindow.transform.localScale, Vector3.Zero);

            int frames = 0;
            while (switcher.progressBar.FillLevel < 1 && frames < 400)
            {
                yield return null;
                frames++;
            }
            t.True("the bar fills over 2 seconds of the UI clock: " + (frames + 36) * step, Mathf.Abs((frames + 36) * step - 2) < 0.1f);
            switcher.sourceScrollbar.ScrollPosition = 0.25f;
            for (int i = 0; i < 5; i++)
                yield return null;
            float following = switcher.progressBar.FillLevel;
            t.True("then it follows the scrollbar", following < 1 && following > 0.25f);
            for (int i = 0; i < 300; i++)
                yield return null;
            t.True("down to its value", Mathf.Abs(switcher.progressBar.FillLevel - 0.25f) < 0.01f);

            switcher.showFirstButton.FireTapSequence();
            t.True("the first button shows the first window", switcher.currentWindow == switcher.firstWindow);
            yield return null;
            yield return null;
            switcher.sourceScrollbar.ScrollPosition = 0.75f;
            float left = switcher.progressBar.FillLevel;
            for (int i = 0; i < 10; i++)
                yield return null;
            t.Exact("and the progress animation ends", switcher.progressBar.FillLevel, left);
            go.SetActive(false);
            switcher.showSecondButton.FireTapSequence();
            t.True("disabled, it no longer listens", switcher.currentWindow == switcher.firstWindow);
            foreach (Object made in new Object[] { switcher.showSecondButton.gameObject, switcher.showFirstButton.gameObject, switcher.firstWindow,
                                                   switcher.secondWindow, switcher.progressBar.gameObject,
                                                   switcher.sourceScrollbar.thumbMover.gameObject, scrollbarObject, go })
                Object.DestroyImmediate(made);
        }

        static Kit2dSpriteAnimationClip Clip(string name, Kit2dSpriteAtlas atlas)
        {
            Kit2dSpriteAnimationClip clip = new Kit2dSpriteAnimationClip { clipName = name, frameRate = 10, playback = Kit2dClipPlayback.PlayOnce };
            clip.frameList = new[] { new Kit2dSpriteAnimationFrame { atlas = atlas, spriteIndex = 0 },
                                     new Kit2dSpriteAnimationFrame { atlas = atlas, spriteIndex = 1 } };
            return clip;
        }

        public static IEnumerator AnimationPanel(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(2);
            Kit2dAnimationLibrary library = new GameObject("Library").AddComponent<Kit2dAnimationLibrary>();
            library.clipList = new[] { Clip("hit", atlas), Clip("idle", atlas) };
            Kit2dBasicSprite sprite = Kit2dFixtures.Sprite(atlas, 0);
            sprite.gameObject.SetActive(false);
            Kit2dSpriteAnimator animator = sprite.gameObject.AddComponent<Kit2dSpriteAnimator>();
            animator.clipLibrary = library;
            Kit2dDemoAnimationPanel panel = sprite.gameObject.AddComponent<Kit2dDemoAnimationPanel>();
            panel.animator = animator;
            GameProbe.ClearLog();
            animator.PlayClip("hit");
            animator.clipFinished = panel.OnClipFinished;
            animator.Advance(1);
            string log = GameProbe.LogText();
            t.True("the chained clip's end is logged", log.Contains("Hit, then idle"));
            t.Text("and plays the next clip", animator.ActiveClip.clipName, "idle");
            t.True("the callback clears itself", animator.clipFinished == null);
            animator.Advance(1);
            t.Equal("so it runs once", GameProbe.LogText().Split(new[] { "Hit, then idle" }, System.StringSplitOptions.None).Length, 2);
            Object.DestroyImmediate(sprite.gameObject);
            Object.DestroyImmediate(library.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        public static IEnumerator Spinner(CaseTable t)
        {
            Kit2dDemoSpinner spinner = new GameObject("Spinner").AddComponent<Kit2dDemoSpinner>();
            yield return null;
            t.Exact("still at speed 0", spinner.transform.rotation, Quaternion.Identity);
            spinner.SpinForward();
            t.Equal("forward is 4", spinner.spinSpeed, 4f);
            yield return null;
            yield return null;
            Vector3 forward = spinner.transform.rotation * Vector3.Forward;
            t.True("it turns about the up axis", forward.x != 0 && Mathf.Abs(forward.y) < 1e-6f);
            spinner.SpinBackward();
            t.Equal("backward is -4", spinner.spinSpeed, -4f);
            spinner.StopSpin();
            Quaternion stopped = spinner.transform.rotation;
            yield return null;
            t.Exact("stopped it stays", spinner.transform.rotation, stopped);
            Object.DestroyImmediate(spinner.gameObject);
        }
    }
}
