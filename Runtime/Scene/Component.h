#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/Prefetch.h"

class Transform;

// Why a component's game object stops being active, passed from GameObject::Deactivate to every
// component the walk deactivates.
enum DeactivateOperation
{
    kDeactivateNormal = 0,               // the game object was deactivated
    kDeactivateKeepingState = 1,         // undone right away: components keep what they hold
    kDeactivateForDestroyComponent = 2,  // the component alone is about to be destroyed
    kDeactivateForDestroyGameObject = 3  // the game object is about to be destroyed
};

namespace Tamso
{
class GameObject;

// The base of everything attached to a game object. The game object's component list and the
// component's game-object reference point at each other; the game object sets both together.
class Component : public EditorExtension
{
    TAMSO_OBJECT_CLASS(Component, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

public:
    Component(MemLabelId label, ObjectCreationMode mode);

    // Resolves the game-object reference; overrides start by calling it. A loaded component
    // reaches its awake only once the load's check has found it listed by its game object
    // (CheckLoadedObjects).
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Re-enters the component in its game object's list when the game object does not list it.
    void CheckConsistency() override;
    // The game object's name, or the class name while detached.
    const char* GetName() const override;
    // Renames the game object; nothing while detached.
    void SetName(const char* name) override;

    // What a game object drives its components with.
    virtual uint32_t GetMessageMask();
    virtual void MessageMaskChanged(uint32_t mask);
    virtual void WillDestroyComponent();
    virtual void Deactivate(DeactivateOperation operation);

    // Resolves a tagged reference and keeps the result; null while detached. Every send and
    // collision check asks, so a resolved reference is read in place.
    GameObject* GetGameObject() const
    {
        return m_GameObject.IsTagged() ? ResolveGameObject() : m_GameObject.GetUntaggedObject();
    }
    GameObject* GetGameObjectOrNull() const { return GetGameObject(); }
    // Asks the memory, without waiting, for the reference GetGameObject reads.
    void PrefetchGameObjectReference() const { PrefetchLine(&m_GameObject); }
    int GetGameObjectInstanceID() const;
    // Only the game object's own list operations and the activation walk call this.
    void SetGameObjectInternal(GameObject* gameObject);

    // Sends to every component of the game object; nothing while detached.
    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);

protected:
    static constexpr TransferMetaFlags kHierarchyReferenceFlags = 0x10041;

private:
    GameObject* ResolveGameObject() const;

    TaggedPPtr<GameObject> m_GameObject;
};

// The transform of the component's game object; null while the component is detached.
Transform* TransformOf(const Component& component);
}
