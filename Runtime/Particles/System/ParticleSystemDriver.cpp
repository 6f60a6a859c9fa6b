/*
 * Advances the listed particle systems once per frame, with the main thread doing the preparation
 * and finishing around one job per system. BeginUpdateAll prepares each active system, hands out
 * raycast budgets and submits the jobs in two groups, waiting at once for the group that may touch
 * physics. SyncJobs waits for the other group and finishes the systems, and EndUpdateAll syncs
 * before it reads collision events, sends messages and retires drained systems. The steps share
 * the update list, the two group IDs and the pending flag, and each system stores its own slot
 * index, which Add and Remove keep in step with the list.
 */
#include "Runtime/Particles/System/ParticleSystemDriver.h"

#include <algorithm>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/System/ParticleJobState.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Shorter frames do no particle work.
constexpr float kMinimumFrameTime = 0.0001f;

constexpr size_t kReservedUpdateListSize = 32;

// The particle class's driver: the update list and the frame's jobs are the systems' own
// global state.
ParticleSystemDriver s_ParticleSystemDriver;

// Job entry point, also called directly on the main thread when a job can't be submitted. The
// system's jobDeltaTime and raycastBudget must be set beforehand, as both are read here.
int RunParticleJob(void* userData)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
    UpdateSystem(system, system.GetJobState().jobDeltaTime, false, system.GetJobState().raycastBudget);
    return 0;
}

bool IsParticleSystemActive(const ParticleSystem& system)
{
    const Tamso::GameObject* const gameObject = system.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// BeginUpdateAll asks this once to size the job groups and again to pick a group, so the answer
// for a system must not change in between.
bool MayQueryPhysics(ParticleSystem& system)
{
    const CollisionModule& collision = system.GetCollisionModule();
    return system.GetJobState().raycastBudget > 0 || (collision.GetEnabled() && collision.type == CollisionModule::Type::kWorld);
}

// Without quality settings the budget is 0, so the sharing systems get no rays from it; high
// quality systems don't draw on it.
int QualityRaycastBudget()
{
    const QualitySettings* const quality = GetQualitySettingsPtr();
    const QualitySetting* const current = quality != nullptr ? quality->GetCurrent() : nullptr;
    return current != nullptr ? current->particleRaycastBudget : 0;
}

// Every system casting rays against the world gets its share of the quality level's budget:
// high quality casts for every particle, the others share the budget, low quality one frame in
// five.
void DistributeRaycastBudget(const ParticleSystemDriver& driver)
{
    const size_t count = driver.GetUpdateListSize();
    int sharing = 0;
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem& system = *driver.GetUpdateListEntry(i);
        ParticleJobState& job = system.GetJobState();
        const CollisionModule& collision = system.GetCollisionModule();
        if (collision.quality != job.lastCollisionQuality)
        {
            // A change of quality restarts the cycle. Low quality counts 4, 3, 2, 1, 0 and casts
            // only on the frame that finds 0, the fifth; the other qualities stay at 0 and may
            // cast every frame.
            job.raycastCountdownReload = job.raycastCountdown = collision.quality == CollisionModule::Quality::kLow ? 4 : 0;
            job.lastCollisionQuality = collision.quality;
        }
        // Cleared first, so a system that is inactive or still counting down doesn't keep last
        // frame's budget.
        job.raycastBudget = 0;
        const bool castsRays = IsParticleSystemActive(system) && collision.GetEnabled() && collision.type == CollisionModule::Type::kWorld &&
                               job.raycastCountdown == 0;
        if (!castsRays)
            continue;
        if (collision.quality == CollisionModule::Quality::kHigh)
            job.raycastBudget = static_cast<int>(system.GetParticles().count());
        else
            ++sharing;
    }
    // The first pass gives an equal share, cut to the particle count; the second hands what is
    // left to systems still short, in list order. With a budget of 100 and 10, 50 and 80
    // particles, the share is 33 and the first pass gives 10, 33 and 33. The 24 left over then
    // raise the second to 50 and the third to 40.
    if (sharing > 0)
    {
        int total = QualityRaycastBudget();
        const int share = std::max(total / sharing, 0);
        // Must select the same systems that were counted in sharing, otherwise the equal share
        // would be divided by the wrong number.
        const auto isSharing = [](ParticleSystem& system) {
            const CollisionModule& collision = system.GetCollisionModule();
            return IsParticleSystemActive(system) && collision.GetEnabled() && collision.type == CollisionModule::Type::kWorld &&
                   collision.quality != CollisionModule::Quality::kHigh && system.GetJobState().raycastCountdown == 0;
        };
        for (size_t i = 0; i < count; ++i)
        {
            ParticleSystem& system = *driver.GetUpdateListEntry(i);
            if (!isSharing(system))
                continue;
            const int given = std::min(share, static_cast<int>(system.GetParticles().count()));
            system.GetJobState().raycastBudget = given;
            total = std::max(total - given, 0);
        }
        for (size_t i = 0; i < count; ++i)
        {
            ParticleSystem& system = *driver.GetUpdateListEntry(i);
            if (!isSharing(system))
                continue;
            ParticleJobState& job = system.GetJobState();
            const int extra = std::min(static_cast<int>(system.GetParticles().count()) - job.raycastBudget, total);
            job.raycastBudget += extra;
            total -= extra;
        }
    }
    // Countdowns advance only after both passes, because isSharing still tests them. Every listed
    // system counts, whether or not it cast.
    for (size_t i = 0; i < count; ++i)
    {
        ParticleJobState& job = driver.GetUpdateListEntry(i)->GetJobState();
        job.raycastCountdown = job.raycastCountdown != 0 ? job.raycastCountdown - 1 : job.raycastCountdownReload;
    }
}

