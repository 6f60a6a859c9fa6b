/*
 * Carries the application from launch to termination and drives its frames. DidFinishLaunching
 * sets up display, input, views and splash, then queues StartTamso on the run loop; that starts
 * the engine, loads the first level, swaps the splash for the game view, runs the first frame and
 * starts the display link. From then on RepaintDisplayLink calls Repaint for each tick unless the
 * application has resigned. The resigned flag ties activation, pausing and drawing together.
 * WillTerminate undoes the services in reverse order before the engine ends, and the destructor
 * removes the registrations that still point at this object.
 */
#include "Classes/App/TamsoAppController.h"

#include <cstdio>
#include <cstdlib>

#include "Classes/Display/ActivityIndicator.h"
#include "Classes/Display/AppEngineServices.h"
#include "Classes/App/AppStartup.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/App/FrameDriver.h"
#include "Classes/Base/FrameState.h"
#include "Classes/Movies/FullScreenMovie.h"
#include "Classes/Movies/FullScreenMovieDrawing.h"
#include "Classes/Movies/MoviePlayerContext.h"
#include "Classes/GameServices/GameCenter.h"
#include "Classes/Input/Keyboard.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Notifications/NotificationServices.h"
#include "Classes/Notifications/Notifications.h"
#include "Classes/Display/OrientationSupport.h"
#include "Classes/Display/RenderPluginDelegate.h"
#include "Classes/App/SplashScreen.h"
#include "Classes/Display/TamsoViewController.h"
#include "Classes/Input/iPhoneInput.h"
#include "Platform/Application/DisplayLink.h"
#include "Platform/Application/NotificationCenter.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Display/Window.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The first controller constructed; later ones do not replace it while it lives. Not an owning
// pointer.
TamsoAppController* s_Shared = nullptr;

// A line of the lifecycle on standard output.
void Say(const char* line)
{
    std::puts(line);
    // Flushed at once, so that the line is already out if the process ends abruptly, as through
    // the abort in Assert.
    std::fflush(stdout);
}

DisplayConnection* MainDisplay()
{
    // Null until DisplayManager::Initialize has run; asking for the display does not create the
    // manager.
    DisplayManager* const manager = DisplayManager::GetInstanceIfCreated();
    return manager != nullptr ? manager->GetMainDisplay() : nullptr;
}

void Assert(bool condition, const char* message)
{
    if (condition)
        return;
    ErrorString(message);
    std::abort();
}

// The activity indicator style of the property list, -1 without one.
int LoadingIndicatorStyle()
{
    AppEngineServices& services = GetAppEngineServices();
    if (!services.HasInfoKey("Tamso_LoadingActivityIndicatorStyle"))
        return -1;
    // atoi gives 0 for text that does not start with a number, so such an entry counts as style 0
    // and not as a missing one.
    return std::atoi(services.GetInfoString("Tamso_LoadingActivityIndicatorStyle").c_str());
}
}

TamsoAppController::TamsoAppController()
{
    if (s_Shared != nullptr)
        return;
    s_Shared = this;
    SetAppViews(this);
}

TamsoAppController::~TamsoAppController()
{
    // After WillTerminate m_GameCenter is already empty and the seam already cleared; this covers
    // a controller destroyed without that call.
    if (m_GameCenter)
        Seams::Set<GameCenterService>(nullptr);
    StopMotionSensors();
    ReleaseStartupViews();
    // The main display link is a plain pointer to the object m_DisplayLink owns, so it is
    // withdrawn before that member is destroyed. A link registered by someone else is left alone.
    if (GetMainDisplayLink() == m_DisplayLink.get())
        SetMainDisplayLink(nullptr);
    // Only the controller that registered itself in the constructor may clear the shared pointer
    // and the application's views.
    if (s_Shared != this)
        return;
    s_Shared = nullptr;
    SetAppViews(nullptr);
}

TamsoAppController* TamsoAppController::GetShared()
{
    return s_Shared;
}

OwnedPtr<TamsoView, kMemDefault> TamsoAppController::InitTamsoViewImpl()
{
    const Screen* const main = ScreenList::GetMainScreen();
    return TAMSO_NEW_OWNED(TamsoView, kMemDefault)(main != nullptr ? main->GetBounds() : Rectf(0, 0, 0, 0));
}

OwnedPtr<TamsoView, kMemDefault> TamsoAppController::InitTamsoView()
{
    OwnedPtr<TamsoView, kMemDefault> view = InitTamsoViewImpl();
    // Ownership goes to the caller with the returned pointer; m_TamsoView merely refers to the
    // view and is valid as long as the caller keeps it.
    m_TamsoView = view.get();
    ApplyMainScreenScale(view.get());
    view->SetAutoresizingMask(18);
    return view;
}

