#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/EndToEnd/LevelBuilder.h"

// tamso-level-loading-builder <data folder>
// The global managers in "mainData" with the levels Boot (nothing but the managers), Start
// ("level0") and Next ("level1") and the script assemblies of Data/Managed; "level0" holds the
// game objects "Survivor", with the script Starter, and "Bystander"; "level1" the game object
// "Arrival" with the script Arrival. The scripting runtime runs so that each script's class is
// checked as it is written.
namespace
{
// Objects of one level file, written with path IDs from 1 in the order they were added.
class LevelWriter
{
public:
    Tamso::GameObject& AddGameObject(const char* name)
    {
        Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        gameObject.SetName(name);
        Transform& transform = ProduceObject<Transform>();
        gameObject.AppendComponent(&transform);
        gameObject.Activate();
        Add(gameObject);
        Add(transform);
        return gameObject;
    }

    // Added after the activation, so that no script code runs here.
    bool AddScript(Tamso::GameObject& gameObject, const char* className)
    {
        MonoScript* const script = ProduceScriptAsset(className, "LevelLoading.dll");
        if (script == nullptr)
            return false;
        MonoBehaviour& behaviour = ProduceObject<MonoBehaviour>();
        gameObject.AppendComponent(&behaviour);
        behaviour.SetScript(PPtr<MonoScript>(script));
        Add(*script);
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
    return RunLevelBuilder(argc, argv,
                           {"tamso-level-loading-builder",
                            {"Assets/Scenes/Boot", "Assets/Scenes/Start", "Assets/Scenes/Next"},
                            "LevelLoading.dll",
                            WriteLevels});
}
