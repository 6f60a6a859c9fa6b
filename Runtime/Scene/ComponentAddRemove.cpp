#include "Runtime/Scene/ComponentAddRemove.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Scene/ComponentRequirements.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
constexpr HideFlags kGeneratedPrefabHideFlag = kHideFlagNotEditable;

void SetError(EngineString* error, const EngineString& text)
{
    if (error != nullptr)
        *error = text;
}

const char* ClassName(int classID)
{
    return Object::ClassIDToString(classID).c_str();
}

bool IsScriptComponentClass(int classID)
{
    return Object::IsDerivedFromClassID(classID, ClassID(MonoBehaviour));
}

void LogAddError(const EngineString& text, const GameObject& gameObject)
{
    ErrorStringWithID(text.c_str(), gameObject.GetInstanceID());
}

// The error text of a refused script, or empty when the script may be added.
EngineString ScriptStatusError(IScriptingHost& host, Object& script)
{
    const int status = host.GetScriptTypeStatus(script);
    const bool editor = host.IsEditorScript(script);
    const char* const name = script.GetName();
    if (status == -3)
        return FormatString("Can't add script behaviour %s. The scripts file name does not match the name of the class "
                            "defined in the script!",
                            name);
    if (editor)
        return FormatString("Can't add script behaviour %s because it is an editor script. To attach a script it needs "
                            "to be outside the 'Editor' folder.",
                            name);
    switch (status)
    {
        case 0:
            return EngineString();
        case -5:
            return FormatString("Can't add script behaviour %s. The script can't be an interface!", name);
        case -4:
            return FormatString("Can't add script behaviour %s. The script class can't be abstract!", name);
        case -1:
            return FormatString("Script %s has not finished compilation yet. Please wait until compilation of the "
                                "script has finished and try again.",
                                name);
        case -6:
            return FormatString("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name);
        default:
            return FormatString("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name);
    }
}

bool GameObjectHasComponentOfScriptClass(const GameObject& gameObject, ScriptingClassPtr managedClass,
                                         const Component* exceptA = nullptr, const Component* exceptB = nullptr)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* const component = gameObject.GetComponentPtrAtIndex(i);
        if (component != exceptA && component != exceptB && IsComponentOfScriptClass(component, managedClass))
            return true;
    }
    return false;
}

// The engine class a managed type of the "TamsoEngine" namespace stands for, or -1.
int EngineComponentClassOf(IScriptingHost& host, ScriptingClassPtr managedClass)
{
    if (StrICmp(host.GetScriptingClassNamespace(managedClass), "TamsoEngine") != 0)
        return -1;
    const int classID = Object::StringToClassID(host.GetScriptingClassName(managedClass));
    return classID >= 0 && Object::IsDerivedFromClassID(classID, ClassID(Component)) ? classID : -1;
}

// The components a script's require-component attributes name; failures are logged and skipped.
void AddScriptRequirements(GameObject& gameObject, IScriptingHost& host, ScriptingClassPtr scriptClass,
                           VisitedScriptClasses& visited)
{
    const ScriptingArrayPtr types = host.GetRequiredComponentTypesOfClass(scriptClass);
    if (types == nullptr)
        return;
    const int count = host.GetScriptingArraySize(types);
    for (int i = 0; i < count; ++i)
    {
        const ScriptingClassPtr required = host.GetClassFromSystemType(host.GetScriptingArrayObjectElement(types, i));
        if (required == nullptr || visited.count(required) != 0 ||
            GameObjectHasComponentOfScriptClass(gameObject, required))
            continue;
        int classID = EngineComponentClassOf(host, required);
        Object* requiredScript = nullptr;
        if (classID < 0)
        {
            requiredScript = host.FindScriptForScriptingClass(required);
            if (requiredScript == nullptr)
                continue;
            classID = ClassID(MonoBehaviour);
        }
        EngineString error;
        if (!CheckRequiredClassIsConcrete(gameObject, classID, &error) ||
            AddComponentChecked(gameObject, classID, requiredScript, visited, &error) == nullptr)
            LogAddError(error, gameObject);
    }
}
}

