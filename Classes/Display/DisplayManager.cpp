#include "Classes/Display/DisplayManager.h"

#include <algorithm>
#include <cmath>

#include "Classes/Base/FrameState.h"
#include "Classes/Display/AppEngineServices.h"
#include "Classes/Display/OrientationSupport.h"
#include "Classes/Display/RenderPluginDelegate.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Platform/Display/Window.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/FramePresenter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/Log.h"

namespace
{
DisplayManager* s_DisplayManager = nullptr;
bool s_PresentSuppressed = false;
IEngineViewTouches* s_EngineViewTouches = nullptr;

void HandOnTouches(const TouchSet& touches, const TouchSet& all)
{
    if (s_EngineViewTouches != nullptr)
        s_EngineViewTouches->ProcessTouches(touches, all);
}

RenderingSurfaceParams SettingsParams(int samples, int width, int height)
{
    AppEngineServices& services = GetAppEngineServices();
    RenderingSurfaceParams params;
    params.msaaSampleCount = samples;
    params.renderW = width;
    params.renderH = height;
    params.use32bitColor = services.Use32BitDisplayBuffer();
    params.use24bitDepth = services.Use24BitDepthBuffer();
    params.useCVTextureCache = false;
    return params;
}

bool SameSurfaceShape(const RenderingSurfaceParams& a, const RenderingSurfaceParams& b)
{
    return a.msaaSampleCount == b.msaaSampleCount && a.renderW == b.renderW && a.renderH == b.renderH &&
           a.use32bitColor == b.use32bitColor && a.use24bitDepth == b.use24bitDepth &&
           a.useCVTextureCache == b.useCVTextureCache;
}

// Whether the surface is what building it with these parameters made of it.
bool SurfaceHasShape(const TamsoRenderingSurface& surface, const RenderingSurfaceParams& params)
{
    const uint32_t width = params.renderW > 0 ? static_cast<uint32_t>(params.renderW) : surface.systemW;
    const uint32_t height = params.renderH > 0 ? static_cast<uint32_t>(params.renderH) : surface.systemH;
    return surface.use32bitColor == params.use32bitColor && surface.use24bitDepth == params.use24bitDepth &&
           surface.targetW == width && surface.targetH == height &&
           (!IsGLESMSAASupported() || surface.msaaSamples == params.msaaSampleCount);
}

DisplayConnection* ConnectionOf(const Screen* screen)
{
    return s_DisplayManager != nullptr ? s_DisplayManager->GetDisplay(screen) : nullptr;
}
}

void SetEngineViewTouches(IEngineViewTouches* touches)
{
    s_EngineViewTouches = touches;
}

TamsoView::TamsoView(const Rectf& frame) : GLView(frame), m_SurfaceWidth(frame.width), m_SurfaceHeight(frame.height)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
}

void TamsoView::LayoutSubviews()
{
    const Rectf& bounds = GetBounds();
    if (bounds.width == m_SurfaceWidth && bounds.height == m_SurfaceHeight)
        return;
    m_SurfaceWidth = bounds.width;
    m_SurfaceHeight = bounds.height;
    m_RecreateView = true;
}

void TamsoView::TouchesBegan(const TouchSet& touches, const TouchSet& all)
{
    HandOnTouches(touches, all);
}

void TamsoView::TouchesMoved(const TouchSet& touches, const TouchSet& all)
{
    HandOnTouches(touches, all);
}

void TamsoView::TouchesEnded(const TouchSet& touches, const TouchSet& all)
{
    HandOnTouches(touches, all);
}

void TamsoView::TouchesCancelled(const TouchSet& touches, const TouchSet& all)
{
    HandOnTouches(touches, all);
}

void TamsoView::WillRotateTo(int orientation)
{
    m_CurOrientation = orientation;
    NotifyRenderDelegateWithArg(&RenderPluginDelegate::OnOrientationChange, orientation);
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->SetCurrentOrientation(static_cast<ScreenOrientation>(orientation));
    SetContentOrientation(orientation);
}

void TamsoView::DidRotate()
{
    if (!m_RecreateView)
        return;
    RecreateGLESSurface();
    GetAppEngineServices().PlayerStep();
}

