#pragma once

#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/NavMeshRecords.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

class Transform;

// How carefully an agent steers around other agents: none, or the crowd's sampling set of that
// quality. Stored as int, so other numbers pass and are kept; the crowd samples those above the
// high quality with the high quality's set.
enum ObstacleAvoidanceType : int
{
    kNoObstacleAvoidance = 0,
    kLowQualityObstacleAvoidance = 1,
    kMedQualityObstacleAvoidance = 2,
    kGoodQualityObstacleAvoidance = 3,
    kHighQualityObstacleAvoidance = 4
};

// Lets a game object walk on the level's navigation mesh: while enabled it is one agent of the
// crowd, which gets the component's settings, and every frame the crowd's simulated position and
// heading go back to the transform. Moving the transform from elsewhere moves the crowd agent.
class NavMeshAgent : public Behaviour
{
    TAMSO_OBJECT_CLASS(NavMeshAgent, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum StateFlags : uint8_t
    {
        kUpdatePosition = 1,          // the simulation moves the transform
        kUpdateRotation = 2,          // the simulation turns the transform
        kWithinStoppingDistance = 4,  // set each frame
        kStopped = 8,
        kRotationHeld = 16,           // stopped with updates off; cleared once no longer stopped
        kDestinationRequested = 32
    };

    static constexpr float kMinimumSize = 1e-5f;   // metres
    static constexpr float kMaximumSpeed = 1e15f;  // metres per second

    NavMeshAgent(MemLabelId label, ObjectCreationMode mode);
    ~NavMeshAgent() override;

    // Registers the "OnTransformChanged" handler.
    static void InitializeClass();

    void Reset() override;
    // Fits radius, height and base offset to the game object's local bounds.
    void ResetFromContext() override;
    // The component check, then the settings' clamps.
    void CheckConsistency() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Placement on the crowd; warnings when there is no mesh or the foot is too far from it.
    void AddToCrowd();
    void RemoveFromCrowd();
    // After a new mesh or carved tiles: re-places a placed agent, places one that is not.
    void OnNavMeshChanged();
    // Off the crowd, to the position, onto the crowd again; whether it is placed afterwards.
    bool Warp(const Vector3f& position);
    // CheckConsistency, then the crowd parameters when placed.
    void UpdateActiveAgentParameters();
    // Per frame, after the crowd update: the stopping state from the crowd, and a new search when
    // the requested destination's path went bad.
    void UpdateState();
    // Per frame, after UpdateState: position and heading to the transform.
    void UpdateTransform(float deltaTime);
    void OnTransformChanged(int changeFlags);

    bool IsPlaced() const { return m_CrowdSlot != -1; }
    int GetCrowdSlot() const { return m_CrowdSlot; }
    // The index in the navigation manager's agent list, -1 when not registered.
    int& ManagerSlot() { return m_ManagerSlot; }
    CrowdAgentParams MakeCrowdParams() const;

    // Sizes, offsets and distances in metres, speeds in metres per second, the acceleration in
    // metres per second squared.
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float offset);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance) { m_StoppingDistance = distance; }
    ObstacleAvoidanceType GetObstacleAvoidanceType() const { return static_cast<ObstacleAvoidanceType>(m_ObstacleAvoidanceType); }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType type);
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t mask);
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int priority);
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool on);
    bool GetAutoBraking() const { return m_AutoBraking; }
    void SetAutoBraking(bool on);
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool on) { m_AutoRepath = on; }

    bool GetUpdatePosition() const { return (m_StateFlags & kUpdatePosition) != 0; }
    void SetUpdatePosition(bool on);
    bool GetUpdateRotation() const { return (m_StateFlags & kUpdateRotation) != 0; }
    void SetUpdateRotation(bool on);
    uint8_t GetStateFlags() const { return m_StateFlags; }
    // Radians about the up axis; infinity until the transform's is taken.
    float GetHeading() const { return m_Heading; }

    // Not placed: the transform's position; else the transform position that puts the agent's
    // foot on the crowd agent's position.
    Vector3f GetNextPosition() const;
    // Moves the crowd agent along the mesh toward where the foot would be with the transform's
    // origin at position; the transform stays.
    void SetNextPosition(const Vector3f& position);
    // The crowd agent's measured velocity; zero when not placed.
    Vector3f GetVelocity() const;
    // The velocity the crowd integrates next; ignored when not placed.
    void SetVelocity(const Vector3f& velocity);
    // The crowd agent's avoidance result; zero when not placed.
    Vector3f GetDesiredVelocity() const;
    // The transform's position when not placed.
    Vector3f GetSteeringTarget() const;

    // Orders and their feedback. The operations that log need a placed agent; unplaced they log
    // '"<operation>" can only be called on an active agent that has been placed on a NavMesh.'
    // and answer the neutral value, as the silent ones do without a message.
    //
    // Keeps the request (and asks again after mesh changes) even when no polygon is near it.
    bool SetDestination(const Vector3f& target);
    Vector3f GetDestination() const;
    // +inf while on an off-mesh link.
    float GetRemainingDistance();
    bool HasPath() const;
    bool IsPathPending() const;
    bool IsPathStale() const;
    NavMeshPathStatus GetPathStatus() const;
    // The transform's position when not placed.
    Vector3f GetPathEndPosition() const;
    // With stopUpdates also no velocity, no position updates and the heading held.
    void Stop(bool stopUpdates);
    void Resume();
    void ResetPath();
    // Resets first; false for an invalid or empty path, or when the corridor ends elsewhere.
    bool SetPath(const NavMeshPathData& path);
    // Polygons, ends and status, not the stamp; the status.
    NavMeshPathStatus CopyPath(NavMeshPathData& path) const;
    int CalculatePolygonPath(const Vector3f& target, NavMeshPathData& path);
    bool DistanceToEdge(NavMeshHit& hit);
    bool Raycast(const Vector3f& target, NavMeshHit& hit);
    // Along the corners, to the first polygon outside the narrowed mask or to maxDistance.
    bool SamplePathPosition(uint32_t areaMask, float maxDistance, NavMeshHit& hit);
    void Move(const Vector3f& offset);
    bool IsOnOffMeshLink() const;
    bool GetCurrentOffMeshLinkData(OffMeshLinkData& data) const;
    // The first connection of the corridor after its first polygon.
    bool GetNextOffMeshLinkData(OffMeshLinkData& data) const;
    void ActivateCurrentOffMeshLink(bool activated);
    void CompleteOffMeshLink();
    // Layers 0 to 31 of the agent's own filter; others log "Index out of bounds".
    // A factor of the distance walked, no unit.
    void SetLayerCost(int layer, float cost);
    float GetLayerCost(int layer) const;

