#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

class Transform;

// Joins two places of the navigation mesh that the walkable surface does not join. A link either
// owns a connection baked into the tile data (m_NavPolyRef) or places a run-time connection
// between its two transforms while the game runs, kept in step with its ends and settings. Every
// connection it owns carries its instance ID as owner.
class OffMeshLink : public Behaviour
{
    TAMSO_OBJECT_CLASS(OffMeshLink, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr uint32_t kNotWalkableLayer = 1;

    OffMeshLink(MemLabelId label, ObjectCreationMode mode);
    ~OffMeshLink() override;

    void Reset() override {}
    void ResetFromContext() override {}
    // A baked link that does not follow its ends binds to its baked connection; any other link
    // registers with the manager and is placed in the next update.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Places the run-time connection anew between the current ends; nothing on an inactive object.
    void UpdatePositions();
    // The per-frame update while the game world plays.
    void Update() override;
    // The mesh went away, or was loaded or carved: the run-time connection is gone.
    void OnNavMeshUnloaded() { m_RuntimeConnection = 0; }
    void OnNavMeshChanged();

    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated);
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    bool GetBiDirectional() const { return m_BiDirectional; }
    void SetBiDirectional(bool biDirectional) { m_BiDirectional = biDirectional; }
    uint32_t GetNavMeshLayer() const { return m_NavMeshLayer; }
    void SetNavMeshLayer(uint32_t layer);
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }
    void SetAutoUpdatePositions(bool on) { m_AutoUpdatePositions = on; }
    PPtr<Transform> GetStartTransform() const { return m_Start; }
    void SetStartTransform(PPtr<Transform> start) { m_Start = start; }
    PPtr<Transform> GetEndTransform() const { return m_End; }
    void SetEndTransform(PPtr<Transform> end) { m_End = end; }
    // Whether a crowd agent traverses the link's connection; false without a crowd.
    bool GetOccupied() const;

    PolyRef GetBakedConnection() const { return m_NavPolyRef; }
    void SetBakedConnection(PolyRef connection) { m_NavPolyRef = connection; }
    PolyRef GetRuntimeConnection() const { return m_RuntimeConnection; }
    bool NeedsUpdate() const { return m_NeedsUpdate; }
    // The index in the navigation manager's link list, -1 when not registered.
    int& ManagerSlot() { return m_ManagerSlot; }

private:
    void Register();
    void AddConnection();
    void RemoveConnection(bool unregister);
    // Flags a rebuild when an end moved by the connection's radius or more.
    void CheckMoved();

    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_NavMeshLayer = 0;
    PolyRef m_NavPolyRef = 0;
    PolyRef m_RuntimeConnection = 0;
    int32_t m_ManagerSlot = -1;
    float m_CostOverride = -1.0f;
    bool m_AutoUpdatePositions = false;
    bool m_NeedsUpdate = false;
    bool m_BiDirectional = true;
    bool m_Activated = true;
};