void TamsoView::RecreateGLESSurfaceIfNeeded()
{
    int width = 0, height = 0;
    GetScreenManagerResolution(&width, &height);
    const int samples = GetAntiAliasingLevel(0);
    const TamsoRenderingSurface& surface = DisplayManager::Instance().GetMainDisplay()->GetSurface();
    const RenderingSurfaceParams settings = SettingsParams(samples, width, height);
    // The render delegate may have changed what the last rebuild asked for: while the settings
    // ask for the same again and the surface is still the one that rebuild made, it stays.
    const bool asLastRebuilt = m_LastRebuild && SameSurfaceShape(m_LastRebuild->requested, settings) &&
                               SurfaceHasShape(surface, m_LastRebuild->built);
    if (m_RecreateView || (!SurfaceHasShape(surface, settings) && !asLastRebuilt))
        RecreateGLESSurface();
}

void TamsoView::RecreateGLESSurface()
{
    if (IsGLESReady())
    {
        int width = 0, height = 0;
        GetScreenManagerResolution(&width, &height);
        const RenderingSurfaceParams requested = SettingsParams(GetAntiAliasingLevel(0), width, height);
        RenderingSurfaceParams params = requested;
        NotifyRenderDelegateWithArg(&RenderPluginDelegate::OnBeforeMainDisplaySurfaceRecreate, &params);
        DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
        main->RecreateSurface(params);
        m_LastRebuild = SurfaceRebuild{requested, params};
        NotifyRenderDelegate(&RenderPluginDelegate::OnAfterMainDisplaySurfaceRecreate);
        AppEngineServices& services = GetAppEngineServices();
        if (services.IsEngineStarted())
        {
            // A frame goes into the new surface unseen, so that the next present has content.
            s_PresentSuppressed = true;
            BindMainFramebuffer(&main->GetSurface());
            services.PlayerStep();
            FinishRendering();
            s_PresentSuppressed = false;
        }
    }
    m_RecreateView = false;
}

DisplayConnection::DisplayConnection(Screen* screen) : m_Screen(screen)
{
    m_Screen->SetCurrentMode(m_Screen->GetPreferredMode());
    m_Screen->SetOverscanCompensation(kOverscanCompensationNone);
    m_ScreenWidth = static_cast<float>(m_Screen->GetCurrentMode().width);
    m_ScreenHeight = static_cast<float>(m_Screen->GetCurrentMode().height);
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface.context != nullptr)
    {
        DestroySystemRenderingSurface(&m_Surface);
        DestroyRenderingSurface(&m_Surface);
        DestroySharedDepthbuffer(&m_Surface);
        DestroyEngineRenderBuffers(&m_Surface);
        ReleaseGLContext(m_Surface.context);
        m_Surface = TamsoRenderingSurface();
    }
}

DisplayConnection* DisplayConnection::CreateView(bool useForRendering, bool showRightAway)
{
    if (m_View != nullptr)
        return this;
    m_Window = TAMSO_NEW_OWNED(Window, kMemDefault)(m_Screen->GetBounds());
    m_Window->SetScreen(m_Screen);
    if (m_Screen == ScreenList::GetMainScreen())
    {
        OwnedPtr<TamsoView, kMemDefault> view = GetAppEngineServices().InitTamsoView();
        m_TamsoView = view.get();
        m_View = std::move(view);
    }
    else
    {
        if (useForRendering)
            m_View = TAMSO_NEW_OWNED(GLView, kMemDefault)(m_Screen->GetBounds());
        else
            m_View = TAMSO_NEW_OWNED(View, kMemDefault)(m_Screen->GetBounds());
        m_View->SetContentScaleFactor(m_Screen->GetScale());
    }
    if (showRightAway)
    {
        m_Window->AddSubview(m_View.get());
        m_Window->MakeKeyAndVisible();
    }
    MeasureScreenSize();
    return this;
}

void DisplayConnection::MeasureScreenSize()
{
    if (m_View == nullptr)
        return;
    const Rectf& bounds = m_View->GetBounds();
    m_ScreenWidth = std::round(bounds.width) * m_Screen->GetScale();
    m_ScreenHeight = std::round(bounds.height) * m_Screen->GetScale();
}

void DisplayConnection::ShouldShowWindow(bool show)
{
    if (m_Window == nullptr)
        return;
    m_Window->SetHidden(!show);
    m_Window->SetScreen(show ? m_Screen : nullptr);
}

