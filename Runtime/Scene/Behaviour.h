#pragma once

#include <cstdint>

#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/IntrusiveList.h"

class Behaviour;
typedef ListNode<Behaviour> BehaviourListNode;

// A component that can be switched on and off. While it is enabled on an active game object it
// is registered with the managers of the phases it takes part in (m_IsAddedToManager).
class Behaviour : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(Behaviour, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    Behaviour(MemLabelId label, ObjectCreationMode mode);

    // Class callbacks: the four behaviour managers.
    static void InitializeClass();
    static void CleanupClass();

    // Per-phase work; nothing here.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    // Nothing when the value does not change, whatever the game object's state.
    virtual void SetEnabled(bool enabled);
    // Each subclass joins or leaves the managers of its phases.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager; }
    // Joins or leaves the managers so that it is in them exactly when enabled and active.
    void UpdateEnabledState(bool active);

protected:
    static constexpr TransferMetaFlags kEnabledFlags = 0x101;

private:
    bool IsGameObjectActive() const;

    uint8_t m_Enabled = 1;
    bool m_IsAddedToManager = false;
};