bool CanAddComponent(GameObject& gameObject, int classID)
{
    if (gameObject.CountDerivedComponents(classID) > 0 && !DoesComponentAllowMultipleInclusion(classID))
        return false;
    return gameObject.FindConflictingComponent(classID) == nullptr;
}

bool CheckRequiredClassIsConcrete(GameObject& gameObject, int classID, EngineString* error)
{
    const ClassRecord* const record = Object::FindClassRecord(classID);
    if (record == nullptr || !record->isAbstract)
        return true;
    dynamic_array<int> concrete(kMemTempAlloc);
    Object::FindAllDerivedClasses(classID, concrete, 1);
    EngineString names;
    for (size_t i = 0; i < concrete.size(); ++i)
    {
        if (i != 0)
            names += " or ";
        names += "'";
        names += ClassName(concrete[i]);
        names += "'";
    }
    SetError(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' "
                                 "first.",
                                 names.c_str(), gameObject.GetName()));
    return false;
}

Component* AddComponent(GameObject& gameObject, int classID, Object* script, EngineString* error)
{
    VisitedScriptClasses visited;
    return AddComponentChecked(gameObject, classID, script, visited, error);
}

Component* AddComponentChecked(GameObject& gameObject, int classID, Object* script, VisitedScriptClasses& visited,
                               EngineString* error)
{
    const char* const className = ClassName(classID);
    if (!Object::IsDerivedFromClassID(classID, ClassID(Component)))
    {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
        return nullptr;
    }
    if (const Component* const conflict = gameObject.FindConflictingComponent(classID))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' derived "
                                     "component!",
                                     className, gameObject.GetName(), conflict->GetClassName().c_str()));
        return nullptr;
    }
    if (!CanAddComponent(gameObject, classID))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is already added to the "
                                     "game object!",
                                     className, gameObject.GetName()));
        return nullptr;
    }
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kGeneratedPrefabHideFlag) != 0)
    {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and "
                                     "can only be modified through an AssetPostprocessor.",
                                     className, gameObject.GetName()));
        return nullptr;
    }

    for (const int required : GetRequiredComponents(classID))
    {
        if (gameObject.QueryComponentDerivedFrom(required) != nullptr)
            continue;
        EngineString requiredError;
        if (!CheckRequiredClassIsConcrete(gameObject, required, &requiredError) ||
            AddComponentChecked(gameObject, required, nullptr, visited, &requiredError) == nullptr)
        {
            LogAddError(requiredError, gameObject);
            return nullptr;
        }
    }

    if (classID == ClassID(MonoBehaviour))
    {
        IScriptingHost* const host = Seams::Get<IScriptingHost>();
        if (script == nullptr || host == nullptr)
        {
            SetError(error, "Can't add script behaviour because the script couldn't be found.");
            return nullptr;
        }
        const EngineString statusError = ScriptStatusError(*host, *script);
        if (!statusError.empty())
        {
            SetError(error, statusError);
            return nullptr;
        }
        const ScriptingClassPtr scriptClass = host->GetScriptClass(*script);
        visited.insert(scriptClass);
        AddScriptRequirements(gameObject, *host, scriptClass, visited);
    }

    const ClassRecord* const record = Object::FindClassRecord(classID);
    if (record != nullptr && record->isAbstract)
    {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                     "that is derived from '%s' instead.",
                                     className, className));
        return nullptr;
    }
    return ProduceAndAddComponent(gameObject, classID, script, error);
}

