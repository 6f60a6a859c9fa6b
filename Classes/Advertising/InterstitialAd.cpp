/*
 * Runs full-screen ads for scripts, from loading through showing to deletion. A
 * TamsoInterstitialAd owns a platform interstitial and listens to it: Show pauses the engine and
 * presents the ad, a touch on its view asks it to close, and the callbacks take the view down,
 * lift the pause and load again or unload. Script handles are bare pointers that come back through
 * DestroyInterstitialAd into a locked list. ReleaseDroppedInterstitials deletes from that list and
 * leaves an ad that is still presented for a later pass.
 */
#include "Classes/Advertising/InterstitialAd.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "Classes/Base/AppEngineInterface.h"
#include "Classes/Advertising/Advertising.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/Base/FrameState.h"
#include "Classes/Base/AppViews.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// An interstitial its script let go of, owned until the main thread ends it.
typedef OwnedPtr<TamsoInterstitialAd, kMemNetwork> DroppedInterstitial;
typedef std::vector<DroppedInterstitial, stl_allocator<DroppedInterstitial, kMemNetwork>> InterstitialList;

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

InterstitialView::InterstitialView(TamsoInterstitialAd& owner) : View(Rectf(0.0f, 0.0f, 0.0f, 0.0f)), m_Owner(owner)
{
}

void InterstitialView::TouchesEnded(const TouchSet&, const TouchSet&)
{
    // The touch only closes the interstitial; the view itself comes down in InterstitialFinished.
    m_Owner.Close();
}

InterstitialViewController::InterstitialViewController(TamsoInterstitialAd& owner) : m_View(owner)
{
    SetView(&m_View);
    SetWantsFullScreenLayout(true);
}

ViewControllerMethods& InterstitialViewController::GetMethods() const
{
    // One method table serves all controllers of this class.
    static ViewControllerMethods s_Methods;
    return s_Methods;
}

TamsoInterstitialAd::TamsoInterstitialAd(ViewController* presentController, bool autoReload)
    : m_Interstitial(GetAdService(), *this), m_Controller(*this), m_PresentController(presentController),
      m_AutoReload(autoReload)
{
    // Loading waits for the constructor's body, when the members are all set, because the
    // callbacks land in this object.
    m_Interstitial.Load();
}

TamsoInterstitialAd::~TamsoInterstitialAd()
{
    // The controller is a member and dies with this object, so it must not stay presented.
    Dismiss();
}

void TamsoInterstitialAd::Show()
{
    // Both conditions are tested before the pause: pausing with nothing on screen would leave the
    // person no ad to close.
    if (m_PresentController == nullptr || !m_Interstitial.IsLoaded())
        return;
    SetPause(true);
    m_Interstitial.Present();
    m_PresentController->PresentViewController(&m_Controller, false);
}

void TamsoInterstitialAd::Dismiss()
{
    // Does nothing when the controller is not presented, so the destructor may call it again after
    // InterstitialFinished has.
    if (m_Controller.GetPresentingViewController() != nullptr)
        m_Controller.GetPresentingViewController()->DismissViewController(false);
}

void TamsoInterstitialAd::InterstitialLoaded()
{
    QueueInterstitialLoadedEvent();
}

void TamsoInterstitialAd::InterstitialFailed(const AdKit::AdError& error)
{
    PrintConsole("ADInterstitialAd error: %s\n", error.description.c_str());
    m_Interstitial.Load();
}

void TamsoInterstitialAd::InterstitialUnloaded()
{
    ResumeAfterClosing();
}

void TamsoInterstitialAd::InterstitialFinished()
{
    // The view is dismissed before the engine is set running again.
    Dismiss();
    ResumeAfterClosing();
}

void TamsoInterstitialAd::ResumeAfterClosing()
{
    SetPause(false);
    if (m_AutoReload)
        m_Interstitial.Load();
    else
        m_Interstitial.Unload();
}

bool IsInterstitialAvailable()
{
    // The system version is tested once and remembered, while the idiom is asked for at each call.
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
    // The script's object holds the interstitial through its handle until its finalizer drops it.
    return TAMSO_NEW_OWNED(TamsoInterstitialAd, kMemNetwork)(GetRootViewController(), autoReload).release();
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

void ReloadInterstitialAd(void* handle)
{
    if (handle != nullptr)
        FromHandle(handle)->Reload();
}

void DestroyInterstitialAd(void* handle)
{
    if (handle == nullptr)
        return;
    const Mutex::AutoLock lock(ReleaseLock());
    // Nothing is deleted on the calling thread. The entry takes ownership, so each handle may be
    // dropped only once.
    Released().emplace_back(FromHandle(handle));
}

void ReleaseDroppedInterstitials()
{
    // The interstitials end with the list, outside the lock.
    InterstitialList gone;
    {
        const Mutex::AutoLock lock(ReleaseLock());
        InterstitialList& released = Released();
        // Moves the presented ads to the front; onScreen marks the end of that group. If of B, A
        // and C only A is presented, A stays in the list and B and C are taken out.
        const auto onScreen = std::partition(released.begin(), released.end(),
                                             [](const DroppedInterstitial& ad) { return ad->IsPresented(); });
        gone.assign(std::make_move_iterator(onScreen), std::make_move_iterator(released.end()));
        // The owners from onScreen on were emptied by the move, so erasing them deletes no
        // interstitial while the lock is held.
        released.erase(onScreen, released.end());
    }
}
