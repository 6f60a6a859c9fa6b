#pragma once

class Screen;

// The flat functions by which the application layer and the engine reach each other, beside
// those of the frame driver (FrameDriver.h), the GL helpers (GLESHelper.h), the displays
// (DisplayManager.h), the screen manager (ScreenManagerIPhone.h) and the device information
// (DeviceInfo.h). Main thread only.

// Player settings: the bit 0 of the flags, the values as stored; the defaults of new settings
// while none are loaded.
bool Use32BitDisplayBuffer();
bool Use24BitDepthBuffer();
bool UseOSAutorotation();
int GetTargetResolutionSetting();
int GetActivityIndicatorStyleSetting();
int GetAccelerometerFrequencySetting();
// The current quality level's anti-aliasing, or the default without quality settings.
int GetQualityAntiAliasingSetting(int defaultLevel);

// Script events raised by the application layer, delivered once by the next frame.
void RaiseDisplaysUpdatedEvent();
void QueueBannerClickedEvent();
void QueueBannerLoadedEvent();
void QueueInterstitialLoadedEvent();
// Once per frame: each raised event's static managed method in the order displays updated,
// banner clicked, banner loaded, interstitial loaded; every flag is cleared.
void FirePendingAppEvents();
// The scripts' display list: Display.RecreateDisplayList with the screens' native pointers.
void RecreateDisplayListInScripts(Screen* const* screens, int count);

// The input manager's key code of a key name, 0 for a name it does not know.
int KeyCodeFromName(const char* name);

// Ends the process at once, without clean-up.
[[noreturn]] void TerminateProcessNow();
