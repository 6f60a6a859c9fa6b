// The navigation agent component: its settings, its place in the crowd and its transform.
#include "Runtime/NavMesh/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Runtime/NavMesh/NavMeshCylinder.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/TransformTypes.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Marks a value as not set. For the heading it makes UpdateHeading read the angle from the
// transform again.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kMaxAvoidancePriority = 99;
// Below this squared planar speed the heading stays.
constexpr float kTurnSpeedSquared = 0.001f;

void ForwardAgentTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(data.GetInt());
}

// max(value, 1e-5); NaN too becomes 1e-5.
float AtLeastMinimumSize(float value)
{
    return value > NavMeshAgent::kMinimumSize ? value : NavMeshAgent::kMinimumSize;
}

// NaN fails the comparison and becomes 0.
float PositiveOrZero(float value)
{
    return value > 0.0f ? value : 0.0f;
}
}

NavMeshAgent::NavMeshAgent(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_Destination(kInfinity, kInfinity, kInfinity),
      m_RequestedDestination(kInfinity, kInfinity, kInfinity),
      m_Heading(kInfinity),
      m_TargetPolygon(kNoPolygon)
{
    // Reset leaves these bits alone, so a new agent has to clear them here.
    m_StateFlags &= ~(kWithinStoppingDistance | kStopped | kDestinationRequested);
    Reset();
}

// Leaves the crowd first, then gives up the manager slot; -1 means no slot is held.
NavMeshAgent::~NavMeshAgent()
{
    RemoveFromCrowd();
    if (m_ManagerSlot != -1)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->UnregisterAgent(m_ManagerSlot);
}

void NavMeshAgent::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardAgentTransformChanged, kMessageParamInt);
}

// The order of the calls is the serialized layout, so moving one changes how stored data is read.
// The names are keys too, including avoidancePriority, which lacks the usual prefix.
template<class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // Realigns the stream after the run of bools, before the next float.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

void NavMeshAgent::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = kHighQualityObstacleAvoidance;
    m_WalkableMask = 0xffffffffu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_RememberedOffMeshLink = 0;
    // Turns both updates on and releases a held rotation, while the other state bits keep their
    // values.
    m_StateFlags = static_cast<uint8_t>((m_StateFlags | kUpdatePosition | kUpdateRotation) & ~kRotationHeld);
}

// Fits the agent to the bounds of its game object. It goes through the setters, so sizes are
// clamped and an agent already in the crowd is updated as well.
void NavMeshAgent::ResetFromContext()
{
    const NavMeshCylinder cylinder = CylinderAroundBounds(GetGameObject());
    SetRadius(cylinder.radius);
    SetHeight(cylinder.height);
    SetBaseOffset(cylinder.baseOffset);
}

// Brings the settings into the ranges the crowd is given. Loaded data and several setters store
// raw values, and UpdateActiveAgentParameters calls this before it passes them on.
void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    m_AvoidancePriority = std::clamp(m_AvoidancePriority, 0, kMaxAvoidancePriority);
    if (m_Speed < 0.0f)
        m_Speed = 0.0f;
    else if (m_Speed > kMaximumSpeed)
        m_Speed = kMaximumSpeed;
    m_StoppingDistance = PositiveOrZero(m_StoppingDistance);
    m_Acceleration = PositiveOrZero(m_Acceleration);
    m_AngularSpeed = PositiveOrZero(m_AngularSpeed);
    m_Height = AtLeastMinimumSize(m_Height);
    m_Radius = AtLeastMinimumSize(m_Radius);
}

void NavMeshAgent::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    UpdateActiveAgentParameters();
}

// The agent registers even if it then finds no place in the crowd; OnNavMeshChanged makes another
// attempt for an agent that is not placed.
void NavMeshAgent::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterAgent(*this, m_ManagerSlot);
    AddToCrowd();
}

void NavMeshAgent::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && m_ManagerSlot != -1)
        manager->UnregisterAgent(m_ManagerSlot);
}

