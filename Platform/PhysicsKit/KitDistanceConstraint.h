#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace PhysicsKit
{
// One row on the distance between a point of each body: a hard limit at the maximum or the
// minimum distance, or, with a spring, an impulse of spring and damper beyond the range that the
// solver spends within its bounds.
ATTRIBUTE_ALIGNED16(class)
KitDistanceConstraint : public btTypedConstraint
{
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    KitDistanceConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& pivotInA, const btVector3& pivotInB);

    void SetPivots(const btVector3& pivotInA, const btVector3& pivotInB);
    // A negative distance leaves that side open.
    void SetRange(btScalar minDistance, btScalar maxDistance);
    // A stiffness of 0 makes the limits hard.
    void SetSpring(btScalar stiffness, btScalar damping);
    btScalar GetDistance() const;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    // The pivot of B minus that of A, in world space, and the two pivots' offsets from the centres.
    btVector3 Separation(btVector3& offsetA, btVector3& offsetB) const;
    // Which side of the range the pivots are on: +1 beyond the maximum, -1 inside the minimum.
    int ActiveSide(btScalar distance) const;

    btVector3 m_PivotInA;
    btVector3 m_PivotInB;
    btScalar m_MinDistance = -1;
    btScalar m_MaxDistance = -1;
    btScalar m_Stiffness = 0;
    btScalar m_Damping = 0;
};
}
