/*
 * Keeps one simulated world: checks what callers ask for, owns the actors, joints, cloths and
 * materials, and drives Bullet's world in steps. Simulate turns elapsed time into steps; a step
 * runs BeforeStep, Bullet, AfterStep, the cloths and then the collecting of reports, which wait
 * until FetchResults delivers them. Filtering setters mark what changed, and ApplyFilteringChanges
 * refreshes the marked objects before the collision pass. Actors, joints and cloths are built in
 * memory from KitAllocate, so releasing one unlists it, runs its destructor and frees it, in that
 * order.
 */
#include "Platform/PhysicsKit/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/CCDSkeleton.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/KitSceneState.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsJoint.h"
#include "Platform/PhysicsKit/PhysicsMaterial.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
namespace
{
constexpr uint32_t kGroupCount = 32;
constexpr uint32_t kMaterialIndexCount = 65536;

// Guards both the indexing of the 32-entry tables and the shifts by a group number, which are
// undefined for a 32-bit value from 32 up.
bool IsGroup(uint16_t group)
{
    return group < kGroupCount;
}

// A negative value counts as 0, so the result is not NaN for it.
float Sqrt(float value)
{
    return std::sqrt(std::max(value, 0.0f));
}
}

// m_State is declared last in the class, so the other members are initialised before SceneState is
// handed this scene.
Scene::Scene(SDK& sdk, const SceneDesc& desc)
    : m_SDK(sdk),
      m_Gravity(desc.gravity),
      m_MaxTimestep(desc.maxTimestep),
      m_MaxIterations(desc.maxIterations),
      m_TimeStepMethod(desc.timeStepMethod),
      m_State(MakeKitPtr<SceneState>(*this, sdk.GetDesc()))
{
    // Each row holds one bit per group, so all bits set lets every pair collide.
    std::fill(std::begin(m_GroupCollision), std::end(m_GroupCollision), 0xFFFFFFFFu);
    m_State->world.setGravity(ToBullet(m_Gravity));
    m_Actors.reserve(sdk.GetDesc().actorCapacity);
    // The default material takes slot 0, which is why CreateMaterial searches from 1 and
    // ReleaseMaterial refuses index 0.
    m_Materials.push_back(MakeKitPtr<Material>(*this, 0, MaterialDesc()));
    m_MaterialCount = 1;
}

Scene::~Scene()
{
    // Each release erases its object from the list, which ends the loop. Cloths and joints go
    // before the actors they may refer to, and m_State goes last because ForgetShape, ForgetActor
    // and ForgetObject work on it.
    while (!m_Cloths.empty())
        ReleaseCloth(*m_Cloths.back());
    while (!m_Joints.empty())
        ReleaseJoint(*m_Joints.back());
    while (!m_Actors.empty())
        ReleaseActor(*m_Actors.back());
    m_State.reset();
}

void Scene::SetGravity(const Vector3f& gravity)
{
    if (!IsFinite(gravity))
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::SetGravity: the gravity is not finite");
        return;
    }
    // Gravity is held twice: Step passes this copy to the cloths, while the bodies take theirs
    // from Bullet's world. Both must change together.
    m_Gravity = gravity;
    m_State->world.setGravity(ToBullet(gravity));
}

void Scene::SetTiming(float maxTimestep, uint32_t maxIterations, TimeStepMethod method)
{
    // Written as a negated comparison so that a NaN timestep is refused too.
    if (!(maxTimestep > 0.0f) || maxIterations < 1 || (method != kTimeStepFixed && method != kTimeStepVariable))
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::SetTiming: the timing is not valid");
        return;
    }
    m_MaxTimestep = maxTimestep;
    m_MaxIterations = maxIterations;
    m_TimeStepMethod = method;
    // Carried time was left over under the old step length, so the new timing starts without it.
    m_TimeCarried = 0.0f;
}

