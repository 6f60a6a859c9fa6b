/*
 * Gives scripts access to quality levels, the frame queue limit and the colour space, with
 * defaults where settings may be absent.
 */
#include "Bindings/Graphics/Display/QualitySettingsCalls.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"

namespace
{
constexpr int kMinQueuedFrames = -1;
constexpr int kMaxQueuedFrames = 10;
}

const QualitySetting& CurrentQualityLevelForScripts()
{
    // Static because the function returns a reference: a local default would be gone by the time
    // the caller read it.
    static const QualitySetting s_NoLevel;
    const QualitySetting* const level = GetCurrentQualitySetting();
    return level != nullptr ? *level : s_NoLevel;
}

ScriptingArrayPtr QualityLevelNamesForScripts()
{
    return ScriptingStringArrayResult(GetQualitySettings().GetLevelNames());
}

void StepQualityLevelForScripts(int step, bool applyExpensiveChanges)
{
    QualitySettings& settings = GetQualitySettings();
    // From level 2, a step of -1 asks for level 1.
    settings.SelectLevel(settings.m_CurrentQuality + step, applyExpensiveChanges);
}

void SetMaxQueuedFramesForScripts(int frames)
{
    // A request of 25 is stored as 10, and one of -5 as -1.
    GetGfxDevice().SetMaxBufferedFrames(std::clamp(frames, kMinQueuedFrames, kMaxQueuedFrames));
}

int GetMaxQueuedFramesForScripts()
{
    return GetGfxDevice().GetMaxBufferedFrames();
}

ColorSpace DesiredColorSpaceForScripts()
{
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    return settings != nullptr ? static_cast<ColorSpace>(settings->m_ActiveColorSpace) : kGammaColorSpace;
}
