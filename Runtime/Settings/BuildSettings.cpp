#include "Runtime/Settings/BuildSettings.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/VersionNumber.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kDefaultVersion = "1.6.0";
const char* const kReservedFlagNames[] = {"reservedFlag0", "reservedFlag1", "reservedFlag2", "reservedFlag3",
                                          "reservedFlag4", "reservedFlag5", "reservedFlag6"};

EngineString SceneName(const EngineString& scenePath)
{
    return DeletePathNameExtension(GetLastPathNameComponent(scenePath));
}
}

BuildSettings::BuildSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Version(kDefaultVersion), m_NumericVersion(ParseVersionString(kDefaultVersion))
{
}

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(levels, "levels");
    transfer.Transfer(hasRenderTexture, "hasRenderTexture");
    for (int i = 0; i < 6; ++i)
        transfer.Transfer(m_ReservedFlags[i], kReservedFlagNames[i]);
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(m_ReservedFlags[6], kReservedFlagNames[6]);
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(m_ReservedText, "reservedText");
    transfer.Align();
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

void BuildSettings::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    m_LevelFileNames.clear();
    if (levels.empty())
        levels.push_back(ScenePath());
    m_LevelFileNames.push_back("mainData");
    for (size_t i = 1; i < levels.size(); ++i)
        m_LevelFileNames.push_back(FormatString("level%d", static_cast<int>(i) - 1));
    m_NumericVersion = ParseVersionString(m_Version.c_str());
}

EngineString BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_LevelFileNames.size())
        return EngineString();
    return m_LevelFileNames[static_cast<size_t>(index)];
}

EngineString BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= levels.size())
        return EngineString();
    return SceneName(levels[static_cast<size_t>(index)].path);
}

int BuildSettings::GetLevelIndexByName(std::string_view name) const
{
    const EngineString wanted(name.data(), name.size());
    for (size_t i = 0; i < levels.size(); ++i)
        if (StrICmp(SceneName(levels[i].path).c_str(), wanted.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

uint32_t BuildSettings::GetRuntimeClassHash(int classID) const
{
    const auto found = runtimeClassHashes.find(classID);
    return found != runtimeClassHashes.end() ? found->second : 0;
}

BuildSettings& GetBuildSettings()
{
    return *static_cast<BuildSettings*>(GetManagerFromContext(kBuildSettingsSlot));
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerPtrFromContext(kBuildSettingsSlot));
}

void RegisterBuildSettingsClass()
{
    RegisterClassImplementation<BuildSettings>();
}