void Scene::GetTiming(float& maxTimestep, uint32_t& maxIterations, TimeStepMethod& method) const
{
    maxTimestep = m_MaxTimestep;
    maxIterations = m_MaxIterations;
    method = m_TimeStepMethod;
}

void Scene::SetActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
{
    if (!IsGroup(group1) || !IsGroup(group2))
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::SetActorGroupPairFlags: groups are 0 to 31");
        return;
    }
    // Other bits are dropped here, and the result is stored under both orders so that a lookup
    // need not sort its groups.
    const uint32_t events = flags & (kContactStartTouch | kContactEndTouch | kContactTouch);
    m_ActorGroupPairFlags[group1][group2] = events;
    m_ActorGroupPairFlags[group2][group1] = events;
}

uint32_t Scene::GetActorGroupPairFlags(uint16_t group1, uint16_t group2) const
{
    return IsGroup(group1) && IsGroup(group2) ? m_ActorGroupPairFlags[group1][group2] : 0;
}

void Scene::SetGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide)
{
    if (!IsGroup(group1) || !IsGroup(group2))
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::SetGroupCollisionFlag: groups are 0 to 31");
        return;
    }
    // Leaving early when nothing changes avoids refreshing every object in the world.
    if (GetGroupCollisionFlag(group1, group2) == collide)
        return;
    if (collide)
    {
        // Both rows are kept in step, so the table stays symmetric. For groups 1 and 3, row 1
        // gains bit 3 (0x8) and row 3 gains bit 1 (0x2).
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    }
    else
    {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
    MarkAllFilteringChanged();
}

bool Scene::GetGroupCollisionFlag(uint16_t group1, uint16_t group2) const
{
    return IsGroup(group1) && IsGroup(group2) && (m_GroupCollision[group1] & (1u << group2)) != 0;
}

// Walks the bits of maskA and tests the table row of each set bit against maskB. With maskA 0x5
// and maskB 0x8, rows 0 and 2 are tested for bit 3. One direction is enough because the table is
// symmetric, and an empty mask gives false.
bool Scene::GroupMasksCollide(uint32_t maskA, uint32_t maskB) const
{
    for (uint32_t group = 0; maskA != 0; ++group, maskA >>= 1)
    {
        if ((maskA & 1) != 0 && (m_GroupCollision[group] & maskB) != 0)
            return true;
    }
    return false;
}

void Scene::SetShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags)
{
    if (&shape1.GetScene() != this || &shape2.GetScene() != this)
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::SetShapePairFlags: both shapes must belong to this scene");
        return;
    }
    const uint64_t key = PairKey(shape1.m_ID, shape2.m_ID);
    // Flags of 0 mean the same as no entry, so the entry is erased and the map holds just pairs
    // with something set.
    if (flags == 0)
        m_State->shapePairFlags.erase(key);
    else
        m_State->shapePairFlags[key] = flags;
    // The pair may already have been found under the old flags, so both objects are refreshed
    // before the next pass.
    MarkFilteringChanged(shape1.GetCollisionObject());
    MarkFilteringChanged(shape2.GetCollisionObject());
}

uint32_t Scene::GetShapePairFlags(const Shape& shape1, const Shape& shape2) const
{
    const auto& flags = m_State->shapePairFlags;
    if (flags.empty())
        return 0;
    const auto found = flags.find(PairKey(shape1.m_ID, shape2.m_ID));
    return found != flags.end() ? found->second : 0;
}

Material* Scene::CreateMaterial(const MaterialDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::CreateMaterial: the material description is not valid");
        return nullptr;
    }
    // Takes the lowest free slot: with 1, 2 and 3 in use and 2 released, the next material gets
    // index 2. An index can therefore come to name a different material after a release.
    size_t index = 1;
    while (index < m_Materials.size() && m_Materials[index] != nullptr)
        ++index;
    // The index must fit 16 bits; 65536 would become 0 in the cast below and clash with the
    // default material's number.
    if (index >= kMaterialIndexCount)
    {
        KIT_ERROR(kErrorOutOfMemory, "Scene::CreateMaterial: every material index is taken");
        return nullptr;
    }
    if (index == m_Materials.size())
        m_Materials.emplace_back();
    m_Materials[index] = MakeKitPtr<Material>(*this, static_cast<uint16_t>(index), desc);
    ++m_MaterialCount;
    return m_Materials[index].get();
}

