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
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/Log.h"
#include "Tools/DataBuilder/BundleWriter.h"

// tamso-script-scene-builder <data folder>
// The global managers in "mainData", with the script assemblies of Data/Managed, and in "level0"
// the script asset of Spinner and an active game object with a transform and that script. The
// scripting runtime runs so that the script's class is checked as it is written.
namespace
{
const char kManagersDescription[] = "file mainData\n"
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
                                    "  manager ResourceManager\n"
                                    "  assembly TamsoEngine.dll\n"
                                    "  assembly Reserved.dll\n"
                                    "  assembly ScriptScene.dll\n"
                                    "file sharedassets0.assets\n";

template<class T>
T& Produce()
{
    T& object = *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object.Reset();
    return object;
}

bool WriteLevel(const EngineString& path)
{
    MonoScript& script = Produce<MonoScript>();
    script.SetName("Spinner");
    script.SetClassIdentity("Spinner", "", "ScriptScene.dll");
    script.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (script.GetScriptType() != kScriptTypeMonoBehaviourDerived)
    {
        ErrorString("Script scene builder: the class Spinner is no script component");
        return false;
    }

    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    gameObject.SetName("Spinner");
    Transform& transform = Produce<Transform>();
    gameObject.AppendComponent(&transform);
    gameObject.Activate();
    // Added after the activation, so that no script code runs here.
    MonoBehaviour& behaviour = Produce<MonoBehaviour>();
    gameObject.AppendComponent(&behaviour);
    behaviour.SetScript(PPtr<MonoScript>(&script));

    SerializedFileWriter writer;
    writer.AddObject(script, 1);
    writer.AddObject(gameObject, 2);
    writer.AddObject(transform, 3);
    writer.AddObject(behaviour, 4);
    return writer.WriteToFile(path.c_str());
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tamso-script-scene-builder <data folder>\n");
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

    BundleDescription description;
    EngineString error;
    bool written = ParseBundleDescription(kManagersDescription, description, error) && WriteBundle(description, argv[1]);
    if (written)
    {
        SetCurrentDirectory(dataFolder);
        GetMonoManager().AwakeAfterLoad(kDidLoadFromDisk);
        written = WriteLevel(AppendPathName(dataFolder, "level0"));
    }
    CleanupEngine();
    CleanupPersistentManager();
    PlayerStaticCleanup();
    // The scripting runtime is left to the process's end.
    return written ? 0 : 1;
}
