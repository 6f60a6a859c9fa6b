#include <cstdio>
#include <filesystem>
#include <string>

#include "Bindings/EngineBindings.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BuiltinResourcesWriter.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
// Scripts are checked and their instances built by the scripting runtime over the assemblies of
// the folder's Managed, which the script manager finds from the folder as the current directory.
bool StartScripting(const EngineString& folder)
{
    const std::string managed = AppendPathName(folder, "Managed").c_str();
    if (!InitializeMonoRuntime({managed}, managed))
        return false;
    // Building an instance runs the script component's constructor, an internal call; the
    // built-in skin's instance makes its styles, and it is a scriptable object.
    RegisterScriptingBindingGroup(kMonoBehaviourBindings);
    RegisterScriptingBindingGroup(kScriptableObjectBindings);
    RegisterScriptingBindingGroup(kGUIBindings);
    SetCurrentDirectory(folder);
    return true;
}
}

// tamso-data-builder <bundle description> <data folder> [<generated folder>]
// A description with scripts needs the assemblies in <data folder>/Managed. The paths of the
// description that start with "Generated/" lie in <generated folder> when it is given.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: tamso-data-builder <bundle description> <data folder> [<generated folder>]\n");
        return 2;
    }
    PlayerInitRuntime();
    bool written = false;
    {
        EngineString text;
        BundleDescription description;
        EngineString error;
        if (!ReadStringFromFile(&text, argv[1]))
            ErrorString(FormatString("Data builder: cannot read %s", argv[1]).c_str());
        else if (!ParseBundleDescription(text, description, error))
            ErrorString(FormatString("Data builder: %s: %s", argv[1], error.c_str()).c_str());
        else
        {
            const EngineString folder(std::filesystem::absolute(argv[2]).c_str());
            description.sourceFolder = std::filesystem::absolute(argv[1]).parent_path().c_str();
            if (argc == 4)
                description.generatedFolder = std::filesystem::absolute(argv[3]).c_str();
            if (!DescribesScripts(description) || StartScripting(folder))
            {
                CreatePathNamePersistentManager();
                // Script assets are written with or without the runtime (the built-in resources).
                RegisterScriptClasses();
                RegisterTextureAndLightmapClasses();
                InstallAudioModule();
                InstallLegacyAnimationModule();
                InitializeEngine();
                written = WriteBundle(description, folder) && WriteBuiltinResources(folder);
                CleanupEngine();
                CleanupPersistentManager();
                // A scripting runtime is left to the process's end.
            }
        }
    }
    PlayerStaticCleanup();
    return written ? 0 : 1;
}