Crowd* NavMeshAgent::GetCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

Transform* NavMeshAgent::GetOwnTransform() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// The foot lies m_BaseOffset below the origin in local space. Unrotated and unscaled, an origin at
// height 5 with offset 1 puts the foot at 4. The crowd works with this point, not with the origin.
Vector3f NavMeshAgent::GetFootPosition(const Transform& transform) const
{
    return transform.TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

// Translates the settings into crowd terms, applying the transform's world scale to the sizes;
// without a transform the scale counts as 1.
CrowdAgentParams NavMeshAgent::MakeCrowdParams() const
{
    Vector3f scale(1.0f, 1.0f, 1.0f);
    if (const Transform* transform = GetOwnTransform())
        scale = transform->GetWorldScaleLossy();
    CrowdAgentParams params;
    // Takes the wider horizontal axis, and the absolute value because a mirrored scale is
    // negative. Radius 0.5 with scale (2, 1, -3) gives 0.5 * 3 = 1.5.
    params.radius = std::max(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), kMinimumSize);
    params.height = std::max(m_Height * std::fabs(scale.y), kMinimumSize);
    params.acceleration = m_Acceleration;
    params.speed = m_Speed;
    // The crowd's scale runs the other way: setting 0 becomes 99, the default 50 becomes 49 and 99
    // becomes 0.
    params.priority = kMaxAvoidancePriority - m_AvoidancePriority;
    params.behaviourFlags = static_cast<uint8_t>((m_ObstacleAvoidanceType != kNoObstacleAvoidance ? kCrowdAvoidObstacles : 0) |
                                                 (m_AutoTraverseOffMeshLink ? kCrowdTraverseOffMeshLinks : 0) |
                                                 (m_AutoBraking ? kCrowdAutoBraking : 0));
    params.obstacleAvoidanceType = static_cast<uint8_t>(m_ObstacleAvoidanceType);
    params.walkableMask = m_WalkableMask;
    return params;
}

// Places the agent at its foot point and takes its starting state from the corridor the crowd
// gives it. Failure leaves the agent unplaced and is not returned, so callers such as Warp ask
// IsPlaced afterwards.
void NavMeshAgent::AddToCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    Crowd* crowd = GetCrowd();
    if (manager == nullptr || manager->GetCrowdQuery() == nullptr || crowd == nullptr)
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    const Transform* transform = GetOwnTransform();
    if (transform == nullptr)
        return;
    const Vector3f foot = GetFootPosition(*transform);
    int slot = -1;
    if (!crowd->AddAgent(slot, foot.GetPtr(), MakeCrowdParams()))
    {
        WarningStringObject("Failed to create agent because it is not close enough to the NavMesh", this);
        return;
    }
    // Stored only after success, since RemoveFromCrowd reads -1 as "not in the crowd".
    m_CrowdSlot = slot;
    const PathCorridor& corridor = crowd->GetAgent(slot).corridor;
    m_TargetPolygon = corridor.GetFirstPoly();
    // The destination starts at the agent's own corridor position, so a newly placed agent has
    // nowhere to go until one is requested.
    m_Destination = Vector3f(corridor.GetPosition());
    m_RequestedDestination = m_Destination;
    m_Heading = kInfinity;

    // The crowd keeps area costs apart from the parameters above, so they are sent separately.
    // Without layer settings each layer costs 1.
    float costs[NavMeshLayers::kLayerCount];
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    for (int layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
        costs[layer] = layers != nullptr ? layers->GetLayerCost(layer) : 1.0f;
    crowd->SetAgentAreaCosts(m_CrowdSlot, costs, NavMeshLayers::kLayerCount);
}

// Does nothing for an agent that is not placed, so it may be called repeatedly. The slot is
// forgotten even when the crowd itself no longer exists.
void NavMeshAgent::RemoveFromCrowd()
{
    if (m_CrowdSlot == -1)
        return;
    if (Crowd* crowd = GetCrowd())
        crowd->RemoveAgent(m_CrowdSlot);
    m_CrowdSlot = -1;
    m_TargetPolygon = kNoPolygon;
}

