/*
 * Moves upright capsules through a scene by sweeping them and resolving what the sweeps meet. Move
 * works on a copy of the position: TryMove runs up to three Slide passes over it, and only the
 * accepted result is stored, passed to the kinematic actor and then reported through the callback.
 * Touches gathers the shapes met across the passes of one attempt. The manager keeps its
 * controllers in a pointer array from its allocator, and each controller releases its own actor
 * when destroyed, so the scene has to outlive its controllers.
 */
#include "Platform/PhysicsKit/ControllerManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Platform/PhysicsKit/SceneQueries.h"

namespace PhysicsKit
{
namespace
{
// The gap a move leaves between the skin and what stopped it, so that the next sweep does not
// start in contact.
constexpr float kContactGap = 1e-3f;
// Slides per pass before the pass gives up on the rest of its motion.
constexpr int kMaxSlides = 5;
// Bounds both the hits asked of one sweep and the shapes one move can report; touches beyond it
// are dropped.
constexpr uint32_t kHitCapacity = 32;
// Normals with less rise than this are walls, whatever the slope limit.
constexpr float kWallRise = 1e-3f;

// The sum is made in doubles, so small moves are not rounded away far from the origin.
ExtendedVec3 Offset(const ExtendedVec3& position, const Vector3f& motion)
{
    return {position.x + motion.x, position.y + motion.y, position.z + motion.z};
}

// Sweeps and actors take floats, so this narrows only for them. Near 100000 neighbouring floats
// are about 0.008 apart, which is why the result is never written back to the controller's
// position.
Vector3f ToFloat(const ExtendedVec3& position)
{
    return Vector3f(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z));
}
}

bool CapsuleControllerDesc::IsValid() const
{
    // The finite tests are needed beside the comparisons, because an infinite radius would pass
    // "greater than zero".
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) && std::isfinite(radius) &&
           radius > 0.0f && std::isfinite(height) && height > 0.0f && std::isfinite(slopeLimit) && slopeLimit >= 0.0f &&
           std::isfinite(skinWidth) && skinWidth >= 0.0f && std::isfinite(stepOffset) && stepOffset >= 0.0f;
}

// A shape touched during a move, kept once.
struct Controller::Touch
{
    Shape* shape;
    Vector3f point;
    Vector3f normal;
};

struct Controller::Touches
{
    // The first hit on a shape wins, so the reported point and normal come from the earliest
    // contact, even if a later slide or pass meets the shape again.
    void Add(const SweepHit& hit)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (items[i].shape == hit.shape)
                return;
        }
        if (count < kHitCapacity)
            items[count++] = {hit.shape, hit.point, hit.normal};
    }

    Touch items[kHitCapacity];
    uint32_t count = 0;
};

enum class Controller::Pass
{
    kUp,
    kSide,
    kDown
};

Controller::Controller(ControllerManager& manager, Actor& actor, const CapsuleControllerDesc& desc)
    : userData(desc.userData),
      m_Manager(manager),
      m_Actor(&actor),
      m_Position(desc.position),
      m_SlopeLimit(desc.slopeLimit),
      m_SkinWidth(desc.skinWidth),
      m_StepOffset(desc.stepOffset),
      m_Radius(desc.radius),
      m_Height(desc.height),
      m_Callback(desc.callback),
      m_Interaction(desc.interactionFlag),
      m_ClimbingMode(desc.climbingMode)
{
}

Controller::~Controller()
{
    // The controller keeps no scene pointer; it reaches the scene through the actor it is about to
    // release.
    m_Actor->GetScene().ReleaseActor(*m_Actor);
}

bool Controller::SetPosition(const ExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    m_Position = position;
    // Places the actor directly, without a sweep, where Move uses MoveGlobalPosition.
    m_Actor->SetGlobalPosition(ToFloat(position));
    return true;
}

void Controller::SetCollision(bool enabled)
{
    m_Collision = enabled;
    if (enabled)
        m_Actor->ClearActorFlag(kActorFlagDisableCollision);
    else
        m_Actor->RaiseActorFlag(kActorFlagDisableCollision);
}

