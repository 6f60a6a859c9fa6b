#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "Platform/PhysicsKit/PhysicsTypes.h"

namespace PhysicsKit
{
// The groups of the actor's solid shapes, one bit a group.
uint32_t SolidGroupMask(const Actor& actor);

// Bullet's discrete world, stepped by the scene one step at a time, with the kit's swept
// collision of fast bodies in place of Bullet's.
class KitWorld : public btDiscreteDynamicsWorld
{
public:
    KitWorld(Scene& scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* configuration);

    // One step of exactly the time, which is positive.
    void StepOnce(btScalar timeStep);
    // The collision pass of a step alone: bounds, pairs and contacts, nothing moves.
    void CollideOnly();

protected:
    // Keeps each body's velocity from before the solver for the reports of pairs that start
    // touching in the step.
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    // Moves the body no further than its swept sphere can go; false when nothing is in the way.
    bool ClampBySweep(btRigidBody& body, const Actor& actor, btScalar timeStep, const btTransform& predicted);

    Scene& m_Scene;
};
}
