#pragma once

#include "Runtime/Math/Vector2.h"

// The banners of the scripts' TamsoEngine.ADBannerView objects, each a TamsoADBanner on the
// engine's view reached through an opaque handle. Without an engine view no banner is made: the
// handle is null, and every call on a null handle does nothing (the getters answer false or 0).
// Main thread, except DestroyBannerAd.

// A banner of the type (0 standard, 1 medium rectangle) and layout code, hidden.
void* CreateBannerAd(int type, int layout);
bool IsBannerAdLoaded(void* handle);
bool IsBannerAdVisible(void* handle);
void ShowBannerAd(void* handle, bool show);
void LayoutBannerAd(void* handle, int layout);
// The top-left corner and the size as fractions of the engine view's size.
void GetBannerAdPosition(void* handle, Vector2f& position);
void GetBannerAdSize(void* handle, Vector2f& size);
// The top edge at the fraction y of the view's height, centred across.
void MoveBannerAd(void* handle, const Vector2f& position);
// Any thread (the script's finalizer): the banner goes at the next advertising update.
void DestroyBannerAd(void* handle);
// Main thread: deletes the banners their scripts let go of.
void ReleaseDroppedBanners();