bool Controller::SetRadius(float radius)
{
    if (!std::isfinite(radius) || !(radius > 0.0f))
        return false;
    m_Radius = radius;
    // CreateController gives the actor a single shape, so index 0 is the capsule. Both copies of
    // the radius must change together: the controller's own sweeps use m_Radius, other queries see
    // the shape.
    m_Actor->GetShapes()[0]->SetRadius(radius);
    return true;
}

bool Controller::SetHeight(float height)
{
    if (!std::isfinite(height) || !(height > 0.0f))
        return false;
    m_Height = height;
    m_Actor->GetShapes()[0]->SetHeight(height);
    return true;
}

// For a unit normal, y is the cosine of the slope. With a limit of 0.707 a 40 degree slope (0.766)
// is walkable and a 50 degree one (0.643) is not. The wall test comes on top so that a limit of 0
// still refuses vertical faces and ceilings.
bool Controller::IsWalkable(const Vector3f& normal) const
{
    return normal.y > kWallRise && normal.y >= m_SlopeLimit;
}

// Sweeps the skin-wide capsule along the motion and slides along what it meets: walls turn the
// side pass along them, level with the ground; the up pass stops at a ceiling; the down pass
// stops on walkable ground and slides down steeper slopes. Returns whether anything was met,
// with the normal of the first hit.
bool Controller::Slide(ExtendedVec3& position, const Vector3f& motion, Pass pass, uint32_t groups, Touches& touches,
                       Vector3f& normal) const
{
    const Scene& scene = m_Actor->GetScene();
    Vector3f remaining = motion;
    bool met = false;
    for (int slide = 0; slide < kMaxSlides; ++slide)
    {
        const float length = Magnitude(remaining);
        // Written as a negation so that a NaN length stops too; it also keeps the division by
        // length below away from zero.
        if (!(length > 1e-6f))
            break;
        const Vector3f centre = ToFloat(position);
        // The height spans the centres of the caps, so half of it each way gives the ends of the
        // capsule's axis.
        const Vector3f half(0.0f, m_Height * 0.5f, 0.0f);
        const Capsule capsule{centre - half, centre + half, m_Radius + m_SkinWidth};
        SweepHit hits[kHitCapacity];
        const uint32_t count = scene.SolidCapsuleSweep(capsule, remaining, groups, m_Actor, hits, kHitCapacity);
        if (count == 0)
        {
            position = Offset(position, remaining);
            break;
        }
        const SweepHit* nearest = &hits[0];
        // The nearest hit is searched for, so nothing here depends on the order in which the sweep
        // returns its hits.
        for (uint32_t i = 1; i < count; ++i)
        {
            if (hits[i].fraction < nearest->fraction)
                nearest = &hits[i];
        }
        const Vector3f direction = remaining / length;
        const float reach = nearest->fraction * length;
        // A hit at fraction 0.25 of a motion of length 2 has a reach of 0.5 and a travel of 0.499.
        // The clamp keeps a capsule already closer than the gap from being moved backwards.
        const float travel = std::max(0.0f, reach - kContactGap);
        position = Offset(position, direction * travel);
        for (uint32_t i = 0; i < count; ++i)
        {
            // The sweep covers the whole motion, but the capsule stops at the nearest hit. Shapes
            // further along were not reached and must not be reported.
            if (hits[i].fraction * length <= reach + kContactGap)
                touches.Add(hits[i]);
        }
        if (!met)
            normal = nearest->normal;
        met = true;
        remaining -= direction * travel;
        const Vector3f hitNormal = nearest->normal;
        if (pass == Pass::kUp)
            break;
        if (pass == Pass::kSide)
        {
            // Dropping y keeps a sloping face from lifting the capsule in the side pass. A normal
            // that is almost vertical leaves no direction to slide along, so the pass ends there.
            const Vector3f level(hitNormal.x, 0.0f, hitNormal.z);
            if (!(SqrMagnitude(level) > 1e-12f))
                break;
            const Vector3f wall = Normalize(level);
            const float into = Dot(remaining, wall);
            // Only motion into the wall is removed. A remainder of (1, 0, 1) against the wall
            // normal (-1, 0, 0) gives -1 and becomes (0, 0, 1).
            if (into < 0.0f)
                remaining -= wall * into;
            continue;
        }
        // Stopping here keeps a capsule that stands on a walkable slope from creeping down it.
        if (IsWalkable(hitNormal))
            break;
        const float into = Dot(remaining, hitNormal);
        // A fall of (0, -1, 0) on the normal (0.8, 0.6, 0) gives -0.6 and leaves (0.48, -0.64, 0),
        // which runs down the slope.
        if (into < 0.0f)
            remaining -= hitNormal * into;
    }
    return met;
}

