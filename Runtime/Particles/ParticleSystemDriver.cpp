/*
 * Drives the listed particle systems through a frame. BeginUpdateAll prepares them on the calling
 * thread, shares out the raycast budget and starts one job per system in two groups, waiting only
 * for the group that casts rays. The other jobs may run on until SyncJobs, which waits for them
 * and finishes the systems; EndUpdateAll calls it, then sends the collision messages and drops
 * systems that have ended. s_ParticleFrame carries the state between these calls, so code that
 * reads or changes particle data in between has to call SyncJobs first.
 */
#include <algorithm>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Particles/LifetimeModules.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleSystemUpdate.h"
#include "Runtime/Particles/SubModule.h"
#include "Runtime/Particles/VelocityModules.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// Shorter frames do no particle work.
constexpr float kMinimumFrameTime = 0.0001f;

struct ParticleFrame
{
    // Set from the start of the jobs until SyncJobs has finished the systems; it makes a repeated
    // SyncJobs return at once. A group of -1 means there is nothing to wait for.
    bool jobsPending = false;
    JobGroupID raycastGroup = -1;
    JobGroupID plainGroup = -1;
};
ParticleFrame s_ParticleFrame;

// Runs on a worker or directly on the calling thread. It takes its step and ray budget from the
// job state, so both must be written before the job is submitted.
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

int QualityRaycastBudget()
{
    // Without quality settings the shared budget is 0, so the sharing systems cast no rays; high
    // quality does not draw on it.
    const QualitySettings* const quality = GetQualitySettingsPtr();
    const QualitySetting* const current = quality != nullptr ? quality->GetCurrent() : nullptr;
    return current != nullptr ? current->particleRaycastBudget : 0;
}

// Every system casting rays against the world gets its share of the quality level's budget:
// high quality casts for every particle, the others share the budget, low quality one frame in
// five.
void DistributeRaycastBudget()
{
    const size_t count = ParticleSystem::GetUpdateListSize();
    int sharing = 0;
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem& system = *ParticleSystem::GetUpdateListEntry(i);
        ParticleJobState& job = system.GetJobState();
        const CollisionModule& collision = system.GetCollisionModule();
        // A change of quality restarts the countdown. At low quality it reads 4, 3, 2, 1, 0 over
        // five frames and rays are cast at 0; the other qualities stay at 0 and cast in each
        // frame.
        if (collision.quality != job.lastCollisionQuality)
        {
            job.raycastCountdownReload = job.raycastCountdown = collision.quality == CollisionModule::kLow ? 4 : 0;
            job.lastCollisionQuality = collision.quality;
        }
        // Cleared before the checks, because BeginUpdateAll sorts the systems into job groups by
        // whether this is above 0.
        job.raycastBudget = 0;
        const bool castsRays = IsParticleSystemActive(system) && collision.GetEnabled() && collision.type == CollisionModule::kWorld &&
                               job.raycastCountdown == 0;
        if (!castsRays)
            continue;
        if (collision.quality == CollisionModule::kHigh)
            job.raycastBudget = static_cast<int>(system.GetParticles().count());
        else
            ++sharing;
    }
    // First an equal share, capped at the particle count, then the remainder in list order. With a
    // budget of 100 and systems of 10, 50 and 60 particles the share is 33: they get 10, 33 and
    // 33, and the 24 left over go 17 to the second and 7 to the third.
    if (sharing > 0)
    {
        int total = QualityRaycastBudget();
        const int share = std::max(total / sharing, 0);
        // Has to match the test of the first loop, or the share would be divided by the wrong
        // number of systems. This is also why the countdowns move on only in the last loop.
        const auto isSharing = [](ParticleSystem& system) {
            const CollisionModule& collision = system.GetCollisionModule();
            return IsParticleSystemActive(system) && collision.GetEnabled() && collision.type == CollisionModule::kWorld &&
                   collision.quality != CollisionModule::kHigh && system.GetJobState().raycastCountdown == 0;
        };
        for (size_t i = 0; i < count; ++i)
        {
            ParticleSystem& system = *ParticleSystem::GetUpdateListEntry(i);
            if (!isSharing(system))
                continue;
            const int given = std::min(share, static_cast<int>(system.GetParticles().count()));
            system.GetJobState().raycastBudget = given;
            // Held at 0 so that a negative budget cannot make the second pass take rays away.
            total = std::max(total - given, 0);
        }
        for (size_t i = 0; i < count; ++i)
        {
            ParticleSystem& system = *ParticleSystem::GetUpdateListEntry(i);
            if (!isSharing(system))
                continue;
            ParticleJobState& job = system.GetJobState();
            const int extra = std::min(static_cast<int>(system.GetParticles().count()) - job.raycastBudget, total);
            job.raycastBudget += extra;
            total -= extra;
        }
    }
    for (size_t i = 0; i < count; ++i)
    {
        ParticleJobState& job = ParticleSystem::GetUpdateListEntry(i)->GetJobState();
        job.raycastCountdown = job.raycastCountdown != 0 ? job.raycastCountdown - 1 : job.raycastCountdownReload;
    }
}

