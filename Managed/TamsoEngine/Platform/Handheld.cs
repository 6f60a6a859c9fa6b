namespace TamsoEngine
{
    // The controls a full-screen movie shows.
    public enum FullScreenMovieControlMode
    {
        Full = 0,
        Minimal = 1,
        // No controls; a touch anywhere ends the movie.
        CancelOnInput = 2,
        Hidden = 3
    }

    // How a full-screen movie fills the screen.
    public enum FullScreenMovieScalingMode
    {
        None = 0,
        AspectFit = 1,
        AspectFill = 2,
        Fill = 3
    }

    // The loading indicator's look; DontShow shows none.
    public enum ActivityIndicatorStyle
    {
        DontShow = -1,
        WhiteLarge = 0,
        White = 1,
        Gray = 2
    }

    // The handheld's movie player, vibration, display buffer setting and loading indicator.
    public sealed partial class Handheld
    {
        public Handheld()
        {
        }

        // An opaque black background, full controls, aspect fit.
        public static bool PlayFullScreenMovie(string path)
        {
            return PlayFullScreenMovie(path, new Color(0, 0, 0, 1), FullScreenMovieControlMode.Full, FullScreenMovieScalingMode.AspectFit);
        }

        public static bool PlayFullScreenMovie(string path, Color bgColor)
        {
            return PlayFullScreenMovie(path, bgColor, FullScreenMovieControlMode.Full, FullScreenMovieScalingMode.AspectFit);
        }

        public static bool PlayFullScreenMovie(string path, Color bgColor, FullScreenMovieControlMode controlMode)
        {
            return PlayFullScreenMovie(path, bgColor, controlMode, FullScreenMovieScalingMode.AspectFit);
        }

        public static void SetActivityIndicatorStyle(ActivityIndicatorStyle style)
        {
            SetActivityIndicatorStyleImpl((int)style);
        }
    }
}
