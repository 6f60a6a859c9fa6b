#pragma once

#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/IntrusiveList.h"

class AABB;

// A wind source of the scene: it blows along its forward axis everywhere (directional) or out
// from its position within a radius (spherical), with a main strength, a turbulence strength and
// a slow pulse over time and across the ground plane. Every zone that is enabled and active is on
// the global wind-zone list, in the order it joined.
class WindZone : public Behaviour
{
    TAMSO_OBJECT_CLASS(WindZone, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    // 0 blows along the zone's forward axis; any other value blows out from its position.
    enum Mode : int
    {
        kDirectional = 0,
        kSpherical = 1
    };

    WindZone(MemLabelId label, ObjectCreationMode mode);

    // Appends the zone to the global list; leaving it unlinks it.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Every value is stored as it is given: any mode, any sign.
    Mode GetMode() const { return static_cast<Mode>(m_Mode); }
    void SetMode(Mode mode) { m_Mode = mode; }
    // Metres, of a spherical zone.
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float value) { m_WindMain = value; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float value) { m_WindTurbulence = value; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float value) { m_WindPulseMagnitude = value; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float value) { m_WindPulseFrequency = value; }

    ListNode<WindZone>& GetListNode() { return m_Node; }

private:
    int m_Mode = kDirectional;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;
    // Links the zone into the global list while it is registered; the destructor unlinks it.
    ListNode<WindZone> m_Node;
};

typedef List<WindZone> WindZoneList;

// The zones that are enabled and active, in registration order; empty at start-up.
WindZoneList& GetWindZoneList();

// The wind of one zone on a box at a time in seconds: xyz the main wind vector, w the
// turbulence. A spherical zone adds nothing to a box at its radius or farther; at the one point
// where it has no direction (its position is the box's aim point) only the turbulence blows.
Vector4f ComputeWindForce(const WindZone& zone, const AABB& box, float time);

// The sum of ComputeWindForce over every zone of the list at the game time since the last level
// load (0 before there is a time manager); (0, 0, 0, 0) without zones.
Vector4f ComputeTotalWind(const AABB& box);

void RegisterWindZoneClass();
