#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "Classes/Display/GLESHelper.h"
#include "Platform/Display/GLView.h"
#include "Platform/Display/Screen.h"
#include "Runtime/Allocator/OwnedPtr.h"

class IFramePresenter;
class Window;

// Where the touches that reach an engine view go: the touch table sets itself as it starts.
class IEngineViewTouches
{
public:
    virtual void ProcessTouches(const TouchSet& changed, const TouchSet& all) = 0;

protected:
    ~IEngineViewTouches() = default;
};

// Null drops them. Main thread only.
void SetEngineViewTouches(IEngineViewTouches* touches);

// The engine's GL view on the main screen: it notices size changes, takes part in rotation,
// rebuilds the main surface from the player and quality settings and hands the touches that
// reach it on (SetEngineViewTouches).
class TamsoView : public GLView
{
public:
    explicit TamsoView(const Rectf& frame);

    void LayoutSubviews() override;
    void TouchesBegan(const TouchSet& touches, const TouchSet& all) override;
    void TouchesMoved(const TouchSet& touches, const TouchSet& all) override;
    void TouchesEnded(const TouchSet& touches, const TouchSet& all) override;
    void TouchesCancelled(const TouchSet& touches, const TouchSet& all) override;
    void WillRotateTo(int orientation);
    void DidRotate();
    int GetContentOrientation() const { return m_CurOrientation; }
    bool NeedsRecreate() const { return m_RecreateView; }

    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();

private:
    // What a rebuild asked for from the settings, and the surface it made once the render
    // delegate had changed the parameters.
    struct SurfaceRebuild
    {
        RenderingSurfaceParams requested;
        RenderingSurfaceParams built;
    };

    float m_SurfaceWidth;
    float m_SurfaceHeight;
    int m_CurOrientation = 1;
    bool m_RecreateView = false;
    std::optional<SurfaceRebuild> m_LastRebuild;
};

// One connected screen: its window, its view and the rendering surface it presents.
class DisplayConnection
{
public:
    explicit DisplayConnection(Screen* screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Makes the window and view once: a TamsoView on the main screen, else a GL view (for
    // rendering) or a plain view.
    DisplayConnection* CreateView(bool useForRendering, bool showRightAway = true);
    void ShouldShowWindow(bool show);
    // Makes the surface's context when it has none, in the share group of the given context.
    void CreateContext(const GLContext* share);
    void RecreateSurface(const RenderingSurfaceParams& params);
    // Resolve, blit and discard, show the drawable, then apply a requested resolution. A frame
    // that drew nothing (frameDrawn false) leaves the screen showing the last one, without a GL
    // or EGL call, unless a frame sink of the drawable waits for a frame.
    void Present(bool frameDrawn = true);
    void RequestRenderingResolution(float width, float height);

    Screen* GetScreen() const { return m_Screen; }
    Window* GetWindow() const { return m_Window.get(); }
    View* GetView() const { return m_View.get(); }
    // The main screen's view; null on the others.
    TamsoView* GetTamsoView() const { return m_TamsoView; }
    TamsoRenderingSurface& GetSurface() { return m_Surface; }
    int GetScreenWidth() const { return static_cast<int>(m_ScreenWidth); }
    int GetScreenHeight() const { return static_cast<int>(m_ScreenHeight); }
    bool NeedsRecreateSurface() const { return m_NeedRecreateSurface; }
    std::pair<float, float> GetRequestedRenderingSize() const { return {m_RequestedWidth, m_RequestedHeight}; }

private:
    void MeasureScreenSize();

    Screen* m_Screen;
    OwnedPtr<Window, kMemDefault> m_Window;
    OwnedPtr<View, kMemDefault> m_View;
    TamsoView* m_TamsoView = nullptr;
    float m_ScreenWidth = 0.0f;
    float m_ScreenHeight = 0.0f;
    TamsoRenderingSurface m_Surface;
    bool m_NeedRecreateSurface = false;
    float m_RequestedWidth = -1.0f;
    float m_RequestedHeight = -1.0f;
};

// One connection per connected screen; follows connects and disconnects and tells the
// scripts the display list. Main thread only.
class DisplayManager : public ScreenObserver
{
public:
    static void Initialize();
    static DisplayManager& Instance();
    // The instance, or null before the first Initialize or Instance.
    static DisplayManager* GetInstanceIfCreated();
    // Tears every connection down (process end and tests).
    static void Release();

    int GetDisplayCount() const { return static_cast<int>(m_Connections.size()); }
    DisplayConnection* GetDisplay(const Screen* screen) const;
    bool IsDisplayAvailable(const Screen* screen) const { return GetDisplay(screen) != nullptr; }
    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }

    void UpdateDisplayListInTamso();
    void PresentAll();
    void PresentAllButMain();

    void ScreenDidConnect(Screen& screen) override;
    void ScreenDidDisconnect(Screen& screen) override;

    ~DisplayManager() override;

private:
    DisplayManager();
    void RegisterScreen(Screen* screen);

    typedef std::pair<const Screen*, OwnedPtr<DisplayConnection, kMemDefault>> Entry;
    std::vector<Entry, stl_allocator<Entry, kMemDefault>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The functions the engine's display API calls; screens are the scripts' display handles.
bool DisplayAvailable(const Screen* screen);
void ActivateDisplayForRendering(DisplayConnection* connection);
void GetDisplaySystemResolution(const Screen* screen, unsigned* width, unsigned* height);
void GetDisplayRenderBuffers(const Screen* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth);
void SetDisplayRenderingResolution(const Screen* screen, unsigned width, unsigned height);
void ResetCamerasTargetingBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth);
void UpdateDisplayListInEngine();

// While set, the engine's present of the main display is skipped.
bool IsMainPresentSuppressed();
void SetMainPresentSuppressed(bool suppressed);

// The application layer's part of the engine's present: the main display, unless its present
// is suppressed or the application has resigned active; a frame the device drew nothing into
// leaves the screen as it is.
void PresentMainDisplay();
// Given to the graphics device when it is made: its presents show the main display.
IFramePresenter& GetMainDisplayPresenter();
