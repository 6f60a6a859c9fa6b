/*
 * Implements the script calls on game objects, components and transforms as thin checks around
 * engine functions. Bad input is turned into a managed exception before the engine function runs,
 * so the raise helpers must not return: the code after them uses the checked value directly. Tag
 * comparison goes from name to number and then compares numbers, reusing the same helpers as the
 * single calls. Lookups that find nothing return null instead of raising.
 */
#include "Bindings/GameObjectCalls.h"

#include <string>

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Bindings/MathCalls.h"
#include "Runtime/Mono/ComponentsByScriptingType.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectScripting.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

using Tamso::Component;
using Tamso::GameObject;

GameObject& GameObjectOfComponent(Component& component)
{
    GameObject* const gameObject = component.GetGameObject();
    if (gameObject == nullptr)
        RaiseTamsoExceptionMessage("The component is not attached to any game object!");
    return *gameObject;
}

Transform* ChildOfTransform(Transform& transform, int index)
{
    // Valid indices run from 0 to the count minus one: with three children, 2 is accepted and 3
    // raises.
    if (index < 0 || index >= transform.GetChildrenCount())
        RaiseTamsoExceptionMessage("Transform child out of bounds");
    return transform.GetChild(index);
}

Matrix4x4f WorldToLocalMatrix(const Transform& transform)
{
    Matrix4x4f matrix;
    transform.GetWorldToLocalMatrix(matrix);
    return matrix;
}

Matrix4x4f LocalToWorldMatrix(const Transform& transform)
{
    Matrix4x4f matrix;
    transform.GetLocalToWorldMatrix(matrix);
    return matrix;
}

void LookAtWorldPosition(Transform& transform, const Vector3f& worldPosition, const Vector3f& worldUp)
{
    Quaternionf rotation = Quaternionf::identity();
    // The rotation is applied only when one could be computed; otherwise the transform keeps the
    // one it has.
    if (TryLookRotation(worldPosition - transform.GetPosition(), worldUp, rotation))
        transform.SetRotationSafe(rotation);
}

void DetachChildrenOfTransform(Transform& transform)
{
    // Index 0 is taken each time because a detached child leaves the list and the next one moves
    // to the front; a rising index would skip children. A refused child would stay in front, so
    // the return below is what keeps the loop from running forever.
    while (transform.GetChildrenCount() > 0)
    {
        Transform* const child = transform.GetChild(0);
        if (child == nullptr || !child->SetParent(nullptr, SetParentKeepWorldPose))
            return;
    }
}

uint16_t TagOfName(const char* name)
{
    const int tag = StringToTag(name);
    // Tested before the narrowing cast, which would turn -1 into 65535 and pass it off as a tag
    // number.
    if (tag == -1)
        RaiseTamsoException("Tag: %s is not defined!", name);
    return static_cast<uint16_t>(tag);
}

const char* TagName(uint16_t tag)
{
    const EngineString& name = TagToString(tag);
    // An empty string is how a number without a name shows up here.
    if (name.empty())
        RaiseTamsoExceptionMessage("GameObject has undefined tag!");
    return name.c_str();
}

bool ComponentHasTag(Component& component, const char* tag)
{
    const uint16_t wanted = TagOfName(tag);
    return GameObjectOfComponent(component).GetTag() == wanted;
}

void CreateGameObjectForWrapper(ScriptingObjectPtr wrapper, const ScriptingStringArg& name)
{
    // A null managed string is passed on as a null pointer, not as an empty name, so the creating
    // function can tell the two apart.
    GameObject& gameObject = CreateGameObjectFromScript(name.IsNull() ? nullptr : name.c_str());
    BindScriptingWrapper(wrapper, &gameObject);
}

GameObject* FindActiveGameObject(const char* path)
{
    Transform* const transform = FindActiveTransformByPath(path);
    return transform != nullptr ? transform->GetGameObject() : nullptr;
}

dynamic_array<GameObject*> FindGameObjectsOfTag(uint16_t tag)
{
    // The list lives in temporary memory and is meant to be consumed promptly by the caller.
    dynamic_array<GameObject*> found(kMemTempAlloc);
    FindGameObjectsWithTag(tag, found);
    return found;
}

void LogPlayAnimationUnsupported(GameObject& gameObject, ScriptingObjectPtr)
{
    ErrorStringWithID("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();", gameObject.GetInstanceID());
}

void LogStopAnimationUnsupported(GameObject& gameObject)
{
    // The instance ID ties the logged message to the object it was called on.
    ErrorStringWithID("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();", gameObject.GetInstanceID());
}
