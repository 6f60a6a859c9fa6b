#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

class Transform;

// Makes a game object an obstacle for navigation agents: without carving an upright cylinder in
// the crowd that follows the transform; with carving an entry of the carving registry, which cuts
// the obstacle's box out of the mesh, and no crowd obstacle at all.
class NavMeshObstacle : public Behaviour
{
    TAMSO_OBJECT_CLASS(NavMeshObstacle, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum CarveDirtyFlags : int32_t
    {
        kMovedSinceCarving = 1,
        kMustCarveAgain = 2
    };

    static constexpr float kMinimumSize = 1e-5f;  // metres
    // The game object's message mask bit for "OnDidVelocityChange".
    static constexpr uint32_t kVelocityChangeMessageMask = 32;

    NavMeshObstacle(MemLabelId label, ObjectCreationMode mode);
    ~NavMeshObstacle() override;

    // Registers the "OnTransformChanged" and "OnDidVelocityChange" handlers.
    static void InitializeClass();

    void Reset() override;
    // Fits radius and height to the game object's local bounds.
    void ResetFromContext() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    uint32_t GetMessageMask() override { return kVelocityChangeMessageMask; }

    void OnTransformChanged(int changeFlags);

    // Sizes in metres, the velocity in metres per second, the move threshold in metres.
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const Vector3f& velocity);
    bool GetCarving() const { return m_Carve; }
    void SetCarving(bool carve);
    float GetMoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float threshold) { m_MoveThreshold = threshold; }

    // The crowd record: added only while the game world plays and the crowd has a query.
    void AddToCrowd();
    void RemoveFromCrowd();
    // After a mesh load: into the registry when carving, else a record when it has none; and a
    // carving again.
    void OnNavMeshChanged();
    int GetCrowdHandle() const { return m_CrowdHandle; }
    // The index in the navigation manager's obstacle list, -1 when not registered.
    int& ManagerSlot() { return m_ManagerSlot; }
    // The index of its record in the carving registry, -1 when not carving.
    int& CarvingHandle() { return m_CarvingHandle; }
    int32_t GetCarveDirtyFlags() const { return m_CarveDirtyFlags; }

    // The carving registry's view.
    bool NeedsRecarve() const;
    // Remembers the position, fills the shape and ends the change report.
    void TakeCarveSnapshot(Matrix4x4f& shape, Vector3f& halfExtents);
    // The local-to-world matrix and the local bounds' extents, else (radius, height, radius).
    void GetCarveShape(Matrix4x4f& shape, Vector3f& halfExtents) const;

private:
    void UpdateCarvingRegistration();
    void WriteCrowdPosition();
    void WriteCrowdSize();
    Transform* GetOwnTransform() const;

    int32_t m_ManagerSlot = -1;
    int32_t m_CrowdHandle = -1;
    float m_Radius = 0.5f;                              // metres
    float m_Height = 2.0f;                              // metres
    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);   // metres per second
    float m_MoveThreshold = 0.0f;                       // metres
    Vector3f m_LastCarvePosition = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_CarveDirtyFlags = kMustCarveAgain;
    int32_t m_CarvingHandle = -1;
    bool m_Carve = false;
};
