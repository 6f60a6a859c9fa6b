/*
 * Gives the application layer flat access to engine settings and turns native happenings into
 * managed calls. Settings are read afresh on each call, with a fallback while none are loaded.
 * Events are only flagged when raised and reach the scripts when FirePendingAppEvents runs,
 * whereas the display list is handed over at once.
 */
#include "Classes/Base/AppEngineInterface.h"

#include <cstdlib>

#include "Runtime/Input/KeyNames.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"

namespace
{
// One flag per event, not a count: two banner loads raised before the same frame give a single
// managed call.
struct AppScriptEventFlags
{
    bool displaysUpdated = false;
    bool bannerWasClicked = false;
    bool bannerWasLoaded = false;
    bool interstitialWasLoaded = false;
};

AppScriptEventFlags s_Events;

// A field of the loaded player settings, or its value in new settings.
template<class T>
T Setting(T PlayerSettings::*field, T defaultValue)
{
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->*field : defaultValue;
}

bool FlagBit(bool PlayerSettings::*field)
{
    // Without loaded settings the fallback is true, so the mask gives 1 and the flag reads as on.
    return (static_cast<int>(Setting(field, true)) & 1) != 0;
}

// Calls the event's method when the flag is set, then clears the flag.
void FireIfRaised(bool& flag, ScriptingMethod* CommonScriptingClasses::*method)
{
    // The flag is copied and cleared before the managed method runs. If that method raises the
    // same event again, the new flag survives until the next pass; clearing afterwards would lose
    // it. An event raised while the manager or its method is absent is dropped, not kept.
    const bool raised = flag;
    flag = false;
    MonoManager* const manager = GetMonoManagerPtr();
    if (!raised || manager == nullptr || manager->GetCommonClasses().*method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(manager->GetCommonClasses().*method);
    invocation.InvokeDefault();
}
}

bool Use32BitDisplayBuffer()
{
    return FlagBit(&PlayerSettings::use32BitDisplayBuffer);
}

bool Use24BitDepthBuffer()
{
    return FlagBit(&PlayerSettings::use24BitDepthBuffer);
}

bool UseOSAutorotation()
{
    return FlagBit(&PlayerSettings::useOSAutorotation);
}

int GetTargetResolutionSetting()
{
    return Setting(&PlayerSettings::targetResolution, 0);
}

int GetActivityIndicatorStyleSetting()
{
    // The fallback is -1 and not 0, so callers must accept a negative style.
    return Setting(&PlayerSettings::iosShowActivityIndicatorOnLoading, -1);
}

int GetAccelerometerFrequencySetting()
{
    return Setting(&PlayerSettings::accelerometerFrequency, 60);
}

int GetQualityAntiAliasingSetting(int defaultLevel)
{
    const QualitySetting* const current = GetCurrentQualitySetting();
    return current != nullptr ? current->antiAliasing : defaultLevel;
}

void RaiseDisplaysUpdatedEvent()
{
    s_Events.displaysUpdated = true;
}

void QueueBannerClickedEvent()
{
    s_Events.bannerWasClicked = true;
}

void QueueBannerLoadedEvent()
{
    s_Events.bannerWasLoaded = true;
}

void QueueInterstitialLoadedEvent()
{
    s_Events.interstitialWasLoaded = true;
}

void FirePendingAppEvents()
{
    // Flags are read one after another, not as a snapshot. A displays-updated handler that causes
    // a banner-loaded event sees it delivered in this same pass, while the reverse waits for the
    // next one.
    FireIfRaised(s_Events.displaysUpdated, &CommonScriptingClasses::fireDisplaysUpdated);
    FireIfRaised(s_Events.bannerWasClicked, &CommonScriptingClasses::fireBannerWasClicked);
    FireIfRaised(s_Events.bannerWasLoaded, &CommonScriptingClasses::fireBannerWasLoaded);
    FireIfRaised(s_Events.interstitialWasLoaded, &CommonScriptingClasses::fireInterstitialWasLoaded);
}

void RecreateDisplayListInScripts(Screen* const* screens, int count)
{
    MonoManager* const manager = GetMonoManagerPtr();
    // The scripts' list stays unchanged when the manager or the method is not available.
    if (manager == nullptr || manager->GetCommonClasses().recreateDisplayList == nullptr)
        return;
    const CommonScriptingClasses& classes = manager->GetCommonClasses();
    const ScriptingArrayPtr array = CreateScriptingArray(classes.intPtr, count);
    // Elements are pointer-sized integers, not object references, so the native pointers are
    // written straight into the array's storage. With 8-byte pointers, element 2 lies 16 bytes in.
    // The scripts receive bare addresses, which do not keep the screens alive.
    for (int i = 0; i < count; ++i)
        *static_cast<Screen**>(GetScriptingArrayElementAddress(array, i, sizeof(Screen*))) = screens[i];
    ScriptingInvocation invocation(classes.recreateDisplayList);
    invocation.arguments.AddArray(array);
    invocation.InvokeDefault();
}

int KeyCodeFromName(const char* name)
{
    // A null name gives 0, the same answer as an unknown one.
    return name != nullptr ? StringToKey(name) : 0;
}

void TerminateProcessNow()
{
    // Skips static destructors and atexit handlers, and reports a failure status.
    std::_Exit(EXIT_FAILURE);
}
