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
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleWriter.h"

// tamso-level-loading-builder <data folder>
// The global managers in "mainData" with the levels Boot (nothing but the managers), Start
// ("level0") and Next ("level1") and the script assemblies of Data/Managed; "level0" holds the
// game objects "Survivor", with the script Starter, and "Bystander"; "level1" the game object
// "Arrival" with the script Arrival. The scripting runtime runs so that each script's class is
// checked as it is written.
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
                                    "  level Assets/Scenes/Boot\n"
                                    "  level Assets/Scenes/Start\n"
                                    "  level Assets/Scenes/Next\n"
                                    "  assembly TamsoEngine.dll\n"
                                    "  assembly Reserved.dll\n"
                                    "  assembly LevelLoading.dll\n"
                                    "file sharedassets0.assets\n";

template<class T>
T& Produce()
{
    T& object = *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object.Reset();
    return object;
}

// Objects of one level file, written with path IDs from 1 in the order they were added.
class LevelWriter
{
public:
    Tamso::GameObject& AddGameObject(const char* name)
    {
        Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        gameObject.SetName(name);
        Transform& transform = Produce<Transform>();
        gameObject.AppendComponent(&transform);
        gameObject.Activate();
        Add(gameObject);
        Add(transform);
        return gameObject;
    }

    // Added after the activation, so that no script code runs here.
    bool AddScript(Tamso::GameObject& gameObject, const char* className)
    {
        MonoScript& script = Produce<MonoScript>();
        script.SetName(className);
        script.SetClassIdentity(className, "", "LevelLoading.dll");
        script.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        if (script.GetScriptType() != kScriptTypeMonoBehaviourDerived)
        {
            ErrorString(FormatString("Level loading builder: the class %s is no script component", className).c_str());
            return false;
        }
        MonoBehaviour& behaviour = Produce<MonoBehaviour>();
        gameObject.AppendComponent(&behaviour);
        behaviour.SetScript(PPtr<MonoScript>(&script));
        Add(script);
        Add(behaviour);
        return true;
    }

    bool Write(const EngineString& path) { return m_Writer.WriteToFile(path.c_str()); }

private:
    void Add(Object& object) { m_Writer.AddObject(object, ++m_LastPathID); }

    SerializedFileWriter m_Writer;
    int m_LastPathID = 0;
};

bool WriteLevels(const EngineString& dataFolder)
{
    LevelWriter start;
    Tamso::GameObject& survivor = start.AddGameObject("Survivor");
    start.AddGameObject("Bystander");
    if (!start.AddScript(survivor, "Starter") || !start.Write(AppendPathName(dataFolder, "level0")))
        return false;

    LevelWriter next;
    return next.AddScript(next.AddGameObject("Arrival"), "Arrival") && next.Write(AppendPathName(dataFolder, "level1"));
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tamso-level-loading-builder <data folder>\n");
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
        written = WriteLevels(dataFolder);
    }
    CleanupEngine();
    CleanupPersistentManager();
    PlayerStaticCleanup();
    // The scripting runtime is left to the process's end.
    return written ? 0 : 1;
}
