#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"

// A box whose open or closed state opens or closes the matching gate of the level's occlusion
// data. The renderer scene gives it its index in the data; until then (and in levels without
// data) its state is only remembered.
class OcclusionPortal : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(OcclusionPortal, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    OcclusionPortal(MemLabelId label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // The gate of a deactivated portal stays open.
    void Deactivate(DeactivateOperation operation) override;

    // m_Open while the game object is active, else true.
    bool IsOpen() const;
    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open);
    // Called by the renderer scene when it binds the occlusion data: the gate takes the state.
    void SetPortalIndex(int index);
    int GetPortalIndex() const { return m_PortalIndex; }

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }

private:
    void ApplyState(bool open) const;

    int m_PortalIndex = -1;
    bool m_Open = true;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Size = Vector3f(1.0f, 1.0f, 1.0f);
};

void RegisterOcclusionPortalClass();
