/*
 * Ties two anchors together with Box2D's distance joint, either as a rope or as a spring. The
 * stored fields lead: Transfer and the setters write them, CheckConsistency brings them into
 * range, and Create builds the Box2D joint from them. A setter also updates a live joint; without
 * one, the value waits for the next Create.
 */
#include "Runtime/Physics2D/DistanceJoint2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/b2_distance_joint.h>

#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr float kMaximumFrequency = 1000000.0f;

// Zero and negative distances become 0.005, and 2000000 becomes 1000000.
float ClampDistance(float distance)
{
    return std::clamp(distance, DistanceJoint2D::kMinimumDistance, DistanceJoint2D::kMaximumDistance);
}
}

DistanceJoint2D::DistanceJoint2D(MemLabelId label, ObjectCreationMode mode) : Joint2D(label, mode)
{
}

template<class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAnchors(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
}

IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampDistance(m_Distance);
    MakeAnchorsFinite();
}

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    ResetAnchors();
}

// Box2D keeps no rope joint: a distance joint without stiffness whose lengths may run from zero up
// to the distance.
void DistanceJoint2D::Create()
{
    if (!IsGameObjectActiveForJoint())
        return;
    b2DistanceJointDef definition;
    SetDefinitionAnchors(definition);
    definition.length = m_Distance;
    // With no stiffness only the limits act, so the joint pulls once the anchors are more than
    // m_Distance apart and is slack below that.
    definition.minLength = 0.0f;
    definition.maxLength = m_Distance;
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    CreateJointFromDefinition(definition);
}

void DistanceJoint2D::SetDistance(float distance)
{
    m_Distance = ClampDistance(distance);
    if (b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(GetJoint()))
    {
        joint->SetLength(m_Distance);
        // The upper limit is what holds the rope; SetLength alone would leave the old reach in
        // force.
        joint->SetMaxLength(m_Distance);
    }
}

SpringJoint2D::SpringJoint2D(MemLabelId label, ObjectCreationMode mode) : Joint2D(label, mode)
{
}

template<class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAnchors(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampDistance(m_Distance);
    m_DampingRatio = std::clamp(m_DampingRatio, 0.0f, 1.0f);
    m_Frequency = std::clamp(m_Frequency, 0.0f, kMaximumFrequency);
    MakeAnchorsFinite();
}

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 10.0f;
    ResetAnchors();
}

void SpringJoint2D::ApplySpring(b2DistanceJoint& joint) const
{
    joint.SetLength(m_Distance);
    float stiffness = 0.0f;
    float damping = 0.0f;
    if (m_Frequency > 0.0f)
    {
        // Box2D takes stiffness and damping, and both depend on the bodies' masses. For an
        // effective mass of 1 kg, 10 Hz and ratio 0 give a stiffness of about 3948 N/m and no
        // damping. A mass changed later counts only when this runs again.
        b2LinearStiffness(stiffness, damping, m_Frequency, m_DampingRatio, joint.GetBodyA(), joint.GetBodyB());
        // Create starts with equal limits, which Box2D holds rigid; they must open for the spring
        // to act.
        joint.SetMinLength(0.0f);
        joint.SetMaxLength(FLT_MAX);
    }
    else
    {
        joint.SetMinLength(m_Distance);
        joint.SetMaxLength(m_Distance);
    }
    joint.SetStiffness(stiffness);
    joint.SetDamping(damping);
}

void SpringJoint2D::Create()
{
    if (!IsGameObjectActiveForJoint())
        return;
    b2DistanceJointDef definition;
    SetDefinitionAnchors(definition);
    definition.length = m_Distance;
    definition.minLength = m_Distance;
    definition.maxLength = m_Distance;
    CreateJointFromDefinition(definition);
    // ApplySpring reads the bodies from the joint, so the joint has to exist before it can be
    // tuned.
    if (b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(GetJoint()))
        ApplySpring(*joint);
}

void SpringJoint2D::SetDistance(float distance)
{
    m_Distance = ClampDistance(distance);
    if (b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(GetJoint()))
        ApplySpring(*joint);
}

void SpringJoint2D::SetDampingRatio(float ratio)
{
    m_DampingRatio = std::clamp(ratio, 0.0f, 1.0f);
    // Damping depends on ratio, frequency and masses together, so all of it is worked out again.
    // At frequency 0 the ratio is stored but has no effect.
    if (b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(GetJoint()))
        ApplySpring(*joint);
}

void SpringJoint2D::SetFrequency(float frequency)
{
    m_Frequency = std::clamp(frequency, 0.0f, kMaximumFrequency);
    if (b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(GetJoint()))
        ApplySpring(*joint);
}
