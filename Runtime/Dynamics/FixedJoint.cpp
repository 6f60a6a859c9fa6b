/*
 * Create builds the locked description and hands it to the base templates, which load it into the
 * live kit joint or make a new one.
 */
#include "Runtime/Dynamics/FixedJoint.h"

#include "Runtime/Serialize/TransferFunctions.h"

namespace Tamso
{
FixedJoint::FixedJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode)
{
}

template<class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferLeading(transfer, kKeysConnectedBody);
    TransferBreaking(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

void FixedJoint::Create()
{
    PhysicsKit::D6JointDesc desc;
    desc.xMotion = desc.yMotion = desc.zMotion = PhysicsKit::kMotionLocked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysicsKit::kMotionLocked;
    // A simulating joint saves its actors here, so FillDescCommon can see whether they still match
    // and keep the joint.
    SaveSimulatingDesc<PhysicsKit::D6Joint>(desc);
    CreateOrLoad<PhysicsKit::D6Joint>(desc);
}

void FixedJoint::UpdateFrame(uint32_t flags)
{
    PhysicsKit::D6JointDesc desc;
    if (SaveWithFrame<PhysicsKit::D6Joint>(flags, desc))
        static_cast<PhysicsKit::D6Joint*>(m_PhysicsJoint)->LoadFromDesc(desc);
}
}
