#pragma once

#include "Runtime/Dynamics/Joint.h"

namespace Tamso
{
// Keeps the distance between the anchor and the connected anchor within a range, pulling with a
// damped spring beyond it: a kit distance joint with both distances and the spring on. The
// range reaches the kit ordered, whichever end a script set above the other.
class SpringJoint : public Joint
{
    TAMSO_OBJECT_CLASS(SpringJoint, Joint)
    DECLARE_OBJECT_SERIALIZE()

public:
    SpringJoint(MemLabelId label, ObjectCreationMode mode);

    void Reset() override;
    void Create() override;
    void UpdateFrame(uint32_t flags) override;

    void SetSpring(float spring);
    float GetSpring() const { return m_Spring; }
    void SetDamper(float damper);
    float GetDamper() const { return m_Damper; }
    void SetMinDistance(float distance);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }

private:
    PhysicsKit::DistanceJoint* KitJoint() const { return static_cast<PhysicsKit::DistanceJoint*>(m_PhysicsJoint); }
    void SetRange(PhysicsKit::DistanceJointDesc& desc) const;
    // The live kit joint's description, changed and loaded back.
    template<class Change>
    void Refresh(Change change);

    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.5f;
    float m_Spring = 2.0f;
    float m_Damper = 0.2f;
};
}
