/*
 * Implements the internal calls behind the managed Object, GameObject, Component, ScriptableObject
 * and Resources classes and registers them with Mono by name. Each body turns its managed
 * arguments into native ones, calls the engine function that does the work and converts the result
 * back. Component calls first go to the owning game object and then share the GameObject path. The
 * Resources lookups filter candidates through WrapperOfClass, so an object of the wrong managed
 * class counts as not found.
 */
#include "Runtime/Misc/ScriptObjectInternalCalls.h"

#include <string>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/ComponentsByScriptingType.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptObjectOperations.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingSendMessage.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Word.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
constexpr int kFindIncludingAssets = 0;
constexpr int kFindSceneObjects = 1;
constexpr int kFindAll = 2;

// Returns an owning copy. Callers that pass its c_str() on directly rely on the temporary living
// until the end of the full call expression, so the callee must not keep the pointer.
std::string ToStdString(MonoString* text)
{
    return ScriptingStringToStdString(AsScripting(text));
}

GameObject& GameObjectOf(MonoObject* self)
{
    // The result is dereferenced unchecked; this depends on the conversion raising rather than
    // returning null.
    return *ScriptingObjectToNativeOrThrow<GameObject>(AsScripting(self));
}

// The game object a component is attached to; a detached one raises.
GameObject& GameObjectOfComponent(MonoObject* self)
{
    GameObject* const gameObject = ScriptingObjectToNativeOrThrow<Component>(AsScripting(self))->GetGameObject();
    if (gameObject == nullptr)
        RaiseTamsoExceptionMessage("The component is not attached to any game object!");
    return *gameObject;
}

// The result can be null, which WrapperOfClass treats as no match.
ScriptingClassPtr ClassOfType(MonoObject* systemType)
{
    return GetClassFromSystemType(GetScriptingManager().GetScriptingTypeRegistry(), AsScripting(systemType));
}

// The wrapper of an object when its managed class is the class or derives from it.
ScriptingObjectPtr WrapperOfClass(Object* object, ScriptingClassPtr klass)
{
    // Accepting null for either argument lets callers pass the result of a failed lookup straight
    // in.
    if (object == nullptr || klass == nullptr)
        return nullptr;
    // The class test reads the managed class from the wrapper, so a wrapper is fetched or created
    // even for an object that is then rejected.
    const ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
    if (wrapper == nullptr || !ScriptingClassIsSubclassOf(GetScriptingObjectClass(wrapper), klass))
        return nullptr;
    return wrapper;
}

// The resources container; absent only before the global managers are loaded.
ResourceManager* ResourcesOrNull()
{
    return static_cast<ResourceManager*>(GetManagerPtrFromContext(kResourceManagerSlot));
}

// Object.
void Object_Destroy(MonoObject* object, float delay)
{
    // A null reference is ignored. The instance ID is handed on instead of a native pointer, so no
    // native object has to be resolved here.
    if (object != nullptr)
        DestroyObjectFromScripting(GetInstanceIDFromScriptingWrapper(AsScripting(object)), delay);
}

// The second argument is accepted to fit the managed signature but has no effect. A wrapper
// without a native object is ignored.
void Object_DestroyImmediate(MonoObject* object, MonoBoolean)
{
    if (Object* native = ScriptingObjectToNative<Object>(AsScripting(object)))
        DestroyImmediateFromScripting(native);
}

MonoArray* Object_FindObjectsOfType(MonoObject* systemType)
{
    return AsMono(FindAllObjectsOfType(AsScripting(systemType), kFindSceneObjects));
}

MonoArray* Object_FindObjectsOfTypeIncludingAssets(MonoObject* systemType)
{
    return AsMono(FindAllObjectsOfType(AsScripting(systemType), kFindIncludingAssets));
}

// GameObject.
MonoObject* GameObject_GetComponent(MonoObject* self, MonoObject* systemType)
{
    return AsMono(GetComponentByScriptingType(GameObjectOf(self), AsScripting(systemType)));
}

MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* typeName)
{
    // Resolved first, so an invalid self raises before the type name is converted.
    GameObject& gameObject = GameObjectOf(self);
    return AsMono(GetComponentByNameFromScript(gameObject, ToStdString(typeName).c_str()));
}

MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoObject* systemType, MonoBoolean typedResult,
                                            MonoBoolean recursive, MonoBoolean includeInactive)
{
    return AsMono(GetComponentsByScriptingType(GameObjectOf(self), AsScripting(systemType), typedResult != 0,
                                               recursive != 0, includeInactive != 0));
}

// The send function is a template argument, which gives each kind of message its own plain
// function; an internal call is registered as a bare address and could not carry the choice as
// data.
template<void (*Send)(GameObject&, const char*, ScriptingObjectPtr, int)>
void GameObject_Send(MonoObject* self, MonoString* methodName, MonoObject* value, int options)
{
    GameObject& gameObject = GameObjectOf(self);
    Send(gameObject, ToStdString(methodName).c_str(), AsScripting(value), options);
}

