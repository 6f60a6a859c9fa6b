/*
 * Finds the game object of a component and compares its tag, raising a script exception when the
 * component has none.
 */
#include "Bindings/Core/ComponentCalls.h"

#include "Bindings/Core/TagConversion.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Scene/GameObject.h"

using Tamso::Component;
using Tamso::GameObject;

GameObject& GameObjectOfComponent(Component& component)
{
    GameObject* const gameObject = component.GetGameObject();
    if (gameObject == nullptr)
        RaiseTamsoExceptionMessage("The component is not attached to any game object!");
    return *gameObject;
}

bool ComponentHasTag(Component& component, const char* tag)
{
    const uint16_t wanted = TagOfName(tag);
    // Tags are compared as 16-bit numbers, so no names are compared here.
    return GameObjectOfComponent(component).GetTag() == wanted;
}