void TamsoAppController::CreateViewHierarchyImpl()
{
    // InitTamsoView has to have run by now: a null m_TamsoView would make m_RootView null and stop
    // the process at the assertion in CreateViewHierarchy.
    m_RootView = m_TamsoView;
    m_RootController = TAMSO_NEW_OWNED(TamsoDefaultViewController, kMemDefault)();
}

void TamsoAppController::CreateViewHierarchy()
{
    CreateViewHierarchyImpl();
    // An override of CreateViewHierarchyImpl has to set both members; the lines below dereference
    // them unchecked, so a missing one ends the process here with a message.
    Assert(m_RootView != nullptr, "createViewHierarchyImpl must assign _rootView");
    Assert(m_RootController != nullptr, "createViewHierarchyImpl must assign _rootController");
    ApplyMainScreenScale(m_RootView);
    m_RootView->SetAutoresizingMask(18);
    m_RootController->SetWantsFullScreenLayout(true);
    m_RootController->SetView(m_RootView);
    // Whichever override made it, a root controller of the engine's kind drives the engine view.
    if (TamsoViewControllerBase* const engineController = dynamic_cast<TamsoViewControllerBase*>(m_RootController.get()))
        engineController->AssignTamsoView(m_TamsoView);
}

void TamsoAppController::ShowGameUI(Window* window)
{
    window->AddSubview(m_RootView);
    window->SetRootViewController(m_RootController.get());
    window->BringSubviewToFront(m_RootView);
}

void TamsoAppController::OnForcedOrientation(int orientation)
{
    // The engine view is told before the root view is turned and again after the layout, so that
    // WillRotateTo and DidRotate enclose the whole change.
    m_TamsoView->WillRotateTo(orientation);
    ApplyOrientationToView(m_RootView, orientation);
    m_RootView->LayoutSubviews();
    m_TamsoView->DidRotate();
}

void TamsoAppController::CreateViewHierarchyAndSplash()
{
    static bool s_MethodsAdded = false;
    // The method table belongs to the class, not to one controller, so the methods are added once
    // per process.
    if (!s_MethodsAdded)
    {
        AddViewControllerMethods(TamsoDefaultViewController::ClassMethods());
        s_MethodsAdded = true;
    }
    CreateViewHierarchy();
    Window* const window = GetMainWindow();
    window->MakeKeyAndVisible();
    ShowSplashScreen(window);
    // The indicator is given the splash view, so the splash has to exist first;
    // ReleaseStartupViews takes them down in the opposite order.
    ShowActivityIndicator(GetSplashScreen(), LoadingIndicatorStyle());
}

bool TamsoAppController::DidFinishLaunching(Application& application)
{
    Say("-> applicationDidFinishLaunching()");
    // Reading the device orientation starts its notifications.
    if (!IsGeneratingDeviceOrientationNotifications())
        GetDeviceOrientation();
    DisplayManager::Initialize();
    // Needs the Initialize above: before it MainDisplay() returns null, and the result is used
    // unchecked.
    MainDisplay()->CreateView(true, false);
    KeyboardDelegate::Initialize();
    ConnectDeviceInput();
    m_Notifications = std::make_unique<NotificationServices>(application.GetRunLoop(), RemoteRegistrationDef(), this);
    CreateViewHierarchyAndSplash();
    PreStartTamso();
    // The engine start is left to the run loop, so this method can return and post its launch
    // event first. The lambda holds this and the application by reference, so both have to outlive
    // the pending call.
    application.GetRunLoop().PerformAfterDelay([this, &application] { StartTamso(application); }, 0.0);
    PostAppLifecycleEvent(kAppDidFinishLaunching);
    return false;
}

void TamsoAppController::StartTamso(Application& application)
{
    // On failure nothing below runs: there are no social services, no first level and no display
    // link.
    if (!PlayerInitApplication(GetBundlePath().c_str()))
    {
        // The application ends as at any other termination: the engine is cleaned up by its
        // owners, in order, before the process exits with the status.
        application.SetExitStatus(1);
        application.Terminate();
        return;
    }
    m_Social = std::make_unique<SocialService>(SocialServiceDef());
    // GameCenter is built on *m_Social, so the social service is created first and, in
    // WillTerminate, destroyed last.
    m_GameCenter = std::make_unique<GameCenter>(*m_Social, GameCenterDef());
    Seams::Set<GameCenterService>(m_GameCenter.get());
    DisplayManager::Instance().UpdateDisplayListInTamso();
    // The splash controller is still the window's root here, so the engine takes over its
    // orientation before the first level loads. ShowGameAndRunFirstFrame syncs again from the
    // game's own root controller.
    if (const ViewController* const splash = GetMainWindow()->GetRootViewController())
        SyncOrientationFromViewController(*splash);
    PlayerLoadFirstLevel();
    SetEngineStarted(true);
    ShowGameAndRunFirstFrame();
    // Last, so that no display-link frame can come before the level is loaded and the first frame
    // has run.
    StartDisplayLink(application);
}