// One collision message pair: the receiving game object and the system's.
struct CollisionMessage
{
    // Component instance IDs instead of pointers, so that one destroyed by a message handler can
    // be noticed by looking it up.
    int systemID;
    int receiverID;
};

// The game object of a component that still exists, or null.
Tamso::GameObject* LiveGameObjectOf(int componentID)
{
    Object* const object = Object::IDToPointer(componentID);
    // The ID may belong to an object that is not a component, and the static_cast below does not
    // check.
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
        MessageData toSystem = MessageData::FromPointer(receiverObject, ClassID(GameObject));
        systemObject->SendMessageToComponents(kOnParticleCollision, toSystem);
        systemObject = LiveGameObjectOf(message.systemID);
        receiverObject = LiveGameObjectOf(message.receiverID);
        if (systemObject == nullptr || receiverObject == nullptr)
            continue;
        MessageData toReceiver = MessageData::FromPointer(systemObject, ClassID(GameObject));
        receiverObject->SendMessageToComponents(kOnParticleCollision, toReceiver);
    }
}

// The render manager's wait for the particle jobs.
class ParticleJobSync final : public IParticleSync
{
public:
    void SyncJobs() override { ParticleSystem::SyncJobs(); }
};
// A static object, so the pointer handed to the render manager does not dangle while it is
// installed.
ParticleJobSync s_ParticleJobSync;
}

void InstallParticleJobSync(bool installed)
{
    SetIParticleSync(installed ? &s_ParticleJobSync : nullptr);
}

void ParticleSystem::PrepareForUpdate(float dt)
{
    // Must be read before ReadEmitterTransform, or there would be no old position to compare with.
    // A move of 0.5 units in 0.02 seconds gives a velocity of 25; while the system is paused or
    // the frame is too short, the last velocity stays.
    const Vector3f previous = m_Runtime.localToWorld.GetPosition();
    ReadEmitterTransform();
    if (m_Runtime.playing && dt > kMinimumFrameTime)
        m_Runtime.emitterVelocity =
            m_Settings.moveWithTransform ? Vector3f::zero : (m_Runtime.localToWorld.GetPosition() - previous) / dt;
    AppendStagedParticles(*this);
    const ParticleSystemRenderer* const renderer = GetRenderer();
    if (renderer != nullptr && renderer->GetRenderMode() == kParticleRenderMesh)
    {
        // The optional channels are turned on before the job starts, for the live and the staged
        // particles alike. ShapeModule::Emit writes a rotation axis only where the channel is in
        // use.
        for (ParticleArrays* particles : {&m_Particles, &m_StagedParticles})
        {
            if (!particles->usesRotationAxis())
                particles->setUsesRotationAxis();
        }
    }
    if (m_RotationModule->GetEnabled() || m_RotationBySpeedModule->GetEnabled())
    {
        for (ParticleArrays* particles : {&m_Particles, &m_StagedParticles})
        {
            if (!particles->usesAngularVelocity())
                particles->setUsesAngularVelocity();
        }
    }
    if (m_SubModule->GetEnabled())
    {
        const int births = m_SubModule->CountSubEmitters(kSubEmitterBirth);
        if (births > 0)
        {
            m_Particles.setBirthAccumulatorCount(births);
            m_StagedParticles.setBirthAccumulatorCount(births);
        }
        const int total = BuildSubEmitterData(*this);
        m_Runtime.subEmitterEvents.clear();
        // The queue's room is settled before the job runs: 2 sub-emitters and an estimate of 300
        // particles ask for 600 entries, up to the fixed limit. Outside a job the capacity is 0,
        // so inJob must be set before this method is called.
        m_Runtime.subEmitterEventCapacity =
            m_Runtime.inJob ? std::min(static_cast<size_t>(total) * static_cast<size_t>(EstimateStepParticles(*this, dt, false)), kMaxQueuedSubEmitterEvents) : 0;
        m_Runtime.subEmitterEvents.reserve(m_Runtime.subEmitterEventCapacity);
    }
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->PreparePlanes(m_Settings, m_Runtime);
    // Taken here so that the job reads a record of the zones; FinishUpdate releases it.
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->PrepareWindZones();
}

void ParticleSystem::FinishUpdate()
{
    // The order matters: the job mark is cleared first, then the queued events are emitted, and
    // only after that are the sub-emitter data and the queue released.
    m_Runtime.inJob = false;
    if (!m_Runtime.subEmitterEvents.empty())
        EmitQueuedEvents(*this);
    m_SubEmitterFrame.Release();
    m_Runtime.subEmitterEvents.clear_dealloc();
    m_Runtime.subEmitterEventCapacity = 0;
    m_CollisionModule->ReleasePlanes();
    m_ExternalForcesModule->ReleaseWindZones();
    // Done before the bounds are computed, so that particles staged in the meantime count towards
    // the box.
    AppendStagedParticles(*this);
    ParticleSystemRenderer* const renderer = GetRenderer();
    if (renderer == nullptr)
        return;
    Vector3f minimum, maximum;
    renderer->ComputeMergedBounds(*this, minimum, maximum);
    // The box is stored as centre and half size: -1 to 3 becomes centre 1 and extent 2.
    renderer->SetParticleBounds(AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f));
}

