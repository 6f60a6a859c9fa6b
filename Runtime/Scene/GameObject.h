#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Prefetch.h"

class AwakeAfterLoadQueue;
class MessageReceiverClasses;
class Transform;

namespace Tamso
{
// The node of the scene: a named, ordered list of components with a layer, a tag and an own
// active flag. It dispatches messages to its components, computes whether it is active in the
// hierarchy and keeps itself in one of the two lists of active game objects.
class GameObject : public EditorExtension
{
    TAMSO_OBJECT_CLASS(GameObject, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The class ID is stored beside the reference, so that queries and sends need not touch
    // the component.
    struct ComponentPair
    {
        int32_t classID = 0;
        TaggedPPtr<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(classID, "first");
            transfer.Transfer(component, "second");
        }
    };
    typedef dynamic_array<ComponentPair> Container;
    typedef List<GameObject> ActiveList;

    GameObject(MemLabelId label, ObjectCreationMode mode);
    ~GameObject() override;

    // Class callbacks: the active lists; the clean-up also destroys the message handler.
    static void InitializeClass();
    static void CleanupClass();

    // A loaded game object reaches its awake only once the load's check has mended its
    // component list (CheckLoadedObjects).
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(HideFlags flags) override;

    // Sets the destroying flag and warns every component.
    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }
    bool IsActivating() const { return m_IsActivating; }

    // Components, in list order. Queries resolve only the entry they return.
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    Component* GetComponentPtrAtIndex(int index) const { return m_Component[index].component.GetObject(); }
    const Container& GetComponentContainer() const { return m_Component; }
    Component* QueryComponentExactType(int classID) const;
    Component* QueryComponentDerivedFrom(int classID) const;
    int CountDerivedComponents(int classID) const;
    // The first component whose class derives from a class that classID may not share a game
    // object with, or null.
    Component* FindConflictingComponent(int classID) const;
    // -1 when absent.
    int GetComponentIndex(const Component* component) const;
    // Whether an entry names the instance ID; resolves nothing.
    bool ListsComponent(int instanceID) const;
    // Damaged data, before a loaded game object is used: entries whose
    // component is missing, listed twice or owned by another game object leave the list, a
    // stored class ID that is not the component's is corrected, and only the first transform
    // stays (the others are detached). Every mend logs an error naming the file (inFile: " in
    // 'name'", as InFileOfObject gives it). True when a transform is left.
    bool CheckLoadedComponents(const char* inFile);
    // The transform (class 4), or null.
    Transform* GetTransform() const;

    // Appends, gives it this game object's hide flags, links it, awakes it and announces it.
    void AddComponentInternal(Component* component);
    // Appends and links only; the caller awakes the component.
    void AppendComponent(Component* component);
    // Unlinks the entry; later entries move down. The component is not destroyed.
    void RemoveComponentAtIndex(int index);

    // Messages: one bit test per component before any call. Handlers may add or remove components,
    // or destroy the game object: the send then ends with the handler that did. False when no
    // component's class takes the message (nothing ran).
    bool SendMessageToComponents(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);
    void UpdateMessageMask();
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    // Asks the memory, without waiting, for what a send and a look at the message mask read of the
    // game object: the component list's header and the mask, which lie less than a line apart.
    void PrefetchMessageData() const
    {
        PrefetchComponentList();
        PrefetchLine(&m_SupportedMessages);
    }
    // Asks the memory, without waiting, for what finding and reading components touches, in the
    // order each step needs the one before it: the component list's header, then its entries, then
    // the first linesEach cache lines of every component (a renderer spreads what it is asked over
    // most of its object). A walk over many game objects made apart takes each step for a run of
    // them before the next.
    void PrefetchComponentList() const { PrefetchLine(&m_Component); }
    void PrefetchComponentEntries() const { PrefetchArray(m_Component.data(), m_Component.size()); }
    void PrefetchComponents(size_t linesEach) const
    {
        for (const ComponentPair& entry : m_Component)
        {
            if (entry.component.IsTagged())
                continue;
            const char* const first = reinterpret_cast<const char*>(entry.component.GetUntaggedObject());
            for (size_t line = 0; first != nullptr && line < linesEach; ++line)
                PrefetchLine(first + line * kCacheLineBytes);
        }
    }

    // Layer 0-31 and tag (0 = "Untagged"); both announce "OnLayersChanged".
    uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(int layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);
    bool IsStatic() const { return false; }
    void SetStatic(bool) {}
    bool IsStaticBatchable() const { return false; }

    // Activity: own flag and active in the hierarchy (cached).
    bool IsSelfActive() const { return m_IsActive; }
    bool IsActive() const;
    void Activate();
    void Deactivate(DeactivateOperation operation = kDeactivateNormal);
    void SetActive(bool active);
    void SetActiveRecursively(bool state);
    // Called by the transform when its parent changed.
    void TransformParentHasChanged();
    // Recomputes the active state of this game object and its descendants; components of game
    // objects that stop being active are deactivated (deepest first), those that become active
    // are awoken with kActivateAwakeFromLoad after the walk.
    void ActivateAwakeRecursively(DeactivateOperation operation);
    void UpdateActiveListNode();
    bool IsInActiveList() const { return m_ActiveListNode.IsInList(); }

    // The game objects that were active at their last node update: those with a tag, and the rest.
    static ActiveList& GetActiveTaggedList();
    static ActiveList& GetActiveUntaggedList();

private:
    static constexpr uint8_t kActiveNotComputed = 255;
    static constexpr TransferMetaFlags kComponentListFlags = 0x10041;

    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeAfterLoadQueue& queue);
    void SetSelfActiveRecursively(bool state);
    void EraseComponentEntry(int index) { m_Component.erase(m_Component.begin() + index); }
    // The send from the first component whose class takes the message on.
    void SendMessageFromComponent(size_t first, const MessageReceiverClasses& receivers, const MessageIdentifier& message,
                                  MessageData& data);
    void RemoveUnavailableComponents();
    void RepairComponentLinks();
    bool RepairTransforms();

    Container m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    mutable uint8_t m_ActiveCache = kActiveNotComputed;
    bool m_IsDestroying = false;
    bool m_IsActivating = false;
    uint32_t m_SupportedMessages = 0;
    EngineString m_Name;
    ListNode<GameObject> m_ActiveListNode;
};

// A registered game object, reset and awoken with the given mode.
GameObject* NewGameObject(AwakeFromLoadMode awakeMode, MemLabelId label);
}
