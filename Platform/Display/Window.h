#pragma once

#include "Platform/Display/View.h"

class Screen;
class ViewController;

// The top view of one screen.
class Window : public View
{
public:
    explicit Window(const Rectf& frame) : View(frame) { SetHidden(true); }
    ~Window() override;

    Screen* GetScreen() const { return m_Screen; }
    void SetScreen(Screen* screen) { m_Screen = screen; }
    ViewController* GetRootViewController() const { return m_RootViewController; }
    void SetRootViewController(ViewController* controller) { m_RootViewController = controller; }
    // Shows the window and makes it the key window.
    void MakeKeyAndVisible();

private:
    Screen* m_Screen = nullptr;
    ViewController* m_RootViewController = nullptr;
};