void DisplayConnection::CreateContext(const GLContext* share)
{
    if (m_Surface.context != nullptr)
        return;
    m_Surface.layer = m_View != nullptr ? m_View->GetGLLayer() : nullptr;
    m_Surface.context = CreateGLContext(share);
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
    CreateContext(main != nullptr ? main->GetSurface().context : nullptr);
    MeasureScreenSize();
    UpdateRenderingSurface(&m_Surface, params, static_cast<unsigned>(m_ScreenWidth), static_cast<unsigned>(m_ScreenHeight));
}

void DisplayConnection::Present(bool frameDrawn)
{
    if (m_Surface.context == nullptr)
        return;
    if (frameDrawn || (m_Surface.layer != nullptr && m_Surface.layer->WantsFrame()))
    {
        DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
        PreparePresentRenderingSurface(&m_Surface, main != nullptr ? main->GetSurface().context : m_Surface.context);
        ScopedCurrentContext scope(m_Surface.context);
        GLESCHK(GetGLES2Api().BindRenderbuffer(GL_RENDERBUFFER, m_Surface.systemColorRB));
        if (m_Surface.layer != nullptr)
            m_Surface.layer->Present(m_Surface.systemFB);
    }
    if (!m_NeedRecreateSurface)
        return;
    RenderingSurfaceParams params;
    params.msaaSampleCount = m_Surface.msaaSamples;
    params.renderW = static_cast<int32_t>(m_RequestedWidth);
    params.renderH = static_cast<int32_t>(m_RequestedHeight);
    params.use32bitColor = m_Surface.use32bitColor;
    params.use24bitDepth = m_Surface.use24bitDepth;
    params.useCVTextureCache = false;
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    m_RequestedWidth = static_cast<float>(m_Surface.targetW);
    m_RequestedHeight = static_cast<float>(m_Surface.targetH);
}

void DisplayConnection::RequestRenderingResolution(float width, float height)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

DisplayManager::DisplayManager()
{
    ScreenList::AddObserver(this);
    m_Connections.reserve(1);
    for (Screen* screen : ScreenList::GetScreens())
        RegisterScreen(screen);
    if (m_Connections.empty() && ScreenList::GetMainScreen() != nullptr)
        RegisterScreen(ScreenList::GetMainScreen());
    m_MainDisplay = GetDisplay(ScreenList::GetMainScreen());
}

DisplayManager::~DisplayManager()
{
    ScreenList::RemoveObserver(this);
}

void DisplayManager::Initialize()
{
    if (s_DisplayManager != nullptr)
    {
        ErrorString("[DisplayManager Initialize] called after creating handler");
        return;
    }
    s_DisplayManager = TAMSO_NEW(DisplayManager, kMemDefault)();
}

DisplayManager& DisplayManager::Instance()
{
    if (s_DisplayManager == nullptr)
        s_DisplayManager = TAMSO_NEW(DisplayManager, kMemDefault)();
    return *s_DisplayManager;
}

DisplayManager* DisplayManager::GetInstanceIfCreated()
{
    return s_DisplayManager;
}

void DisplayManager::Release()
{
    TAMSO_DELETE(s_DisplayManager, kMemDefault);
    s_DisplayManager = nullptr;
}

void DisplayManager::RegisterScreen(Screen* screen)
{
    m_Connections.emplace_back(screen, TAMSO_NEW_OWNED(DisplayConnection, kMemDefault)(screen));
}

DisplayConnection* DisplayManager::GetDisplay(const Screen* screen) const
{
    for (const Entry& entry : m_Connections)
    {
        if (entry.first == screen)
            return entry.second.get();
    }
    return nullptr;
}

void DisplayManager::UpdateDisplayListInTamso()
{
    UpdateDisplayListInEngine();
}

void DisplayManager::PresentAll()
{
    for (const Entry& entry : m_Connections)
        entry.second->Present();
}

void DisplayManager::PresentAllButMain()
{
    for (const Entry& entry : m_Connections)
    {
        if (entry.second.get() != m_MainDisplay)
            entry.second->Present();
    }
}

