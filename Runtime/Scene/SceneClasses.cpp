/*
 * Hands the class list one implementation per scene class, with class callbacks for the two
 * classes that have them.
 */
#include "Runtime/Scene/SceneClasses.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

void RegisterSceneClasses()
{
    // The null argument is the one callback that neither GameObject nor Behaviour supplies.
    RegisterClassImplementation<Tamso::GameObject>(&Tamso::GameObject::InitializeClass, nullptr,
                                                   &Tamso::GameObject::CleanupClass);
    RegisterClassImplementation<Tamso::Component>();
    RegisterClassImplementation<Transform>();
    RegisterClassImplementation<Behaviour>(&Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass);
    RegisterClassImplementation<DelayedCallManager>();
}
