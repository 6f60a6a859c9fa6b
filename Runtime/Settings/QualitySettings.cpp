#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/Files/StoredValueWarning.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

template<> constinit Seam<QualitySettingsTargets> Seams::Slot<QualitySettingsTargets>{"QualitySettingsTargets", SeamNeed::kRequired};

namespace
{
const char* const kQualityPreferenceKey = "TamsoGraphicsQuality";
constexpr int kDefaultLevel = 3;

const SeamListing s_TargetsListing{Seams::Slot<QualitySettingsTargets>};

// 1, 2 or 4: clamped to 1..4, and 3 becomes 2.
int ClampToOneTwoOrFour(int value)
{
    const int clamped = std::clamp(value, 1, 4);
    return clamped == 3 ? 2 : clamped;
}

int SnapAntiAliasing(int samples)
{
    if (samples <= 1)
        return 0;
    if (samples < 4)
        return 2;
    if (samples < 8)
        return 4;
    return 8;
}

QualitySetting MakeLevel(const char* name, int pixelLights, int shadows, int shadowResolution, int cascades,
                         float shadowDistance, int blendWeights, int textureQuality, int anisotropic, int antiAliasing,
                         int vSync, bool softParticles, bool softVegetation, float lodBias, int raycastBudget)
{
    QualitySetting level;
    level.name = name;
    level.pixelLightCount = pixelLights;
    level.shadows = shadows;
    level.shadowResolution = shadowResolution;
    level.shadowCascades = cascades;
    level.shadowDistance = shadowDistance;
    level.blendWeights = blendWeights;
    level.textureQuality = textureQuality;
    level.anisotropicTextures = anisotropic;
    level.antiAliasing = antiAliasing;
    level.vSyncCount = vSync;
    level.softParticles = softParticles;
    level.softVegetation = softVegetation;
    level.lodBias = lodBias;
    level.particleRaycastBudget = raycastBudget;
    return level;
}

QualitySettings::Levels DefaultLevels()
{
    QualitySettings::Levels levels;
    levels.push_back(QualitySetting());
    levels.push_back(MakeLevel("Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16));
    levels.push_back(MakeLevel("Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 0, false, false, 0.7f, 64));
    levels.push_back(MakeLevel("Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 256));
    levels.push_back(MakeLevel("Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024));
    levels.push_back(MakeLevel("Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096));
    return levels;
}

// Every field of the level in its range.
void ClampLevel(QualitySetting& level, const StoredValueCheck& check)
{
    check.Keep(level.pixelLightCount, std::max(level.pixelLightCount, 0), "pixelLightCount");
    check.Keep(level.shadows, std::clamp(level.shadows, 0, 2), "shadows");
    check.Keep(level.shadowResolution, std::clamp(level.shadowResolution, 0, 3), "shadowResolution");
    check.Keep(level.shadowProjection, std::clamp(level.shadowProjection, 0, 1), "shadowProjection");
    check.Keep(level.shadowCascades, ClampToOneTwoOrFour(level.shadowCascades), "shadowCascades");
    check.Keep(level.antiAliasing, SnapAntiAliasing(level.antiAliasing), "antiAliasing");
    check.Keep(level.shadowDistance, std::max(0.0f, level.shadowDistance), "shadowDistance");
    check.Keep(level.blendWeights, ClampToOneTwoOrFour(level.blendWeights), "blendWeights");
    check.Keep(level.textureQuality, std::clamp(level.textureQuality, 0, 10), "textureQuality");
    check.Keep(level.anisotropicTextures, std::clamp(level.anisotropicTextures, 0, 3), "anisotropicTextures");
    check.Keep(level.vSyncCount, std::clamp(level.vSyncCount, 0, 2), "vSyncCount");
    check.Keep(level.lodBias, level.lodBias > 0.0f ? level.lodBias : 0.0f, "lodBias");
    check.Keep(level.maximumLODLevel, std::clamp(level.maximumLODLevel, 0, 7), "maximumLODLevel");
}

// A negative index selects the first level, one past the end the last; the list is not empty.
int ClampLevelIndex(int index, size_t count)
{
    return index < 0 ? 0 : std::min(index, static_cast<int>(count) - 1);
}
}

template<class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kMetaFlagEditableSetting);
    transfer.Align();
    transfer.Transfer(pixelLightCount, "pixelLightCount", kMetaFlagEditableSetting);
    transfer.Transfer(shadows, "shadows", kMetaFlagEditableSetting);
    transfer.Transfer(shadowResolution, "shadowResolution", kMetaFlagEditableSetting);
    transfer.Transfer(shadowProjection, "shadowProjection", kMetaFlagEditableSetting);
    transfer.Transfer(shadowCascades, "shadowCascades", kMetaFlagEditableSetting);
    transfer.Transfer(shadowDistance, "shadowDistance", kMetaFlagEditableSetting);
    transfer.Transfer(blendWeights, "blendWeights", kMetaFlagEditableSetting);
    transfer.Transfer(textureQuality, "textureQuality", kMetaFlagEditableSetting);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kMetaFlagEditableSetting);
    transfer.Transfer(antiAliasing, "antiAliasing", kMetaFlagEditableSetting);
    transfer.Transfer(softParticles, "softParticles", kMetaFlagEditableSetting);
    transfer.Transfer(softVegetation, "softVegetation", kMetaFlagEditableSetting | kMetaFlagHidden);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kMetaFlagEditableSetting);
    transfer.Transfer(lodBias, "lodBias", kMetaFlagEditableSetting);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kMetaFlagEditableSetting);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kMetaFlagEditableSetting);
    transfer.Align();
}

QualitySettings::QualitySettings(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kMetaFlagEditableSetting);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kMetaFlagEditableSetting);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

void QualitySettings::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    const int remembered = PlayerPrefs::GetInt(kQualityPreferenceKey, m_CurrentQuality);
    if (!m_QualitySettings.empty())
        m_CurrentQuality = ClampLevelIndex(remembered, m_QualitySettings.size());
    ApplyCurrentLevel(-1, false);
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    ClampStoredValues(StoredValueCheck::Reporting(*this));
}

void QualitySettings::ClampStoredValues(const StoredValueCheck& check)
{
    if (m_QualitySettings.empty())
    {
        m_QualitySettings.push_back(DefaultLevels()[kDefaultLevel]);
        check.Replaced("m_QualitySettings", "an empty list", FormatString("the level '%s'", m_QualitySettings[0].name.c_str()));
    }
    for (size_t i = 0; i < m_QualitySettings.size(); ++i)
        ClampLevel(m_QualitySettings[i], check.Within(FormatString("m_QualitySettings[%d].", static_cast<int>(i))));
    check.Keep(m_CurrentQuality, ClampLevelIndex(m_CurrentQuality, m_QualitySettings.size()), "m_CurrentQuality");
}

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings = DefaultLevels();
    m_CurrentQuality = kDefaultLevel;
}

QualitySetting* QualitySettings::CurrentLevel()
{
    if (m_CurrentQuality < 0 || static_cast<size_t>(m_CurrentQuality) >= m_QualitySettings.size())
        return nullptr;
    return &m_QualitySettings[static_cast<size_t>(m_CurrentQuality)];
}

const QualitySetting* QualitySettings::GetCurrent() const
{
    return const_cast<QualitySettings*>(this)->CurrentLevel();
}

QualitySettings::LevelNames QualitySettings::GetLevelNames() const
{
    LevelNames names;
    for (const QualitySetting& level : m_QualitySettings)
        names.push_back(level.name);
    return names;
}

void QualitySettings::SelectLevel(int index, bool allowSurfaceChange)
{
    if (m_QualitySettings.empty())
        return;
    const int previous = m_CurrentQuality;
    m_CurrentQuality = ClampLevelIndex(index, m_QualitySettings.size());
    PlayerPrefs::SetInt(kQualityPreferenceKey, m_CurrentQuality);
    ApplyCurrentLevel(previous, allowSurfaceChange);
}

void QualitySettings::ApplyCurrentLevel(int previousIndex, bool allowSurfaceChange)
{
    const QualitySetting* level = GetCurrent();
    QualitySettingsTargets* const targets = Seams::Get<QualitySettingsTargets>();
    if (level == nullptr || targets == nullptr)
        return;
    targets->SetAnisotropicFiltering(static_cast<AnisotropicFiltering>(level->anisotropicTextures));
    targets->SetMasterTextureLimit(level->textureQuality, true);
    // The player's game world is always playing: the stripped levels are never used.
    const int maximumLODLevel = std::max(level->maximumLODLevel, m_StrippedMaximumLODLevel);
    if (targets->HasLODGroupManager())
    {
        targets->SetLODBias(level->lodBias);
        targets->SetMaximumLODLevel(maximumLODLevel);
    }
    if (!allowSurfaceChange || previousIndex < 0 || static_cast<size_t>(previousIndex) >= m_QualitySettings.size())
        return;
    const QualitySetting& previous = m_QualitySettings[static_cast<size_t>(previousIndex)];
    if (previous.antiAliasing != level->antiAliasing || previous.vSyncCount != level->vSyncCount)
        ReapplyScreenResolution();
}

void QualitySettings::SetPixelLightCount(int count)
{
    if (QualitySetting* level = CurrentLevel())
        level->pixelLightCount = count;
}

void QualitySettings::SetShadowProjection(ShadowProjection projection)
{
    if (QualitySetting* level = CurrentLevel())
        level->shadowProjection = std::clamp(static_cast<int>(projection), 0, 1);
}

void QualitySettings::SetShadowCascades(int cascades)
{
    if (QualitySetting* level = CurrentLevel())
        level->shadowCascades = ClampToOneTwoOrFour(cascades);
}

void QualitySettings::SetShadowDistance(float distance)
{
    if (QualitySetting* level = CurrentLevel())
        level->shadowDistance = std::max(0.0f, distance);
}

void QualitySettings::SetSoftVegetation(bool enabled)
{
    if (QualitySetting* level = CurrentLevel())
        level->softVegetation = enabled;
}

template<class T>
void QualitySettings::SetAndReapply(T QualitySetting::*field, T value, bool screenSurface)
{
    QualitySetting* level = CurrentLevel();
    if (level == nullptr || level->*field == value)
        return;
    level->*field = value;
    // A script's value is clamped as a stored one, without a word.
    ClampStoredValues(StoredValueCheck::Silent());
    if (screenSurface)
        ReapplyScreenResolution();
    else
        ApplyCurrentLevel(-1, false);
}

void QualitySettings::SetVSyncCount(int count)
{
    SetAndReapply(&QualitySetting::vSyncCount, count, true);
}

void QualitySettings::SetAntiAliasing(int samples)
{
    SetAndReapply(&QualitySetting::antiAliasing, samples, true);
}

void QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering mode)
{
    SetAndReapply(&QualitySetting::anisotropicTextures, static_cast<int>(mode), false);
}