void TamsoAppController::ShowGameAndRunFirstFrame()
{
    ReleaseStartupViews();
    SyncOrientationFromViewController(*m_RootController);
    m_TamsoView->RecreateGLESSurface();
    ShowGameUI(GetMainWindow());
    // The first step runs with presenting of the main display suppressed; Repaint then steps again
    // with presenting allowed. The engine has therefore stepped twice before the display link
    // starts. The flag must be reset before Repaint, or that frame would be held back too.
    SetMainPresentSuppressed(true);
    PlayerStep();
    SetMainPresentSuppressed(false);
    Repaint();
}

void TamsoAppController::StartDisplayLink(Application& application)
{
    const int rate = GetStartupTargetFrameRate();
    const int interval = StartupDisplayLinkInterval(rate);
    // An interval below 1 stops the process here, before the link is created.
    Assert(interval >= 1, "animationFrameInterval >= 1");
    m_DisplayLink = TAMSO_NEW_OWNED(DisplayLink, kMemDefault)([this] { RepaintDisplayLink(); });
    m_DisplayLink->SetFrameInterval(interval);
    // Registers a plain pointer; m_DisplayLink stays the owner, and the destructor withdraws the
    // registration.
    SetMainDisplayLink(m_DisplayLink.get());
    m_DisplayLink->AddToRunLoop(application.GetRunLoop());
}

void TamsoAppController::Repaint()
{
    DisplayConnection* const main = MainDisplay();
    // Keeps the main surface's context current for the whole frame, including the movie drawn at
    // the end.
    const ScopedCurrentContext current(main->GetSurface().context);
    BindMainFramebuffer(&main->GetSurface());
    // Orientation and surface changes are settled before input and the engine step, so the step
    // draws into a surface of the current size. The movie comes last, on top of the finished
    // frame.
    CheckOrientationRequest();
    m_TamsoView->RecreateGLESSurfaceIfNeeded();
    PlayerUpdateInput();
    PlayerStep();
    DrawFullScreenMovie(*main);
}

void TamsoAppController::DrawFullScreenMovie(DisplayConnection& main)
{
    const MoviePlayerContext* const context = MoviePlayerContext::currentPlayingContext();
    MoviePlayerController* const player = context != nullptr ? context->GetMoviePlayer() : nullptr;
    const TamsoVideoViewController* const controller = context != nullptr ? context->GetMovieController() : nullptr;
    // Without a playing movie whose controller is being presented, the drawing object is dropped,
    // so it does not outlast the movie it was made for.
    if (player == nullptr || controller == nullptr || controller->GetPresentingViewController() == nullptr ||
        main.GetView() == nullptr)
    {
        m_MovieDrawing.reset();
        return;
    }
    // A drawing object is tied to one player, so a change of player needs a new one; with the same
    // player it is kept from frame to frame.
    if (m_MovieDrawing == nullptr || &m_MovieDrawing->GetPlayer() != player)
        m_MovieDrawing = std::make_unique<FullScreenMovieDrawing>(*player);
    const TamsoRenderingSurface& surface = main.GetSurface();
    // With an MSAA or target framebuffer the movie is sized to the render target, otherwise to the
    // system framebuffer. If targetFB is nonzero, the target 480 x 320 and the system size 960 x
    // 640, Draw gets 480 x 320.
    const bool ownTarget = surface.msaaFB != 0 || surface.targetFB != 0;
    m_MovieDrawing->Draw(*main.GetView(), static_cast<int>(ownTarget ? surface.targetW : surface.systemW),
                         static_cast<int>(ownTarget ? surface.targetH : surface.systemH));
    main.Present(true);
}

void TamsoAppController::RepaintDisplayLink()
{
    // While resigned, a tick does nothing: no input, engine step or presenting.
    if (IsAppResigned())
        return;
    Repaint();
    DisplayManager::Instance().PresentAllButMain();
    // Presenting the other displays can leave another framebuffer bound, so the main one is bound
    // again for whatever runs before the next tick.
    BindMainFramebuffer(&MainDisplay()->GetSurface());
}

