/*
 * Advances Bullet's world one step at a time and keeps fast bodies from passing through solid
 * shapes. StepOnce enters Bullet's own step, which calls back into the overrides here:
 * solveConstraints records velocities on the actors before the solver changes them, and
 * integrateTransforms then moves the bodies. A body about to travel further than its swept
 * sphere's radius goes through ClampBySweep, which casts the sphere with SweepCallback as the
 * filter and cuts the motion at the hit.
 */
#include "Platform/PhysicsKit/KitWorld.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
// Computed from the shapes on each call, so a changed group shows at once. Solid shapes in groups
// 2 and 5 give 4 | 32 = 36, and an actor without solid shapes gives 0. Groups must stay below 32
// for the shift.
uint32_t SolidGroupMask(const Actor& actor)
{
    uint32_t mask = 0;
    for (uint32_t i = 0; i < actor.GetShapeCount(); ++i)
    {
        const Shape& shape = *actor.GetShapes()[i];
        if (shape.IsSolid())
            mask |= 1u << shape.GetGroup();
    }
    return mask;
}

namespace
{
// The first solid shape a moving body's swept sphere meets: static shapes, and dynamic ones
// too when the body asks for it.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    SweepCallback(const btCollisionObject& body, const Actor& actor, bool sweepsDynamic, const btVector3& from,
                  const btVector3& to, btScalar allowedPenetration)
        : ClosestConvexResultCallback(from, to),
          m_Body(body),
          m_Actor(actor),
          m_SweepsDynamic(sweepsDynamic),
          m_GroupMask(SolidGroupMask(actor)),
          m_AllowedPenetration(allowedPenetration)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (&object == &m_Body)
            return false;
        const ObjectOwner owner = OwnerOf(object);
        // Trigger objects have an owner too but must not stop a body, and neither may the body's
        // own actor.
        if (owner.actor == nullptr || owner.trigger != nullptr || owner.actor == &m_Actor)
            return false;
        if (owner.actor->IsDynamic() && !m_SweepsDynamic)
            return false;
        if ((owner.actor->ReadActorFlag(kActorFlagDisableCollision)) || m_Actor.ReadActorFlag(kActorFlagDisableCollision))
            return false;
        return m_Actor.GetScene().GroupMasksCollide(m_GroupMask, SolidGroupMask(*owner.actor));
    }

    // The dot product is the distance closed against the surface over the whole motion. With an
    // allowed penetration of 0.04, a slide that sinks 0.01 gives -0.01 and is ignored. Returning 1
    // leaves the closest fraction as it was, so another surface can still be found.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Motion away from the surface, or along it, does not stop the body.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -m_AllowedPenetration)
            return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject& m_Body;
    const Actor& m_Actor;
    bool m_SweepsDynamic;
    uint32_t m_GroupMask;
    btScalar m_AllowedPenetration;
};
}

KitWorld::KitWorld(Scene& scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                   btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_Scene(scene)
{
    // The kit sweeps fast bodies itself, and keeps the bounds of resting objects up to date
    // whenever it moves them.
    getDispatchInfo().m_useContinuous = false;
    setForceUpdateAllAabbs(false);
}

// Forces last one step: applyGravity adds the weights to them and clearForces empties them
// afterwards, or the weight would pile up from step to step.
void KitWorld::StepOnce(btScalar timeStep)
{
    applyGravity();
    internalSingleStepSimulation(timeStep);
    clearForces();
}

void KitWorld::CollideOnly()
{
    performDiscreteCollisionDetection();
}

void KitWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (Actor* actor = OwnerOf(body).actor)
            actor->m_VelocityBeforeSolver = FromBullet(body.getLinearVelocity());
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void KitWorld::integrateTransforms(btScalar timeStep)
{
    const bool sweeps = m_Scene.GetSDK().GetParameter(kParameterContinuousCollision) != 0.0f;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        // Clears the fraction that a sweep may have left in the last step.
        body.setHitFraction(1.0f);
        if (!body.isActive() || body.isStaticOrKinematicObject())
            continue;
        Actor& actor = *OwnerOf(body).actor;
        // The solver may have raised the spin, so the limit comes before the prediction that uses
        // it.
        actor.ClampAngularVelocity();
        btTransform predicted;
        body.predictIntegratedTransform(timeStep, predicted);
        if (sweeps && ClampBySweep(body, actor, timeStep, predicted))
            continue;
        body.proceedToTransform(predicted);
    }
}

bool KitWorld::ClampBySweep(btRigidBody& body, const Actor& actor, btScalar timeStep, const btTransform& predicted)
{
    bool sweepsDynamic;
    const float radius = actor.GetSweptSphereRadius(sweepsDynamic);
    if (radius <= 0.0f)
        return false;
    const btTransform& current = body.getWorldTransform();
    // Short moves need no sweep. With a radius of 0.5, a move of 0.4 gives 0.16 <= 0.25 and is
    // skipped, while a move of 2 gives 4 and is swept.
    if ((predicted.getOrigin() - current.getOrigin()).length2() <= radius * radius)
        return false;
    const btScalar allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
    SweepCallback result(body, actor, sweepsDynamic, current.getOrigin(), predicted.getOrigin(), allowedPenetration);
    btSphereShape sphere(radius);
    btTransform target = predicted;
    target.setBasis(current.getBasis());
    convexSweepTest(&sphere, current, target, result, allowedPenetration);
    if (!result.hasHit() || result.m_closestHitFraction >= 1.0f)
        return false;
    btTransform clamped;
    // Predicting again over the shortened time cuts the rotation along with the travel: a hit at
    // 0.25 of a 0.02 step integrates 0.005. The velocity is kept, and the rest of the step's time
    // is dropped.
    body.predictIntegratedTransform(timeStep * result.m_closestHitFraction, clamped);
    body.setHitFraction(result.m_closestHitFraction);
    body.proceedToTransform(clamped);
    return true;
}
}