void Scene::ReleaseMaterial(Material& material)
{
    const uint16_t index = material.GetMaterialIndex();
    // The scene is checked before the slot is read, since an index from another scene may lie
    // outside this table.
    if (index == 0 || &material.GetScene() != this || m_Materials[index].get() != &material)
    {
        KIT_ERROR(kErrorInvalidOperation, "Scene::ReleaseMaterial: not a releasable material of this scene");
        return;
    }
    // The slot stays, empty, so that the indices of the later materials do not shift.
    // m_MaterialCount therefore counts materials, while the vector's size also counts holes.
    m_Materials[index].reset();
    --m_MaterialCount;
}

Material* Scene::GetMaterialFromIndex(uint16_t index) const
{
    return index < m_Materials.size() ? m_Materials[index].get() : nullptr;
}

Actor* Scene::CreateActor(const ActorDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::CreateActor: the actor description is not valid");
        return nullptr;
    }
    Actor* actor = new (KitAllocate(sizeof(Actor))) Actor(*this, desc);
    m_Actors.push_back(actor);
    // A body mass of 0 asks for the mass to be worked out from the density and the shapes, which
    // is done once the actor is constructed and listed.
    if (desc.body != nullptr && desc.body->mass == 0.0f)
        actor->UpdateMassFromShapes(desc.density, 0.0f);
    return actor;
}

void Scene::ReleaseActor(Actor& actor)
{
    const auto found = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (found == m_Actors.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "Scene::ReleaseActor: the actor is not in this scene");
        return;
    }
    m_Actors.erase(found);
    // Joints hear of the release while the actor is still a whole object, before its destructor
    // runs.
    for (Joint* joint : m_Joints)
        joint->ActorReleased(actor);
    actor.~Actor();
    KitFree(&actor);
}

Joint* Scene::CreateJoint(const JointDesc& desc)
{
    // A joint needs at least one dynamic actor. Either pointer may be null here, because this runs
    // before the description is checked.
    const bool dynamic = (desc.actor[0] != nullptr && desc.actor[0]->IsDynamic()) ||
                         (desc.actor[1] != nullptr && desc.actor[1]->IsDynamic());
    if (!desc.IsValid() || !dynamic)
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::CreateJoint: the joint description is not valid");
        return nullptr;
    }
    for (const Actor* actor : desc.actor)
    {
        if (actor != nullptr && &actor->GetScene() != this)
        {
            KIT_ERROR(kErrorInvalidParameter, "Scene::CreateJoint: both actors must belong to this scene");
            return nullptr;
        }
    }
    Joint* joint = nullptr;
    // The casts rely on GetType naming the description's real class.
    switch (desc.GetType())
    {
        case JointType::kRevolute:
            joint = new (KitAllocate(sizeof(RevoluteJoint))) RevoluteJoint(*this, static_cast<const RevoluteJointDesc&>(desc));
            break;
        case JointType::kDistance:
            joint = new (KitAllocate(sizeof(DistanceJoint))) DistanceJoint(*this, static_cast<const DistanceJointDesc&>(desc));
            break;
        case JointType::kD6:
            joint = new (KitAllocate(sizeof(D6Joint))) D6Joint(*this, static_cast<const D6JointDesc&>(desc));
            break;
    }
    m_Joints.push_back(joint);
    joint->Bind();
    return joint;
}

