#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/ClothDescs.h"
#include "Platform/PhysicsKit/KitMemory.h"
#include "Platform/PhysicsKit/PhysicsCallbacks.h"
#include "Platform/PhysicsKit/PhysicsDescs.h"
#include "Platform/PhysicsKit/PhysicsJointDescs.h"
#include "Platform/PhysicsKit/SceneQueries.h"

class btCollisionObject;

namespace PhysicsKit
{
class Cloth;
class KitWorld;
struct SceneState;

// One simulated world: a Bullet dynamics world with the kit's actors, materials, collision
// filtering and reports. Created and released by the SDK.
class Scene
{
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SDK& GetSDK() const { return m_SDK; }

    void SetGravity(const Vector3f& gravity);
    Vector3f GetGravity() const { return m_Gravity; }
    // Refused (with an error) unless maxTimestep is positive and maxIterations at least 1.
    void SetTiming(float maxTimestep, uint32_t maxIterations, TimeStepMethod method);
    void GetTiming(float& maxTimestep, uint32_t& maxIterations, TimeStepMethod& method) const;

    // Contact reports between actors of two contact-report groups (0-31): ContactEvent bits.
    void SetActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags);
    uint32_t GetActorGroupPairFlags(uint16_t group1, uint16_t group2) const;
    // Whether shapes of two collision groups (0-31) collide; all pairs do at creation.
    void SetGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide);
    bool GetGroupCollisionFlag(uint16_t group1, uint16_t group2) const;
    // The groups that shapes of the group collide with, one bit each.
    uint32_t GroupCollisionMask(uint16_t group) const { return group < 32 ? m_GroupCollision[group] : 0u; }
    // Whether a group of the first mask collides with a group of the second.
    bool GroupMasksCollide(uint32_t maskA, uint32_t maskB) const;
    // ShapePairFlag bits for two shapes of this scene; kept until either shape is released.
    void SetShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags);
    uint32_t GetShapePairFlags(const Shape& shape1, const Shape& shape2) const;

    // Material 0 exists from the start and cannot be released. Null, with an error, for an
    // invalid description or when every 16-bit index is taken.
    Material* CreateMaterial(const MaterialDesc& desc);
    void ReleaseMaterial(Material& material);
    // Null for an index without a material.
    Material* GetMaterialFromIndex(uint16_t index) const;
    uint32_t GetMaterialCount() const { return m_MaterialCount; }

    // Null, with an error, for an invalid description.
    Actor* CreateActor(const ActorDesc& desc);
    void ReleaseActor(Actor& actor);
    uint32_t GetActorCount() const { return static_cast<uint32_t>(m_Actors.size()); }
    Actor* const* GetActors() const { return m_Actors.data(); }
    // Shapes of actors without a body.
    uint32_t GetStaticShapeCount() const;
    // Null, with an error, for an invalid description. The joint's type is the description's:
    // a RevoluteJoint, DistanceJoint or D6Joint.
    Joint* CreateJoint(const JointDesc& desc);
    void ReleaseJoint(Joint& joint);
    uint32_t GetJointCount() const { return static_cast<uint32_t>(m_Joints.size()); }
    // Null, with an error, for an invalid description. Cloths step after the bodies in each
    // step of the scene, against the bodies' new poses.
    Cloth* CreateCloth(const ClothDesc& desc);
    void ReleaseCloth(Cloth& cloth);
    uint32_t GetClothCount() const { return static_cast<uint32_t>(m_Cloths.size()); }
    Cloth* const* GetCloths() const { return m_Cloths.data(); }

    // Report objects stay the caller's; null stops the reports.
    void SetUserTriggerReport(TriggerReport* report) { m_TriggerReport = report; }
    TriggerReport* GetUserTriggerReport() const { return m_TriggerReport; }
    void SetUserContactReport(ContactReport* report) { m_ContactReport = report; }
    ContactReport* GetUserContactReport() const { return m_ContactReport; }
    void SetUserNotify(UserNotify* notify) { m_UserNotify = notify; }
    UserNotify* GetUserNotify() const { return m_UserNotify; }

    // Advances the scene by the time, in steps as the timing says, and has the cloths that moved
    // write their receive buffers. A time of 0 runs the collision pass alone, so that its reports
    // are made without anything moving.
    void Simulate(float elapsedTime);
    // Commands take effect as they are given: nothing waits to be flushed.
    bool FlushStream() { return true; }
    // Delivers the reports of the steps simulated since the last fetch, joint breaks last (a
    // joint whose break the user notify accepts is released). The steps have ended when
    // Simulate returns, so a fetch never waits.
    bool FetchResults(SimulationStatus status, bool block);
    // Returns the memory of the contact caches that no pair uses.
    void FlushCaches();

    // Scene queries. Shapes take part when their collision group is in the mask. Rays run
    // from origin along the unit direction up to maxDistance (which may be the largest float)
    // and skip shapes flagged kShapeFlagRaycastSkip; motions are whole vectors.
    bool RaycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance, ShapesType types,
                             uint32_t groups, SceneRaycastHit& hit) const;
    bool RaycastAnyShape(const Vector3f& origin, const Vector3f& direction, float maxDistance, ShapesType types,
                         uint32_t groups) const;
    // Every shape the ray meets, its nearest hit each, in the order the broad phase finds them.
    void RaycastAllShapes(const Vector3f& origin, const Vector3f& direction, float maxDistance, ShapesType types,
                          uint32_t groups, KitVector<SceneRaycastHit>& hits) const;
    // The capsule moved along the motion: the first hit, or with all set one hit per shape met
    // (the first capacity of them). Returns the number of hits written.
    uint32_t LinearCapsuleSweep(const Capsule& capsule, const Vector3f& motion, ShapesType types, uint32_t groups,
                                bool all, SweepHit* hits, uint32_t capacity) const;
    // Every solid shape of the actor moved along the motion, the actor's own shapes left out.
    uint32_t ActorLinearSweep(const Actor& actor, const Vector3f& motion, ShapesType types, uint32_t groups, bool all,
                              SweepHit* hits, uint32_t capacity) const;
    // The capsule moved along the motion against the solid shapes of colliding actors other than
    // the ignored one: the nearest hit on each shape met, the first capacity of them.
    uint32_t SolidCapsuleSweep(const Capsule& capsule, const Vector3f& motion, uint32_t groups, const Actor* ignored,
                               SweepHit* hits, uint32_t capacity) const;
    bool CheckOverlapSphere(const Vector3f& centre, float radius, ShapesType types, uint32_t groups) const;
    bool CheckOverlapCapsule(const Capsule& capsule, ShapesType types, uint32_t groups) const;
    // The shapes the sphere overlaps, confirmed by an exact test of each candidate.
    void OverlapSphereShapes(const Vector3f& centre, float radius, ShapesType types, uint32_t groups,
                             KitVector<Shape*>& shapes) const;
    // The shapes whose world bounds touch the box, at most capacity of them; returns their number.
    uint32_t OverlapAABBShapes(const Bounds& bounds, ShapesType types, uint32_t groups, Shape** shapes,
                               uint32_t capacity) const;

