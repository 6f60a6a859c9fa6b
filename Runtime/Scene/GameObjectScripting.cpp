/*
 * Turns script calls into native game-object creation and component adds, and hands back managed
 * wrappers. Both add calls end alike: a failed add is logged and gives null, a successful one goes
 * through WrapperOf. The scripting host is fetched from its seam at each use and may be absent, in
 * which case no wrapper is returned.
 */
#include "Runtime/Scene/GameObjectScripting.h"

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
void LogScriptError(const EngineString& error, int instanceID)
{
    TAMSO_LOG_ENTRY(error.c_str(), kLog, instanceID);
}

ScriptingObjectPtr WrapperOf(Component& component)
{
    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    return host != nullptr ? host->GetOrCreateScriptingWrapper(&component) : nullptr;
}
}

GameObject& CreateGameObjectFromScript(const char* name)
{
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

ScriptingObjectPtr AddComponentFromScript(GameObject& gameObject, const char* className)
{
    EngineString error;
    Component* const component = AddComponentByName(gameObject, className, &error);
    if (component == nullptr)
    {
        LogScriptError(error, gameObject.GetInstanceID());
        return nullptr;
    }
    return WrapperOf(*component);
}

ScriptingObjectPtr AddComponentWithTypeFromScript(GameObject& gameObject, ScriptingObjectPtr systemType)
{
    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    const ScriptingClassPtr klass = host != nullptr ? host->GetClassFromSystemType(systemType) : nullptr;
    // Without a host or a known class the call ends quietly, before anything is added.
    if (klass == nullptr)
        return nullptr;

    // Kept from before the add, which may destroy the game object; the failure path looks the ID
    // up and logs against 0 when it is gone.
    const int gameObjectID = gameObject.GetInstanceID();
    EngineString error;
    Object* script = nullptr;
    int classID;
    if (host->ScriptingClassIsSubclassOf(klass, host->GetMonoBehaviourClass()))
    {
        script = host->FindScriptForScriptingClass(klass);
        if (script == nullptr)
            script = host->CreateScriptForScriptingClass(klass);
        if (script == nullptr)
        {
            LogScriptError(error, gameObjectID);
            return nullptr;
        }
        // Script components share one class ID; the script object passed along tells which class
        // is meant.
        classID = ClassID(MonoBehaviour);
    }
    else
    {
        classID = Object::StringToClassID(host->GetScriptingClassName(klass));
    }

    Component* const component = AddComponent(gameObject, classID, script, &error);
    if (component == nullptr)
    {
        LogScriptError(error, Object::IDToPointer(gameObjectID) != nullptr ? gameObjectID : 0);
        return nullptr;
    }
    return WrapperOf(*component);
}