// An unplaced agent tries to join. A placed one keeps its slot if the crowd can relocate it, and
// then asks for its destination again; otherwise it leaves the crowd and the next change gives it
// another try.
void NavMeshAgent::OnNavMeshChanged()
{
    if (!IsPlaced())
    {
        AddToCrowd();
        return;
    }
    // The stored polygon was found on the mesh as it was before the change.
    m_TargetPolygon = kNoPolygon;
    Crowd* crowd = GetCrowd();
    if (crowd == nullptr || !crowd->RelocateAgent(m_CrowdSlot))
    {
        RemoveFromCrowd();
        return;
    }
    RequestDestinationAgain();
}

// Leaves the crowd before moving, so that OnTransformChanged finds no placed agent and returns
// early, then joins again at the new spot. On false the transform has still been moved. The old
// destination is lost, because AddToCrowd sets a new one.
bool NavMeshAgent::Warp(const Vector3f& position)
{
    RemoveFromCrowd();
    if (Transform* transform = GetOwnTransform())
        transform->SetPosition(position);
    AddToCrowd();
    return IsPlaced();
}

// The common end of the setters: clamps the settings, and passes them to the crowd only if the
// agent is placed.
void NavMeshAgent::UpdateActiveAgentParameters()
{
    CheckConsistency();
    if (!IsPlaced())
        return;
    if (Crowd* crowd = GetCrowd())
        crowd->SetAgentParams(m_CrowdSlot, MakeCrowdParams());
}

// Copies the crowd's result to the transform. Position and rotation are written silently and
// announced together in one message, so listeners do not hear of a half-finished move.
void NavMeshAgent::UpdateTransform(float deltaTime)
{
    Crowd* crowd = GetCrowd();
    Transform* transform = GetOwnTransform();
    if (!IsPlaced() || crowd == nullptr || transform == nullptr)
        return;
    int changed = 0;
    if (GetUpdatePosition())
    {
        const Vector3f position = Vector3f(crowd->GetAgent(m_CrowdSlot).position);
        // Solves for the origin that puts the foot on the crowd's position, the reverse of
        // GetFootPosition.
        transform->SetPositionWithoutNotification(
            transform->GetPositionDeltaForLocalPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f), position));
        changed |= TransformChangePosition;
    }
    // True only with rotation updates on and the rotation not held; testing the first bit alone
    // would turn a held agent.
    if ((m_StateFlags & (kUpdateRotation | kRotationHeld)) == kUpdateRotation)
    {
        UpdateHeading(*transform, deltaTime);
        // A turn about the y axis alone, in (x, y, z, w) order, so any tilt is dropped. A heading
        // of pi/2 gives y and w of about 0.707.
        transform->SetRotationWithoutNotification(
            Quaternionf(0.0f, std::sin(m_Heading * 0.5f), 0.0f, std::cos(m_Heading * 0.5f)));
        changed |= TransformChangeRotation;
    }
    if (changed == 0)
        return;
    // The agent does not hear its own write.
    MessageHandler& handler = GetMessageHandler();
    // Otherwise OnTransformChanged would write the position back into the crowd and discard the
    // heading just computed.
    handler.SetMessageEnabled(kClassID, kOnTransformChanged.messageID, false);
    transform->SendTransformChanged(changed);
    handler.SetMessageEnabled(kClassID, kOnTransformChanged.messageID, true);
}