void TamsoAppController::DidReceiveLocalNotification(const LocalNotification& notification)
{
    // Observers in the notification center are served first, then the notification is forwarded.
    // The payload is the address of the caller's object, so an observer that needs it later has to
    // copy it.
    NotificationCenter::GetDefault().Post("kTamsoDidReceiveLocalNotification", this, &notification);
    ForwardLocalNotification(notification);
}

void TamsoAppController::DidReceiveRemoteNotification(const PropertyList& userInfo)
{
    NotificationCenter::GetDefault().Post("kTamsoDidReceiveRemoteNotification", this, &userInfo);
    ForwardRemoteNotification(userInfo);
}

void TamsoAppController::DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken)
{
    NotificationCenter::GetDefault().Post("kTamsoDidRegisterForRemoteNotificationsWithDeviceToken", this, &deviceToken);
    ForwardDeviceToken(deviceToken);
}

void TamsoAppController::DidFailToRegisterForRemoteNotifications(const NotificationError& error)
{
    NotificationCenter::GetDefault().Post("kTamsoDidFailToRegisterForRemoteNotificationsWithError", this, &error);
    ForwardRegistrationError(error);
}

bool TamsoAppController::OpenURL(const char* url, const char* sourceApplication, const void* annotation)
{
    // Holds just the values that were given: with a null annotation it has at most two entries. It
    // is a local object, so observers must not keep its address after the post.
    NotificationUserInfo info;
    info.entries.reserve(3);
    if (url != nullptr)
        info.Add("url", url);
    if (sourceApplication != nullptr)
        info.Add("sourceApplication", sourceApplication);
    if (annotation != nullptr)
        info.Add("annotation", annotation);
    NotificationCenter::GetDefault().Post("kTamsoOnOpenURL", this, &info);
    // True whatever the observers do with the URL, as the post reports nothing back.
    return true;
}

void TamsoAppController::WillResignActive(Application&)
{
    Say("-> applicationWillResignActive()");
    // The movie is stopped and the engine paused before the resigned flag makes RepaintDisplayLink
    // skip its frames.
    StopFullScreenMovie();
    SetPause(true);
    SetAppResigned(true);
    PostAppLifecycleEvent(kAppWillResignActive);
}

void TamsoAppController::DidBecomeActive(Application&)
{
    Say("-> applicationDidBecomeActive()");
    // The flag is tested before it is cleared: an activation that follows no resignation leaves
    // the engine's pause state as it is.
    if (IsAppResigned())
        SetPause(false);
    SetAppResigned(false);
    PostAppLifecycleEvent(kAppDidBecomeActive);
}

void TamsoAppController::DidEnterBackground(Application&)
{
    Say("-> applicationDidEnterBackground()");
    PostAppLifecycleEvent(kAppDidEnterBackground);
}

void TamsoAppController::WillEnterForeground(Application&)
{
    Say("-> applicationWillEnterForeground()");
    // The view may not exist yet. The surface is brought up to date before the lifecycle event
    // goes out, so its listeners find it ready.
    if (m_TamsoView != nullptr)
        m_TamsoView->RecreateGLESSurfaceIfNeeded();
    PostAppLifecycleEvent(kAppWillEnterForeground);
}

void TamsoAppController::DidReceiveMemoryWarning(Application&)
{
    Say("WARNING -> applicationDidReceiveMemoryWarning()");
}

void TamsoAppController::WillTerminate(Application&)
{
    Say("-> applicationWillTerminate()");
    // Posted while the services and the engine still exist, so that listeners can use them.
    PostAppLifecycleEvent(kAppWillTerminate);
    // The seam is cleared before the object behind it goes, then GameCenter before the social
    // service it refers to, and the engine last. Resetting an empty pointer does nothing, so this
    // also works when StartTamso failed before creating them.
    Seams::Set<GameCenterService>(nullptr);
    m_GameCenter.reset();
    m_Social.reset();
    PlayerTerminate();
}

Window* TamsoAppController::GetMainWindow() const
{
    DisplayConnection* const main = MainDisplay();
    // Null before the main display exists. CreateViewHierarchyAndSplash and StartTamso use the
    // result unchecked, so they have to run after the display is created.
    return main != nullptr ? main->GetWindow() : nullptr;
}

void ReleaseStartupViews()
{
    // The indicator goes first because it was shown on the splash view, which HideSplashScreen
    // deletes. This runs at the first frame and again from the controller's destructor, which
    // covers a start that never reached that frame.
    HideActivityIndicator();
    HideSplashScreen();
}