// One collision message pair: the receiving game object and the system's.
struct CollisionMessage
{
    int systemID;
    int receiverID;
};

// The game object of a component that still exists, or null.
Tamso::GameObject* LiveGameObjectOf(int componentID)
{
    Object* const object = Object::IDToPointer(componentID);
    // The class is checked before the cast because the ID is looked up among objects of any class.
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), ClassID(Component)))
        return nullptr;
    return static_cast<Tamso::Component*>(object)->GetGameObject();
}

// "OnParticleCollision" to both game objects of each pair, each with the other as parameter;
// a handler may destroy either, so both are looked up again before every send.
void SendCollisionMessages(const dynamic_array<CollisionMessage>& messages)
{
    for (const CollisionMessage& message : messages)
    {
        Tamso::GameObject* systemObject = LiveGameObjectOf(message.systemID);
        Tamso::GameObject* receiverObject = LiveGameObjectOf(message.receiverID);
        if (systemObject == nullptr || receiverObject == nullptr)
            continue;
        MessageData toSystem = MessageData::FromObject(receiverObject, ClassID(GameObject));
        systemObject->SendMessageToComponents(kOnParticleCollision, toSystem);
        systemObject = LiveGameObjectOf(message.systemID);
        receiverObject = LiveGameObjectOf(message.receiverID);
        if (systemObject == nullptr || receiverObject == nullptr)
            continue;
        MessageData toReceiver = MessageData::FromObject(systemObject, ClassID(GameObject));
        receiverObject->SendMessageToComponents(kOnParticleCollision, toReceiver);
    }
}

// The render manager's wait for the particle jobs.
class ParticleJobSync final : public IParticleSync
{
public:
    void SyncJobs() override { s_ParticleSystemDriver.SyncJobs(); }
};
ParticleJobSync s_ParticleJobSync;
}

ParticleSystemDriver& GetParticleSystemDriver()
{
    return s_ParticleSystemDriver;
}

void InstallParticleJobSync(bool installed)
{
    // Passing null uninstalls the wait; the sync object itself is static and stays in place.
    Seams::Set<IParticleSync>(installed ? &s_ParticleJobSync : nullptr);
}

void ParticleSystemDriver::Add(ParticleSystem& system)
{
    if (system.m_UpdateListIndex >= 0)
        return;
    system.m_UpdateListIndex = static_cast<int>(m_UpdateList.size());
    m_UpdateList.push_back(&system);
}

// Constant time, but the list order changes: removing A from A, B, C leaves C, B. Loops that
// remove while iterating must therefore look at the same slot again.
void ParticleSystemDriver::Remove(ParticleSystem& system)
{
    if (system.m_UpdateListIndex < 0)
        return;
    ParticleSystem* const last = m_UpdateList.back();
    m_UpdateList[static_cast<size_t>(system.m_UpdateListIndex)] = last;
    last->m_UpdateListIndex = system.m_UpdateListIndex;
    m_UpdateList.pop_back();
    // Has to come last: when the system is itself the final entry, the move above writes its old
    // index back into it.
    system.m_UpdateListIndex = -1;
}

void ParticleSystemDriver::Reserve()
{
    m_UpdateList.reserve(kReservedUpdateListSize);
}

// The systems' own indices are left as they are, so nothing may rely on them afterwards.
void ParticleSystemDriver::Release()
{
    m_UpdateList.clear_dealloc();
}