// Turns the heading, in radians, towards the planar velocity by the shorter way round, at a
// limited rate. Needs a placed agent and a crowd, which UpdateTransform has checked.
void NavMeshAgent::UpdateHeading(const Transform& transform, float deltaTime)
{
    if (m_Heading == kInfinity)
        m_Heading = QuaternionToEuler(transform.GetRotation()).y;
    const float* v = GetCrowd()->GetAgent(m_CrowdSlot).velocity;
    const float planarSpeedSquared = v[0] * v[0] + v[2] * v[2];
    // Near standstill the direction of the velocity means little; the limit equals a speed of
    // about 0.032.
    if (planarSpeedSquared <= kTurnSpeedSquared)
        return;
    // With x first, angle 0 points along +z and grows towards +x, which matches a rotation about
    // y.
    float difference = std::atan2(v[0], v[2]) - m_Heading;
    // Brings the difference into 0 to 2 pi, and the next test into -pi to pi. Heading 3.0 and
    // target -3.0 differ by -6.0, which becomes 0.283: a short turn onward instead of nearly a
    // full turn back.
    difference -= std::floor(difference / (2.0f * std::numbers::pi_v<float>)) * 2.0f * std::numbers::pi_v<float>;
    if (difference > std::numbers::pi_v<float>)
        difference -= 2.0f * std::numbers::pi_v<float>;
    const float magnitude = std::fabs(difference);
    // The lower of two rates: the angular speed in radians (120 degrees is about 2.09) and one
    // that shrinks with the remaining angle, so the turn eases out. At speed 3 with 0.1 left, the
    // second gives 0.1 * 4 = 0.4 per second.
    const float rate = std::min(m_AngularSpeed * 2.0f * std::numbers::pi_v<float> / 360.0f, magnitude * (std::sqrt(planarSpeedSquared) + 1.0f));
    // Capped at the remaining angle, so a long frame cannot overshoot the target.
    const float step = std::min(rate * deltaTime, magnitude);
    m_Heading += difference >= 0.0f ? step : -step;
}

// Carries outside changes of the transform into the crowd; UpdateTransform switches this message
// off around its own.
void NavMeshAgent::OnTransformChanged(int changeFlags)
{
    Crowd* crowd = GetCrowd();
    const Transform* transform = GetOwnTransform();
    if (!IsPlaced() || crowd == nullptr || transform == nullptr)
        return;
    if ((changeFlags & TransformChangePosition) != 0)
        crowd->SetAgentPosition(m_CrowdSlot, GetFootPosition(*transform).GetPtr());
    // The next UpdateHeading then starts from the rotation that was set from outside.
    if ((changeFlags & TransformChangeRotation) != 0)
        m_Heading = kInfinity;
    // World scale goes into the crowd's radius and height, so both must be computed again.
    if ((changeFlags & TransformChangeScale) != 0)
        UpdateActiveAgentParameters();
}

