/*
 * Gives scripts banner ads behind opaque handles and leaves their deletion to the main thread. A
 * handle is the bare pointer of a TamsoADBanner whose ownership CreateBannerAd has given up;
 * DestroyBannerAd puts it back under an owner in a locked list, which ReleaseDroppedBanners
 * empties later. The calls in between use the banner directly without the lock, so a handle must
 * not be used after it has been dropped.
 */
#include "Classes/Advertising/BannerAdCalls.h"

#include <vector>

#include "Classes/Advertising/TamsoADBanner.h"
#include "Classes/Input/iPhoneInput.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// A banner its script let go of, owned until the main thread ends it.
typedef OwnedPtr<TamsoADBanner, kMemNetwork> DroppedBanner;
typedef std::vector<DroppedBanner, stl_allocator<DroppedBanner, kMemNetwork>> BannerList;

Mutex& BannerReleaseLock()
{
    // C++ lets one thread build a local static while others wait, so the first call may come from
    // any thread.
    static Mutex s_Lock;
    return s_Lock;
}

// Released by their scripts; guarded by ReleaseLock.
BannerList& ReleasedBanners()
{
    static BannerList s_Released;
    return s_Released;
}

TamsoADBanner* BannerOfHandle(void* handle)
{
    return static_cast<TamsoADBanner*>(handle);
}
}

void* CreateBannerAd(int type, int layout)
{
    View* const parent = GetEngineView();
    if (parent == nullptr)
    {
        ErrorString("ADBannerView needs the engine's view: no banner is made");
        return nullptr;
    }
    // A type other than the medium rectangle's value, even an unknown one such as 7, gives a
    // standard banner.
    const AdBannerType bannerType = type == static_cast<int>(AdBannerType::kMediumRectangle)
                                        ? AdBannerType::kMediumRectangle
                                        : AdBannerType::kStandard;
    // The script's object holds the banner through its handle until its finalizer drops it.
    return TAMSO_NEW_OWNED(TamsoADBanner, kMemNetwork)(*parent, layout, bannerType).release();
}

bool IsBannerAdLoaded(void* handle)
{
    return handle != nullptr && BannerOfHandle(handle)->IsBannerLoaded();
}

bool IsBannerAdVisible(void* handle)
{
    return handle != nullptr && BannerOfHandle(handle)->IsAdVisible();
}

void ShowBannerAd(void* handle, bool show)
{
    if (handle != nullptr)
        BannerOfHandle(handle)->Show(show);
}

void LayoutBannerAd(void* handle, int layout)
{
    if (handle != nullptr)
        BannerOfHandle(handle)->Layout(layout);
}

void GetBannerAdPosition(void* handle, Vector2f& position)
{
    position = handle != nullptr ? BannerOfHandle(handle)->GetPosition() : Vector2f(0.0f, 0.0f);
}

void GetBannerAdSize(void* handle, Vector2f& size)
{
    size = handle != nullptr ? BannerOfHandle(handle)->GetSize() : Vector2f(0.0f, 0.0f);
}

void MoveBannerAd(void* handle, const Vector2f& position)
{
    if (handle != nullptr)
        BannerOfHandle(handle)->Move(position.x, position.y);
}

void DestroyBannerAd(void* handle)
{
    if (handle == nullptr)
        return;
    const Mutex::AutoLock lock(BannerReleaseLock());
    // The list entry becomes the banner's owner, so a handle may be dropped only once; a second
    // drop would give one banner two owners.
    ReleasedBanners().emplace_back(BannerOfHandle(handle));
}

void ReleaseDroppedBanners()
{
    // The banners end with the list, outside the lock.
    BannerList gone;
    {
        const Mutex::AutoLock lock(BannerReleaseLock());
        // The swap leaves the shared list empty and holds the lock only briefly. A banner dropped
        // after it waits for the next call.
        gone.swap(ReleasedBanners());
    }
}
