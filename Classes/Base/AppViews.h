#pragma once

class ViewController;
class Window;

// The application controller's views as the services reach them: the root view controller
// they present their own controllers on, and the main display's window they add views to.
class IAppViews
{
public:
    virtual ViewController* GetRootViewController() const = 0;
    virtual Window* GetMainWindow() const = 0;

protected:
    ~IAppViews() = default;
};

// The application controller sets itself while it lives; null removes it. Main thread only.
void SetAppViews(const IAppViews* views);
// Null while no application controller lives.
ViewController* GetRootViewController();
Window* MainDisplayWindow();
