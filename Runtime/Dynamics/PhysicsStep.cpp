/*
 * Runs the main scene from the player loop and moves poses from the kit's actors to the
 * Transforms. FixedUpdate stores the previous poses of interpolated bodies, simulates, writes the
 * new poses back and then sends the recorded reports. Between steps, Interpolate blends or
 * extrapolates from that state, and ResetInterpolations puts the simulated poses back. While poses
 * are written by FixedUpdate and Interpolate, transform messages are switched off so that the
 * writes do not return to the physics side as moves.
 */
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"

// The physics manager's share of the player loop: the fixed step and its pose write-back, the
// in-between poses of interpolated bodies, and the step of no time while the game is paused.
namespace
{
// A game object's message mask bit for components that want "OnDidVelocityChange".
constexpr uint32_t kVelocityChangeMessageBit = 0x20;
constexpr float kSmallestRotationSpeed = 1e-5f;

void StepMainScene(float seconds)
{
    PhysicsKit::Scene& scene = GetPhysicsScene();
    // The order matters: the step is started, the stream flushed, and the results fetched before
    // anybody reads a pose from the actors.
    scene.Simulate(seconds);
    scene.FlushStream();
    scene.FetchResults(PhysicsKit::kRigidBodyFinished, true);
}

// The world pose of the actor on its game object's Transform, and the velocity to the components
// that ask for it.
void WriteBack(Rigidbody& body)
{
    const PhysicsKit::Actor* actor = body.GetActor();
    Transform* transform = TransformOf(body);
    // A sleeping body has not moved. A body with GetPoseFromTransform set is kinematic and was
    // placed by its Transform, which already holds the pose.
    if (actor == nullptr || transform == nullptr || actor->IsSleeping() || body.GetPoseFromTransform() != 0)
        return;
    const PhysicsKit::Pose pose = actor->GetGlobalPose();
    transform->SetPositionAndRotation(pose.position, pose.rotation);
    Tamso::GameObject& gameObject = *body.GetGameObject();
    if ((gameObject.GetSupportedMessages() & kVelocityChangeMessageBit) == 0)
        return;
    const Vector3f velocity = actor->GetLinearVelocity();
    // The message carries the address of the local velocity, so a handler must not keep it after
    // the call.
    MessageData data = MessageData::FromPointer(&velocity, kMessageParamVelocityChange);
    gameObject.SendMessageToComponents(kOnDidVelocityChange, data);
}

// The rotation the angular velocity turns through in the time, as a unit quaternion.
Quaternionf RotationOver(const Vector3f& angularVelocity, float seconds)
{
    // Builds the quaternion from axis and half angle. An angular velocity of (0, 3.14, 0) over 0.5
    // seconds has a half angle of 0.785 and gives about (0, 0.707, 0, 0.707), a quarter turn about
    // Y.
    const float speed = Magnitude(angularVelocity);
    // Dividing by the speed below needs it to be clearly above zero.
    if (speed <= kSmallestRotationSpeed)
        return Quaternionf::identity();
    const float half = speed * seconds * 0.5f;
    const Vector3f axis = angularVelocity * (std::sin(half) / speed);
    const Quaternionf turn(axis.x, axis.y, axis.z, std::cos(half));
    const float length = Magnitude(turn);
    if (length < kSmallestRotationSpeed)
        return Quaternionf::identity();
    return Quaternionf(turn.x / length, turn.y / length, turn.z / length, turn.w / length);
}

void SetRigidbodyTransformMessagesEnabled(bool enabled)
{
    GetMessageHandler().SetMessageEnabled(ClassID(Rigidbody), kOnTransformChanged.messageID, enabled);
}
}

void PhysicsManager::SetColliderTransformMessagesEnabled(bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    for (const int classID : m_ColliderClassIDs)
        handler.SetMessageEnabled(classID, kOnTransformChanged.messageID, enabled);
    // Rigidbody::TransformChanged reads this state to tell a pose write-back from a move made by
    // other code.
    m_ColliderTransformMessagesEnabled = enabled;
}