void ParticleSystem::BeginUpdateAll()
{
    const float dt = GetTimeManager().GetDeltaTime();
    // A frame this short starts no jobs and leaves jobsPending as it was.
    if (dt < kMinimumFrameTime)
        return;
    for (size_t i = 0; i < GetUpdateListSize();)
    {
        ParticleSystem& system = *GetUpdateListEntry(i);
        if (!IsParticleSystemActive(system))
        {
            // The index stays where it is, since removal brings another entry into this place or
            // shortens the list.
            system.RemoveFromUpdateList();
            continue;
        }
        system.m_Runtime.inJob = true;
        system.PrepareForUpdate(dt);
        ++i;
    }
    s_ParticleFrame.jobsPending = true;
    DistributeRaycastBudget();

    const size_t count = GetUpdateListSize();
    int casting = 0;
    // Counts by the same test that picks the group below, as a group is opened with its number of
    // jobs: 5 systems with 2 casting make groups of 2 and 3.
    for (size_t i = 0; i < count; ++i)
        casting += GetUpdateListEntry(i)->m_JobState.raycastBudget > 0 ? 1 : 0;
    JobScheduler* const scheduler = GetJobScheduler();
    if (scheduler != nullptr)
    {
        s_ParticleFrame.raycastGroup = scheduler->BeginGroup(casting);
        s_ParticleFrame.plainGroup = scheduler->BeginGroup(static_cast<int>(count) - casting);
    }
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem& system = *GetUpdateListEntry(i);
        system.m_JobState.jobDeltaTime = dt;
        const JobGroupID group = system.m_JobState.raycastBudget > 0 ? s_ParticleFrame.raycastGroup : s_ParticleFrame.plainGroup;
        // Without a scheduler or a group, or when the job is not accepted, the step runs right
        // here, so no system misses its update.
        if (scheduler == nullptr || group < 0 || !scheduler->SubmitJob(group, &RunParticleJob, &system, nullptr))
            RunParticleJob(&system);
    }
    // Once this returns, the submitted jobs that cast rays are done, and the caller may go on
    // while the plain ones still run.
    if (scheduler != nullptr && s_ParticleFrame.raycastGroup >= 0)
        scheduler->WaitForGroup(s_ParticleFrame.raycastGroup);
    s_ParticleFrame.raycastGroup = -1;
}

void ParticleSystem::SyncJobs()
{
    if (!s_ParticleFrame.jobsPending)
        return;
    JobScheduler* const scheduler = GetJobScheduler();
    if (scheduler != nullptr && s_ParticleFrame.plainGroup >= 0)
        scheduler->WaitForGroup(s_ParticleFrame.plainGroup);
    s_ParticleFrame.plainGroup = -1;
    // Once the jobs are done every system is finished, whatever the frame time reads now.
    for (size_t i = 0; i < GetUpdateListSize(); ++i)
        GetUpdateListEntry(i)->FinishUpdate();
    // Cleared only after the last system is finished.
    s_ParticleFrame.jobsPending = false;
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    // The pairs are gathered first and sent afterwards, because a handler may change the update
    // list or the particles while they are being walked.
    dynamic_array<CollisionMessage> messages(kMemTempAlloc);
    for (size_t i = 0; i < GetUpdateListSize(); ++i)
    {
        ParticleSystem& system = *GetUpdateListEntry(i);
        if (!IsParticleSystemActive(system) || !system.m_CollisionModule->collisionMessages)
            continue;
        // Makes the events recorded during the step the readable ones.
        system.m_Particles.swapCollisionBuffers();
        int previous = 0;
        for (const ParticleCollisionEvent& event : system.m_Particles.readableEvents())
        {
            // Only neighbouring repeats are merged: receivers 7, 7, 9, 7 give messages for 7, 9
            // and 7. As previous starts at 0, a leading run of ID 0 sends nothing.
            if (event.receiverInstanceID != previous)
                messages.push_back({system.GetInstanceID(), event.receiverInstanceID});
            previous = event.receiverInstanceID;
        }
    }
    SendCollisionMessages(messages);
    // The size is read afresh on each pass, as the handlers above may have changed the list. A
    // system ends here once it has been told to stop emitting and its last particle is gone.
    for (size_t i = 0; i < GetUpdateListSize();)
    {
        ParticleSystem& system = *GetUpdateListEntry(i);
        if (system.m_Particles.count() == 0 && system.m_Runtime.playing && system.m_Runtime.stopEmitting)
        {
            system.m_Runtime.playing = false;
            system.RemoveFromUpdateList();
            continue;
        }
        ++i;
    }
}
