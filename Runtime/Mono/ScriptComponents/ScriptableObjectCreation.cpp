/*
 * Creates scriptable objects for scripts, from a class name, a managed type or an object already
 * made with new. Each path first finds a script asset and checks that it derives from
 * ScriptableObject and has a class, logging the reason when it does not. The script then goes to
 * one shared step that makes the native component, binds the managed object to it and awakens it.
 */
#include "Runtime/Mono/ScriptComponents/ScriptableObjectCreation.h"

#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
void LogNoScript(const char* className)
{
    ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.", className).c_str());
}

void LogNotCompiled(const char* className)
{
    ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!", className).c_str());
}

void LogNotScriptableObject(const char* className)
{
    ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
                             className)
                    .c_str());
}

// A new native script component without game object for the script, bound to the given managed
// object or to a new instance, then reset and awoken.
MonoBehaviour& ProduceScriptableObject(MonoScript& script, ScriptingObjectPtr instance)
{
    MonoBehaviour& behaviour =
        *static_cast<MonoBehaviour*>(Object::Produce(ClassID(MonoBehaviour), 0, kMemBaseObject, kCreateObjectDefault));
    // The script and its managed object must be bound before the awake step, which runs the
    // script's own Awake and OnEnable on that object.
    behaviour.SetScript(PPtr<MonoScript>(&script), instance);
    behaviour.ResetAndAwake();
    return behaviour;
}

ScriptingObjectPtr CreateFromScript(MonoScript* script)
{
    // A null script has already been logged by the search that returned it, so null is passed on
    // without another message.
    return script != nullptr ? ProduceScriptableObject(*script, nullptr).GetInstance() : nullptr;
}
}

ScriptingObjectPtr CreateScriptableObjectByName(const char* className)
{
    MonoScript* script = FindScriptByClassName(className);
    if (script == nullptr)
    {
        LogNoScript(className);
        return nullptr;
    }
    // Creation by name accepts only the plain scriptable-object type; creation by type also takes
    // editor scriptable objects.
    if (script->GetScriptType() != kScriptTypeScriptableObjectDerived)
    {
        LogNotScriptableObject(className);
        return nullptr;
    }
    if (script->GetScriptClass() == nullptr)
    {
        LogNotCompiled(className);
        return nullptr;
    }
    return CreateFromScript(script);
}

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType)
{
    // The call with null is made for its error message; it returns null, and so does this method.
    if (systemType == nullptr)
        return CreateFromScript(FindScriptableObjectScript(nullptr));
    const ScriptingClassPtr klass = GetClassFromSystemType(GetScriptingManager().GetScriptingTypeRegistry(), systemType);
    if (klass == nullptr)
        return nullptr;
    return CreateFromScript(FindScriptableObjectScript(klass));
}

MonoScript* FindScriptableObjectScript(ScriptingClassPtr klass)
{
    if (klass == nullptr)
    {
        ErrorString("Instance couldn't be created because type was null.");
        return nullptr;
    }
    const char* const className = GetScriptingClassName(klass);
    // A class of a loaded assembly that no bundle names gets its script here, as a component
    // class does when it is first added.
    MonoScript* script = FindScriptForScriptingClass(klass);
    // CreateForClass may also give null, in which case the class is reported as having no script.
    if (script == nullptr)
        script = MonoScript::CreateForClass(klass);
    if (script == nullptr)
    {
        LogNoScript(className);
        return nullptr;
    }
    // The type is checked before the class, so a script of the wrong kind gets the derivation
    // message even when it has no class either.
    const int scriptType = script->GetScriptType();
    if (scriptType != kScriptTypeScriptableObjectDerived && scriptType != kScriptTypeEditorScriptableObjectDerived)
    {
        LogNotScriptableObject(className);
        return nullptr;
    }
    if (script->GetScriptClass() == nullptr)
    {
        LogNotCompiled(className);
        return nullptr;
    }
    return script;
}

void CreateScriptableObjectFromManagedNew(ScriptingObjectPtr instance)
{
    // A nonzero ID means the managed object already belongs to a native one, and going on would
    // create a second native object for it.
    if (instance == nullptr || GetInstanceIDFromScriptingWrapper(instance) != 0)
        return;
    const ScriptingClassPtr klass = GetScriptingObjectClass(instance);
    const char* const nameSpace = GetScriptingClassNamespace(klass);
    const char* const className = GetScriptingClassName(klass);
    // The dot is written only after a nonempty namespace: Game and Item give "Game.Item must be
    // instantiated", while Item without a namespace gives "Item must be instantiated". The end of
    // the message uses the bare class name.
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                               nameSpace, nameSpace[0] != '\0' ? "." : "", className, className)
                      .c_str());
    // The existing object is passed along, so it is bound itself instead of a new instance being
    // made. When no script is found, the reason has been logged and the object stays without a
    // native side.
    if (MonoScript* script = FindScriptableObjectScript(klass))
        ProduceScriptableObject(*script, instance);
}
