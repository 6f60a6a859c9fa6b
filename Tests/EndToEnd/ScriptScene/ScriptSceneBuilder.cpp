#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/EndToEnd/LevelBuilder.h"

// tamso-script-scene-builder <data folder>
// The global managers in "mainData", with the script assemblies of Data/Managed, and in "level0"
// the script asset of Spinner and an active game object with a transform and that script. The
// scripting runtime runs so that the script's class is checked as it is written.
namespace
{
bool WriteLevel(const EngineString& dataFolder)
{
    MonoScript* const script = ProduceScriptAsset("Spinner", "ScriptScene.dll");
    if (script == nullptr)
        return false;

    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    gameObject.SetName("Spinner");
    Transform& transform = ProduceObject<Transform>();
    gameObject.AppendComponent(&transform);
    gameObject.Activate();
    // Added after the activation, so that no script code runs here.
    MonoBehaviour& behaviour = ProduceObject<MonoBehaviour>();
    gameObject.AppendComponent(&behaviour);
    behaviour.SetScript(PPtr<MonoScript>(script));

    SerializedFileWriter writer;
    writer.AddObject(*script, 1);
    writer.AddObject(gameObject, 2);
    writer.AddObject(transform, 3);
    writer.AddObject(behaviour, 4);
    return writer.WriteToFile(AppendPathName(dataFolder, "level0").c_str());
}
}

int main(int argc, char** argv)
{
    return RunLevelBuilder(argc, argv, {"tamso-script-scene-builder", {}, "ScriptScene.dll", WriteLevel});
}