Component* ProduceAndAddComponent(GameObject& gameObject, int classID, Object* script, EngineString* error)
{
    Object* const produced = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (produced == nullptr)
    {
        SetError(error, FormatString("Can't add component because the component '%s' can't be produced.",
                                     ClassName(classID)));
        return nullptr;
    }
    Component* const component = static_cast<Component*>(produced);
    component->Reset();
    gameObject.AddComponentInternal(component);
    if (IsScriptComponentClass(classID))
    {
        const int instanceID = component->GetInstanceID();
        if (IScriptingHost* const host = Seams::Get<IScriptingHost>())
            host->SetScript(*component, script != nullptr ? script->GetInstanceID() : 0, nullptr);
        if (Object::IDToPointer(instanceID) == nullptr)
            return nullptr;
    }
    component->Reset();
    component->ResetFromContext();
    component->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

Component* AddComponentByName(GameObject& gameObject, const char* name, EngineString* error)
{
    if (BeginsWith(name, "TamsoEngine."))
        name += sizeof("TamsoEngine.") - 1;
    const int classID = Object::StringToClassID(name);
    if (classID >= 0 && Object::IsDerivedFromClassID(classID, ClassID(Component)))
        return AddComponent(gameObject, classID, nullptr, error);
    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    if (Object* const script = host != nullptr ? host->FindScriptByClassName(name) : nullptr)
        return AddComponent(gameObject, ClassID(MonoBehaviour), script, error);
    if (classID < 0)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", name));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", name));
    return nullptr;
}

bool IsComponentOfScriptClass(Component* component, ScriptingClassPtr managedClass)
{
    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    if (component == nullptr || managedClass == nullptr || host == nullptr)
        return false;
    const ScriptingClassPtr own = IsScriptComponentClass(component->GetClassID())
                                      ? host->GetScriptComponentClass(*component)
                                      : host->GetScriptingClassForClassID(component->GetClassID());
    if (own == nullptr)
        return false;
    return own == managedClass || host->ScriptingClassIsSubclassOf(own, managedClass);
}

bool CanRemoveComponent(Component& component, EngineString* error)
{
    GameObject* const gameObject = component.GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    if (component.GetClassID() == ClassID(Transform))
    {
        SetError(error, FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game "
                                     "object, please call 'Destroy' on the game object instead. Destroying the "
                                     "transform component is not allowed.",
                                     gameObject->GetName()));
        return false;
    }

    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    const int classID = component.GetClassID();
    const bool isScript = IsScriptComponentClass(classID);
    const ScriptingClassPtr scriptClass = isScript && host != nullptr ? host->GetScriptComponentClass(component) : nullptr;

    EngineString dependants;
    int sameKind = 0;
    const auto addDependant = [&dependants](const EngineString& name) {
        if (!dependants.empty())
            dependants += ", ";
        dependants += name;
    };
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* const other = gameObject->GetComponentPtrAtIndex(i);
        const int otherClassID = gameObject->GetComponentClassIDAtIndex(i);
        const bool otherIsScript = IsScriptComponentClass(otherClassID);
        if (isScript ? otherIsScript && other != nullptr && host != nullptr &&
                           host->GetScriptComponentClass(*other) == scriptClass
                     : otherClassID == classID)
            ++sameKind;

        if (GetRequiredComponents(otherClassID).count(classID) != 0)
            addDependant(Object::ClassIDToString(otherClassID));

        if (!otherIsScript || other == nullptr || host == nullptr)
            continue;
        const ScriptingArrayPtr types = host->GetRequiredComponentTypesOfScriptComponent(*other);
        if (types == nullptr)
            continue;
        const int count = host->GetScriptingArraySize(types);
        for (int t = 0; t < count; ++t)
        {
            const ScriptingClassPtr required = host->GetClassFromSystemType(host->GetScriptingArrayObjectElement(types, t));
            if (!IsComponentOfScriptClass(&component, required) ||
                GameObjectHasComponentOfScriptClass(*gameObject, required, &component, other))
                continue;
            addDependant(EngineString(host->GetScriptingClassName(host->GetScriptComponentClass(*other))) + " (Script)");
        }
    }

    if (!dependants.empty() && sameKind < 2)
    {
        EngineString name = Object::ClassIDToString(classID);
        if (isScript && host != nullptr)
        {
            const EngineString scriptName = host->GetScriptComponentTypeName(component);
            if (!scriptName.empty())
                name = scriptName + " (Script)";
        }
        SetError(error, FormatString("Can't remove %s because %s depends on it", name.c_str(), dependants.c_str()));
        return false;
    }
    SetError(error, EngineString());
    return true;
}
