#pragma once

#include "Platform/Media/MoviePlayerController.h"

// The view controller of the full-screen movie: it turns with the engine's orientation rules,
// leaves the engine in the orientation the movie was left in, and resumes the engine when it
// disappears.
class TamsoVideoViewController : public MoviePlayerViewController
{
public:
    using MoviePlayerViewController::MoviePlayerViewController;

    // Adds the engine's orientation answers to the class; once per process.
    static void Initialize();

    ViewControllerMethods& GetMethods() const override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;
    void ViewDidDisappear(bool animated) override;
};
