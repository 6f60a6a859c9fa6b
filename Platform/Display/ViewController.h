#pragma once

class View;
class ViewController;

// The optional answers a view-controller class gives about rotation and the status bar. They
// are added to a class at start-up; a null entry is a question the class does not answer.
struct ViewControllerMethods
{
    bool (*shouldAutorotateToInterfaceOrientation)(const ViewController&, int orientation) = nullptr;
    unsigned (*supportedInterfaceOrientations)(const ViewController&) = nullptr;
    bool (*shouldAutorotate)(const ViewController&) = nullptr;
    bool (*prefersStatusBarHidden)(const ViewController&) = nullptr;
    int (*preferredStatusBarStyle)(const ViewController&) = nullptr;
};

// Manages one view and takes part in interface rotation. Orientations are the interface
// values 1 portrait, 2 upside down, 3 landscape left, 4 landscape right.
class ViewController
{
public:
    virtual ~ViewController() = default;

    View* GetView() const { return m_View; }
    void SetView(View* view) { m_View = view; }
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }
    void SetInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    bool GetWantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void SetWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }

    // The method table of the controller's class.
    virtual ViewControllerMethods& GetMethods() const = 0;

    virtual void WillRotateToInterfaceOrientation(int, float) {}
    virtual void DidRotateFromInterfaceOrientation(int) {}

private:
    View* m_View = nullptr;
    int m_InterfaceOrientation = 1;
    bool m_WantsFullScreenLayout = false;
};
