#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsDescs.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/RaycastHit.h"

class Collider;
class PhysicMaterial;
struct MessageData;
struct MessageIdentifier;
namespace Tamso
{
class Component;
}
class Rigidbody;

namespace PhysicsKit
{
class SDK;
class Scene;
struct RaycastHit;
struct SweepHit;
}

// One per rigid body that interpolates or extrapolates its pose between fixed steps.
struct RigidbodyInterpolation
{
    explicit RigidbodyInterpolation(Rigidbody* owner) : node(this), rigidbody(owner) {}

    ListNode<RigidbodyInterpolation> node;
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf previousRotation = Quaternionf::identity();
    Rigidbody* rigidbody;
    // 1: teleported since the last fixed step, not interpolated until the next one.
    int32_t skipThisStep = 1;
};

// The 3D physics world's global manager (manager-context slot 9): the world settings stored in
// the game's global settings, the 32 x 32 layer collision matrix, and the lists the kit's
// reports wait in. The SDK and its scenes exist before any manager, from the class's
// initialization to its cleanup. Main thread only.
class PhysicsManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(PhysicsManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDepthBucketCount = 64;

    PhysicsManager(MemLabelId label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    // Class callbacks: the SDK, its scenes, the player-loop hooks and the world callback; their
    // teardown.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;

    // Metres per second squared. A changed value goes to the main scene and wakes every dynamic
    // actor there.
    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    // The five settings held by the SDK; without an SDK the setters do nothing. The penetration
    // in metres, the bounce threshold and sleep velocity in metres per second, the sleep and
    // maximum angular velocities in radians per second.
    float GetMinPenetrationForPenalty() const;
    void SetMinPenetrationForPenalty(float value);
    float GetBounceThreshold() const;
    void SetBounceThreshold(float value);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float value);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float value);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float value);
    // 1-100; applies to actors created afterwards.
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }

    // Layers 0-31.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    // Both colliders need a shape; the setting is lost when either shape is made again.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);

    // Queries of the main scene, static and dynamic colliders alike, of the layers in the mask.
    // Rays take a unit direction; an infinite distance reaches as far as a float does for rays
    // and 1,000,000 metres for sweeps; distances, radii and points in metres. Triggers meet rays only while raycasts hit triggers. The
    // lists returned stay valid until the next call of the same query.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) const;
    bool RaycastTest(const Ray& ray, float maxDistance, uint32_t layerMask) const;
    // In the order the scene finds them, not by distance.
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask);
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float maxDistance, RaycastHit& hit, uint32_t layerMask) const;
    // At most kMaxSweepHits hits.
    const dynamic_array<RaycastHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                    const Vector3f& direction, float maxDistance, uint32_t layerMask);
    bool CheckSphere(const Vector3f& centre, float radius, uint32_t layerMask) const;
    bool CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, uint32_t layerMask) const;
    const dynamic_array<Collider*>& OverlapSphere(const Vector3f& centre, float radius, uint32_t layerMask);

    static constexpr int kMaxSweepHits = 128;

    PPtr<PhysicMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    // The default material as last looked up.
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_DefaultMaterialCache; }
    // Scene material 0 takes the default material's values, or the built-in ones without it.
    void SetupDefaultMaterial();

    // The main scene reports to this manager's records, through report objects it owns.
    void AttachReportCallbacks();
    // Takes the main scene's report objects away; their managers still own them.
    static void DetachReportCallbacks();
    TriggerRecords& GetTriggerRecords() { return m_TriggerRecords; }
    ContactRecords& GetContactRecords() { return m_ContactRecords; }
    JointBreakRecords& GetJointBreakRecords() { return m_JointBreakRecords; }

    // The player loop's physics hooks.
    static void FixedUpdate();
    static void Interpolate();
    static void SimulatePaused();
    static void UpdateCloths();
    static void ResetInterpolations();

    // Sends the recorded trigger, contact and joint-break reports as messages and empties the
    // lists; immediate destruction is refused meanwhile.
    void ProcessRecordedReports();
    // Fixed steps simulated, and trigger and collision messages sent, since the manager was made.
    uint64_t GetFixedStepCount() const { return m_FixedStepCount; }
    uint64_t GetReportMessageCount() const { return m_ReportMessageCount; }

    // Whether collider classes currently receive "OnTransformChanged" (not while the fixed step
    // writes poses back).
    bool GetColliderTransformMessagesEnabled() const { return m_ColliderTransformMessagesEnabled; }
    void SetColliderTransformMessagesEnabled(bool enabled);
    const dynamic_array<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }
    List<RigidbodyInterpolation>& GetInterpolatedBodies() { return m_InterpolatedBodies; }
    List<Rigidbody>& GetDepthBucket(int depth) { return m_DepthBuckets[depth]; }
    // Depths of 63 and more share the last bucket, with a message.
    void AddToDepthBucket(int depth, ListNode<Rigidbody>& node);

    // The frame delta in seconds the cloth pass steps its scenes by, smoothed over frames.
    static float GetClothSmoothedDeltaTime();

    // The scenes, their materials and the cloth-scene pool.
    static void CreateScenes();
    static void RecreateScenesIfEmpty();
    static PhysicsKit::Scene* FindClothScene();
    // Cloth scenes left without cloths are released; their entries become free.
    static void ReleaseEmptyClothScenes();
    static void SaveAndReleaseMaterials(dynamic_array<PhysicsKit::MaterialDesc>& descs);