// The three passes of one attempt: up by the rise and the step, across, and down by the fall and
// whatever of the step was climbed.
uint32_t Controller::TryMove(ExtendedVec3& position, const Vector3f& displacement, float stepUp, uint32_t groups,
                             Touches& touches, bool& unwalkable) const
{
    uint32_t flags = 0;
    unwalkable = false;
    Vector3f normal;
    const float rise = std::max(displacement.y, 0.0f);
    const double startY = position.y;
    if (rise + stepUp > 0.0f)
    {
        // Slide stands first in the condition because it must run in any case. A ceiling met only
        // by the step's lift raises no flag, as the caller asked for no rise.
        if (Slide(position, Vector3f(0.0f, rise + stepUp, 0.0f), Pass::kUp, groups, touches, normal) && rise > 0.0f)
            flags |= kControllerCollisionUp;
    }
    // With a step of 0.5 under a ceiling that stops the lift after 0.3, only 0.3 counts as
    // climbed. Lowering by the full step would push the capsule below its starting height.
    const float climbed = std::min(stepUp, static_cast<float>(std::max(0.0, position.y - startY)));
    const Vector3f side(displacement.x, 0.0f, displacement.z);
    if (SqrMagnitude(side) > 0.0f && Slide(position, side, Pass::kSide, groups, touches, normal))
        flags |= kControllerCollisionSides;
    // A displacement of -0.1 after a climb of 0.5 sweeps down 0.6. Over a ledge the sweep stops
    // early and the capsule stays on it; over level ground the lift is undone.
    const float fall = std::max(-displacement.y, 0.0f) + climbed;
    if (fall > 0.0f && Slide(position, Vector3f(0.0f, -fall, 0.0f), Pass::kDown, groups, touches, normal))
    {
        // Judged by the first surface met on the way down, even if the slide went on to other
        // ground.
        if (IsWalkable(normal))
        {
            flags |= kControllerCollisionDown;
        }
        else
        {
            flags |= kControllerCollisionSides;
            unwalkable = true;
        }
    }
    return flags;
}

uint32_t Controller::Move(const Vector3f& displacement, uint32_t activeGroups, float minDistance, float)
{
    if (!PhysicsKit::IsFinite(displacement))
        return 0;
    const float length = Magnitude(displacement);
    // Refused moves return before the position, the actor or the callback is touched.
    if (length < minDistance)
        return 0;
    const Vector3f side(displacement.x, 0.0f, displacement.z);
    // A purely vertical move gets no step lift.
    const float stepUp = SqrMagnitude(side) > 0.0f ? m_StepOffset : 0.0f;
    Touches touches;
    ExtendedVec3 position = m_Position;
    bool unwalkable = false;
    uint32_t flags = TryMove(position, displacement, stepUp, activeGroups, touches, unwalkable);
    // A step that lands on a slope too steep to walk is not taken: the move is made again at the
    // height it started from, so that the slope stops it.
    if (unwalkable && stepUp > 0.0f)
    {
        // Shapes met only in the discarded attempt must not reach the callback.
        touches.count = 0;
        position = m_Position;
        flags = TryMove(position, displacement, 0.0f, activeGroups, touches, unwalkable);
    }
    // Stored before the callbacks run, so they read the new position from GetPosition.
    m_Position = position;
    m_Actor->MoveGlobalPosition(ToFloat(position));
    if (m_Callback == nullptr)
        return flags;
    const Vector3f direction = length > 0.0f ? displacement / length : Vector3f(0.0f, 0.0f, 0.0f);
    // Touches hold plain shape pointers, so a shape has to live until this loop has reported it.
    for (uint32_t i = 0; i < touches.count; ++i)
    {
        const Touch& touch = touches.items[i];
        if (Controller* other = m_Manager.FindController(touch.shape->GetActor()))
        {
            m_Callback->OnControllerHit({this, other});
            continue;
        }
        ControllerShapeHit hit;
        hit.controller = this;
        hit.shape = touch.shape;
        hit.worldPosition = {touch.point.x, touch.point.y, touch.point.z};
        hit.worldNormal = touch.normal;
        hit.direction = direction;
        hit.length = length;
        m_Callback->OnShapeHit(hit);
    }
    return flags;
}

