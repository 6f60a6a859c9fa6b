#pragma once

#include "Runtime/Physics2D/Joint2D.h"

class b2DistanceJoint;

// Keeps the two anchors at most m_Distance apart; they may come closer.
class DistanceJoint2D : public Joint2D
{
    TAMSO_OBJECT_CLASS(DistanceJoint2D, Joint2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr float kMinimumDistance = 0.005f;     // metres
    static constexpr float kMaximumDistance = 1000000.0f;  // metres

    DistanceJoint2D(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void Create() override;

    // Metres.
    float GetDistance() const { return m_Distance; }
    // Clamped; a live joint takes it without being made again.
    void SetDistance(float distance);

private:
    float m_Distance = 1.0f;  // metres
};

// Pulls the two anchors towards m_Distance apart like a spring of the frequency and damping ratio;
// frequency 0 is a rigid rod.
class SpringJoint2D : public Joint2D
{
    TAMSO_OBJECT_CLASS(SpringJoint2D, Joint2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    SpringJoint2D(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void Create() override;

    // Metres.
    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    float GetDampingRatio() const { return m_DampingRatio; }
    // 0 to 1, no unit: 1 is critical damping.
    void SetDampingRatio(float ratio);
    float GetFrequency() const { return m_Frequency; }
    // 0 to 1000000 hertz.
    void SetFrequency(float frequency);

private:
    // The live joint's length, limits, stiffness and damping from the stored values.
    void ApplySpring(b2DistanceJoint& joint) const;

    float m_Distance = 1.0f;       // metres
    float m_DampingRatio = 0.0f;   // no unit
    float m_Frequency = 10.0f;     // Hz
};