void NavMeshAgent::SetRadius(float radius)
{
    m_Radius = AtLeastMinimumSize(radius);
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetHeight(float height)
{
    m_Height = AtLeastMinimumSize(height);
    UpdateActiveAgentParameters();
}

// The foot stays on the crowd's position and the transform moves instead: on flat ground at height
// 0, a change from 0 to 1 lifts the origin to 1. The crowd's parameters do not contain the offset
// and need no update.
void NavMeshAgent::SetBaseOffset(float offset)
{
    m_BaseOffset = offset;
    Crowd* crowd = GetCrowd();
    Transform* transform = GetOwnTransform();
    if (IsPlaced() && GetUpdatePosition() && crowd != nullptr && transform != nullptr)
        transform->MoveLocalPointToWorld(Vector3f(0.0f, -m_BaseOffset, 0.0f), Vector3f(crowd->GetAgent(m_CrowdSlot).position));
}

void NavMeshAgent::SetSpeed(float speed)
{
    m_Speed = speed < 0.0f ? 0.0f : std::min(speed, kMaximumSpeed);
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond)
{
    // Stored raw; the call below clamps a negative value to 0.
    m_AngularSpeed = degreesPerSecond;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    m_Acceleration = acceleration;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType type)
{
    m_ObstacleAvoidanceType = type;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetWalkableMask(uint32_t mask)
{
    // An unchanged mask is not sent to the crowd again.
    if (mask == m_WalkableMask)
        return;
    m_WalkableMask = mask;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAvoidancePriority(int priority)
{
    // Clamped to 0 to 99 by the call below, so 150 ends as 99 and reaches the crowd as 0.
    m_AvoidancePriority = priority;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAutoTraverseOffMeshLink(bool on)
{
    m_AutoTraverseOffMeshLink = on;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAutoBraking(bool on)
{
    m_AutoBraking = on;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetUpdatePosition(bool on)
{
    // Without this test, switching on twice would set the crowd's position from the transform
    // again.
    if (GetUpdatePosition() == on)
        return;
    if (!on)
    {
        m_StateFlags &= ~kUpdatePosition;
        return;
    }
    // The transform may have moved on its own while updates were off, so the crowd agent is
    // brought to it, rather than the transform jumping to the crowd's position.
    m_StateFlags |= kUpdatePosition;
    Crowd* crowd = GetCrowd();
    const Transform* transform = GetOwnTransform();
    if (IsPlaced() && crowd != nullptr && transform != nullptr)
        crowd->SetAgentPosition(m_CrowdSlot, GetFootPosition(*transform).GetPtr());
}

void NavMeshAgent::SetUpdateRotation(bool on)
{
    if (!on)
    {
        m_StateFlags &= ~kUpdateRotation;
        return;
    }
    m_StateFlags |= kUpdateRotation;
    // Starts from the present rotation, so the agent does not snap back to the heading it had
    // before updates were turned off.
    if (const Transform* transform = GetOwnTransform())
        m_Heading = QuaternionToEuler(transform->GetRotation()).y;
}

// The origin UpdateTransform would write, available even with position updates off, so a caller
// can move the object itself. Falls back to the current position when not placed, and to zero
// without a transform.
Vector3f NavMeshAgent::GetNextPosition() const
{
    const Transform* transform = GetOwnTransform();
    if (transform == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    Crowd* crowd = GetCrowd();
    if (!IsPlaced() || crowd == nullptr)
        return transform->GetPosition();
    return transform->GetPositionDeltaForLocalPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f),
                                                     Vector3f(crowd->GetAgent(m_CrowdSlot).position));
}

void NavMeshAgent::SetNextPosition(const Vector3f& position)
{
    Crowd* crowd = GetCrowd();
    const Transform* transform = GetOwnTransform();
    if (!IsPlaced() || crowd == nullptr || transform == nullptr)
        return;
    // Where the foot would be with the transform's origin at position.
    const Vector3f foot = GetFootPosition(*transform) - transform->GetPosition() + position;
    // Only the crowd agent moves here. The transform follows at the next UpdateTransform, if
    // position updates are on.
    crowd->MoveAgent(m_CrowdSlot, foot.GetPtr());
}

Vector3f NavMeshAgent::GetVelocity() const
{
    Crowd* crowd = GetCrowd();
    if (!IsPlaced() || crowd == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // After the crowd's corridor pass this field holds the measured velocity.
    return Vector3f(crowd->GetAgent(m_CrowdSlot).previousPosition);
}

// Ignored when the agent is not placed; the value is not kept for later.
void NavMeshAgent::SetVelocity(const Vector3f& velocity)
{
    Crowd* crowd = GetCrowd();
    if (IsPlaced() && crowd != nullptr)
        crowd->SetAgentVelocity(m_CrowdSlot, velocity.GetPtr());
}

Vector3f NavMeshAgent::GetDesiredVelocity() const
{
    Crowd* crowd = GetCrowd();
    if (!IsPlaced() || crowd == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(crowd->GetAgent(m_CrowdSlot).newVelocity);
}

// Without a place in the crowd the answer is the agent's own position, so a caller steering
// towards it stays put.
Vector3f NavMeshAgent::GetSteeringTarget() const
{
    Crowd* crowd = GetCrowd();
    if (!IsPlaced() || crowd == nullptr)
    {
        const Transform* transform = GetOwnTransform();
        return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    }
    float point[3];
    crowd->GetSteerTarget(point, crowd->GetAgent(m_CrowdSlot));
    return Vector3f(point);
}
