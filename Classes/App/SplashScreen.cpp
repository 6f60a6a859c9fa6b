/*
 * Puts the launch image and its view controller into the window and takes them down again.
 * ShowSplashScreen fills the controller class's method table once and creates the controller,
 * whose Create reads the supported orientations, builds the view and loads the fitting PNG.
 * Rotation callbacks then reload or realign the view until HideSplashScreen deletes both objects.
 * View, controller and window are kept in file-level pointers, so there is one splash at a time
 * and GetSplashScreen gives null outside that span. On a pad the image follows the orientation; on
 * other devices the view is held at orientation 1.
 */
#include "Classes/App/SplashScreen.h"

#include "Classes/Display/AppEngineServices.h"
#include "Classes/Display/OrientationSupport.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Screen.h"
#include "Platform/Display/Window.h"
#include "Runtime/Files/File.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"

namespace
{
SplashScreen* s_Splash = nullptr;
SplashScreenController* s_Controller = nullptr;
Window* s_Window = nullptr;

// From "UISupportedInterfaceOrientations" of the property list.
struct SupportedOrientations
{
    bool multiple = false;
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
};
// All false until SplashScreenController::Create fills it. The autorotation callbacks read it when
// they are called, so they may be installed before it is filled.
SupportedOrientations s_Supported;

const char kSupportedKey[] = "UISupportedInterfaceOrientations";

void ReadSupportedOrientations()
{
    AppEngineServices& services = GetAppEngineServices();
    // Counts the list's entries, not the recognised names; two or more entries let the controller
    // autorotate.
    s_Supported.multiple = services.GetInfoArrayCount(kSupportedKey) > 1;
    s_Supported.portrait = services.InfoArrayContains(kSupportedKey, "UIInterfaceOrientationPortrait");
    s_Supported.portraitUpsideDown =
        services.InfoArrayContains(kSupportedKey, "UIInterfaceOrientationPortraitUpsideDown");
    s_Supported.landscapeRight = services.InfoArrayContains(kSupportedKey, "UIInterfaceOrientationLandscapeRight");
    s_Supported.landscapeLeft = services.InfoArrayContains(kSupportedKey, "UIInterfaceOrientationLandscapeLeft");
}

bool IsPad()
{
    return InterfaceState::GetIdiom() == kUserInterfaceIdiomPad;
}

bool SplashShouldAutorotateTo(const ViewController&, int orientation)
{
    // The codes are the interface orientation values 1 to 4; anything else, such as 0, is refused.
    switch (orientation)
    {
    case 1: return s_Supported.portrait;
    case 2: return s_Supported.portraitUpsideDown;
    case 3: return s_Supported.landscapeRight;
    case 4: return s_Supported.landscapeLeft;
    default: return false;
    }
}
}

EngineString LaunchImageName(int orientation)
{
    EngineString name = "Default";
    if (IsPad())
    {
        const bool landscapeAllowed = s_Supported.landscapeLeft || s_Supported.landscapeRight;
        // A pad held in landscape still gets the portrait image when no landscape orientation is
        // supported. With portrait and landscape both supported, orientation 3 at scale 2 gives
        // "Default-Landscape@2x"; with portrait alone it gives "Default-Portrait@2x".
        const bool portrait = (s_Supported.portrait || s_Supported.portraitUpsideDown) &&
                              ((orientation != 3 && orientation != 4) || !landscapeAllowed);
        name += portrait ? "-Portrait" : "-Landscape";
    }
    else if (ScreenList::GetMainScreen() != nullptr && ScreenList::GetMainScreen()->GetBounds().height == 568.0f)
    {
        name += "-568h";
    }
    if (MainScreenScale() > 1.0f)
        name += "@2x";
    return name;
}

void SplashScreen::UnloadImage()
{
    // The path doubles as the "has image" flag, so it is cleared together with the pixels.
    m_ImagePath.clear();
    m_Image.Reinit(0, 0, TextureFormat{}, true);
}

