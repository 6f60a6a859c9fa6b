using System;
using System.Globalization;
using TamsoEngine;

namespace TamsoAppTests
{
    // The handheld's settings and movie requests as scripts make them, reported as text.
    public static class HandheldReader
    {
        public static string Settings()
        {
            Handheld.SetActivityIndicatorStyle(ActivityIndicatorStyle.Gray);
            int gray = Handheld.GetActivityIndicatorStyle();
            Handheld.SetActivityIndicatorStyle(ActivityIndicatorStyle.DontShow);
            int none = Handheld.GetActivityIndicatorStyle();
            Handheld.use32BitDisplayBuffer = false;
            bool buffer = Handheld.use32BitDisplayBuffer;
            Handheld.ClearShaderCache();
            return gray + "|" + none + "|" + buffer.ToString(CultureInfo.InvariantCulture);
        }

        // The loading indicator started and stopped by a script with the style as given.
        public static void SetIndicatorStyle(int style)
        {
            Handheld.SetActivityIndicatorStyle((ActivityIndicatorStyle)style);
        }

        public static void StartIndicator()
        {
            Handheld.StartActivityIndicator();
        }

        public static void StopIndicator()
        {
            Handheld.StopActivityIndicator();
        }

        // A movie with every default of the path-only form, and one of a colour outside 0 to 1.
        public static string PlayDefaultMovie()
        {
            return Handheld.PlayFullScreenMovie("pause.y4m").ToString(CultureInfo.InvariantCulture);
        }

        public static string PlayMovieOfAnUnclampedColour()
        {
            return Handheld.PlayFullScreenMovie("pause.y4m", new Color(2f, -1f, float.NaN, 0.5f), FullScreenMovieControlMode.Hidden,
                                                FullScreenMovieScalingMode.Fill).ToString(CultureInfo.InvariantCulture);
        }

        // Requests the player ignores or refuses.
        public static string RefusedMovies()
        {
            bool empty = Handheld.PlayFullScreenMovie("");
            bool control = Handheld.PlayFullScreenMovie("intro.y4m", new Color(0, 0, 0, 1), (FullScreenMovieControlMode)7);
            bool scaling = Handheld.PlayFullScreenMovie("intro.y4m", new Color(0, 0, 0, 1), FullScreenMovieControlMode.Full, (FullScreenMovieScalingMode)(-1));
            return empty + "|" + control + "|" + scaling;
        }
    }
}