private:
    // The target polygon while there is none.
    static constexpr PolyRef kNoPolygon = ~PolyRef(0);

    bool RequirePlaced(const char* operation) const;
    CrowdAgent& GetCrowdAgent() const;
    // Of the connection being traversed, else of the corridor's first polygon; 0xFFFF when invalid.
    uint32_t CurrentPolygonFlags() const;
    // After a mesh change: the requested destination again, keeping the stopped bit and updatePosition.
    void RequestDestinationAgain();
    Transform* GetOwnTransform() const;
    // The world position of the transform's local point (0, -baseOffset, 0).
    Vector3f GetFootPosition(const Transform& transform) const;
    void UpdateHeading(const Transform& transform, float deltaTime);
    static Crowd* GetCrowd();

    Vector3f m_Destination;
    Vector3f m_RequestedDestination;
    float m_Radius = 0.5f;            // metres
    float m_Height = 2.0f;            // metres
    float m_BaseOffset = 0.0f;        // metres
    float m_Speed = 3.5f;             // metres per second
    float m_AngularSpeed = 120.0f;    // degrees per second
    float m_Heading;                  // radians
    float m_Acceleration = 8.0f;      // metres per second squared
    float m_StoppingDistance = 0.0f;  // metres
    int32_t m_CrowdSlot = -1;
    int32_t m_RememberedOffMeshLink = 0;
    int32_t m_ManagerSlot = -1;
    PolyRef m_TargetPolygon;
    int32_t m_ObstacleAvoidanceType = kHighQualityObstacleAvoidance;
    uint32_t m_WalkableMask = 0xffffffffu;
    int32_t m_AvoidancePriority = 50;
    bool m_AutoTraverseOffMeshLink = true;
    bool m_AutoBraking = true;
    bool m_AutoRepath = true;
    uint8_t m_StateFlags = kUpdatePosition | kUpdateRotation;
};
