#pragma once

#include <box2d/b2_joint.h>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"

class b2Body;
class Rigidbody2D;

// The base of the 2D joints: ties the body of the game object's rigid body to the connected rigid
// body's (the ground body without one) with one Box2D joint, whose user data is this component.
// The joint exists while the game object is active and the component enabled. Every concrete
// joint has the two anchors, which it serializes first after the base.
class Joint2D : public Behaviour
{
    TAMSO_OBJECT_CLASS(Joint2D, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Joint2D(MemLabelId label, ObjectCreationMode mode);
    ~Joint2D() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Builds the definition and hands it to CreateJointFromDefinition.
    virtual void Create() = 0;
    // Cleanup, then Create while the game object is active and the joint enabled.
    virtual void Recreate();
    void Cleanup();

    PPtr<Rigidbody2D> GetConnectedBody() const { return m_ConnectedRigidBody; }
    void SetConnectedBody(PPtr<Rigidbody2D> rigidbody);
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide);
    b2Joint* GetJoint() const { return m_Joint; }

    // Metres in the local space of body A and of the connected body; a live joint is made
    // again.
    const Vector2f& GetAnchor() const { return m_Anchor; }
    void SetAnchor(const Vector2f& anchor) { SetDefinitionValue(m_Anchor, anchor); }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    void SetConnectedAnchor(const Vector2f& anchor) { SetDefinitionValue(m_ConnectedAnchor, anchor); }

protected:
    template<class TransferFunction>
    void TransferAnchors(TransferFunction& transfer)
    {
        transfer.Transfer(m_Anchor, "m_Anchor", kMetaFlagCompactVector);
        transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kMetaFlagCompactVector);
    }
    // Both anchors to (0, 0); an anchor with a component that is not finite to (0, 0).
    void ResetAnchors();
    void MakeAnchorsFinite();
    // The definition's local anchors, scaled as ScaledAnchor and ScaledConnectedAnchor.
    template<class Definition>
    void SetDefinitionAnchors(Definition& definition) const
    {
        definition.localAnchorA = ScaledAnchor(m_Anchor);
        definition.localAnchorB = ScaledConnectedAnchor(m_ConnectedAnchor);
    }

    // Stores a value the joint's definition fixes (an anchor, an axis) and rebuilds the joint
    // when one exists.
    template<class T>
    void SetDefinitionValue(T& field, const T& value)
    {
        field = value;
        if (GetJoint() != nullptr)
            Recreate();
    }
    // The game object's rigid body's body, made when missing; null without a rigid body.
    b2Body* GetOwnBody() const;
    // The connected rigid body's body, or the ground body.
    b2Body* GetConnectedB2Body() const;
    // The local anchors scaled by the lossy world scale of their transforms (1 on the ground).
    b2Vec2 ScaledAnchor(const Vector2f& anchor) const;
    b2Vec2 ScaledConnectedAnchor(const Vector2f& anchor) const;
    void CreateJointFromDefinition(b2JointDef& definition);
    // The own and the connected body while the game object is active; false without either.
    bool GetJointBodies(const b2Body*& bodyA, const b2Body*& bodyB) const;
    // Whether Recreate makes the joint again: the game object active and the component enabled.
    bool IsJointWanted() const;
    bool IsGameObjectActiveForJoint() const;

private:
    Vector2f m_Anchor = Vector2f(0.0f, 0.0f);
    Vector2f m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected = false;
    b2Joint* m_Joint = nullptr;
};

// The component behind a Box2D joint (its user data).
Joint2D* JointOfB2Joint(const b2Joint& joint);
// The anchor, or zero when a component is not finite.
Vector2f FiniteOrZero(const Vector2f& anchor);