void QualitySettings::SetLODBias(float bias)
{
    SetAndReapply(&QualitySetting::lodBias, bias, false);
}

void QualitySettings::SetMaximumLODLevel(int level)
{
    SetAndReapply(&QualitySetting::maximumLODLevel, level, false);
}

void QualitySettings::SetParticleRaycastBudget(int budget)
{
    SetAndReapply(&QualitySetting::particleRaycastBudget, budget, false);
}

void QualitySettings::SetBlendWeights(BlendWeights weights)
{
    SetAndReapply(&QualitySetting::blendWeights, static_cast<int>(weights), false);
}

void QualitySettings::SetMasterTextureLimit(int limit)
{
    SetAndReapply(&QualitySetting::textureQuality, limit, false);
}

QualitySettings& GetQualitySettings()
{
    return *static_cast<QualitySettings*>(GetManagerFromContext(kQualitySettingsSlot));
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerPtrFromContext(kQualitySettingsSlot));
}

const QualitySetting* GetCurrentQualitySetting()
{
    const QualitySettings* const settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent() : nullptr;
}

float GetQualityShadowDistance()
{
    const QualitySetting* level = GetQualitySettings().GetCurrent();
    return level != nullptr ? level->shadowDistance : 0.0f;
}

void ReapplyScreenResolution()
{
    QualitySettingsTargets* const targets = Seams::Get<QualitySettingsTargets>();
    if (targets == nullptr)
        return;
    const ScreenResolutionState screen = targets->GetScreenResolutionState();
    const int width = screen.pendingWidth != -1 ? screen.pendingWidth : screen.width;
    const int height = screen.pendingHeight != -1 ? screen.pendingHeight : screen.height;
    const bool fullScreen = screen.pendingFullScreen != -1 ? screen.pendingFullScreen == 1 : screen.fullScreen;
    const int refreshRate = screen.pendingRefreshRate != -1 ? screen.pendingRefreshRate : screen.refreshRate;
    targets->RequestResolution(width, height, fullScreen, refreshRate);
}

void RegisterQualitySettingsClass()
{
    RegisterClassImplementation<QualitySettings>();
}