void DisplayManager::ScreenDidConnect(Screen& screen)
{
    RegisterScreen(&screen);
    UpdateDisplayListInTamso();
}

void DisplayManager::ScreenDidDisconnect(Screen& screen)
{
    DisplayConnection* const connection = GetDisplay(&screen);
    if (connection != nullptr && connection->GetSurface().systemFB != 0)
        ResetCamerasTargetingBuffers(connection->GetSurface().tamsoColorBuffer, connection->GetSurface().tamsoDepthBuffer);
    if (connection != nullptr && connection != m_MainDisplay)
    {
        m_Connections.erase(std::find_if(m_Connections.begin(), m_Connections.end(),
                                         [&screen](const Entry& entry) { return entry.first == &screen; }));
    }
    UpdateDisplayListInTamso();
}

bool DisplayAvailable(const Screen* screen)
{
    return ConnectionOf(screen) != nullptr;
}

void ActivateDisplayForRendering(DisplayConnection* connection)
{
    if (connection == nullptr)
        return;
    if (connection->GetView() == nullptr)
        connection->CreateView(true);
    if (connection->GetSurface().systemFB != 0)
        return;
    connection->RecreateSurface(SettingsParams(0, -1, -1));
    DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
    if (main != nullptr && main->GetSurface().context != nullptr)
    {
        main->GetSurface().context->MakeCurrent();
        BindMainFramebuffer(&main->GetSurface());
    }
}

void GetDisplaySystemResolution(const Screen* screen, unsigned* width, unsigned* height)
{
    DisplayConnection* const connection = ConnectionOf(screen);
    ActivateDisplayForRendering(connection);
    *width = connection != nullptr ? connection->GetSurface().systemW : 0;
    *height = connection != nullptr ? connection->GetSurface().systemH : 0;
}

void GetDisplayRenderBuffers(const Screen* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth)
{
    DisplayConnection* const connection = ConnectionOf(screen);
    ActivateDisplayForRendering(connection);
    if (color != nullptr)
        *color = connection != nullptr ? connection->GetSurface().tamsoColorBuffer : RenderSurfaceHandle();
    if (depth != nullptr)
        *depth = connection != nullptr ? connection->GetSurface().tamsoDepthBuffer : RenderSurfaceHandle();
}

void SetDisplayRenderingResolution(const Screen* screen, unsigned width, unsigned height)
{
    DisplayConnection* const connection = ConnectionOf(screen);
    if (connection == nullptr)
        return;
    ActivateDisplayForRendering(connection);
    if (connection == DisplayManager::Instance().GetMainDisplay())
        RequestMainResolution(width, height);
    else
        connection->RequestRenderingResolution(static_cast<float>(width), static_cast<float>(height));
}

void ResetCamerasTargetingBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    GLESCHK(GetGLES2Api().Finish());
    GetAppEngineServices().ResetCamerasTargetingBuffers(color, depth);
}

void UpdateDisplayListInEngine()
{
    AppEngineServices& services = GetAppEngineServices();
    services.RaiseDisplaysUpdatedEvent();
    std::vector<Screen*, stl_allocator<Screen*, kMemTempAlloc>> available;
    for (Screen* screen : ScreenList::GetScreens())
    {
        if (DisplayAvailable(screen))
            available.push_back(screen);
    }
    services.RecreateDisplayList(available.data(), static_cast<int>(available.size()));
}

bool IsMainPresentSuppressed()
{
    return s_PresentSuppressed;
}

void SetMainPresentSuppressed(bool suppressed)
{
    s_PresentSuppressed = suppressed;
}

void PresentMainDisplay()
{
    if (IsMainPresentSuppressed() || IsAppResigned())
        return;
    DisplayManager* const manager = DisplayManager::GetInstanceIfCreated();
    if (DisplayConnection* const main = manager != nullptr ? manager->GetMainDisplay() : nullptr)
        main->Present(!IsGfxDeviceAvailable() || GetGfxDevice().HasDrawnSincePresent());
}

namespace
{
class MainDisplayPresenter final : public IFramePresenter
{
public:
    void PresentFrame() override { PresentMainDisplay(); }
};

constinit MainDisplayPresenter s_MainDisplayPresenter;
}

IFramePresenter& GetMainDisplayPresenter()
{
    return s_MainDisplayPresenter;
}
