#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/Base/AppViews.h"
#include "Classes/Notifications/NotificationServices.h"
#include "Platform/Application/Application.h"
#include "Runtime/Allocator/OwnedPtr.h"

class DisplayConnection;
class DisplayLink;
class FullScreenMovieDrawing;
class GameCenter;
class PropertyList;
class RenderPluginDelegate;
class SocialService;
class TamsoView;
class View;
class ViewController;
class Window;

// The application's delegate: it builds the window and views at launch, shows the splash
// screen, starts the engine in a later run-loop turn (StartTamso), then drives every frame from
// the display link and turns the lifecycle into engine pause states. A subclass may supply its
// own view, view hierarchy and render delegate through the override points. The shared one is
// the services' views (AppViews.h) while it lives. Main thread only.
class TamsoAppController : public ApplicationDelegate, public IAppViews, public INotificationReceiver
{
public:
    TamsoAppController();
    ~TamsoAppController() override;
    TamsoAppController(const TamsoAppController&) = delete;
    TamsoAppController& operator=(const TamsoAppController&) = delete;

    // The one controller, or null.
    static TamsoAppController* GetShared();

    // Hooks: before the render delegate hears of the main display; at the end of launching.
    virtual void ShouldAttachRenderDelegate() {}
    virtual void PreStartTamso() {}
    // The second half of launching: engine, first level, first frames, display link.
    virtual void StartTamso(Application& application);
    // One frame: context, framebuffer, orientation, surface, input, engine frame; while a
    // full-screen movie shows, its frame instead of the paused engine's, presented.
    void Repaint();
    // The display link's target: nothing while resigned; a frame, then the other displays.
    virtual void RepaintDisplayLink();
    // Told just before a quit asked for by the scripts cleans the player up (FrameDriver.h):
    // the status the process then exits with.
    virtual int WillQuit() { return 0; }

    // Override points: the engine's view, and the root view and controller around it.
    virtual OwnedPtr<TamsoView, kMemDefault> InitTamsoViewImpl();
    // Sets the root view and controller.
    virtual void CreateViewHierarchyImpl();
    // The view made by InitTamsoViewImpl, scaled and resizing with its window.
    OwnedPtr<TamsoView, kMemDefault> InitTamsoView();
    // The override's root view and controller, scaled and resizing; a root controller of the
    // TamsoViewControllerBase kind is handed the engine view.
    void CreateViewHierarchy();
    void ShowGameUI(Window* window);
    void OnForcedOrientation(int orientation);
    // Portrait, upside down and both landscapes; the view controllers narrow it.
    unsigned SupportedInterfaceOrientationsForWindow(Window*) const { return 30; }

    // Notifications and URL opens are re-posted to the default notification centre (the
    // argument as the user info); notifications and the registration's answer also reach the
    // engine's lists and registration state.
    void DidReceiveLocalNotification(const LocalNotification& notification) override;
    void DidReceiveRemoteNotification(const PropertyList& userInfo);
    void DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(const NotificationError& error) override;
    // Posts "kTamsoOnOpenURL" with the present keys "url", "sourceApplication", "annotation".
    bool OpenURL(const char* url, const char* sourceApplication, const void* annotation);

    bool DidFinishLaunching(Application& application) override;
    void DidEnterBackground(Application& application) override;
    void WillEnterForeground(Application& application) override;
    void DidBecomeActive(Application& application) override;
    void WillResignActive(Application& application) override;
    void DidReceiveMemoryWarning(Application& application) override;
    void WillTerminate(Application& application) override;

    TamsoView* GetTamsoView() const { return m_TamsoView; }
    View* GetRootView() const { return m_RootView; }
    ViewController* GetRootViewController() const override { return m_RootController.get(); }
    // The main display's window.
    Window* GetMainWindow() const override;
    RenderPluginDelegate* GetRenderDelegate() const { return m_RenderDelegate; }
    void SetRenderDelegate(RenderPluginDelegate* delegate) { m_RenderDelegate = delegate; }

protected:
    // Set by CreateViewHierarchyImpl.
    View* m_RootView = nullptr;
    OwnedPtr<ViewController, kMemDefault> m_RootController;

private:
    void CreateViewHierarchyAndSplash();
    void ShowGameAndRunFirstFrame();
    void StartDisplayLink(Application& application);
    void DrawFullScreenMovie(DisplayConnection& main);

    TamsoView* m_TamsoView = nullptr;
    RenderPluginDelegate* m_RenderDelegate = nullptr;
    OwnedPtr<DisplayLink, kMemDefault> m_DisplayLink;
    std::unique_ptr<NotificationServices> m_Notifications;
    // The game service of scripts' GameCenter calls, from the engine's start to termination.
    std::unique_ptr<SocialService> m_Social;
    std::unique_ptr<GameCenter> m_GameCenter;
    // The shown movie's frames while one shows; made and destroyed inside a repaint, where the
    // main display's context is current.
    std::unique_ptr<FullScreenMovieDrawing> m_MovieDrawing;
};

// Hides the activity indicator and destroys the splash screen.
void ReleaseStartupViews();
