using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The screen of a 640 x 960 portrait surface, as the test sets it up.
    public static class ScreenCases
    {
        public static IEnumerator Modes(CaseTable t)
        {
            Resolution[] modes = Screen.resolutions;
            t.True("no modes, never null", modes != null && modes.Length == 0);
            t.True("under the other name too", Screen.GetResolution != null && Screen.GetResolution.Length == 0);
            Resolution current = Screen.currentResolution;
            t.Equal("the current width", current.width, 640);
            t.Equal("height", current.height, 960);
            t.Equal("refresh rate 60", current.refreshRate, 60);
            t.Equal("dpi of a phone", Screen.dpi, 160f);
            Resolution made = new Resolution();
            t.True("a default record is zeros", made.width == 0 && made.height == 0 && made.refreshRate == 0);
            made.refreshRate = 30;
            t.Equal("fields are plain", made.refreshRate, 30);
            yield return null;
        }

        // A request takes effect at the end of the frame, laid out for the orientation.
        public static IEnumerator Resolutions(CaseTable t)
        {
            // The table starts between frames: from here on each step runs within one.
            yield return null;
            RenderingProbe.SetLargestSurface(4096);
            RenderingProbe.SetNPOTRenderTextures(true);
            RenderingProbe.SetCurrentOrientation((int)ScreenOrientation.LandscapeLeft);
            t.Equal("a rotation lays the size out at once", Screen.width, 960);
            Screen.SetResolution(320, 480, true, 30);
            t.Equal("the old width for the rest of the frame", Screen.width, 960);
            t.Equal("and height", Screen.height, 640);
            yield return null;
            t.Equal("then 480 across", Screen.width, 480);
            t.Equal("and 320 up", Screen.height, 320);
            t.Equal("the refresh rate stays 60", Screen.currentResolution.refreshRate, 60);
            RenderingProbe.SetCurrentOrientation((int)ScreenOrientation.Portrait);
            t.Equal("portrait: the narrower side across", Screen.width, 320);
            t.Equal("and the taller up", Screen.height, 480);
            Screen.SetResolution(640, 960, true);
            yield return null;
            t.Equal("back to the surface's size", Screen.width, 640);
            t.Equal("and the taller up", Screen.height, 960);
        }

        public static IEnumerator Refusals(CaseTable t)
        {
            yield return null;
            RenderingProbe.SetLargestSurface(4096);
            RenderingProbe.SetNPOTRenderTextures(false);
            RenderingProbe.ClearLog();
            Screen.SetResolution(320, 480, true);
            yield return null;
            t.Equal("a size other than the surface's is refused", RenderingProbe.Count("NPOT RTs are not supported: ignoring SetResolution\n"), 1);
            t.Equal("the width stays", Screen.width, 640);
            t.Equal("the height stays", Screen.height, 960);
            RenderingProbe.SetNPOTRenderTextures(true);
            foreach (int[] size in new[] { new[] { 0, 480 }, new[] { 320, 0 }, new[] { -1, -1 }, new[] { int.MinValue, 480 } })
            {
                RenderingProbe.ClearLog();
                Screen.SetResolution(size[0], size[1], true);
                yield return null;
                t.Equal(size[0] + " x " + size[1] + " is refused",
                        RenderingProbe.Count("Screen.SetResolution: the width and height must be at least 1 (given " + size[0] + " x " + size[1] + ")"), 1);
                t.Equal(size[0] + " x " + size[1] + " keeps the width", Screen.width, 640);
                t.Equal(size[0] + " x " + size[1] + " keeps the height", Screen.height, 960);
            }
            // Larger than any surface the device draws: refused at once, the frame drawn as it was.
            foreach (int[] size in new[] { new[] { int.MaxValue, int.MaxValue }, new[] { 320, 1 << 20 } })
            {
                RenderingProbe.ClearLog();
                Screen.SetResolution(size[0], size[1], true);
                yield return null;
                t.Equal(size[0] + " x " + size[1] + " is refused",
                        RenderingProbe.Count("Screen.SetResolution: " + size[0] + " x " + size[1] + " is larger than the device draws"), 1);
                t.Equal(size[0] + " x " + size[1] + " keeps the width", Screen.width, 640);
            }
            RenderingProbe.ClearLog();
            bool full = Screen.fullScreen;
            Screen.fullScreen = full;
            yield return null;
            t.Text("the same full-screen flag records nothing", RenderingProbe.LogText(), "");
            t.Equal("and changes nothing", Screen.fullScreen, full);
        }

        public static IEnumerator Orientation(CaseTable t)
        {
            t.Equal("portrait at first", Screen.orientation, ScreenOrientation.Portrait);
            Screen.orientation = ScreenOrientation.LandscapeLeft;
            t.Equal("a request leaves the orientation as it is", Screen.orientation, ScreenOrientation.Portrait);
            Screen.orientation = (ScreenOrientation)7;
            yield return null;
            t.Equal("an unknown request too", Screen.orientation, ScreenOrientation.Portrait);
            RenderingProbe.SetCurrentOrientation(7);
            t.Equal("which the screen ignores when told", Screen.orientation, ScreenOrientation.Portrait);
            Screen.orientation = ScreenOrientation.Portrait;
            t.Equal("value 0 is Unset", ScreenOrientation.Unset.ToString(), "Unset");

            Screen.autorotateToPortrait = true;
            Screen.autorotateToPortraitUpsideDown = true;
            Screen.autorotateToLandscapeLeft = true;
            Screen.autorotateToLandscapeRight = true;
            Screen.autorotateToLandscapeLeft = false;
            t.True("clearing landscape left keeps the others",
                   Screen.autorotateToPortrait && Screen.autorotateToPortraitUpsideDown && !Screen.autorotateToLandscapeLeft &&
                   Screen.autorotateToLandscapeRight);
            Screen.autorotateToPortraitUpsideDown = false;
            t.True("one at a time", Screen.autorotateToPortrait && !Screen.autorotateToPortraitUpsideDown &&
                   !Screen.autorotateToLandscapeLeft && Screen.autorotateToLandscapeRight);
        }

        public static IEnumerator Settings(CaseTable t)
        {
            int[] timeouts = { -2, 30, 0, -1 };
            int[] read = { 15, 15, 15, -1 };
            for (int i = 0; i < timeouts.Length; i++)
            {
                Screen.sleepTimeout = timeouts[i];
                t.Equal("sleep timeout " + timeouts[i], Screen.sleepTimeout, read[i]);
            }
            Screen.sleepTimeout = SleepTimeout.SystemSetting;
            Screen.showCursor = false;
            t.True("the cursor shows whatever is set", Screen.showCursor);
            Screen.lockCursor = true;
            t.True("and is never locked", !Screen.lockCursor);
            yield return null;
        }
    }
}