private:
    static bool LayersInRange(int layer1, int layer2);
    void ApplyLayerCollisionMatrix();
    void ResizeLayerMatrix();
    void SendTriggerMessages(const TriggerRecords& records);
    void SendContactMessages(ContactRecords& records);
    void SendJointBreakMessages(const JointBreakRecords& records);
    void SendReport(Tamso::Component* target, const MessageIdentifier& message, MessageData& data);

    Vector3f m_Gravity;  // metres per second squared
    bool m_RaycastsHitTriggers = true;
    bool m_ColliderTransformMessagesEnabled = true;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_DefaultMaterialCache = nullptr;
    TriggerRecords m_TriggerRecords;
    ContactRecords m_ContactRecords;
    JointBreakRecords m_JointBreakRecords;
    OwnedPtr<TriggerMessage, kMemPhysics> m_TriggerReport;
    OwnedPtr<ContactMessage, kMemPhysics> m_ContactReport;
    OwnedPtr<BrokenJointMessage, kMemPhysics> m_JointBreakReport;
    int32_t m_SolverIterationCount = 6;
    dynamic_array<int> m_ColliderClassIDs;
    List<RigidbodyInterpolation> m_InterpolatedBodies;
    List<Rigidbody> m_DepthBuckets[kDepthBucketCount];
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
    uint64_t m_FixedStepCount = 0;
    uint64_t m_ReportMessageCount = 0;
    dynamic_array<RaycastHit> m_RaycastAllResults;
    dynamic_array<RaycastHit> m_CapsuleCastAllResults;
    dynamic_array<Collider*> m_OverlapResults;
};

// A scene ray distance for a query's maximum distance: infinity becomes the largest float.
float RayQueryDistance(float maxDistance);
// The length of a sweep of a query's maximum distance: infinity becomes 1,000,000.
float SweepQueryLength(float maxDistance);
// The hit record of a kit ray hit on the collider.
RaycastHit ConvertRayHit(const PhysicsKit::RaycastHit& hit, Collider* collider);
// The hit record of a kit sweep hit along a motion of the length.
RaycastHit ConvertSweepHit(const PhysicsKit::SweepHit& hit, float length);

PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();
// Null when the SDK could not be created.
PhysicsKit::SDK* GetPhysicsSDK();
PhysicsKit::Scene& GetPhysicsScene();
PhysicsKit::Scene& GetInactiveBodyScene();
// The cloth-scene pool: its entries, null until a cloth needs one.
const dynamic_array<PhysicsKit::Scene*>& GetClothScenes();
