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
//
// A controller can present another modally: the presented controller's view covers the window
// of the presenting controller's view (the key window when that view is in none) and the
// presented controller hears ViewDidAppear; dismissing takes the view away again, then the
// dismissed controller hears ViewDidDisappear. A controller presents one controller at a time,
// and the topmost presented controller is the one that rotates with the device.
class ViewController
{
public:
    virtual ~ViewController();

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
    virtual void ViewDidAppear(bool) {}
    virtual void ViewDidDisappear(bool) {}

    // Ignored for null, for this controller, while this controller presents another, and for a
    // controller presented already. The controller is not owned.
    void PresentViewController(ViewController* controller, bool animated);
    // Dismisses the controller this one presents, with whatever that one presents in turn; a
    // controller that presents nothing is dismissed from its presenter. Nothing when neither.
    void DismissViewController(bool animated);
    ViewController* GetPresentedViewController() const { return m_Presented; }
    ViewController* GetPresentingViewController() const { return m_Presenting; }
    // This controller, or the last of the chain of controllers presented over it.
    ViewController* GetTopmostViewController();

private:
    ViewController* m_Presented = nullptr;
    ViewController* m_Presenting = nullptr;
    View* m_View = nullptr;
    int m_InterfaceOrientation = 1;
    bool m_WantsFullScreenLayout = false;
};