// Component.
MonoObject* Component_GetComponent(MonoObject* self, MonoObject* systemType)
{
    return AsMono(GetComponentByScriptingType(GameObjectOfComponent(self), AsScripting(systemType)));
}

MonoArray* Component_GetComponents(MonoObject* self, MonoObject* systemType)
{
    // The flags are typedResult, recursive and includeInactive: the search stays on this game
    // object, includes inactive components and returns an untyped array. The variant below differs
    // only in asking for a typed one.
    return AsMono(GetComponentsByScriptingType(GameObjectOfComponent(self), AsScripting(systemType), false, false, true));
}

MonoArray* Component_GetComponentsWithCorrectReturnType(MonoObject* self, MonoObject* systemType)
{
    return AsMono(GetComponentsByScriptingType(GameObjectOfComponent(self), AsScripting(systemType), true, false, true));
}

template<void (*Send)(GameObject&, const char*, ScriptingObjectPtr, int)>
void Component_Send(MonoObject* self, MonoString* methodName, MonoObject* value, int options)
{
    // Goes through the owning game object, so a detached component raises before anything is sent.
    GameObject& gameObject = GameObjectOfComponent(self);
    Send(gameObject, ToStdString(methodName).c_str(), AsScripting(value), options);
}

// ScriptableObject.
MonoObject* ScriptableObject_CreateInstance(MonoString* className)
{
    return AsMono(CreateScriptableObjectByName(ToStdString(className).c_str()));
}

MonoObject* ScriptableObject_CreateInstanceFromType(MonoObject* systemType)
{
    return AsMono(CreateScriptableObjectFromType(AsScripting(systemType)));
}

void ScriptableObject_Internal_CreateScriptableObject(MonoObject* self)
{
    CreateScriptableObjectFromManagedNew(AsScripting(self));
}

// Resources.
MonoObject* Resources_Load(MonoString* path, MonoObject* systemType)
{
    // Checked before the type is used for the class lookup, so a null type raises even when the
    // resource manager is absent.
    CheckArgumentNotNull(systemType);
    const ScriptingClassPtr klass = ClassOfType(systemType);
    ResourceManager* const resources = ResourcesOrNull();
    if (resources == nullptr)
        return nullptr;
    const ResourceManager::Range range = resources->GetPathRange(EngineString(ToStdString(path).c_str()));
    // Several objects can share one path, so the loop goes on until the class fits. If a path
    // holds a texture and then a mesh, a request for the mesh type rejects the first entry and
    // returns the second. Dependencies are preloaded for the returned object only.
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Object* const object = entry->second;
        if (const ScriptingObjectPtr wrapper = WrapperOfClass(object, klass))
        {
            resources->PreloadDependencies(object->GetInstanceID());
            return AsMono(wrapper);
        }
    }
    return nullptr;
}

// A key lies under a folder when it is the folder or starts with the folder and a '/'; every key
// lies under the empty folder.
bool LiesUnder(const EngineString& key, const EngineString& folder)
{
    if (folder.empty())
        return true;
    // A key shorter than the folder compares unequal, which keeps the index below in range. With
    // folder "ui", the keys "ui" and "ui/icon" match while "uibar" fails because key[2] is 'b'.
    // The folder must come without a trailing '/': "ui/" does not match "ui/icon".
    if (key.compare(0, folder.size(), folder) != 0)
        return false;
    return key.size() == folder.size() || key[folder.size()] == '/';
}

MonoArray* Resources_LoadAll(MonoString* path, MonoObject* systemType)
{
    CheckArgumentNotNull(systemType);
    const ScriptingClassPtr klass = ClassOfType(systemType);
    // Only the folder is lowered, so the comparison relies on the container's keys being lower
    // case already.
    const EngineString folder = ToLower(EngineString(ToStdString(path).c_str()));
    dynamic_array<ScriptingObjectPtr> found(kMemTempAlloc);
    if (ResourceManager* const resources = ResourcesOrNull())
    {
        const ResourceManager::Range range = resources->GetAllEntries();
        for (auto entry = range.first; entry != range.second; ++entry)
        {
            // An entry outside the folder becomes null, which WrapperOfClass rejects, so neither a
            // wrapper nor a preload is spent on it.
            Object* const object = LiesUnder(entry->first.path, folder) ? static_cast<Object*>(entry->second) : nullptr;
            if (const ScriptingObjectPtr wrapper = WrapperOfClass(object, klass))
            {
                resources->PreloadDependencies(object->GetInstanceID());
                found.push_back(wrapper);
            }
        }
    }
    // Created even when nothing was found or the resource manager is absent, so the caller gets an
    // empty array rather than null. The element type is the engine's Object class, not the
    // requested type.
    const ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingManager().GetCommonClasses().engineObject, static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), found[i]);
    return AsMono(array);
}

