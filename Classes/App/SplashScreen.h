#pragma once

#include "Platform/Display/View.h"
#include "Platform/Display/ViewController.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Utilities/EngineString.h"

class Window;

// The launch image shown while the engine starts, chosen for the device, screen height, scale
// and orientation: "Default" + "-568h" | "-Portrait" | "-Landscape" + "@2x" + ".png".
class SplashScreen : public View
{
public:
    // An image: it takes no touches.
    explicit SplashScreen(const Rectf& frame) : View(frame) { SetUserInteractionEnabled(false); }

    void UnloadImage();
    void UpdateOrientation(int orientation);

    bool HasImage() const { return !m_ImagePath.empty(); }
    const EngineString& GetImagePath() const { return m_ImagePath; }
    const ImageBuffer& GetImage() const { return m_Image; }
    int GetImageOrientation() const { return m_SplashImageOrient; }

private:
    EngineString m_ImagePath;
    ImageBuffer m_Image;
    int m_SplashImageOrient = 0;
};

class SplashScreenController : public ViewController
{
public:
    static ViewControllerMethods& ClassMethods();
    ViewControllerMethods& GetMethods() const override { return ClassMethods(); }

    void Create(Window* window);
    void WillRotateToInterfaceOrientation(int orientation, float duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
};

// The file name part for a launch image: "Default" + the orientation/size part + the scale part.
EngineString LaunchImageName(int orientation);

void ShowSplashScreen(Window* window);
void HideSplashScreen();
SplashScreen* GetSplashScreen();
