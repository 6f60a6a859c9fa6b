/*
 * Describes a damped spring between two anchors to a kit distance joint. Create fills a whole
 * description from the members, while each setter stores its member first and then lets Refresh
 * change just that part of the live joint. Without a live joint the members simply hold the values
 * until Create.
 */
#include "Runtime/Dynamics/SpringJoint.h"

#include <algorithm>

#include "Runtime/Serialize/TransferFunctions.h"

namespace Tamso
{
SpringJoint::SpringJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode)
{
}

template<class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferLeading(transfer, kKeysAnchor | kKeysConnectedAnchor);
    transfer.Transfer(m_Spring, "m_Spring", kMetaFlagEditableSetting);
    transfer.Transfer(m_Damper, "m_Damper", kMetaFlagEditableSetting);
    transfer.Transfer(m_MinDistance, "m_MinDistance", kMetaFlagEditableSetting);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", kMetaFlagEditableSetting);
    TransferBreaking(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

void SpringJoint::Reset()
{
    Super::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

// Sorts only what the kit gets; the members and getters keep what was set. From the default
// maximum of 0.5, setting the minimum to 3 gives the kit 0.5 to 3, and then setting the maximum to
// 5 gives 3 to 5.
void SpringJoint::SetRange(PhysicsKit::DistanceJointDesc& desc) const
{
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
}

void SpringJoint::Create()
{
    PhysicsKit::DistanceJointDesc desc;
    // Comes before the assignments below, so that the members have the last word on spring and
    // range.
    SaveSimulatingDesc<PhysicsKit::DistanceJoint>(desc);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    SetRange(desc);
    desc.flags |= PhysicsKit::kDistanceMaxEnabled | PhysicsKit::kDistanceMinEnabled | PhysicsKit::kDistanceSpringEnabled;
    CreateOrLoad<PhysicsKit::DistanceJoint>(desc);
}

void SpringJoint::UpdateFrame(uint32_t flags)
{
    PhysicsKit::DistanceJointDesc desc;
    // The joint is loaded again only when SaveWithFrame reports a description to load.
    if (SaveWithFrame<PhysicsKit::DistanceJoint>(flags, desc))
        KitJoint()->LoadFromDesc(desc);
}

// Starting from the joint's own description leaves the settings that change doesn't touch as they
// are.
template<class Change>
void SpringJoint::Refresh(Change change)
{
    if (KitJoint() == nullptr)
        return;
    PhysicsKit::DistanceJointDesc desc;
    KitJoint()->SaveToDesc(desc);
    change(desc);
    KitJoint()->LoadFromDesc(desc);
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = spring;
    Refresh([this](PhysicsKit::DistanceJointDesc& desc) { desc.spring.spring = m_Spring; });
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    Refresh([this](PhysicsKit::DistanceJointDesc& desc) { desc.spring.damper = m_Damper; });
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    // Writes both ends, since one new value can swap them: with a range of 1 to 3, a minimum of 4
    // gives 3 to 4.
    Refresh([this](PhysicsKit::DistanceJointDesc& desc) { SetRange(desc); });
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    Refresh([this](PhysicsKit::DistanceJointDesc& desc) { SetRange(desc); });
}
}
