using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The screen the game draws on. Every read goes to the engine's screen manager.
    public sealed partial class Screen
    {
        public Screen()
        {
        }

        // The display modes under their other name.
        public static Resolution[] GetResolution
        {
            get { return resolutions; }
        }

        // Without a preferred refresh rate.
        public static void SetResolution(int width, int height, bool fullscreen)
        {
            SetResolution(width, height, fullscreen, 0);
        }
    }

    // One display mode.
    [StructLayout(LayoutKind.Sequential)]
    public struct Resolution
    {
        int m_Width;
        int m_Height;
        int m_RefreshRate;

        // In pixels.
        public int width { get { return m_Width; } set { m_Width = value; } }
        public int height { get { return m_Height; } set { m_Height = value; } }
        // In hertz.
        public int refreshRate { get { return m_RefreshRate; } set { m_RefreshRate = value; } }
    }

    // Interface orientations, as the screen manager numbers them.
    public enum ScreenOrientation
    {
        Unset = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5,
        Landscape = 3
    }

    // Values of Screen.sleepTimeout.
    public static class SleepTimeout
    {
        public const int NeverSleep = -1;
        public const int SystemSetting = -2;
    }
}