void PhysicsManager::FixedUpdate()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (GetPhysicsSDK() == nullptr || manager == nullptr)
        return;
    for (auto* node = manager->m_InterpolatedBodies.Begin(); node != manager->m_InterpolatedBodies.End(); node = node->GetNext())
    {
        RigidbodyInterpolation& interpolation = *node->GetOwner();
        // A teleport sets this flag to keep Interpolate off the body; the new step gives it a
        // valid previous pose again.
        interpolation.skipThisStep = 0;
        const PhysicsKit::Actor* actor = interpolation.rigidbody->GetActor();
        if (interpolation.rigidbody->GetInterpolation() == kInterpolate && actor != nullptr)
        {
            // Has to be read before the simulation, since afterwards the actor only has the new
            // pose. Extrapolated bodies work from the new pose alone and need none.
            const PhysicsKit::Pose pose = actor->GetGlobalPose();
            interpolation.previousPosition = pose.position;
            interpolation.previousRotation = pose.rotation;
        }
    }

    GetInactiveBodyScene().FlushCaches();
    StepMainScene(GetTimeManager().GetFixedDeltaTime());
    ++manager->m_FixedStepCount;

    manager->SetColliderTransformMessagesEnabled(false);
    // Bodies are filed by the depth of their Transform. Going through the buckets in order writes
    // a parent before its children; the other way round, the parent's move would carry a child
    // away from the pose just written.
    for (List<Rigidbody>& bucket : manager->m_DepthBuckets)
    {
        for (auto* node = bucket.Begin(); node != bucket.End(); node = node->GetNext())
            WriteBack(*node->GetOwner());
    }
    // Switched on before the reports go out, so that colliders follow what the handlers move.
    manager->SetColliderTransformMessagesEnabled(true);
    manager->ProcessRecordedReports();
}

void PhysicsManager::Interpolate()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (GetPhysicsSDK() == nullptr || manager == nullptr || manager->m_InterpolatedBodies.Empty())
        return;
    manager->SetColliderTransformMessagesEnabled(false);
    SetRigidbodyTransformMessagesEnabled(false);

    const TimeManager& time = GetTimeManager();
    const float elapsed = static_cast<float>(time.GetCurTime()) - static_cast<float>(time.GetFixedTime());
    // With a fixed time of 1.00, a current time of 1.005 and a step of 0.02, the fraction is 0.25:
    // an interpolated body is drawn a quarter of the way from its previous pose to its current
    // one. The clamp keeps it between the two when time runs past the step.
    const float fraction = elapsed / time.GetFixedDeltaTime();
    const float alpha = fraction < 0.0f ? 0.0f : std::min(fraction, 1.0f);
    for (auto* node = manager->m_InterpolatedBodies.Begin(); node != manager->m_InterpolatedBodies.End(); node = node->GetNext())
    {
        const RigidbodyInterpolation& interpolation = *node->GetOwner();
        const Rigidbody& body = *interpolation.rigidbody;
        const PhysicsKit::Actor* actor = body.GetActor();
        Transform* transform = TransformOf(body);
        if (interpolation.skipThisStep != 0 || actor == nullptr || transform == nullptr || actor->IsSleeping())
            continue;
        const PhysicsKit::Pose pose = actor->GetGlobalPose();
        if (body.GetInterpolation() == kInterpolate)
        {
            const Vector3f position = interpolation.previousPosition * (1.0f - alpha) + pose.position * alpha;
            transform->SetPositionAndRotation(position, QuaternionSlerp(interpolation.previousRotation, pose.rotation, alpha));
        }
        else if (body.GetInterpolation() == kExtrapolate)
        {
            // Extrapolation uses the unclamped elapsed time, from the newest pose onwards.
            const Vector3f position = pose.position + actor->GetLinearVelocity() * elapsed;
            transform->SetPositionAndRotation(position, RotationOver(actor->GetAngularVelocity(), elapsed) * pose.rotation);
        }
    }

    manager->SetColliderTransformMessagesEnabled(true);
    SetRigidbodyTransformMessagesEnabled(true);
}

// Scripts of the fixed step see the simulated poses, not the in-between ones.
void PhysicsManager::ResetInterpolations()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (GetPhysicsSDK() == nullptr || manager == nullptr)
        return;
    for (auto* node = manager->m_InterpolatedBodies.Begin(); node != manager->m_InterpolatedBodies.End(); node = node->GetNext())
    {
        const Rigidbody& body = *node->GetOwner()->rigidbody;
        const PhysicsKit::Actor* actor = body.GetActor();
        Transform* transform = TransformOf(body);
        if (actor == nullptr || transform == nullptr || actor->IsSleeping())
            continue;
        const PhysicsKit::Pose pose = actor->GetGlobalPose();
        // The message switches are not touched in this function, so the setter without
        // notification is needed here.
        transform->SetPositionAndRotationSafeWithoutNotification(pose.position, pose.rotation);
    }
}

// Nothing moves, but the collision pass still reports what teleported bodies entered.
void PhysicsManager::SimulatePaused()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (GetPhysicsSDK() == nullptr)
        return;
    PhysicsKit::Scene& scene = GetPhysicsScene();
    // The poses are not written back afterwards. The step also runs without a manager, which is
    // needed only for sending the reports.
    scene.Simulate(0.0f);
    scene.FlushCaches();
    scene.FlushStream();
    scene.FetchResults(PhysicsKit::kRigidBodyFinished, true);
    if (manager != nullptr)
        manager->ProcessRecordedReports();
}
