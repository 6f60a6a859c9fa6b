#pragma once

#include <cstdint>

#include "Runtime/Math/FiniteValues.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The physics kit: rigid-body scenes over Bullet with the SDK, scene, actor, shape and material
// operations the engine's 3D physics calls. Everything runs on the thread that created the SDK.
namespace PhysicsKit
{
// The interface version an SDK is created with: major 2, minor 8, patch 3.
inline constexpr uint32_t kVersion = 0x02080300;

// A rigid placement: rotate, then translate.
struct Pose
{
    Quaternionf rotation = Quaternionf::identity();
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
};

// a after b: (a * b)(p) = a(b(p)).
Pose operator*(const Pose& a, const Pose& b);
Pose Inverse(const Pose& pose);
Vector3f TransformPoint(const Pose& pose, const Vector3f& point);
// Beside the math types' own IsFinite, which it would otherwise hide inside the kit.
using ::IsFinite;
bool IsFinite(const Pose& pose);

// A world-space axis-aligned box.
struct Bounds
{
    Vector3f min;
    Vector3f max;
};

// The SDK's parameter table (SDK::SetParameter). Values of other indices are refused.
enum Parameter : int
{
    kParameterSkinWidth = 1,                          // penetration allowed at rest (default 0.025)
    kParameterDefaultSleepLinearVelocitySquared = 2,  // sleep threshold of new bodies (0.0225)
    kParameterDefaultSleepAngularVelocitySquared = 3, // (0.0196)
    kParameterBounceThreshold = 4,                    // minus the approach speed below which nothing bounces (-2)
    kParameterMaxAngularVelocity = 7,                 // angular speed limit of new bodies (7)
    kParameterContinuousCollision = 8,                // swept collision of fast bodies, 0 off, 1 on (0)
    kParameterContinuousCollisionEpsilon = 73,        // penetration a sweep leaves (0.01)
    kParameterRandomizeSolverOrder = 98,              // 1: the solver visits contacts in random order (1)
    kParameterCount = 128
};

// How an add-force operation acts on a body.
enum ForceMode : int
{
    kForceModeForce = 0,               // mass-scaled, integrated over the coming step
    kForceModeImpulse = 1,             // mass-scaled, at once
    kForceModeVelocityChange = 2,      // at once, whatever the mass
    kForceModeSmoothImpulse = 3,       // as an impulse, spread over the coming step
    kForceModeSmoothVelocityChange = 4, // as a velocity change, spread over the coming step
    kForceModeAcceleration = 5         // integrated over the coming step, whatever the mass
};

enum BodyFlag : uint32_t
{
    kBodyFlagDisableGravity = 0x1,
    kBodyFlagFrozenPositionX = 0x2,
    kBodyFlagFrozenPositionY = 0x4,
    kBodyFlagFrozenPositionZ = 0x8,
    kBodyFlagFrozenRotationX = 0x10,
    kBodyFlagFrozenRotationY = 0x20,
    kBodyFlagFrozenRotationZ = 0x40,
    kBodyFlagFrozen = 0x7E,
    kBodyFlagKinematic = 0x80,
    // Kept and read back; sleeping always follows the velocity thresholds here.
    kBodyFlagEnergySleepTest = 0x100,
    kBodyFlagFilterSleepVelocity = 0x800
};

enum ActorFlag : uint32_t
{
    kActorFlagDisableCollision = 0x1,
    // Kept and read back; the solver's friction model is the same for every body.
    kActorFlagForceConeFriction = 0x20
};

enum ShapeFlag : uint32_t
{
    kShapeFlagTriggerOnEnter = 0x1,
    kShapeFlagTriggerOnLeave = 0x2,
    kShapeFlagTriggerOnStay = 0x4,
    kShapeFlagTrigger = 0x7,            // any of the three makes the shape a trigger
    kShapeFlagRaycastSkip = 0x40,       // scene ray queries do not see the shape
    kShapeFlagDynamicContinuous = 0x2000 // the body's sweeps also stop at dynamic bodies
};

// Scene::SetShapePairFlags.
enum ShapePairFlag : uint32_t
{
    kShapePairIgnore = 0x1
};

// Scene::SetActorGroupPairFlags and ContactReport::OnContactNotify.
enum ContactEvent : uint32_t
{
    kContactStartTouch = 0x2,
    kContactEndTouch = 0x4,
    kContactTouch = 0x8
};

enum TriggerStatus : uint32_t
{
    kTriggerEnter = 0x1,
    kTriggerLeave = 0x2,
    kTriggerStay = 0x4
};

enum TimeStepMethod : int
{
    kTimeStepFixed = 0,    // substeps of the maximum timestep, the rest carried over
    kTimeStepVariable = 1  // the given time in as few equal steps as the maximum timestep allows
};

enum MaterialFlag : uint32_t
{
    kMaterialFlagAnisotropic = 0x1,
    kMaterialFlagDisableFriction = 0x10
};

// How the values of two touching materials combine; of two different modes the larger wins.
enum CombineMode : int
{
    kCombineAverage = 0,
    kCombineMinimum = 1,
    kCombineMultiply = 2,
    kCombineMaximum = 3
};

constexpr bool IsCombineMode(CombineMode mode)
{
    return mode >= kCombineAverage && mode <= kCombineMaximum;
}

enum ErrorCode : int
{
    kErrorInvalidParameter = 1,
    kErrorInvalidOperation = 2,
    kErrorOutOfMemory = 3,
    kErrorInternal = 4,
    kErrorDebugWarning = 206
};

enum class ShapeType
{
    kBox,
    kSphere,
    kCapsule,
    kConvex,
    kTriangleMesh,
    kWheel,  // a ray-cast wheel: no geometry of its own in the world
    kHeightField
};

// Options of a convex, triangle-mesh or height-field shape.
enum MeshShapeFlag : uint32_t
{
    // Contacts at the mesh's inner edges take the normals of the faces they lie on, so that a
    // body sliding or rolling across neighbouring triangles does not catch on their edges.
    kMeshShapeSmoothSphereCollisions = 0x1
};

enum CapsuleShapeFlag : uint32_t
{
    // Kept and read back: every capsule here is centred on its pose.
    kCapsuleSweptShape = 0x1
};

enum class AssertResponse
{
    kContinue,
    kIgnore,
    kBreakpoint
};

enum SimulationStatus : uint32_t
{
    kRigidBodyFinished = 0x1
};

class SDK;
class Scene;
class Actor;
class Shape;
class Material;
class CCDSkeleton;
class Joint;
}
