/*
 * Keeps the distance between a pivot on each body within a range, using at most one solver row.
 * getInfo1 counts the row and getInfo2 measures again and fills it, both asking ActiveSide so that
 * count and content agree. Beyond the range the row is a hard limit, or a spring whose impulse is
 * capped by the row's bounds.
 */
#include "Platform/PhysicsKit/KitDistanceConstraint.h"

#include <algorithm>

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace PhysicsKit
{
namespace
{
// Separations shorter than this have no direction; the row then pushes along world y.
constexpr btScalar kShortestSeparation = btScalar(1e-6);

// Speed gained along the direction per unit of impulse applied at the offset: the linear share
// plus the share from turning.
btScalar InverseMassAlong(const btRigidBody& body, const btVector3& offset, const btVector3& direction)
{
    const btVector3 angular = offset.cross(direction);
    return body.getInvMass() + angular.dot(body.getInvInertiaTensorWorld() * angular);
}
}

KitDistanceConstraint::KitDistanceConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& pivotInA,
                                             const btVector3& pivotInB)
    : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, bodyA, bodyB), m_PivotInA(pivotInA), m_PivotInB(pivotInB)
{
}

void KitDistanceConstraint::SetPivots(const btVector3& pivotInA, const btVector3& pivotInB)
{
    m_PivotInA = pivotInA;
    m_PivotInB = pivotInB;
}

void KitDistanceConstraint::SetRange(btScalar minDistance, btScalar maxDistance)
{
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
}

// Negative values become 0. At stiffness 0 getInfo2 takes the hard branch, where damping plays no
// part.
void KitDistanceConstraint::SetSpring(btScalar stiffness, btScalar damping)
{
    m_Stiffness = std::max(stiffness, btScalar(0));
    m_Damping = std::max(damping, btScalar(0));
}

btVector3 KitDistanceConstraint::Separation(btVector3& offsetA, btVector3& offsetB) const
{
    offsetA = m_rbA.getCenterOfMassTransform().getBasis() * m_PivotInA;
    offsetB = m_rbB.getCenterOfMassTransform().getBasis() * m_PivotInB;
    return (m_rbB.getCenterOfMassPosition() + offsetB) - (m_rbA.getCenterOfMassPosition() + offsetA);
}

btScalar KitDistanceConstraint::GetDistance() const
{
    btVector3 offsetA;
    btVector3 offsetB;
    return Separation(offsetA, offsetB).length();
}

// The maximum is tested first. With a range of 1 to 3, a distance of 3 gives 0 and 3.5 gives +1.
int KitDistanceConstraint::ActiveSide(btScalar distance) const
{
    if (m_MaxDistance >= 0 && distance > m_MaxDistance)
        return 1;
    if (m_MinDistance >= 0 && distance < m_MinDistance)
        return -1;
    return 0;
}

void KitDistanceConstraint::getInfo1(btConstraintInfo1* info)
{
    info->m_numConstraintRows = ActiveSide(GetDistance()) != 0 ? 1 : 0;
    info->nub = 0;
}

void KitDistanceConstraint::getInfo2(btConstraintInfo2* info)
{
    btVector3 offsetA;
    btVector3 offsetB;
    const btVector3 separation = Separation(offsetA, offsetB);
    const btScalar distance = separation.length();
    const int side = ActiveSide(distance);
    if (side == 0)
        return;
    const btVector3 n = distance > kShortestSeparation ? separation / distance : btVector3(0, 1, 0);
    // The row's velocity is the rate at which the distance grows.
    const btVector3 angularA = offsetA.cross(n);
    const btVector3 angularB = offsetB.cross(n);
    for (int i = 0; i < 3; ++i)
    {
        info->m_J1linearAxis[i] = -n[i];
        info->m_J1angularAxis[i] = -angularA[i];
        info->m_J2linearAxis[i] = n[i];
        info->m_J2angularAxis[i] = angularB[i];
    }
    const btScalar limit = side > 0 ? m_MaxDistance : m_MinDistance;
    if (m_Stiffness <= 0)
    {
        // Maximum 2, distance 2.5, erp 0.2 and fps 60 give 0.2 x 60 x -0.5 = -6, a closing speed.
        // The bounds let a maximum only pull and a minimum only push.
        info->m_constraintError[0] = info->erp * info->fps * (limit - distance);
        info->m_lowerLimit[0] = side > 0 ? -SIMD_INFINITY : 0;
        info->m_upperLimit[0] = side > 0 ? 0 : SIMD_INFINITY;
        return;
    }
    const btScalar rate = n.dot(m_rbB.getVelocityInLocalPoint(offsetB) - m_rbA.getVelocityInLocalPoint(offsetA));
    const btScalar excess = side > 0 ? distance - limit : limit - distance;
    const btScalar outward = side > 0 ? rate : -rate;
    // The floor of 0 keeps the damper from reversing the spring. Stiffness 100, excess 0.5 and no
    // speed at fps 60 give 50 / 60 = 0.83.
    const btScalar impulse = std::max(btScalar(0), (m_Stiffness * excess + m_Damping * outward) / info->fps);
    const btScalar inverseMass = InverseMassAlong(m_rbA, offsetA, n) + InverseMassAlong(m_rbB, offsetB, n);
    const btScalar reach = inverseMass > 0 ? impulse * inverseMass : 0;
    // Aims for the speed this impulse alone would produce from the present one; the bounds below
    // stop the solver from spending more.
    info->m_constraintError[0] = side > 0 ? rate - reach : rate + reach;
    info->m_lowerLimit[0] = side > 0 ? -impulse : 0;
    info->m_upperLimit[0] = side > 0 ? 0 : impulse;
}
}