void Scene::ReleaseJoint(Joint& joint)
{
    const auto found = std::find(m_Joints.begin(), m_Joints.end(), &joint);
    if (found == m_Joints.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "Scene::ReleaseJoint: the joint is not in this scene");
        return;
    }
    m_Joints.erase(found);
    // A pending break holds a plain pointer, so one left in the list would later hand a freed
    // joint to DeliverJointBreaks.
    m_PendingBreaks.erase(std::remove_if(m_PendingBreaks.begin(), m_PendingBreaks.end(),
                                         [&joint](const PendingBreak& pending) { return pending.joint == &joint; }),
                          m_PendingBreaks.end());
    joint.Unbind();
    joint.~Joint();
    KitFree(&joint);
}

Cloth* Scene::CreateCloth(const ClothDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::CreateCloth: the cloth description is not valid");
        return nullptr;
    }
    Cloth* cloth = new (KitAllocate(sizeof(Cloth))) Cloth(*this, desc);
    m_Cloths.push_back(cloth);
    return cloth;
}

void Scene::ReleaseCloth(Cloth& cloth)
{
    const auto found = std::find(m_Cloths.begin(), m_Cloths.end(), &cloth);
    if (found == m_Cloths.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "Scene::ReleaseCloth: the cloth is not in this scene");
        return;
    }
    m_Cloths.erase(found);
    cloth.~Cloth();
    KitFree(&cloth);
}

void Scene::DeliverJointBreaks()
{
    // The list is swapped out first, because ReleaseJoint erases from m_PendingBreaks and would
    // otherwise disturb this loop.
    KitVector<PendingBreak> breaks;
    breaks.swap(m_PendingBreaks);
    for (const PendingBreak& pending : breaks)
    {
        // The notify is asked first and may release the joint itself, so the joint is looked up
        // again, by address alone, before it is released here. Without a notify the break is
        // dropped and the joint stays in the scene.
        if (m_UserNotify != nullptr && m_UserNotify->OnJointBreak(pending.impulse, *pending.joint) &&
            std::find(m_Joints.begin(), m_Joints.end(), pending.joint) != m_Joints.end())
            ReleaseJoint(*pending.joint);
    }
}

uint32_t Scene::GetStaticShapeCount() const
{
    uint32_t count = 0;
    for (const Actor* actor : m_Actors)
    {
        if (!actor->IsDynamic())
            count += actor->GetShapeCount();
    }
    return count;
}

void Scene::MarkFilteringChanged(btCollisionObject& object)
{
    KitVector<btCollisionObject*>& changed = m_State->filteringChanged;
    // Listing an object once keeps it from being refreshed twice in one pass.
    if (std::find(changed.begin(), changed.end(), &object) == changed.end())
        changed.push_back(&object);
}

// Takes the object out of the waiting list, which would otherwise keep a pointer to it until the
// next ApplyFilteringChanges.
void Scene::ForgetObject(const btCollisionObject& object)
{
    KitVector<btCollisionObject*>& changed = m_State->filteringChanged;
    changed.erase(std::remove(changed.begin(), changed.end(), &object), changed.end());
}

void Scene::ForgetShape(const Shape& shape)
{
    for (Cloth* cloth : m_Cloths)
        cloth->ForgetShape(shape);
    for (auto entry = m_State->shapePairFlags.begin(); entry != m_State->shapePairFlags.end();)
    {
        // The key carries one shape number in each half: 0x0000000300000007 belongs to shapes 3
        // and 7. Erasing yields the next entry, so the walk goes on without using an erased
        // iterator.
        const uint32_t first = static_cast<uint32_t>(entry->first >> 32);
        const uint32_t second = static_cast<uint32_t>(entry->first);
        entry = (first == shape.m_ID || second == shape.m_ID) ? m_State->shapePairFlags.erase(entry) : std::next(entry);
    }
    m_State->ForgetShape(shape);
}

void Scene::ForgetActor(const Actor& actor)
{
    m_State->ForgetActor(actor);
}

