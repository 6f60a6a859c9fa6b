/*
 * Works out whether a game object is active in the hierarchy and carries a change of that state
 * down the transform tree. The setters change the own flag, then one recursive walk refreshes the
 * cached state, deactivates or queues components and updates the active-list node; the queued
 * components awake last. The walk compares against the cache, which must therefore still hold the
 * old state when the walk begins. InitializeClass has to run before either list is used.
 */
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/LoadedObjectsCheck.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace Tamso
{
namespace
{
OwnedPtr<GameObject::ActiveList, kMemBaseObject> s_TaggedList;
OwnedPtr<GameObject::ActiveList, kMemBaseObject> s_UntaggedList;
}

void GameObject::InitializeClass()
{
    s_TaggedList = TAMSO_NEW_OWNED(ActiveList, kMemBaseObject)();
    s_UntaggedList = TAMSO_NEW_OWNED(ActiveList, kMemBaseObject)();
    InstallLoadedObjectsCheck();
}

void GameObject::CleanupClass()
{
    UninstallLoadedObjectsCheck();
    DestroyMessageHandler();
    DestroyOwned(s_TaggedList);
    DestroyOwned(s_UntaggedList);
}

GameObject::ActiveList& GameObject::GetActiveTaggedList()
{
    return *s_TaggedList;
}

GameObject::ActiveList& GameObject::GetActiveUntaggedList()
{
    return *s_UntaggedList;
}

// Fills the cache on the first call and recurses up the parents until a cached or inactive
// ancestor stops it. An own flag of true under an inactive parent caches 0. A parent transform
// without a game object leaves the own result standing.
bool GameObject::IsActive() const
{
    if (m_ActiveCache != kActiveNotComputed)
        return m_ActiveCache != 0;
    const bool own = m_IsActive && !IsPersistent() && !IsInPrefab();
    m_ActiveCache = own ? 1 : 0;
    const Transform* const transform = GetTransform();
    const Transform* const parent = transform != nullptr ? transform->GetParent() : nullptr;
    if (parent != nullptr)
    {
        if (!own)
            m_ActiveCache = 0;
        else if (const GameObject* const parentObject = parent->GetGameObject())
            m_ActiveCache = parentObject->IsActive() ? 1 : 0;
    }
    return m_ActiveCache != 0;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    // Already inactive, perhaps through a parent: no walk runs, but the flag must still be
    // cleared, or the game object would come back together with its parent.
    if (!IsActive())
    {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(operation);
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kDeactivateNormal);
}

void GameObject::SetActiveRecursively(bool state)
{
    if (IsInPrefab())
    {
        LogStringToConsole(FormatString("Prefab GameObject's can not be made active! (%s)", GetName()).c_str(), 0,
                           __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    SetSelfActiveRecursively(state);
    ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::SetSelfActiveRecursively(bool state)
{
    if (const Transform* const transform = GetTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform* const child = transform->GetChild(i);
            if (GameObject* const childObject = child != nullptr ? child->GetGameObject() : nullptr)
                childObject->SetSelfActiveRecursively(state);
        }
    }
    m_IsActive = state;
}

void GameObject::TransformParentHasChanged()
{
    // An uncomputed cache holds no earlier state to compare with, and the next IsActive reads the
    // new parent anyway.
    if (m_ActiveCache != kActiveNotComputed)
        ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    ActivateAwakeRecursivelyInternal(operation, queue);
    queue.AwakeFromLoad(kActivateAwakeFromLoad);
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeAfterLoadQueue& queue)
{
    // Catches a component callback that starts another walk here during this one. The flag is
    // cleared before the queue awakes anything, so awaking components may change the activity
    // again.
    if (m_IsActivating)
    {
        LogStringToConsole("GameObject is already being activated or deactivated.", 0, __FILE__, __LINE__, kError,
                           GetInstanceID());
        return;
    }
    m_IsActivating = true;

    bool active;
    bool changed;
    if (m_ActiveCache == kActiveNotComputed)
    {
        active = IsActive();
        changed = true;
    }
    else
    {
        // The cache must be emptied before IsActive, which would otherwise hand back the old
        // value. Going from 1 to 0 sets changed; 0 to 0, as under a parent that is still inactive,
        // leaves the components alone.
        const bool wasActive = m_ActiveCache != 0;
        m_ActiveCache = kActiveNotComputed;
        active = IsActive();
        changed = active != wasActive;
    }

    // Children come after this cache is refreshed, because their IsActive reads it.
    if (const Transform* const transform = GetTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform* const child = transform->GetChild(i);
            if (GameObject* const childObject = child != nullptr ? child->GetGameObject() : nullptr)
                childObject->ActivateAwakeRecursivelyInternal(operation, queue);
        }
    }

    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* const component = m_Component[i].component.GetObject();
            if (component == nullptr)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
            {
                component->Deactivate(operation);
            }
        }
        if (active)
            UpdateActiveListNode();
        else
            m_ActiveListNode.RemoveFromList();
    }

    m_IsActivating = false;
}

void GameObject::UpdateActiveListNode()
{
    // Off any list first: the tag may have changed since, and the node then belongs in the other
    // list.
    m_ActiveListNode.RemoveFromList();
    if (!IsActive())
        return;
    if (m_Tag != 0)
        s_TaggedList->PushFront(m_ActiveListNode);
    else
        s_UntaggedList->PushFront(m_ActiveListNode);
}
}
