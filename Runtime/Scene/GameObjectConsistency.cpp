/*
 * Mends the component list of a game object in passes and logs each repair against its instance
 * ID. Entries whose object is not available go first, judged by instance ID alone; the rest are
 * then resolved and their owners compared, and surplus transforms are dealt with last. A game
 * object left without a transform gets a new one. Entries are mostly erased directly, so the
 * message mask is rebuilt at the end on both paths.
 */
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace Tamso
{
namespace
{
void LogRepair(const EngineString& text, int instanceID)
{
    LogStringToConsole(text.c_str(), 0, __FILE__, __LINE__, kError, instanceID);
}
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    RemoveUnavailableComponents();
    RepairComponentLinks();
    if (!m_Component.empty() && RepairTransforms())
    {
        UpdateMessageMask();
        return;
    }
    LogRepair("Transform component could not be found on game object. Adding one!", GetInstanceID());
    AddComponent(*this, ClassID(Transform), nullptr, nullptr);
    UpdateMessageMask();
}

void GameObject::RemoveUnavailableComponents()
{
    // The index advances only past a kept entry: after an erase the next entry has moved down into
    // slot i.
    for (size_t i = 0; i < m_Component.size();)
    {
        if (IsObjectAvailable(m_Component[i].component.GetInstanceID()))
        {
            ++i;
            continue;
        }
        LogRepair(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                               Object::ClassIDToString(m_Component[i].classID).c_str()),
                  GetInstanceID());
        EraseComponentEntry(static_cast<int>(i));
    }
}

void GameObject::RepairComponentLinks()
{
    // Resolves every entry before the first owner is looked at; the loop below asks for each
    // object again.
    for (ComponentPair& entry : m_Component)
        entry.component.GetObject();

    for (size_t i = 0; i < m_Component.size();)
    {
        Component* const component = m_Component[i].component.GetObject();
        if (component == nullptr)
        {
            LogRepair(EngineString("Failed to load component (") + Object::ClassIDToString(m_Component[i].classID).c_str() +
                          ")! Removing it!",
                      GetInstanceID());
            EraseComponentEntry(static_cast<int>(i));
            continue;
        }
        const GameObject* const owner = component->GetGameObject();
        if (owner == this)
        {
            ++i;
            continue;
        }
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            LogRepair(EngineString("Component (") + component->GetClassName().c_str() +
                          ") has a broken GameObject reference. Fixing!",
                      GetInstanceID());
            // No step forward: the same entry is looked at again and passes once the component
            // names this game object as its owner.
            continue;
        }
        LogRepair(EngineString("Failed to load component (") + component->GetClassName().c_str() + ")! Removing it!",
                  GetInstanceID());
        // The component belongs to another game object, so only the entry goes; the link to that
        // owner is left as it is.
        component->SetHideFlags(kHideFlagHideAndDontSave);
        EraseComponentEntry(static_cast<int>(i));
    }
}

// Keeps the first transform; later ones move to game objects of their own unless this game
// object is persistent. True when there was a transform.
bool GameObject::RepairTransforms()
{
    int transformCount = 0;
    for (size_t i = 0; i < m_Component.size();)
    {
        // The count rises only for transform entries. With Transform, Camera, Transform it is 1 at
        // index 0, unchanged at index 1 and 2 at index 2, which is the one moved out.
        if (m_Component[i].classID != ClassID(Transform) || ++transformCount == 1)
        {
            ++i;
            continue;
        }
        if (IsPersistent())
        {
            LogRepair("Object has multiple transform components!", GetInstanceID());
            ++i;
            continue;
        }
        Transform* const extra = static_cast<Transform*>(m_Component[i].component.GetObject());
        extra->SetParent(nullptr, SetParentKeepWorldPose);
        // Taken out of this list before the orphan adds it, so that the two lists do not hold the
        // transform at once.
        RemoveComponentAtIndex(static_cast<int>(i));
        GameObject* const orphan = NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        orphan->SetName("!! ORPHAN TRANSFORM !!");
        orphan->AddComponentInternal(extra);
        LogRepair("Object has multiple transform components. Created dummy GameObject and added transform to it!",
                  GetInstanceID());
    }
    return transformCount > 0;
}
}
