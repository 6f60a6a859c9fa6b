namespace TamsoEngine
{
    // Interface orientations of the handheld, as the screen manager numbers them.
    public enum iPhoneScreenOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5
    }

    // The handheld's screen orientation and dimming, its strings, its reachability and the
    // location service.
    public sealed partial class iPhoneSettings
    {
        public iPhoneSettings()
        {
        }

        // A distance filter of 10 metres.
        public static void StartLocationServiceUpdates(float desiredAccuracyInMeters)
        {
            StartLocationServiceUpdates(desiredAccuracyInMeters, 10f);
        }

        // 10 metres of accuracy and of distance filter.
        public static void StartLocationServiceUpdates()
        {
            StartLocationServiceUpdates(10f, 10f);
        }
    }
}
