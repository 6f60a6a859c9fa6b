#pragma once

namespace Tamso
{
class Component;
class GameObject;
}

// Hand-written bodies of the internal calls of Bindings/Core/Component.bindings. Main thread.

// The game object a component is attached to; a detached one raises TamsoEngine.TamsoException.
Tamso::GameObject& GameObjectOfComponent(Tamso::Component& component);
// The tag name is checked first, so an undefined one raises even on a detached component.
bool ComponentHasTag(Tamso::Component& component, const char* tag);
