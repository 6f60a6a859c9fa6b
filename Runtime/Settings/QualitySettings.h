#pragma once

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Settings/AnisotropicFiltering.h"
#include "Runtime/Settings/QualityEnums.h"
#include "Runtime/Utilities/Seam.h"

class StoredValueCheck;

// One rendering quality level. A default-constructed level is "Fastest".
struct QualitySetting
{
    EngineString name{"Fastest"};
    int pixelLightCount = 0;
    int shadows = kShadowQualityDisable;               // a ShadowQuality
    int shadowResolution = kShadowResolutionLow;       // a ShadowResolution
    int shadowProjection = kShadowProjectionStableFit; // a ShadowProjection
    int shadowCascades = 1;           // 1, 2 or 4
    float shadowDistance = 15.0f;
    int blendWeights = 1;             // bones per vertex: 1, 2 or 4
    int textureQuality = 1;           // top mip levels dropped from every texture
    int anisotropicTextures = kAnisoDisabled;  // an AnisotropicFiltering
    int antiAliasing = 0;             // 0, 2, 4 or 8 samples
    int vSyncCount = 0;               // 0-2
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;          // 0-7
    int particleRaycastBudget = 4;

    ShadowQuality GetShadows() const { return static_cast<ShadowQuality>(shadows); }
    ShadowResolution GetShadowResolution() const { return static_cast<ShadowResolution>(shadowResolution); }
    ShadowProjection GetShadowProjection() const { return static_cast<ShadowProjection>(shadowProjection); }

    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The screen manager's pending resolution request (each value -1 when nothing is pending) and its
// current state.
struct ScreenResolutionState
{
    int pendingWidth = -1;
    int pendingHeight = -1;
    int pendingFullScreen = -1;
    int pendingRefreshRate = -1;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    int refreshRate = 0;
};

// The systems a quality level is pushed into: textures, the LOD group manager and the screen
// manager. Their owners install one implementation; while none is installed nothing is pushed.
class QualitySettingsTargets
{
public:
    virtual ~QualitySettingsTargets() = default;
    virtual void SetAnisotropicFiltering(AnisotropicFiltering mode) = 0;
    virtual void SetMasterTextureLimit(int limit, bool reloadTextures) = 0;
    // False while no LOD group manager exists.
    virtual bool HasLODGroupManager() const = 0;
    virtual void SetLODBias(float bias) = 0;
    virtual void SetMaximumLODLevel(int level) = 0;
    virtual ScreenResolutionState GetScreenResolutionState() const = 0;
    virtual void RequestResolution(int width, int height, bool fullScreen, int refreshRate) = 0;
};
template<> Seam<QualitySettingsTargets> Seams::Slot<QualitySettingsTargets>;


// The quality levels and the one in force (class 47, manager-context slot 11). The chosen level
// is remembered in the player preferences under "TamsoGraphicsQuality". Main thread only.
class QualitySettings : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(QualitySettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::vector<QualitySetting, stl_allocator<QualitySetting, kMemManager>> Levels;
    typedef std::vector<EngineString, stl_allocator<EngineString, kMemManager>> LevelNames;

    QualitySettings(MemLabelId label, ObjectCreationMode mode);

    // Applies the level remembered in the preferences, without touching the screen surface.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Clamps every level's fields and the current index; an empty list gets the level "Good".
    void CheckConsistency() override;
    // The six default levels, "Good" current.
    void Reset() override;

    // The level in force; null while the list is empty.
    const QualitySetting* GetCurrent() const;
    LevelNames GetLevelNames() const;

    // Makes the clamped index current, remembers it in the preferences and applies it.
    void SelectLevel(int index, bool allowSurfaceChange);
    // Pushes the current level into its systems; with surface changes allowed, a change of
    // multisampling or vertical sync from the previous level re-requests the resolution.
    void ApplyCurrentLevel(int previousIndex, bool allowSurfaceChange);

    // Setters of the current level's fields.
    void SetPixelLightCount(int count);
    void SetShadowProjection(ShadowProjection projection);
    void SetShadowCascades(int cascades);
    void SetShadowDistance(float distance);
    void SetSoftVegetation(bool enabled);
    void SetVSyncCount(int count);
    void SetAntiAliasing(int samples);
    void SetAnisotropicFiltering(AnisotropicFiltering mode);
    void SetLODBias(float bias);
    void SetMaximumLODLevel(int level);
    void SetParticleRaycastBudget(int budget);
    void SetBlendWeights(BlendWeights weights);
    void SetMasterTextureLimit(int limit);

    Levels m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;
    int m_CurrentQuality = 0;

private:
    QualitySetting* CurrentLevel();
    // At least one level, every level's fields and the current index in range; the check warns
    // of each change after a load.
    void ClampStoredValues(const StoredValueCheck& check);
    // The setters that re-check the level and then re-apply it or re-request the resolution.
    template<class T>
    void SetAndReapply(T QualitySetting::*field, T value, bool screenSurface);
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
// The level in use; null before the settings exist or without levels.
const QualitySetting* GetCurrentQualitySetting();
// The shadow distance of the current level; 0 without levels.
float GetQualityShadowDistance();
// Requests the resolution the screen already has, so that its surface is made again with the
// current level's multisampling and vertical sync.
void ReapplyScreenResolution();

// Supplies the class to the engine's class list.
void RegisterQualitySettingsClass();
