/*
 * Delivers display messages and application lifecycle events to native rendering plug-ins. Display
 * messages go to the application's single render delegate, which may be an array delegate that
 * repeats them to its elements. Lifecycle events go to a shared list of listeners, which a
 * delegate joins when it is given the main display surface and leaves when it is destroyed. The
 * list holds plain pointers and owns none of them.
 */
#include "Classes/Display/RenderPluginDelegate.h"

#include <algorithm>

#include "Classes/Display/AppEngineServices.h"
#include "Runtime/Utilities/Log.h"

namespace
{
RenderDelegateArray& Listeners()
{
    // Built on the first call, so registering works even during static initialization elsewhere.
    static RenderDelegateArray listeners;
    return listeners;
}
}

RenderPluginDelegate::~RenderPluginDelegate()
{
    // Keeps the list from holding a pointer to a destroyed delegate.
    UnregisterAppLifecycleListener(this);
}

// An override has to call this version to keep the surface and to hear lifecycle events. Calling
// it twice does not register the delegate twice.
void RenderPluginDelegate::MainDisplayInited(TamsoRenderingSurface* surface)
{
    m_MainDisplaySurface = surface;
    RegisterAppLifecycleListener(this);
}

// Calls through a member pointer are still virtual, so each element's override runs. A null
// element is reported and skipped, and the rest still get the message. The loop walks m_Delegates
// itself, so the array must not be replaced while a message is going out.
template<class... Args>
void RenderPluginArrayDelegate::CallOnArray(void (RenderPluginDelegate::*message)(Args...), Args... args)
{
    for (RenderPluginDelegate* delegate : m_Delegates)
    {
        if (delegate == nullptr)
        {
            ErrorString("only render delegates can be added to RenderPluginArrayDelegate");
            continue;
        }
        (delegate->*message)(args...);
    }
}

void RenderPluginArrayDelegate::MainDisplayInited(TamsoRenderingSurface* surface)
{
    RenderPluginDelegate::MainDisplayInited(surface);
    CallOnArray(&RenderPluginDelegate::MainDisplayInited, surface);
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    // All elements receive the same parameters, so a later one sees the changes of those before
    // it.
    CallOnArray(&RenderPluginDelegate::OnBeforeMainDisplaySurfaceRecreate, params);
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    CallOnArray(&RenderPluginDelegate::OnAfterMainDisplaySurfaceRecreate);
}

void RenderPluginArrayDelegate::OnOrientationChange(int orientation)
{
    CallOnArray(&RenderPluginDelegate::OnOrientationChange, orientation);
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    CallOnArray(&RenderPluginDelegate::OnFrameResolved);
}

void RenderPluginArrayDelegate::OnDidBecomeActive()
{
    CallOnArray(&RenderPluginDelegate::OnDidBecomeActive);
}

void RenderPluginArrayDelegate::OnWillResignActive()
{
    CallOnArray(&RenderPluginDelegate::OnWillResignActive);
}

void RenderPluginArrayDelegate::OnDidReceiveMemoryWarning()
{
    CallOnArray(&RenderPluginDelegate::OnDidReceiveMemoryWarning);
}

void RenderPluginArrayDelegate::OnWillTerminate()
{
    CallOnArray(&RenderPluginDelegate::OnWillTerminate);
}

void NotifyRenderDelegate(void (RenderPluginDelegate::*message)())
{
    if (RenderPluginDelegate* const delegate = GetAppEngineServices().GetRenderDelegate())
        (delegate->*message)();
}

void NotifyRenderDelegateWithArg(void (RenderPluginDelegate::*message)(int), int argument)
{
    if (RenderPluginDelegate* const delegate = GetAppEngineServices().GetRenderDelegate())
        (delegate->*message)(argument);
}

void NotifyRenderDelegateWithArg(void (RenderPluginDelegate::*message)(RenderingSurfaceParams*),
                                 RenderingSurfaceParams* argument)
{
    if (RenderPluginDelegate* const delegate = GetAppEngineServices().GetRenderDelegate())
        (delegate->*message)(argument);
}

void RegisterAppLifecycleListener(RenderPluginDelegate* listener)
{
    RenderDelegateArray& listeners = Listeners();
    // Null and repeated listeners are dropped, so an event reaches a listener once.
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void UnregisterAppLifecycleListener(RenderPluginDelegate* listener)
{
    RenderDelegateArray& listeners = Listeners();
    // Does nothing for a listener that was never registered.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void PostAppLifecycleEvent(AppLifecycleEvent event)
{
    // Indexed by the event's value, so the order must match AppLifecycleEvent:
    // kAppWillResignActive is 2 and picks the third entry.
    static void (RenderPluginDelegate::*const kMessages[])() = {
        &RenderPluginDelegate::DidFinishLaunching, &RenderPluginDelegate::DidBecomeActive,
        &RenderPluginDelegate::WillResignActive,   &RenderPluginDelegate::DidEnterBackground,
        &RenderPluginDelegate::WillEnterForeground, &RenderPluginDelegate::WillTerminate};
    // Iterates over a copy, because a listener may register or unregister others while handling
    // the event, which would invalidate iterators into the shared list.
    const RenderDelegateArray listeners = Listeners();
    for (RenderPluginDelegate* listener : listeners)
        (listener->*kMessages[event])();
}
