/*
 * Runs interstitial ads behind opaque handles, and pauses the engine from Show until the finished
 * callback. Destroying a handle only appends it to a locked list; ReleaseDroppedInterstitials
 * later deletes the entries that are off screen.
 */
#include "Classes/InterstitialAd.h"

#include <algorithm>
#include <vector>

#include "Classes/AppEngineInterface.h"
#include "Classes/Advertising.h"
#include "Classes/DeviceInfo.h"
#include "Classes/FrameDriver.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"

namespace
{
typedef std::vector<TamsoInterstitialAd*, stl_allocator<TamsoInterstitialAd*, kMemNetwork>> InterstitialList;

// A function-local static is built on first use, so no caller depends on the order of static
// initialization.
Mutex& ReleaseLock()
{
    static Mutex s_Lock;
    return s_Lock;
}

// Released by their scripts; guarded by ReleaseLock.
InterstitialList& Released()
{
    static InterstitialList s_Released;
    return s_Released;
}

TamsoInterstitialAd* FromHandle(void* handle)
{
    return static_cast<TamsoInterstitialAd*>(handle);
}
}

TamsoInterstitialAd::TamsoInterstitialAd(bool autoReload) : m_Interstitial(GetAdService(), *this), m_AutoReload(autoReload)
{
    // Loading starts in the body, when m_AutoReload is set too; InterstitialFinished reads it.
    m_Interstitial.Load();
}

void TamsoInterstitialAd::Show()
{
    // Only InterstitialFinished lifts the pause, so pausing with nothing to present would leave
    // the engine stopped.
    if (!m_Interstitial.IsLoaded())
        return;
    SetPause(true);
    m_Interstitial.Present();
}

void TamsoInterstitialAd::InterstitialLoaded()
{
    QueueInterstitialLoadedEvent();
}

void TamsoInterstitialAd::InterstitialFinished()
{
    SetPause(false);
    if (m_AutoReload)
        m_Interstitial.Load();
    else
        m_Interstitial.Unload();
}

bool IsInterstitialAvailable()
{
    static const bool s_AtLeast4_3 = IsSystemVersionAtLeast("4.3");
    return s_AtLeast4_3 && InterfaceState::GetIdiom() == kUserInterfaceIdiomPad;
}

void* CreateInterstitialAd(bool autoReload)
{
    if (!IsInterstitialAvailable())
    {
        PrintConsole("ADInterstitialAd is not available.\n");
        return nullptr;
    }
    return TAMSO_NEW(TamsoInterstitialAd, kMemNetwork)(autoReload);
}

bool IsInterstitialAdLoaded(void* handle)
{
    return handle != nullptr && FromHandle(handle)->IsLoaded();
}

void ShowInterstitialAd(void* handle)
{
    if (handle != nullptr)
        FromHandle(handle)->Show();
}

void DestroyInterstitialAd(void* handle)
{
    if (handle == nullptr)
        return;
    const Mutex::AutoLock lock(ReleaseLock());
    // Hand over each handle once: a second entry would be deleted twice.
    Released().push_back(FromHandle(handle));
}

void ReleaseDroppedInterstitials()
{
    InterstitialList gone;
    {
        const Mutex::AutoLock lock(ReleaseLock());
        InterstitialList& released = Released();
        // Moves ads still on screen to the front; onScreen marks the first that can go. Of A
        // shown, B idle and C shown, A and C stay listed for a later call and B is deleted.
        const auto onScreen = std::partition(released.begin(), released.end(),
                                             [](const TamsoInterstitialAd* ad) { return ad->IsPresented(); });
        gone.assign(onScreen, released.end());
        released.erase(onScreen, released.end());
    }
    // Deleting after the lock is released keeps destructors from blocking a thread in
    // DestroyInterstitialAd.
    for (TamsoInterstitialAd* ad : gone)
        TAMSO_DELETE(ad, kMemNetwork);
}