void SplashScreen::UpdateOrientation(int orientation)
{
    // Dropping the old image first means a missing, unreadable or undecodable file leaves
    // HasImage() false instead of showing the image of the former orientation.
    UnloadImage();
    const EngineString path = GetAppEngineServices().PathForResource(LaunchImageName(orientation).c_str(), "png");
    EngineString bytes;
    if (!path.empty() && ReadStringFromFile(&bytes, path.c_str()))
    {
        ImageBufferDecodeTarget target(m_Image);
        if (DecodePNGIntoImage(target, bytes.data(), bytes.size()))
            m_ImagePath = path;
    }
    // Recorded even when no image was loaded: it tells which orientation was asked for, not that
    // an image exists.
    m_SplashImageOrient = orientation;
}

ViewControllerMethods& SplashScreenController::ClassMethods()
{
    static ViewControllerMethods methods;
    return methods;
}

void SplashScreenController::Create(Window* window)
{
    // Must come before UpdateOrientation below, because LaunchImageName chooses the pad's image
    // from these flags.
    ReadSupportedOrientations();
    const Screen* const main = ScreenList::GetMainScreen();
    s_Splash = TAMSO_NEW(SplashScreen, kMemDefault)(main != nullptr ? main->GetBounds() : Rectf(0, 0, 0, 0));
    ApplyMainScreenScale(s_Splash);
    if (IsPad())
        s_Splash->SetAutoresizingMask(18);
    SetView(s_Splash);
    SetWantsFullScreenLayout(true);
    window->AddSubview(s_Splash);
    window->SetRootViewController(this);
    s_Window = window;
    window->BringSubviewToFront(s_Splash);
    const int orientation = FromUIInterfaceOrientation(GetInterfaceOrientation());
    s_Splash->UpdateOrientation(orientation);
    // Off the pad the image name does not depend on the orientation, so the view is laid out for
    // orientation 1 whatever the device reports.
    ApplyOrientationToView(s_Splash, IsPad() ? orientation : 1);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, float)
{
    if (IsPad() && s_Splash != nullptr)
        s_Splash->UpdateOrientation(FromUIInterfaceOrientation(orientation));
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int)
{
    // The counterpart of the step in Create: after a rotation, a device other than a pad has its
    // view set back to orientation 1.
    if (!IsPad() && s_Splash != nullptr)
        ApplyOrientationToView(s_Splash, 1);
}

void ShowSplashScreen(Window* window)
{
    static bool methodsAdded = false;
    if (!methodsAdded)
    {
        ViewControllerMethods& methods = SplashScreenController::ClassMethods();
        AddShouldAutorotateMethod(methods, &SplashShouldAutorotateTo);
        AddStatusBarMethods(methods);
        methods.shouldAutorotate = [](const ViewController&) { return s_Supported.multiple; };
        methods.supportedInterfaceOrientations = [](const ViewController&) {
            // Each bit is 1 shifted by the orientation code used in SplashShouldAutorotateTo:
            // portrait (1) gives 2, landscape left (4) gives 16, and both together give 18.
            return (s_Supported.portrait ? 2u : 0u) | (s_Supported.portraitUpsideDown ? 4u : 0u) |
                   (s_Supported.landscapeRight ? 8u : 0u) | (s_Supported.landscapeLeft ? 16u : 0u);
        };
        methodsAdded = true;
    }
    s_Controller = TAMSO_NEW(SplashScreenController, kMemDefault)();
    s_Controller->Create(window);
}

void HideSplashScreen()
{
    // Does nothing when no splash is up, so it can be called again after the splash has gone. The
    // view leaves its superview before it is deleted, so that the window is not left with a dead
    // subview.
    if (s_Splash != nullptr)
    {
        s_Splash->RemoveFromSuperview();
        s_Splash->UnloadImage();
        TAMSO_DELETE(s_Splash, kMemDefault);
    }
    if (s_Controller != nullptr)
    {
        // The root is cleared only while it is still this controller; one installed since then
        // stays in place.
        if (s_Window != nullptr && s_Window->GetRootViewController() == s_Controller)
            s_Window->SetRootViewController(nullptr);
        TAMSO_DELETE(s_Controller, kMemDefault);
    }
    s_Splash = nullptr;
    s_Controller = nullptr;
    s_Window = nullptr;
}

SplashScreen* GetSplashScreen()
{
    return s_Splash;
}