private:
    friend class SDK;
    friend class Actor;
    friend class Shape;
    friend class KitWorld;
    friend class Joint;
    friend struct SceneState;

    Scene(SDK& sdk, const SceneDesc& desc);
    ~Scene();

    // Filtering changes take effect before the next collision pass.
    void MarkFilteringChanged(btCollisionObject& object);
    void MarkAllFilteringChanged() { m_AllFilteringChanged = true; }
    void ApplyFilteringChanges();
    void ForgetShape(const Shape& shape);
    void ForgetActor(const Actor& actor);
    void ForgetObject(const btCollisionObject& object);
    // Actors and shapes are numbered from 1, never reusing a number.
    uint32_t NextObjectID() { return ++m_LastObjectID; }

    void Step(float timeStep);
    void BeforeStep(float timeStep);
    void AfterStep(float timeStep);
    void DeliverJointBreaks();

    struct PendingBreak
    {
        Joint* joint;
        float impulse;
    };

    SDK& m_SDK;
    Vector3f m_Gravity;
    float m_MaxTimestep;
    uint32_t m_MaxIterations;
    TimeStepMethod m_TimeStepMethod;
    float m_TimeCarried = 0.0f;
    uint32_t m_GroupCollision[32];
    uint32_t m_ActorGroupPairFlags[32][32] = {};
    KitVector<KitPtr<Material>> m_Materials;
    uint32_t m_MaterialCount = 0;
    KitVector<Actor*> m_Actors;
    KitVector<Joint*> m_Joints;
    KitVector<Cloth*> m_Cloths;
    KitVector<PendingBreak> m_PendingBreaks;
    uint32_t m_LastObjectID = 0;
    bool m_AllFilteringChanged = false;
    TriggerReport* m_TriggerReport = nullptr;
    ContactReport* m_ContactReport = nullptr;
    UserNotify* m_UserNotify = nullptr;
    // Bullet's world and the kit's bookkeeping around it.
    KitPtr<SceneState> m_State;
};
}
