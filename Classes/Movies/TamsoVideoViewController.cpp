/*
 * Gives all movie controllers one shared method table, filled once with the engine's orientation
 * answers, and reports rotation and disappearance to the engine.
 */
#include "Classes/Movies/TamsoVideoViewController.h"

#include "Classes/Base/FrameState.h"
#include "Classes/Display/OrientationSupport.h"

namespace
{
ViewControllerMethods& ClassMethods()
{
    static ViewControllerMethods s_Methods;
    return s_Methods;
}
}

void TamsoVideoViewController::Initialize()
{
    static bool s_Initialized = false;
    if (s_Initialized)
        return;
    s_Initialized = true;
    AddDefaultOrientationMethods(ClassMethods());
}

ViewControllerMethods& TamsoVideoViewController::GetMethods() const
{
    return ClassMethods();
}

void TamsoVideoViewController::DidRotateFromInterfaceOrientation(int fromOrientation)
{
    MoviePlayerViewController::DidRotateFromInterfaceOrientation(fromOrientation);
    // The argument is the orientation that was left, so the new one is read from the interface.
    SetPendingForcedOrientation(FromUIInterfaceOrientation(GetInterfaceOrientation()));
}

void TamsoVideoViewController::ViewDidDisappear(bool)
{
    // Ends the pause that MoviePlayerContext::initAndPlay began.
    SetPause(false);
}
