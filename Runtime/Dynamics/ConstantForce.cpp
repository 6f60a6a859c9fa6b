#include "Runtime/Dynamics/ConstantForce.h"

#include "Platform/PhysicsKit/PhysicsTypes.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

ConstantForce::ConstantForce(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

ConstantForce::~ConstantForce()
{
    m_FixedUpdateNode.RemoveFromList();
}

template<class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force", kMetaFlagCompactVector);
    transfer.Transfer(m_RelativeForce, "m_RelativeForce", kMetaFlagCompactVector);
    transfer.Transfer(m_Torque, "m_Torque", kMetaFlagCompactVector);
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, kPhysicsComponentExecutionOrder);
}

void ConstantForce::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

void ConstantForce::FixedUpdate()
{
    const Tamso::GameObject* gameObject = GetGameObject();
    Rigidbody* body =
        gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->QueryComponentDerivedFrom(ClassID(Rigidbody))) : nullptr;
    if (body == nullptr)
    {
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.", this);
        return;
    }
    body->AddForce(m_Force, PhysicsKit::kForceModeForce);
    body->AddRelativeForce(m_RelativeForce, PhysicsKit::kForceModeForce);
    body->AddTorque(m_Torque, PhysicsKit::kForceModeForce);
    body->AddRelativeTorque(m_RelativeTorque, PhysicsKit::kForceModeForce);
}
