/*
 * Carries a level builder from its command line to its exit code. RunLevelBuilder brings up the
 * scripting runtime and the engine, WriteData writes the bundle and then hands over to the suite's
 * writeLevels, and the teardown follows whether or not the writing worked. ProduceScriptAsset is
 * meant for use inside writeLevels, when the script assemblies are loaded.
 */
#include "Tests/EndToEnd/LevelBuilder.h"

#include <cstdio>
#include <string>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
const char kManagers[] = "file mainData\n"
                         "  manager PlayerSettings\n"
                         "  manager InputManager\n"
                         "  manager TagManager\n"
                         "  manager ScriptMapper\n"
                         "  manager MonoManager\n"
                         "  manager GraphicsSettings\n"
                         "  manager TimeManager\n"
                         "  manager DelayedCallManager\n"
                         "  manager BuildSettings\n"
                         "  manager QualitySettings\n"
                         "  manager ResourceManager\n";

EngineString ManagersDescription(const LevelBundle& bundle)
{
    // The text ends inside the mainData entry, so the levels and assemblies have to be appended
    // before the next "file" line. The order of the level lines gives the level indices, from 0.
    EngineString description(kManagers);
    for (const char* level : bundle.levels)
        description += FormatString("  level %s\n", level);
    description += FormatString("  assembly TamsoEngine.dll\n"
                                "  assembly Reserved.dll\n"
                                "  assembly %s\n"
                                "file sharedassets0.assets\n",
                                bundle.assembly);
    return description;
}

bool WriteData(const EngineString& dataFolder, const LevelBundle& bundle)
{
    BundleDescription description;
    EngineString error;
    if (!ParseBundleDescription(ManagersDescription(bundle), description, error) || !WriteBundle(description, dataFolder))
        return false;
    SetCurrentDirectory(dataFolder);
    // Must follow WriteBundle and precede writeLevels: ProduceScriptAsset checks classes against
    // the assemblies loaded here.
    GetMonoManager().AwakeAfterLoad(kDidLoadFromDisk);
    return bundle.writeLevels(dataFolder);
}
}

int RunLevelBuilder(int argc, char** argv, const LevelBundle& bundle)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <data folder>\n", bundle.program);
        // Wrong usage exits with 2, a failed build with 1.
        return 2;
    }
    PlayerInitRuntime();
    const EngineString dataFolder(argv[1]);
    const EngineString managed = AppendPathName(dataFolder, "Managed");
    const std::string managedPath(managed.c_str(), managed.size());
    if (!InitializeMonoRuntime({managedPath}, managedPath))
        return 1;
    RegisterScriptClasses();
    CreatePathNamePersistentManager();
    InitializeEngine();

    // The result is kept instead of returned at once, so that a failed write still goes through
    // the cleanup, which takes down the engine before the persistent manager it was started on.
    const bool written = WriteData(dataFolder, bundle);
    CleanupEngine();
    CleanupPersistentManager();
    PlayerStaticCleanup();
    return written ? 0 : 1;
}

MonoScript* ProduceScriptAsset(const char* className, const char* assembly)
{
    MonoScript& script = ProduceObject<MonoScript>();
    script.SetName(className);
    script.SetClassIdentity(className, "", assembly);
    // Looks the class up by the identity set above, so it has to come after SetClassIdentity and
    // before the script type is read.
    script.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (script.GetScriptType() != kScriptTypeMonoBehaviourDerived)
    {
        ErrorString(FormatString("Level builder: the class %s of %s is no script component", className, assembly).c_str());
        return nullptr;
    }
    return &script;
}
