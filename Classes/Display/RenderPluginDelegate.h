#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

struct TamsoRenderingSurface;
struct RenderingSurfaceParams;

// What a native rendering plug-in hears about the main display. Every message but the first
// is optional: the defaults do nothing.
class RenderPluginDelegate
{
public:
    virtual ~RenderPluginDelegate();

    // Once, before the main surface is first built; the record stays valid for the process.
    virtual void MainDisplayInited(TamsoRenderingSurface* surface);
    // The parameters may be changed before the main surface is rebuilt with them.
    virtual void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    virtual void OnOrientationChange(int) {}
    // The frame's multisample resolve and screenshot are done; it is about to be presented.
    virtual void OnFrameResolved() {}

    // Application lifecycle, once registered as a listener.
    virtual void DidFinishLaunching() {}
    virtual void DidBecomeActive() {}
    virtual void WillResignActive() {}
    virtual void DidEnterBackground() {}
    virtual void WillEnterForeground() {}
    virtual void WillTerminate() {}
    // Sent by an owner that drives its delegates itself; the application never sends them.
    virtual void OnDidBecomeActive() {}
    virtual void OnWillResignActive() {}
    virtual void OnDidReceiveMemoryWarning() {}
    virtual void OnWillTerminate() {}

    TamsoRenderingSurface* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    TamsoRenderingSurface* m_MainDisplaySurface = nullptr;
};

typedef std::vector<RenderPluginDelegate*, stl_allocator<RenderPluginDelegate*, kMemDefault>> RenderDelegateArray;

// Fans every display message and every message of a driving owner out to its delegates in array
// order. The lifecycle events are not fanned out: each element hears them as its own listener.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    const RenderDelegateArray& GetDelegateArray() const { return m_Delegates; }
    void SetDelegateArray(const RenderDelegateArray& delegates) { m_Delegates = delegates; }

    void MainDisplayInited(TamsoRenderingSurface* surface) override;
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void OnAfterMainDisplaySurfaceRecreate() override;
    void OnOrientationChange(int orientation) override;
    void OnFrameResolved() override;
    void OnDidBecomeActive() override;
    void OnWillResignActive() override;
    void OnDidReceiveMemoryWarning() override;
    void OnWillTerminate() override;

private:
    template<class... Args>
    void CallOnArray(void (RenderPluginDelegate::*message)(Args...), Args... args);

    RenderDelegateArray m_Delegates;
};

enum AppLifecycleEvent
{
    kAppDidFinishLaunching,
    kAppDidBecomeActive,
    kAppWillResignActive,
    kAppDidEnterBackground,
    kAppWillEnterForeground,
    kAppWillTerminate
};

// The application controller's render delegate, when there is one, gets the message.
void NotifyRenderDelegate(void (RenderPluginDelegate::*message)());
void NotifyRenderDelegateWithArg(void (RenderPluginDelegate::*message)(int), int argument);
void NotifyRenderDelegateWithArg(void (RenderPluginDelegate::*message)(RenderingSurfaceParams*),
                                 RenderingSurfaceParams* argument);

// Listeners hear the application's lifecycle events; the application posts them.
void RegisterAppLifecycleListener(RenderPluginDelegate* listener);
void UnregisterAppLifecycleListener(RenderPluginDelegate* listener);
void PostAppLifecycleEvent(AppLifecycleEvent event);
