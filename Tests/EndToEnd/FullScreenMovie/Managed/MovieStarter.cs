using System;
using TamsoEngine;

// Plays the bundle's movie over the game at start: no controls, aspect fit, over blue.
public class MovieStarter : MonoBehaviour
{
    void Start()
    {
        if (!Handheld.PlayFullScreenMovie("intro.y4m", new Color(0, 0, 1, 1), FullScreenMovieControlMode.Hidden,
                                          FullScreenMovieScalingMode.AspectFit))
            print("the movie did not start");
    }
}