MonoObject* Resources_GetBuiltinResource(MonoObject* systemType, MonoString* path)
{
    CheckArgumentNotNull(systemType);
    const std::string name = ToStdString(path);
    // Argument errors raise, whereas an unknown class or a missing resource further down returns
    // null.
    if (name.empty())
        RaiseArgumentException("Invalid path");
    const ScriptingClassPtr klass = ClassOfType(systemType);
    if (klass == nullptr)
        return nullptr;
    // The lookup goes by native class ID, which can be coarser than the managed class, so the
    // result is still tested against the requested class.
    Object* const object = FindBuiltinResource(GetClassIDFromScriptingClass(klass), name.c_str());
    return AsMono(WrapperOfClass(object, klass));
}

MonoObject* Resources_LoadAssetAtPath(MonoString*, MonoObject*)
{
    // Both arguments are ignored; every path yields null.
    return nullptr;
}

void Resources_UnloadAsset(MonoObject* asset)
{
    UnloadAssetFromScripting(ScriptingObjectToNative<Object>(AsScripting(asset)));
}

MonoArray* Resources_FindObjectsOfTypeAll(MonoObject* systemType)
{
    return AsMono(FindAllObjectsOfType(AsScripting(systemType), kFindAll));
}

// The cast drops the function's type, so nothing compares the native signature with the managed
// declaration. Changing a parameter on one side without the other breaks the call at run time, not
// at compile time.
template<class Function>
void Register(const char* name, Function function)
{
    mono_add_internal_call(name, reinterpret_cast<const void*>(function));
}
}

// Must run before managed code first uses one of these methods, because Mono looks the name up
// when the call is bound. The strings have to match the managed namespace, class and method
// exactly.
void RegisterScriptObjectInternalCalls()
{
    Register("TamsoEngine.Object::Destroy", &Object_Destroy);
    // Shares the body of Destroy, so a change there affects both managed names.
    Register("TamsoEngine.Object::DestroyObject", &Object_Destroy);
    Register("TamsoEngine.Object::DestroyImmediate", &Object_DestroyImmediate);
    Register("TamsoEngine.Object::FindObjectsOfType", &Object_FindObjectsOfType);
    // Also an alias: both names search scene objects through the same body.
    Register("TamsoEngine.Object::FindSceneObjectsOfType", &Object_FindObjectsOfType);
    Register("TamsoEngine.Object::FindObjectsOfTypeIncludingAssets", &Object_FindObjectsOfTypeIncludingAssets);

    Register("TamsoEngine.GameObject::GetComponent", &GameObject_GetComponent);
    Register("TamsoEngine.GameObject::GetComponentByName", &GameObject_GetComponentByName);
    Register("TamsoEngine.GameObject::GetComponentsInternal", &GameObject_GetComponentsInternal);
    Register("TamsoEngine.GameObject::SendMessage", &GameObject_Send<&SendMessageWrapper>);
    Register("TamsoEngine.GameObject::SendMessageUpwards", &GameObject_Send<&SendMessageUpwardsWrapper>);
    Register("TamsoEngine.GameObject::BroadcastMessage", &GameObject_Send<&BroadcastMessageWrapper>);

    Register("TamsoEngine.Component::GetComponent", &Component_GetComponent);
    Register("TamsoEngine.Component::GetComponents", &Component_GetComponents);
    Register("TamsoEngine.Component::GetComponentsWithCorrectReturnType", &Component_GetComponentsWithCorrectReturnType);
    Register("TamsoEngine.Component::SendMessage", &Component_Send<&SendMessageWrapper>);
    Register("TamsoEngine.Component::SendMessageUpwards", &Component_Send<&SendMessageUpwardsWrapper>);
    Register("TamsoEngine.Component::BroadcastMessage", &Component_Send<&BroadcastMessageWrapper>);

    Register("TamsoEngine.ScriptableObject::CreateInstance", &ScriptableObject_CreateInstance);
    Register("TamsoEngine.ScriptableObject::CreateInstanceFromType", &ScriptableObject_CreateInstanceFromType);
    Register("TamsoEngine.ScriptableObject::Internal_CreateScriptableObject",
             &ScriptableObject_Internal_CreateScriptableObject);

    Register("TamsoEngine.Resources::Load", &Resources_Load);
    Register("TamsoEngine.Resources::LoadAll", &Resources_LoadAll);
    Register("TamsoEngine.Resources::GetBuiltinResource", &Resources_GetBuiltinResource);
    Register("TamsoEngine.Resources::LoadAssetAtPath", &Resources_LoadAssetAtPath);
    Register("TamsoEngine.Resources::UnloadAsset", &Resources_UnloadAsset);
    Register("TamsoEngine.Resources::FindObjectsOfTypeAll", &Resources_FindObjectsOfTypeAll);
}
