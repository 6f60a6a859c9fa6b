namespace TamsoEngine
{
    // The screen the game draws on.
    public static partial class Screen
    {
    }

    // Interface orientations, as the screen manager numbers them.
    public enum ScreenOrientation
    {
        Unknown = 0,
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
