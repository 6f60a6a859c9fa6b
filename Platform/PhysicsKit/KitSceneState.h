#pragma once

#include <cstdint>
#include <unordered_map>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysicsKit/KitMemory.h"
#include "Platform/PhysicsKit/KitWorld.h"
#include "Platform/PhysicsKit/PhysicsCallbacks.h"
#include "Platform/PhysicsKit/PhysicsDescs.h"

namespace PhysicsKit
{
// Lets a pair of objects into the pair cache: the actor-level half of the filtering (the
// shape-level half runs per child pair).
class KitOverlapFilter : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Bullet's collision algorithms, with its closed-form test for a sphere against a box: the
// general convex test finds no point, now and then for steps in a row, between a ball rolling on
// a large box and the box.
class KitCollisionConfiguration : public btDefaultCollisionConfiguration
{
public:
    explicit KitCollisionConfiguration(const btDefaultCollisionConstructionInfo& info);
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    btSphereBoxCollisionAlgorithm::CreateFunc m_SphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc m_BoxSphere;
};

// Two keys of 32 bits as one, the smaller first.
inline uint64_t PairKey(uint32_t a, uint32_t b)
{
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

// Bullet's world of one scene and what the kit keeps around it: the filtering changes waiting
// for the next collision pass, the shape-pair flags, the touching pairs and trigger overlaps of
// the last step and the reports waiting for the fetch.
struct SceneState
{
    explicit SceneState(Scene& scene, const SDKDesc& sdkDesc);
    ~SceneState();

    // The state of a scene, for code that measures the kit against Bullet itself.
    static SceneState& Of(const Scene& scene);

    // After a step of the time (0 for the collision pass alone).
    void CollectReports(float timeStep);
    void DeliverReports();
    void ForgetShape(const Shape& shape);
    void ForgetActor(const Actor& actor);

    struct TouchingPair
    {
        uint64_t key;
        Actor* actors[2];
    };
    struct TriggerOverlap
    {
        uint64_t key;
        Shape* trigger;
        Shape* other;
    };
    struct PendingTrigger
    {
        Shape* trigger;
        Shape* other;
        TriggerStatus status;
    };
    struct PendingShapePair
    {
        Shape* shapes[2];
        bool shapeDeleted[2];
        uint32_t firstPoint;
        uint32_t pointCount;
    };
    struct PendingContact
    {
        Actor* actors[2];
        Vector3f normalForce;
        Vector3f frictionForce;
        uint32_t firstShapePair;
        uint32_t shapePairCount;
        uint32_t events;
        Vector3f velocities[2];
    };
    // One manifold found by the pass, with the pair's key.
    struct FoundManifold
    {
        uint64_t key;
        btPersistentManifold* manifold;
    };

    Scene& scene;
    KitCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    KitOverlapFilter filter;
    KitWorld world;
    // What joints to the world hold on to: a body that never moves, outside the world.
    btRigidBody worldBody;

    KitVector<btCollisionObject*> filteringChanged;
    std::unordered_map<uint64_t, uint32_t, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       KitStlAllocator<std::pair<const uint64_t, uint32_t>>>
        shapePairFlags;

    KitVector<TouchingPair> touching;         // sorted by key
    KitVector<TriggerOverlap> overlaps;       // sorted by key
    KitVector<FoundManifold> foundContacts;   // scratch of CollectReports
    KitVector<TriggerOverlap> foundOverlaps;  // scratch of CollectReports

    KitVector<PendingTrigger> pendingTriggers;
    KitVector<PendingContact> pendingContacts;
    KitVector<PendingShapePair> pendingShapePairs;
    KitVector<ContactPoint> pendingPoints;

private:
    void FindPairs();
    void ReportContacts(float timeStep);
    void ReportTriggers();
    void AddContactReport(Actor* first, Actor* second, const FoundManifold* manifolds, size_t count, uint32_t events,
                          float timeStep);
    void DropLastContactReport();
};
}
