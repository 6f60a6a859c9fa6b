/*
 * Checks where a movie's picture lands in a view, first as plain arithmetic on rectangles and then
 * through a presented movie controller. The second test follows one player through presentation,
 * readiness, a change of mode and a turn of the window, comparing the frames of its background and
 * picture views after each step. It drains the main queue by hand to let the movie become ready.
 */
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "Platform/Display/ViewController.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/MoviePlayerController.h"
#include "Platform/Media/MovieScaling.h"

namespace
{
void ExpectFrame(const Rectf& frame, const Rectf& expected, const char* what)
{
    EXPECT_FLOAT_EQ(frame.x, expected.x) << what;
    EXPECT_FLOAT_EQ(frame.y, expected.y) << what;
    EXPECT_FLOAT_EQ(frame.width, expected.width) << what;
    EXPECT_FLOAT_EQ(frame.height, expected.height) << what;
}

TEST(MovieScaling, EachModePlacesThePictureCentredInTheView)
{
    struct Case
    {
        const char* what;
        Rectf bounds;
        float width, height;
        MovieScalingMode mode;
        Rectf expected;
    };
    // A 2:1 picture of 120 x 60 points in a landscape window of 480 x 320.
    const Rectf window(0.0f, 0.0f, 480.0f, 320.0f);
    // Aspect fit takes the smaller of the two scales and aspect fill the larger. For 120 x 60 in
    // 480 x 320 these are 4 and 5.33, giving 480 x 240 with y = (320 - 240) / 2 = 40, and 640 x
    // 320 with x = (480 - 640) / 2 = -80. Negative origins are expected where the picture
    // overflows. A size of zero has no ratio to scale by, so the picture takes the whole view.
    const Case cases[] = {
        {"none: the natural size", window, 120.0f, 60.0f, kMovieScalingModeNone, Rectf(180.0f, 130.0f, 120.0f, 60.0f)},
        {"aspect fit: bars above and below", window, 120.0f, 60.0f, kMovieScalingModeAspectFit, Rectf(0.0f, 40.0f, 480.0f, 240.0f)},
        {"aspect fill: cut left and right", window, 120.0f, 60.0f, kMovieScalingModeAspectFill, Rectf(-80.0f, 0.0f, 640.0f, 320.0f)},
        {"fill: stretched", window, 120.0f, 60.0f, kMovieScalingModeFill, window},
        {"aspect fit in a portrait view: bars above and below", Rectf(0.0f, 0.0f, 320.0f, 480.0f), 120.0f, 60.0f,
         kMovieScalingModeAspectFit, Rectf(0.0f, 160.0f, 320.0f, 160.0f)},
        {"a larger picture at its natural size overflows", window, 960.0f, 400.0f, kMovieScalingModeNone,
         Rectf(-240.0f, -40.0f, 960.0f, 400.0f)},
        {"bounds off the origin", Rectf(10.0f, 20.0f, 480.0f, 320.0f), 120.0f, 60.0f, kMovieScalingModeNone,
         Rectf(190.0f, 150.0f, 120.0f, 60.0f)},
        {"no known size covers the view", window, 0.0f, 0.0f, kMovieScalingModeAspectFit, window},
        {"a mode that is none of the four fills", window, 120.0f, 60.0f, static_cast<MovieScalingMode>(7), window},
    };
    for (const Case& test : cases)
        ExpectFrame(MoviePictureFrame(test.bounds, test.width, test.height, test.mode), test.expected, test.what);
}

// A bare controller to present the movie from. Its method table is a function-local static, so the
// returned reference stays valid and is shared by all instances.
class RootController : public ViewController
{
public:
    ViewControllerMethods& GetMethods() const override
    {
        static ViewControllerMethods s_Methods;
        return s_Methods;
    }
};

// A movie presented in a window lays its picture out by the scaling mode, the window's size and
// the movie's size, and again when the mode or the window changes.
TEST(MovieScaling, APresentedMovieLaysItsPictureOutInTheWindowShowingIt)
{
    // The views are declared before the controllers that use them and are therefore destroyed
    // after them.
    View window(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    View rootView(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    window.AddSubview(&rootView);
    RootController root;
    root.SetView(&rootView);

    MoviePlayerViewController movie(MediaURLWithFilePath(WriteFixtureMovie("scaled.y4m", 120, 60, 2, 10, 1, kY4MChroma444)));
    MoviePlayerController& player = *movie.GetMoviePlayer();
    player.SetScalingMode(kMovieScalingModeAspectFit);
    root.PresentViewController(&movie, false);
    ExpectFrame(player.BackgroundView().GetFrame(), Rectf(0.0f, 0.0f, 480.0f, 320.0f), "the background covers the window");
    // Checked before the queue is drained: the picture already has its 2:1 shape, where an unknown
    // size would have covered the window.
    ExpectFrame(player.PictureView().GetFrame(), Rectf(0.0f, 40.0f, 480.0f, 240.0f), "aspect fit as presented");

    // The player exists only after this drain, and becoming ready must not disturb the layout.
    MediaMainQueue::Get().Drain();
    ASSERT_NE(player.Player(), nullptr) << "the movie is ready";
    ExpectFrame(player.PictureView().GetFrame(), Rectf(0.0f, 40.0f, 480.0f, 240.0f), "aspect fit once ready");
    player.SetScalingMode(kMovieScalingModeNone);
    ExpectFrame(player.PictureView().GetFrame(), Rectf(180.0f, 130.0f, 120.0f, 60.0f), "a new mode lays it out again");

    // The window turns to portrait.
    window.SetFrame(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    // The test resizes the movie's view itself and then reports the rotation, so the new bounds
    // are in place when the layout is checked.
    movie.GetView()->SetFrame(window.GetBounds());
    player.SetScalingMode(kMovieScalingModeAspectFill);
    movie.DidRotateFromInterfaceOrientation(3);
    ExpectFrame(player.BackgroundView().GetFrame(), Rectf(0.0f, 0.0f, 320.0f, 480.0f), "the background follows");
    // The scales are now 320 / 120 = 2.67 and 480 / 60 = 8; fill takes 8, giving 960 x 480 with x
    // = (320 - 960) / 2 = -320.
    ExpectFrame(player.PictureView().GetFrame(), Rectf(-320.0f, 0.0f, 960.0f, 480.0f), "aspect fill in portrait");

    // Dismissal and the last drain come while the controllers and views still exist, so work left
    // in the queue runs before they are destroyed.
    root.DismissViewController(false);
    MediaMainQueue::Get().Drain();
}
}
