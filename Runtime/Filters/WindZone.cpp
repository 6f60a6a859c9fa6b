/*
 * Keeps the active wind zones on one global list and computes the wind they exert on a box. A zone
 * joins and leaves the list through the manager callbacks, and ComputeTotalWind walks it, adding
 * up ComputeWindForce for each zone at one common time. The result carries the directed wind in
 * xyz and an undirected turbulence strength in w.
 */
#include "Runtime/Filters/WindZone.h"

#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
WindZoneList s_WindZones;

// The world pose the zone blows from; the origin and +z without a transform.
void GetZonePose(const WindZone& zone, Vector3f& position, Vector3f& forward)
{
    position = Vector3f::zero;
    forward = Vector3f(0.0f, 0.0f, 1.0f);
    const Tamso::GameObject* const gameObject = zone.GetGameObject();
    const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    position = transform->GetPosition();
    forward = NormalizeSafe(RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f)));
}
}

// The node is given its owner here, which lets a walk over the list get from a node back to its
// zone.
WindZone::WindZone(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this)
{
}

void WindZone::AddToManager()
{
    s_WindZones.PushBack(m_Node);
}

void WindZone::RemoveFromManager()
{
    m_Node.RemoveFromList();
}

template<class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    // The list node is left out: membership is runtime state, set by AddToManager and
    // RemoveFromManager.
    Super::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}

IMPLEMENT_OBJECT_SERIALIZE(WindZone)

WindZoneList& GetWindZoneList()
{
    return s_WindZones;
}

Vector4f ComputeWindForce(const WindZone& zone, const AABB& box, float time)
{
    const Vector3f& center = box.GetCenter();
    // The centre's x and z shift the phase, so boxes do not sway in unison: 10 units along x move
    // the angle by 1 radian.
    const float angle = time * 3.1415927f * zone.GetWindPulseFrequency() + 0.1f * center.x + 0.1f * center.z;
    // Three cosines of unrelated speeds hide the repetition. Their sum lies between -3 and 3, so
    // with a magnitude of 0.5 the pulse stays between about 0.5 and 1.5.
    const float pulse =
        1.0f + zone.GetWindPulseMagnitude() * 0.333f * (std::cos(angle) + std::cos(0.05f * angle) + std::cos(0.375f * angle));

    Vector3f position;
    Vector3f forward;
    GetZonePose(zone, position, forward);
    Vector3f direction = forward;
    float strength = pulse;
    if (zone.GetMode() != WindZone::kDirectional)
    {
        const float radius = zone.GetRadius();
        // Falls with the squared distance to the nearest point of the box: at radius 20 and
        // distance 10 it is 1 - 100 / 400 = 0.75. A zone inside the box gets the full 1.
        const float falloff = 1.0f - SqrDistancePointAABB(position, box) / (radius * radius);
        // Written as a negated test so that NaN also ends here, as with radius 0 and a position
        // inside the box (0 / 0).
        if (!(falloff > 0.0f))
            return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        // Aims above the centre by half the extent: a centre at y = 2 with an extent of 2 gives y
        // = 3.
        const Vector3f aim(center.x, center.y + box.GetExtent().y * 0.5f, center.z);
        direction = NormalizeSafe(aim - position);
        strength = pulse * falloff;
    }
    return Vector4f(direction * (zone.GetWindMain() * strength), zone.GetWindTurbulence() * strength);
}

Vector4f ComputeTotalWind(const AABB& box)
{
    Vector4f total(0.0f, 0.0f, 0.0f, 0.0f);
    if (s_WindZones.Empty())
        return total;
    const TimeManager* const timeManager = GetTimeManagerPtr();
    // Read once, so that all zones are evaluated at the same moment.
    const float time = timeManager != nullptr ? static_cast<float>(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    for (const ListNode<WindZone>* node = s_WindZones.Begin(); node != s_WindZones.End(); node = node->GetNext())
        total += ComputeWindForce(*node->GetOwner(), box, time);
    return total;
}

void RegisterWindZoneClass()
{
    RegisterClassImplementation<WindZone>();
}
