#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// The surface of 2D colliders: friction and bounciness, copied into fixtures when they are made.
class PhysicsMaterial2D : public NamedObject
{
    TAMSO_OBJECT_CLASS(PhysicsMaterial2D, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;

    PhysicsMaterial2D(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;

    float GetFriction() const { return m_Friction; }
    // 0 to 100000, a coefficient without unit.
    void SetFriction(float friction);
    float GetBounciness() const { return m_Bounciness; }
    // 0 to 1, the restitution without unit.
    void SetBounciness(float bounciness);

private:
    float m_Friction = kDefaultFriction;
    float m_Bounciness = kDefaultBounciness;
};
