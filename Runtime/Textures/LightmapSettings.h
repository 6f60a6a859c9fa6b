#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Settings/ColorSpace.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/dynamic_array.h"

// The light-probe asset class as persistent pointers name it; the object is reached as Object.
struct LightProbesClass
{
    static constexpr int kClassID = ClassID(LightProbes);
};

// One lightmap of the level: the map and its indirect map. The third reference is neither
// serialized nor set by scripts.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// How the lightmaps of a level are laid out; stored as int, and any number is kept.
enum LightmapsMode : int
{
    kSingleLightmaps = 0,
    kDualLightmaps = 1,       // near and far lightmaps
    kDirectionalLightmaps = 2,
    kRNMLightmaps = 3
};

// The baked lighting of a level (manager-context slot 20): its lightmaps, by lightmap index,
// the light-probe asset and the lightmap mode. A cache holds the texture IDs of every entry's
// three maps, rebuilt after loading and after every change of the list.
class LightmapSettings : public LevelGameManager
{
    TAMSO_OBJECT_CLASS(LightmapSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Additive loads never take the list past this many entries.
    static constexpr int kMaxLightmaps = 254;

    LightmapSettings(MemLabelId label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    void SetLightmaps(const LightmapData* lightmaps, int count);
    // Appends at most up to the limit; a cut append is logged with the counts.
    void AppendLightmaps(const LightmapData* lightmaps, int count);
    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }

    // Null stores 0.
    void SetLightProbes(Object* probes);
    // The probes object, or null when the reference is 0 or names no light-probe asset.
    Object* GetLightProbes() const;

    // m_UseDualLightmapsInForward, only in lightmap mode 1.
    bool UseDualLightmapsInForward() const { return m_LightmapsMode == kDualLightmaps && m_UseDualLightmapsInForward; }
    LightmapsMode GetLightmapsMode() const { return static_cast<LightmapsMode>(m_LightmapsMode); }
    void SetLightmapsMode(LightmapsMode mode) { m_LightmapsMode = mode; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    ColorSpace GetBakedColorSpace() const { return static_cast<ColorSpace>(m_BakedColorSpace); }

    // Three texture IDs per lightmap entry (0 for a missing texture).
    const int* GetLightmapTextureIDs() const { return m_LightmapTextureIDs.data(); }
    int GetLightmapTextureIDCount() const { return static_cast<int>(m_LightmapTextureIDs.size() / 3); }

private:
    void RebuildTextureIDCache();

    dynamic_array<int> m_LightmapTextureIDs{kMemDefault};
    PPtr<LightProbesClass> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps{kMemDefault};
    int m_LightmapsMode = kDualLightmaps;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

// The settings of the loaded level, or null.
LightmapSettings* GetLightmapSettings();