// Pairs made under old rules are dropped with their contacts; the next collision pass finds them
// again under the new ones.
void Scene::ApplyFilteringChanges()
{
    KitWorld& world = m_State->world;
    // Refreshing every object covers the listed ones as well, so the list is cleared below in both
    // cases.
    if (m_AllFilteringChanged)
    {
        btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            world.refreshBroadphaseProxy(objects[i]);
        m_AllFilteringChanged = false;
    }
    else
    {
        for (btCollisionObject* object : m_State->filteringChanged)
            world.refreshBroadphaseProxy(object);
    }
    m_State->filteringChanged.clear();
}

void Scene::Simulate(float elapsedTime)
{
    if (!(elapsedTime >= 0.0f) || !std::isfinite(elapsedTime))
    {
        KIT_ERROR(kErrorInvalidParameter, "Scene::Simulate: the time must be finite and not negative");
        return;
    }
    ApplyFilteringChanges();
    // No time passes, so the carried time is left alone and neither bodies nor cloths step.
    if (elapsedTime == 0.0f)
    {
        m_State->world.CollideOnly();
        m_State->CollectReports(0.0f);
        return;
    }
    uint32_t steps;
    float timeStep;
    if (m_TimeStepMethod == kTimeStepVariable)
    {
        // Splits the whole time evenly: 0.05 with a maximum of 0.02 gives ceil(2.5) = 3 steps of
        // about 0.0167. If the limit is 2 iterations, the steps become 0.025 each, longer than the
        // maximum, rather than losing time.
        steps = std::clamp(static_cast<uint32_t>(std::ceil(elapsedTime / m_MaxTimestep)), 1u, m_MaxIterations);
        timeStep = elapsedTime / static_cast<float>(steps);
    }
    else
    {
        // Steps have a fixed length and the rest is carried: 0.05 at 0.02 takes 2 steps and keeps
        // 0.01. A short call may take no step at all. The limit is applied while the count is
        // still a float, so a huge quotient does not reach the integer cast.
        m_TimeCarried += elapsedTime;
        steps = static_cast<uint32_t>(std::min(std::floor(m_TimeCarried / m_MaxTimestep), static_cast<float>(m_MaxIterations)));
        timeStep = m_MaxTimestep;
        // Time beyond the steps a call may take is dropped, so that a slow frame cannot snowball.
        m_TimeCarried = std::min(m_TimeCarried - static_cast<float>(steps) * timeStep, m_MaxTimestep);
    }
    for (uint32_t i = 0; i < steps; ++i)
    {
        // The first step's changes were applied above; this picks up those marked during the step
        // before.
        if (i > 0)
            ApplyFilteringChanges();
        Step(timeStep);
    }
    // Done once a call, after the last step, rather than once a step.
    for (Cloth* cloth : m_Cloths)
        cloth->WriteReceiveBuffers();
}

bool Scene::FetchResults(SimulationStatus status, bool)
{
    if ((status & kRigidBodyFinished) == 0)
        return false;
    // Without the finished bit nothing is delivered and the reports keep waiting. Contact and
    // trigger reports go out first, since delivering breaks can release joints.
    m_State->DeliverReports();
    DeliverJointBreaks();
    return true;
}

void Scene::FlushCaches()
{
    // Asks for spare capacity back; the entries themselves stay.
    m_State->foundContacts.shrink_to_fit();
    m_State->foundOverlaps.shrink_to_fit();
}

void Scene::Step(float timeStep)
{
    BeforeStep(timeStep);
    // A scene of cloths alone leaves Bullet's world out of its steps.
    if (!m_Actors.empty())
        m_State->world.StepOnce(timeStep);
    AfterStep(timeStep);
    // Cloths follow AfterStep, so they meet kinematic bodies that have already reached their
    // targets.
    for (Cloth* cloth : m_Cloths)
        cloth->Step(timeStep, m_Gravity);
    m_State->CollectReports(timeStep);
}