ControllerManager::~ControllerManager()
{
    // Comes before the array is freed, because releasing controllers reads it.
    PurgeControllers();
    m_Allocator.Free(m_Controllers);
}

Controller* ControllerManager::CreateController(Scene& scene, const CapsuleControllerDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "ControllerManager::CreateController: invalid controller description");
        return nullptr;
    }
    CapsuleShapeDesc shape;
    shape.radius = desc.radius;
    shape.height = desc.height;
    // The descriptions are linked by address, so body and shape have to stay in scope until
    // CreateActor returns.
    BodyDesc body;
    body.flags |= kBodyFlagKinematic;
    body.mass = 1.0f;
    body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
    ActorDesc actorDesc;
    actorDesc.globalPose.position = ToFloat(desc.position);
    actorDesc.body = &body;
    actorDesc.shapes.push_back(&shape);
    Actor* actor = scene.CreateActor(actorDesc);
    if (actor == nullptr)
        return nullptr;
    void* grown = m_Allocator.Reallocate(m_Controllers, sizeof(Controller*) * (m_Count + 1));
    void* memory = m_Allocator.Allocate(sizeof(Controller));
    if (grown == nullptr || memory == nullptr)
    {
        // The old array may be gone once Reallocate succeeds, so the new one is kept even when the
        // controller's own memory failed. The count stays as it was and the extra slot goes
        // unused.
        if (grown != nullptr)
            m_Controllers = static_cast<Controller**>(grown);
        m_Allocator.Free(memory);
        scene.ReleaseActor(*actor);
        KIT_ERROR(kErrorOutOfMemory, "ControllerManager::CreateController: out of memory");
        return nullptr;
    }
    m_Controllers = static_cast<Controller**>(grown);
    // Placement new is paired with the explicit destructor call and Free in ReleaseController.
    Controller* controller = new (memory) Controller(*this, *actor, desc);
    m_Controllers[m_Count++] = controller;
    return controller;
}

void ControllerManager::ReleaseController(Controller& controller)
{
    Controller** end = m_Controllers + m_Count;
    Controller** found = std::find(m_Controllers, end, &controller);
    if (found == end)
    {
        KIT_ERROR(kErrorInvalidOperation, "ControllerManager::ReleaseController: the controller is not the manager's");
        return;
    }
    // Closes the gap and keeps the order of the rest, so the indices of later controllers drop by
    // one. The controller leaves the list before it is destroyed, so FindController cannot return
    // it half destroyed.
    std::copy(found + 1, end, found);
    --m_Count;
    controller.~Controller();
    m_Allocator.Free(&controller);
}

void ControllerManager::PurgeControllers()
{
    // Taking the last one each time leaves nothing to shift.
    while (m_Count > 0)
        ReleaseController(*m_Controllers[m_Count - 1]);
}

Controller* ControllerManager::FindController(const Actor& actor) const
{
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        if (&m_Controllers[i]->GetActor() == &actor)
            return m_Controllers[i];
    }
    return nullptr;
}

ControllerManager* CreateControllerManager(ControllerAllocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ControllerManager));
    return memory != nullptr ? new (memory) ControllerManager(allocator) : nullptr;
}

void ReleaseControllerManager(ControllerManager& manager)
{
    // Fetched first, since the manager's members may not be read after its destructor has run.
    ControllerAllocator& allocator = manager.m_Allocator;
    manager.~ControllerManager();
    allocator.Free(&manager);
}
}