void ParticleSystemDriver::BeginUpdateAll()
{
    const float dt = GetTimeManager().GetDeltaTime();
    // The pending flag stays false on this path, so SyncJobs returns at once.
    if (dt < kMinimumFrameTime)
        return;
    for (size_t i = 0; i < m_UpdateList.size();)
    {
        ParticleSystem& system = *m_UpdateList[i];
        if (!IsParticleSystemActive(system))
        {
            system.RemoveFromUpdateList();
            // No increment, since the former last entry now sits in slot i.
            continue;
        }
        system.GetRuntime().inJob = true;
        system.PrepareForUpdate(dt);
        ++i;
    }
    m_JobsPending = true;
    // Particle counts are read here, so this runs before the frame's jobs start working on the
    // particles.
    DistributeRaycastBudget(*this);

    // The jobs that may query the physics world run before any script can change it: those of
    // the systems with a raycast budget, and those of every other system colliding with the
    // world (high quality casts for every particle, whatever its budget).
    const size_t count = m_UpdateList.size();
    int casting = 0;
    for (size_t i = 0; i < count; ++i)
        casting += MayQueryPhysics(*m_UpdateList[i]) ? 1 : 0;
    JobScheduler* const scheduler = GetJobScheduler();
    if (scheduler != nullptr)
    {
        // Each group is opened with the number of jobs meant for it: 10 systems of which 3 may
        // query physics give groups of 3 and 7.
        m_RaycastGroup = scheduler->BeginGroup(casting);
        m_PlainGroup = scheduler->BeginGroup(static_cast<int>(count) - casting);
    }
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem& system = *m_UpdateList[i];
        system.GetJobState().jobDeltaTime = dt;
        const JobGroupID group = MayQueryPhysics(system) ? m_RaycastGroup : m_PlainGroup;
        // With no scheduler, no valid group or a refused submission, the update runs right here,
        // so the system still advances this frame.
        if (scheduler == nullptr || group < 0 || !scheduler->SubmitJob(group, &RunParticleJob, &system, nullptr))
            RunParticleJob(&system);
    }
    if (scheduler != nullptr && m_RaycastGroup >= 0)
        scheduler->WaitForGroup(m_RaycastGroup);
    m_RaycastGroup = -1;
}

void ParticleSystemDriver::SyncJobs()
{
    if (!m_JobsPending)
        return;
    JobScheduler* const scheduler = GetJobScheduler();
    if (scheduler != nullptr && m_PlainGroup >= 0)
        scheduler->WaitForGroup(m_PlainGroup);
    m_PlainGroup = -1;
    // Once the jobs are done every system is finished, whatever the frame time reads now. The
    // frame is over first: what a finish calls may sync again.
    m_JobsPending = false;
    // Finishing emits queued bursts, which can put further systems on the list. The size is read
    // on each pass and entries are reached by index, so growth of the list doesn't invalidate the
    // loop.
    for (size_t i = 0; i < m_UpdateList.size(); ++i)
        m_UpdateList[i]->FinishUpdate();
}

void ParticleSystemDriver::EndUpdateAll()
{
    SyncJobs();
    // Pairs are collected as IDs first and sent after the loop, because a handler may add or
    // remove systems while the list is being walked.
    dynamic_array<CollisionMessage> messages(kMemTempAlloc);
    for (size_t i = 0; i < m_UpdateList.size(); ++i)
    {
        ParticleSystem& system = *m_UpdateList[i];
        if (!IsParticleSystemActive(system) || !system.GetCollisionModule().collisionMessages)
            continue;
        system.GetParticles().swapCollisionBuffers();
        int previous = 0;
        for (const ParticleCollisionEvent& event : system.GetParticles().readableEvents())
        {
            // Consecutive events with one receiver give one message: receivers 7, 7, 9, 7 produce
            // 7, 9, 7. Only neighbours are compared, so a receiver can appear more than once.
            if (event.receiverInstanceID != previous)
                messages.push_back({system.GetInstanceID(), event.receiverInstanceID});
            previous = event.receiverInstanceID;
        }
    }
    SendCollisionMessages(messages);
    // Runs after the messages, so a system that a handler has just given new particles is kept.
    for (size_t i = 0; i < m_UpdateList.size();)
    {
        ParticleSystem& system = *m_UpdateList[i];
        if (system.GetParticles().count() == 0 && system.GetRuntime().playing && system.GetRuntime().stopEmitting)
        {
            // Only playing is cleared; whether the system then reads as stopped or paused depends
            // on its stopped flag, which isn't touched here.
            system.GetRuntime().playing = false;
            system.RemoveFromUpdateList();
            continue;
        }
        ++i;
    }
}