// The kit's per-step work before Bullet's step: solver settings from the SDK's parameters, and
// for every body its kinematic velocity or its damping, smooth forces, angular speed limit,
// sleep thresholds and anisotropic friction.
void Scene::BeforeStep(float timeStep)
{
    // Parameters are read again in every step, so a change made through the SDK applies from the
    // next one.
    btContactSolverInfo& solverInfo = m_State->world.getSolverInfo();
    solverInfo.m_linearSlop = m_SDK.GetParameter(kParameterSkinWidth);
    // The sign is turned round: a parameter of -2 reaches Bullet as a threshold of 2.
    solverInfo.m_restitutionVelocityThreshold = -m_SDK.GetParameter(kParameterBounceThreshold);
    if (m_SDK.GetParameter(kParameterRandomizeSolverOrder) != 0.0f)
        solverInfo.m_solverMode |= SOLVER_RANDMIZE_ORDER;
    else
        solverInfo.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    m_State->world.getDispatchInfo().m_allowedCcdPenetration = m_SDK.GetParameter(kParameterContinuousCollisionEpsilon);

    // The parameters are squared velocities and Bullet takes plain ones, so 0.04 becomes 0.2.
    const float defaultSleepLinear = Sqrt(m_SDK.GetParameter(kParameterDefaultSleepLinearVelocitySquared));
    const float defaultSleepAngular = Sqrt(m_SDK.GetParameter(kParameterDefaultSleepAngularVelocitySquared));
    // Bullet has one iteration count for the whole world, so the largest wish among the awake,
    // non-kinematic bodies wins: 4 and 8 give 8. Starting at 1 keeps a count when no body
    // qualifies.
    uint32_t iterations = 1;
    for (Actor* actor : m_Actors)
    {
        actor->UpdateAnisotropicFriction();
        btRigidBody* body = actor->m_Body;
        if (body == nullptr)
            continue;
        if (actor->IsKinematic())
        {
            actor->SetKinematicVelocities(timeStep);
            continue;
        }
        if (!body->isActive())
            continue;
        iterations = std::max(iterations, actor->m_SolverIterationCount);
        // A negative threshold on the actor stands for the SDK's default; 0 counts as the actor's
        // own value.
        body->setSleepingThresholds(actor->m_SleepLinearVelocity >= 0.0f ? actor->m_SleepLinearVelocity : defaultSleepLinear,
                                    actor->m_SleepAngularVelocity >= 0.0f ? actor->m_SleepAngularVelocity : defaultSleepAngular);
        actor->ApplyDampingAndSmoothForces(timeStep);
        actor->SimulateWheels(timeStep);
    }
    solverInfo.m_numIterations = static_cast<int>(iterations);
    for (Joint* joint : m_Joints)
    {
        // A joint without a constraint has nothing in Bullet's world to update.
        if (joint->m_Constraint == nullptr)
            continue;
        joint->UpdateFrames();
        joint->ApplySettings(timeStep);
    }
}

void Scene::AfterStep(float timeStep)
{
    for (Joint* joint : m_Joints)
    {
        if (joint->m_Constraint == nullptr)
            continue;
        float impulse = 0.0f;
        // The joint leaves the simulation at once but stays listed; the notify hears of it, and
        // may have it released, at the next FetchResults. It is not projected, as it no longer
        // holds its actors.
        if (joint->CheckBreak(timeStep, impulse))
        {
            joint->Unbind();
            joint->m_State = kJointBroken;
            m_PendingBreaks.push_back({joint, impulse});
            continue;
        }
        joint->Project();
    }
    for (Actor* actor : m_Actors)
    {
        if (actor->m_Body == nullptr)
            continue;
        // The kinematic target is settled before the triggers are moved. Triggers are collision
        // objects of their own, so they do not follow the body by themselves.
        if (actor->m_HasKinematicTarget)
            actor->ReachKinematicTarget();
        if (actor->m_Body->isActive())
            actor->UpdateTriggerPoses();
    }
}
}
