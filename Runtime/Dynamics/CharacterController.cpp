/*
 * Drives a capsule controller of the physics kit by explicit displacements and keeps the Transform
 * in step with it. SimpleMove and ApplyAnimatorRootMotion add gravity to m_VerticalSpeed and hand
 * a displacement to Move, which runs the kit controller, sends the hits to the scripts and writes
 * the result back to the Transform. One hit report serves every controller, so its records are
 * taken before a script can run. Changes made to the Transform from outside go the other way, into
 * the kit controller. Create replaces the kit controller with its shape, and ReleaseShape drops
 * both.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include "Runtime/Mono/Marshalling/ScriptRecordConversion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/PhysicsKit/ControllerManager.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/PhysicsKitServices.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
Vector3f ToFloat(const PhysicsKit::ExtendedVec3& position)
{
    return Vector3f(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z));
}

// The hits of the move that runs; a move takes them before it sends any message, so that a move
// made from a handler collects its own.
class ControllerHitReport : public PhysicsKit::ControllerHitReport
{
public:
    // Runs inside the kit's move, so it only stores the hit; Move sends the messages afterwards.
    // The first cast relies on Create having put the controller into userData.
    PhysicsKit::ControllerAction OnShapeHit(const PhysicsKit::ControllerShapeHit& hit) override
    {
        CharacterController* controller = static_cast<CharacterController*>(hit.controller->userData);
        Tamso::GameObject* gameObject = controller != nullptr ? controller->GetGameObject() : nullptr;
        if (gameObject == nullptr || !gameObject->WillHandleMessage(kOnControllerColliderHit))
            return PhysicsKit::ControllerAction::kNone;
        ControllerHitRecord record;
        record.collider = static_cast<Collider*>(hit.shape->userData);
        record.point = Vector3f(static_cast<float>(hit.worldPosition.x), static_cast<float>(hit.worldPosition.y),
                                static_cast<float>(hit.worldPosition.z));
        record.normal = hit.worldNormal;
        record.moveDirection = hit.direction;
        record.moveLength = hit.length;
        m_Records.push_back(record);
        return PhysicsKit::ControllerAction::kNone;
    }

    PhysicsKit::ControllerAction OnControllerHit(const PhysicsKit::ControllersHit&) override
    {
        return PhysicsKit::ControllerAction::kNone;
    }

    // The swap hands the hits over without copying; the clear drops what the caller's array held,
    // so the next move starts with none.
    void TakeRecords(dynamic_array<ControllerHitRecord>& records)
    {
        records.swap(m_Records);
        m_Records.clear();
    }

    void ReleaseMemory() { m_Records = dynamic_array<ControllerHitRecord>(kMemPhysics); }

private:
    dynamic_array<ControllerHitRecord> m_Records{kMemPhysics};
};

// Create passes this one object to every kit controller. Records do not name their controller, so
// leftovers would go out with another one's move.
ControllerHitReport s_HitReport;

// The message carries a pointer to the sender's data, so the sender sees what is changed in it,
// such as hasBeenHandled.
void ForwardControllerAnimatorMove(Object* receiver, int, MessageData& data)
{
    static_cast<CharacterController*>(receiver)->ApplyAnimatorRootMotion(*reinterpret_cast<AnimatorMoveData*>(data.data));
}

// The controller's own moves of its Transform are not changes it reacts to.
void SetTransformMessagesEnabled(bool enabled)
{
    GetMessageHandler().SetMessageEnabled(ClassID(CharacterController), kOnTransformChanged.messageID, enabled);
}
}

CharacterController::CharacterController(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode)
{
}

CharacterController::~CharacterController()
{
    ReleaseShape();
}

void CharacterController::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnAnimatorMoveBuiltin, &ForwardControllerAnimatorMove, kMessageParamAnimatorMove);
}

void CharacterController::CleanupClass()
{
    s_HitReport.ReleaseMemory();
}

// m_DetectCollisions, the speeds and the collision flags are not stored.
template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // Neither a material nor a trigger or enabled flag: only the component part.
    Tamso::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", kMetaFlagEditableSetting);
    transfer.Transfer(m_Radius, "m_Radius", kMetaFlagEditableSetting);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", kMetaFlagEditableSetting);
    transfer.Transfer(m_StepOffset, "m_StepOffset", kMetaFlagEditableSetting);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", kMetaFlagEditableSetting);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

void CharacterController::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // Only an active object gets a kit controller. After a reload Create replaces the existing
    // one, so the loaded values take effect.
    const Tamso::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        Create(nullptr);
    Super::AwakeAfterLoad(awakeMode);
}

void CharacterController::Reset()
{
    Super::Reset();
    m_MinMoveDistance = 0.0f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CharacterController::ResetFromContext()
{
    AABB bounds;
    if (GetGameObject() != nullptr && CalculateLocalAABB(*GetGameObject(), bounds))
    {
        const Vector3f c = bounds.GetCenter();
        const Vector3f e = bounds.GetExtent();
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void CharacterController::GetGlobalRadiusAndHeight(float& radius, float& height) const
{
    // The two caps are taken off the scaled height: radius 0.3 and height 2.0 at scale (2, 1, 1)
    // give radius 0.6 and height 2.0 - 1.2 = 0.8. The floors keep a zero scale, or a capsule
    // shorter than its caps, from giving zero or negative sizes.
    const Vector3f scale = Abs(TransformOf(*this)->GetWorldScaleLossy());
    const float s = std::max(scale.x, scale.z);
    radius = std::max(kSmallestColliderSize, s * m_Radius);
    height = std::max(kSmallestColliderSize, std::max(kSmallestColliderSize, std::fabs(scale.y * m_Height)) - 2.0f * s * m_Radius);
}

Vector3f CharacterController::GetWorldCenter() const
{
    return TransformOf(*this)->TransformPoint(m_Center);
}

void CharacterController::ApplyGlobalSize()
{
    float radius;
    float height;
    GetGlobalRadiusAndHeight(radius, height);
    m_Controller->SetRadius(radius);
    m_Controller->SetHeight(height);
}

// The position comes from the Transform, not from the old kit controller. m_VerticalSpeed and
// m_CollisionFlags are left alone, so a replacement in mid-fall does not stop the fall.
void CharacterController::Create(const Rigidbody*)
{
    PhysicsKit::ControllerManager* manager = GetControllerManager();
    if (manager == nullptr || GetPhysicsSDK() == nullptr)
        return;
    const Vector3f centre = GetWorldCenter();
    PhysicsKit::CapsuleControllerDesc desc;
    desc.position = {centre.x, centre.y, centre.z};
    // The kit takes the limit as a cosine: 45 degrees give about 0.707. Just past 90 degrees it
    // would turn negative and is held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit / 360.0f * 2.0f * std::numbers::pi_v<float>));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &s_HitReport;
    desc.interactionFlag = PhysicsKit::ControllerInteraction::kUseFilter;
    desc.userData = this;
    GetGlobalRadiusAndHeight(desc.radius, desc.height);
    desc.climbingMode = PhysicsKit::ClimbingMode::kConstrained;
    // The old controller goes before the new description is tested, so a refused one does not
    // leave a capsule with outdated values.
    if (m_Controller != nullptr)
        ReleaseShape();
    if (!desc.IsValid())
    {
        ErrorStringWithID(kIllegalColliderParameters, GetInstanceID());
        return;
    }
    m_Controller = manager->CreateController(GetPhysicsScene(), desc);
    if (m_Controller == nullptr)
        return;
    // The kit made this shape, so it is marked here: userData leads a hit back to this collider,
    // and the group carries the layer.
    PhysicsKit::Shape* shape = m_Controller->GetActor().GetShapes()[0];
    shape->userData = this;
    shape->SetGroup(static_cast<uint16_t>(GetGameObject()->GetLayer()));
    SetShape(shape);
    // A new kit controller does not know of an earlier SetDetectCollisions.
    m_Controller->SetCollision(m_DetectCollisions);
}

void CharacterController::ReleaseShape()
{
    if (m_Controller != nullptr && GetControllerManager() != nullptr)
        GetControllerManager()->ReleaseController(*m_Controller);
    m_Controller = nullptr;
    SetShape(nullptr);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringWithID("A Character Controller cannot be a trigger.", GetInstanceID());
    Super::SetIsTrigger(false);
}

AABB CharacterController::GetBounds()
{
    if (m_Controller == nullptr)
        return Collider::GetBounds();
    const Vector3f p = GetWorldCenter();
    float radius;
    float height;
    GetGlobalRadiusAndHeight(radius, height);
    // The kit height leaves out the caps, so the radius is added to its half: 1.4 / 2 + 0.3 = 1.0
    // for a capsule of height 2.
    return AABB(p, Vector3f(radius, height * 0.5f + radius, radius));
}

void CharacterController::ScaleChanged()
{
    if (m_Controller != nullptr)
        ApplyGlobalSize();
}

void CharacterController::TransformChanged(uint32_t flags)
{
    if (m_Controller == nullptr)
        return;
    if ((flags & TransformChangeScale) != 0)
        ApplyGlobalSize();
    if ((flags & TransformChangePosition) != 0)
    {
        // The Transform was placed from outside: the controller is put there directly, and the
        // speed of an earlier fall is forgotten.
        const Vector3f centre = GetWorldCenter();
        m_Controller->SetPosition({centre.x, centre.y, centre.z});
        m_VerticalSpeed = 0.0f;
    }
}

CharacterController::CollisionFlags CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return kCollisionNone;
    const Vector3f before = ToFloat(m_Controller->GetPosition());
    m_Controller->ReportSceneChanged();
    const int layer = GetGameObject()->GetLayer();
    const dynamic_array<uint32_t>& matrix = GetPhysicsManager().GetLayerCollisionMatrix();
    // The layer's row of the matrix is the mask; a layer outside the matrix gets all bits.
    const uint32_t groups = layer >= 0 && static_cast<size_t>(layer) < matrix.size() ? matrix[layer] : ~0u;
    const CollisionFlags flags = static_cast<CollisionFlags>(m_Controller->Move(displacement, groups, m_MinMoveDistance, 1.0f));

    // Taken before any message goes out: a handler may call Move again, which would otherwise
    // disturb the list being walked.
    dynamic_array<ControllerHitRecord> records(kMemTempAlloc);
    s_HitReport.TakeRecords(records);
    // Handlers may destroy this object, and the loop still needs its members. The earlier value is
    // restored, not false, so a nested move does not lift the outer move's block.
    const bool wasBlocked = IsImmediateDestroyBlocked();
    SetImmediateDestroyBlocked(true);
    IScriptRecordConversion* const conversion = Seams::Get<IScriptRecordConversion>();
    for (const ControllerHitRecord& record : records)
    {
        MessageData data;
        data.type = kMessageParamControllerColliderHit;
        data.scriptingObject = conversion != nullptr ? conversion->ConvertControllerHit(*this, record) : nullptr;
        GetGameObject()->SendMessageToComponents(kOnControllerColliderHit, data);
        // A handler can still cause ReleaseShape. Then there is no position to read, so the
        // velocity, the stored flags and the Transform stay as they were.
        if (m_Controller == nullptr)
        {
            SetImmediateDestroyBlocked(wasBlocked);
            return flags;
        }
    }
    SetImmediateDestroyBlocked(wasBlocked);

    m_CollisionFlags = flags;
    // Landing ends the fall, so gravity builds up from 0 again. An upward speed is kept.
    if ((flags & kCollisionBelow) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    const Vector3f after = ToFloat(m_Controller->GetPosition());
    // Uses the distance really covered, after blocking and sliding: 0.1 m in 0.02 s is 5 m/s.
    m_Velocity = (after - before) * CalcInvDeltaTime(GetTimeManager().GetDeltaTime());
    // With the message on, this write would come back to TransformChanged, which clears
    // m_VerticalSpeed, and a fall would not speed up.
    SetTransformMessagesEnabled(false);
    // The kit holds the capsule's centre, so the Transform is shifted until m_Center lies there.
    GetGameObject()->GetTransform()->MoveLocalPointToWorld(m_Center, after);
    SetTransformMessagesEnabled(true);
    return flags;
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
    const float dt = GetTimeManager().GetDeltaTime();
    // Added on the ground too, so each call presses down a little and the ground can be reported
    // again: -9.81 over 0.02 s adds -0.196 m/s, about 4 mm in that step.
    m_VerticalSpeed += GetPhysicsManager().GetGravity().y * dt;
    Vector3f velocity;
    if ((m_CollisionFlags & kCollisionBelow) != 0)
    {
        velocity = Vector3f(speed.x, m_VerticalSpeed, speed.z);
        m_GroundedMoveVelocity = velocity;
    }
    else
    {
        // In the air the x and z of the last grounded call go on and speed has no effect. Before
        // any grounded call they are 0, so the character drops straight down.
        velocity = Vector3f(m_GroundedMoveVelocity.x, m_VerticalSpeed, m_GroundedMoveVelocity.z);
    }
    const CollisionFlags flags = Move(velocity * dt);
    // Without a kit controller nothing moved: the stored state says whether it stands.
    return ((m_Controller != nullptr ? flags : m_CollisionFlags) & kCollisionBelow) != 0;
}

bool CharacterController::ApplyAnimatorRootMotion(AnimatorMoveData& data)
{
    if (!GetEnabled())
        return false;
    const float dt = GetTimeManager().GetDeltaTime();
    // Builds up in full whatever the weight, which counts only in the mix below.
    m_VerticalSpeed += GetPhysicsManager().GetGravity().y * dt;
    const float w = std::clamp(data.gravityWeight, 0.0f, 1.0f);
    Vector3f displacement = data.positionDelta;
    // Weight 1 takes gravity's step, 0 the animation's. Weight 0.5, dt 0.02, speed -1 and delta
    // 0.01 give 0.5 * -0.02 + 0.5 * 0.01 = -0.005.
    displacement.y = w * (dt * m_VerticalSpeed) + (1.0f - w) * data.positionDelta.y;
    Move(displacement);
    GetGameObject()->GetTransform()->SetRotation(data.rotation);
    data.hasBeenHandled = true;
    return true;
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Controller != nullptr)
        ApplyGlobalSize();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    if (m_Controller != nullptr)
        ApplyGlobalSize();
}

// The cosine is worked out only in Create, so the kit controller is replaced and a pointer from
// GetKitController goes stale.
void CharacterController::SetSlopeLimit(float degrees)
{
    m_SlopeLimit = degrees;
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->SetStepOffset(offset);
}

void CharacterController::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->SetCollision(detect);
}
