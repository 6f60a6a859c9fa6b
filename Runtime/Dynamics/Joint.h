#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"

class Transform;

namespace Tamso
{
// A new kit joint in the main scene, or null when the kit refuses the description.
PhysicsKit::Joint* CreateKitJoint(const PhysicsKit::JointDesc& desc);
// +infinity as the largest finite float.
float KitBreakLimit(float limit);

// Ties the Rigidbody of its game object to a connected body, or to the world without one, through
// one kit joint in the main scene. The anchor and axis are in the own Transform's space, the
// connected anchor in the connected body's (a world point without one). A concrete joint fills
// its kind of kit description; the frames, the actors, breaking, creation and release are here.
// A joint on a game object without a Rigidbody builds no kit joint.
class Joint : public Component
{
    TAMSO_OBJECT_CLASS(Joint, Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    // UpdateFrame flags.
    static constexpr uint32_t kFrameAxes = 1;
    static constexpr uint32_t kFrameAnchors = 2;

    Joint(MemLabelId label, ObjectCreationMode mode);
    ~Joint() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // A connected body that is the own game object's Rigidbody is cleared.
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    // The world anchor and the joint's world axis and normal (unit, perpendicular).
    virtual void CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    // Builds or refreshes the kit joint.
    virtual void Create() = 0;
    // Applies the frame (kFrameAxes, kFrameAnchors) to a live kit joint.
    virtual void UpdateFrame(uint32_t flags) = 0;

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    void SetConnectedBody(PPtr<Rigidbody> body);
    Rigidbody* GetConnectedBody() const;
    PPtr<Rigidbody> GetConnectedBodyPPtr() const { return m_ConnectedBody; }
    // The kit receives +infinity as the largest finite float.
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }

    PhysicsKit::Joint* GetPhysicsJoint() const { return m_PhysicsJoint; }
    // The kit reported the joint broken and releases it itself.
    void PhysicsJointBroke() { m_PhysicsJoint = nullptr; }
    void ReleasePhysicsJoint();

    // Writes the local frames into the description: kFrameAnchors, kFrameAxes.
    void SetupAxes(PhysicsKit::JointDesc& desc, uint32_t flags);
    // The connected anchor in world space; with auto-configuration it first recomputes it.
    Vector3f GetWorldConnectedAnchor();
    // Breaking, user data, actors and, on first use or for a new kit joint, the whole frame
    // (framesComputed then set). False when the game object has no Rigidbody with an actor.
    bool FillDescCommon(PhysicsKit::JointDesc& desc, int ownIndex, bool* framesComputed = nullptr);

protected:
    // The shared keys before and after a class's own: which of the leading ones it stores.
    enum LeadingKeys
    {
        kKeysConnectedBody = 0,
        kKeysAnchor = 1,
        kKeysAxis = 2,
        kKeysConnectedAnchor = 4,
        kKeysAll = 7
    };
    template<class TransferFunction>
    void TransferLeading(TransferFunction& transfer, int keys);
    template<class TransferFunction>
    void TransferBreaking(TransferFunction& transfer);

    bool IsGameObjectActive() const;
    const Transform& OwnTransform() const;

    // The common ends of Create and UpdateFrame for a kit joint type and its description.
    template<class KitJoint, class Desc>
    void SaveSimulatingDesc(Desc& desc) const;
    template<class KitJoint, class Desc>
    void CreateOrLoad(Desc& desc, int ownIndex = 0);
    // Saves the live kit joint's description and writes the frame into it; false (nothing done)
    // on an inactive game object or without a kit joint. The caller loads it back.
    template<class KitJoint, class Desc>
    bool SaveWithFrame(uint32_t flags, Desc& desc);

    PhysicsKit::Joint* m_PhysicsJoint = nullptr;
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
    bool m_FrameInitialized = false;
    float m_BreakForce;
    float m_BreakTorque;
    PPtr<Rigidbody> m_ConnectedBody;
};

template<class TransferFunction>
void Joint::TransferLeading(TransferFunction& transfer, int keys)
{
    constexpr TransferMetaFlags kVectorFlags = kMetaFlagEditableSetting | kMetaFlagCompactVector;
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaFlagEditableSetting);
    if ((keys & kKeysAnchor) != 0)
        transfer.Transfer(m_Anchor, "m_Anchor", kVectorFlags);
    if ((keys & kKeysAxis) != 0)
        transfer.Transfer(m_Axis, "m_Axis", kVectorFlags);
    if ((keys & kKeysConnectedAnchor) != 0)
    {
        transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", kMetaFlagEditableSetting);
        transfer.Align();
        transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kVectorFlags);
    }
}

template<class TransferFunction>
void Joint::TransferBreaking(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
}

template<class KitJoint, class Desc>
void Joint::SaveSimulatingDesc(Desc& desc) const
{
    if (m_PhysicsJoint != nullptr && m_PhysicsJoint->GetState() == PhysicsKit::kJointSimulating)
        static_cast<const KitJoint*>(m_PhysicsJoint)->SaveToDesc(desc);
}

template<class KitJoint, class Desc>
void Joint::CreateOrLoad(Desc& desc, int ownIndex)
{
    if (!FillDescCommon(desc, ownIndex))
        return;
    if (m_PhysicsJoint != nullptr)
        static_cast<KitJoint*>(m_PhysicsJoint)->LoadFromDesc(desc);
    else
        m_PhysicsJoint = CreateKitJoint(desc);
}

template<class KitJoint, class Desc>
bool Joint::SaveWithFrame(uint32_t flags, Desc& desc)
{
    if (!IsGameObjectActive() || m_PhysicsJoint == nullptr)
        return false;
    static_cast<const KitJoint*>(m_PhysicsJoint)->SaveToDesc(desc);
    SetupAxes(desc, flags);
    return true;
}
}
