#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Transfer/SerializeTraitsBase.h"

// A level's scene path, stored as a string followed by alignment to 4 bytes.
struct ScenePath
{
    EngineString path;
};

template<>
struct SerializeTraits<ScenePath>
{
    static const char* GetTypeString() { return "string"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSize = 4;

    template<class TransferFunction>
    static void Transfer(ScenePath& data, TransferFunction& transfer)
    {
        transfer.TransferString(data.path);
        transfer.Align();
    }
};

// What the build contains (class 141, manager-context slot 10): its levels, the capabilities it
// was built with, the engine version of its data and the serialization hashes of its classes.
// Never changes at run time.
class BuildSettings : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(BuildSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::vector<ScenePath, stl_allocator<ScenePath, kMemManager>> ScenePaths;
    typedef std::vector<EngineString, stl_allocator<EngineString, kMemManager>> FileNames;
    typedef std::map<int32_t, uint32_t, std::less<int32_t>, stl_allocator<std::pair<const int32_t, uint32_t>, kMemManager>>
        ClassHashes;

    BuildSettings(MemLabelId label, ObjectCreationMode mode);

    // Names the level files: level 0 lives in "mainData", level i in "level<i-1>"; a build
    // without levels has one unnamed level in "mainData".
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    int GetLevelCount() const { return static_cast<int>(levels.size()); }
    // Empty outside the file names (none before the first AwakeAfterLoad).
    EngineString GetLevelFileName(int index) const;
    // The scene path without folder and extension; empty out of range.
    EngineString GetLevelName(int index) const;
    // The first level whose name equals the name ignoring ASCII case; -1 when none.
    int GetLevelIndexByName(std::string_view name) const;
    // The stored hash of the class, 0 when the class is not stored.
    uint32_t GetRuntimeClassHash(int classID) const;
    uint32_t GetNumericVersion() const { return m_NumericVersion; }

    ScenePaths levels;
    bool hasRenderTexture = true;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    EngineString m_Version;
    ClassHashes runtimeClassHashes;

private:
    // Stored flags and text the player reads and does not use.
    bool m_ReservedFlags[7] = {true, false, false, false, false, true, true};
    EngineString m_ReservedText;

    FileNames m_LevelFileNames;
    uint32_t m_NumericVersion;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

// Supplies the class to the engine's class list.
void RegisterBuildSettingsClass();
