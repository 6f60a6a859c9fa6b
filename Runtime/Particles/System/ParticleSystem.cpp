/*
 * Holds a particle system's modules and runtime state and connects them to loading, playback,
 * scripts and the frame driver. Playback is a set of flags: playing keeps the system updated,
 * stopEmitting ends its emission, and stopped makes the next Play a restart. An update runs in
 * three parts: the main thread copies what the step needs from transform, renderer and scene, the
 * step itself may run in a job, and the main thread then finishes events, staged particles and
 * bounds. Script changes that recorded batches cannot reproduce set proceduralInvalidated, which
 * keeps the system stepping until it is restarted or awakened. Code that touches data a job may be
 * using has to sync the jobs first.
 */
#include "Runtime/Particles/System/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleEmission.h"
#include "Runtime/Particles/System/ParticleSimulate.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Shorter frames do not move the emitter.
constexpr float kMinimumEmitterFrameTime = 0.0001f;

// The consistency steps that follow a module's transfer.
template<class TransferFunction, class Module>
void TransferModule(TransferFunction& transfer, Module& module, const char* name)
{
    transfer.Transfer(module, name);
    // The requires tests let a module leave out either step: what it does not have is not compiled
    // in.
    if constexpr (requires { module.CheckConsistency(); })
        module.CheckConsistency();
    if constexpr (!std::is_same_v<TransferFunction, RemapPPtrTransfer> && requires { module.FixRange(); })
        module.FixRange();
}
}

// Transfer and the update steps dereference the allocated modules without a null check, so each of
// them has to exist from here on.
ParticleSystem::ParticleSystem(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode),
      m_ShapeModule(this),
      m_SizeModule(TAMSO_NEW_OWNED(SizeModule, kMemParticles)()),
      m_RotationModule(TAMSO_NEW_OWNED(RotationModule, kMemParticles)()),
      m_ColorModule(TAMSO_NEW_OWNED(ColorModule, kMemParticles)()),
      m_UVModule(TAMSO_NEW_OWNED(UVModule, kMemParticles)()),
      m_VelocityModule(TAMSO_NEW_OWNED(VelocityModule, kMemParticles)()),
      m_ForceModule(TAMSO_NEW_OWNED(ForceModule, kMemParticles)()),
      m_ExternalForcesModule(TAMSO_NEW_OWNED(ExternalForcesModule, kMemParticles)()),
      m_ClampVelocityModule(TAMSO_NEW_OWNED(ClampVelocityModule, kMemParticles)()),
      m_SizeBySpeedModule(TAMSO_NEW_OWNED(SizeBySpeedModule, kMemParticles)()),
      m_RotationBySpeedModule(TAMSO_NEW_OWNED(RotationBySpeedModule, kMemParticles)()),
      m_ColorBySpeedModule(TAMSO_NEW_OWNED(ColorBySpeedModule, kMemParticles)()),
      m_CollisionModule(TAMSO_NEW_OWNED(CollisionModule, kMemParticles)()),
      m_SubModule(TAMSO_NEW_OWNED(SubModule, kMemParticles)())
{
}

ParticleSystem::~ParticleSystem()
{
    // The frame's job of this system may still run: it ends before the memory goes.
    RemoveFromUpdateList();
    // FinishUpdate clears inJob, so a system whose work is done does not wait for the others.
    if (m_Runtime.inJob)
        GetParticleSystemDriver().SyncJobs();
}

// The strings are the names the data is stored under, so renaming one loses the module's saved
// values. The settings are read and corrected before the modules.
template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_Settings.Transfer(transfer);
    m_Settings.CheckConsistency();
    TransferModule(transfer, m_InitialModule, "InitialModule");
    TransferModule(transfer, m_ShapeModule, "ShapeModule");
    TransferModule(transfer, m_EmissionModule, "EmissionModule");
    TransferModule(transfer, *m_SizeModule, "SizeModule");
    TransferModule(transfer, *m_RotationModule, "RotationModule");
    TransferModule(transfer, *m_ColorModule, "ColorModule");
    TransferModule(transfer, *m_UVModule, "UVModule");
    TransferModule(transfer, *m_VelocityModule, "VelocityModule");
    TransferModule(transfer, *m_ForceModule, "ForceModule");
    TransferModule(transfer, *m_ExternalForcesModule, "ExternalForcesModule");
    TransferModule(transfer, *m_ClampVelocityModule, "ClampVelocityModule");
    TransferModule(transfer, *m_SizeBySpeedModule, "SizeBySpeedModule");
    TransferModule(transfer, *m_RotationBySpeedModule, "RotationBySpeedModule");
    TransferModule(transfer, *m_ColorBySpeedModule, "ColorBySpeedModule");
    TransferModule(transfer, *m_CollisionModule, "CollisionModule");
    TransferModule(transfer, *m_SubModule, "SubModule");
    // This has to follow the last module, since eligibility looks at nearly all of them, the
    // sub-emitters included.
    if (transfer.IsReading())
        m_Runtime.proceduralEligible = ComputeProceduralEligible(*this);
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    // Looks the component up on each call and returns null without a game object or renderer, so
    // callers check the result. Jobs use the values ReadRendererAndScene copied instead.
    const Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr
               ? static_cast<ParticleSystemRenderer*>(gameObject->QueryComponentExactType(ClassID(ParticleSystemRenderer)))
               : nullptr;
}

bool ParticleSystem::HasActiveGameObject() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// Needs a game object, which callers must make sure of. The matrix leaves scale out and
// emitterScale carries it separately, so code that places particles has to apply both. Without a
// transform the previous values stay.
void ParticleSystem::ReadEmitterTransform()
{
    const Transform* const transform = GetGameObject()->GetTransform();
    if (transform == nullptr)
        return;
    transform->GetLocalToWorldMatrixNoScale(m_Runtime.localToWorld);
    Matrix4x4f::InvertAffine(m_Runtime.localToWorld, m_Runtime.worldToLocal);
    m_Runtime.emitterScale = transform->GetWorldScaleLossy();
}

void ParticleSystem::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The random seeds are set even when the object is inactive or the early return below is
    // taken.
    m_InitialModule.Reseed(m_Settings);
    m_ShapeModule.Awake(m_Settings);
    if (awakeMode == kDefaultAwakeFromLoad || !HasActiveGameObject())
        return;
    // Read before the first update, which measures the emitter's velocity from the stored
    // position; a stale one would look like a sudden jump.
    ReadEmitterTransform();
    m_Runtime.maxScriptSize = 0.0f;
    m_Runtime.proceduralInvalidated = false;
    if (IsGameWorldPlaying() && m_Settings.playOnAwake)
        Play(true);
    if (m_Particles.count() != 0 || m_Runtime.playing)
        AddToUpdateList();
}

void ParticleSystem::ResetFromContext()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    // The query accepts derived types too, so a renderer of a derived class also keeps a second
    // one from being added.
    if (gameObject == nullptr || gameObject->QueryComponentDerivedFrom(ClassID(ParticleSystemRenderer)) != nullptr)
        return;
    EngineString error;
    Tamso::Component* const renderer = AddComponent(*gameObject, ClassID(ParticleSystemRenderer), nullptr, &error);
    if (!error.empty())
    {
        LogString(error.c_str());
        return;
    }
    if (renderer != nullptr)
        static_cast<Renderer*>(renderer)->SetMaterial(PPtr<Tamso::Material>(), 0);
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // The frame's jobs end and every system is finished before this one leaves.
    GetParticleSystemDriver().SyncJobs();
    // The particles are kept. If there are any when the object is activated again, AwakeAfterLoad
    // puts the system back on the list.
    RemoveFromUpdateList();
}

// ---- playback ----

void ParticleSystem::Play(bool autoPrewarm)
{
    if (!HasActiveGameObject() || m_Runtime.isSubEmitter)
        return;
    // A paused system skips this block and goes on with its time, loop count and accumulator
    // untouched.
    if (m_Runtime.stopped)
    {
        // The start delay and the prewarm exclude each other: a prewarmed system starts without a
        // delay.
        if (!m_Settings.prewarm)
            m_Runtime.delayRemaining = m_Settings.startDelay;
        else if (autoPrewarm)
            Prewarm(*this);
        // The clock is right for a prewarmed system as well, because the prewarm simulates up to
        // time zero.
        m_Runtime.time = 0.0f;
        m_Runtime.loopCount = 0;
        m_Runtime.proceduralInvalidated = false;
        m_Runtime.accumulatedTime = 0.0f;
        m_Runtime.emissionState = EmissionState();
    }
    // After the prewarm, which leaves the system paused.
    m_Runtime.stopEmitting = false;
    m_Runtime.playing = true;
    // Still invisible: it stays culled, to be regenerated when it is seen.
    if (m_Runtime.culled && IsProceduralAllowed(*this))
    {
        // Cull also takes the present time anew, so the time the system is later brought forward
        // by counts from this Play.
        Cull();
        return;
    }
    AddToUpdateList();
}

// Ends only the emission. Playing stays set and the system stays on the list, so living particles
// finish their lives.
void ParticleSystem::Stop()
{
    m_Runtime.stopped = true;
    m_Runtime.stopEmitting = true;
}

void ParticleSystem::Pause()
{
    m_Runtime.playing = false;
    // Clearing stopped is what lets Play resume here rather than restart.
    m_Runtime.stopped = false;
    RemoveFromUpdateList();
}

void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.resize(0);
    m_StagedParticles.resize(0);
    // Batches left behind would bring the cleared particles back at the next regeneration.
    m_Runtime.emissionBatches.clear();
    // Without particles and without emission there is nothing left to update. While emission goes
    // on, playing stays as it was.
    if (m_Runtime.stopEmitting)
    {
        m_Runtime.playing = false;
        RemoveFromUpdateList();
    }
    if (updateBounds)
    {
        // ComputeBounds works with copied renderer and scene values, so they are refreshed first;
        // FinishUpdate then hands the box to the renderer.
        ReadRendererAndScene();
        ComputeBounds(*this);
        FinishUpdate();
    }
}

bool ParticleSystem::IsAlive() const
{
    // A paused system counts as alive even when empty, because Pause clears stopped.
    return m_Runtime.playing || !m_Runtime.stopped || m_Particles.count() != 0;
}

// ---- script emission and particle access ----

bool ParticleSystem::StartForScriptEmit()
{
    // Nothing changes when this fails. Emit gives up then, while EmitParticle still adds its
    // particle and updates the bounds itself.
    if (!HasActiveGameObject())
        return false;
    m_Runtime.playing = true;
    m_Runtime.stopEmitting = true;
    AddToUpdateList();
    return true;
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0 || !StartForScriptEmit())
        return;
    // The particles must appear where the emitter is now, but the next update measures its
    // velocity from the stored position. If that is 0, the emitter now stands at 1 and dt is 0.02,
    // the velocity is 50; without putting the old matrices back it would come out as 0.
    const Matrix4x4f localToWorld = m_Runtime.localToWorld;
    const Matrix4x4f worldToLocal = m_Runtime.worldToLocal;
    const Vector3f emitterScale = m_Runtime.emitterScale;
    ReadEmitterTransform();
    SpawnParticles(*this, m_Runtime.time, 0.0f, 0, count, 0);
    m_Runtime.localToWorld = localToWorld;
    m_Runtime.worldToLocal = worldToLocal;
    m_Runtime.emitterScale = emitterScale;
}

void ParticleSystem::EmitParticle(const ScriptParticle& record)
{
    // This particle belongs to no emission batch, so a regeneration would lose it.
    m_Runtime.proceduralInvalidated = true;
    ScriptParticle particle = record;
    // Keeps the age, startLifetime minus lifetime, from going negative: 8 s left of a life of 5
    // becomes 5.
    particle.lifetime = std::fmin(particle.lifetime, particle.startLifetime);
    m_Runtime.maxScriptSize = std::fmax(m_Runtime.maxScriptSize, particle.size);
    // A particle without life left is dropped, though its size has already been counted in
    // maxScriptSize.
    if (!(particle.lifetime > 0.0f))
        return;
    StartForScriptEmit();
    m_Particles.appendParticle(particle);
    // No update is coming that would compute the bounds, so it is done here.
    if (!m_Runtime.playing)
    {
        ReadRendererAndScene();
        ComputeBounds(*this);
    }
}

void ParticleSystem::EnableScriptRecordArrays()
{
    // Both sets get the same optional arrays, because staged particles are later appended to the
    // live ones.
    for (ParticleArrays* particles : {&m_Particles, &m_StagedParticles})
    {
        if (!particles->usesRotationAxis())
            particles->setUsesRotationAxis();
        particles->setBirthAccumulatorCount(ParticleArrays::kMaxBirthAccumulators);
    }
}

size_t ParticleSystem::GetParticles(ScriptParticle* records, size_t capacity)
{
    EnableScriptRecordArrays();
    // Copies no more than the caller has room for and returns that number. Staged particles are
    // not included.
    const size_t count = std::min(capacity, m_Particles.count());
    m_Particles.copyToRecords(records, count);
    return count;
}

void ParticleSystem::SetParticles(const ScriptParticle* records, size_t count)
{
    ReplaceParticles(records, count, nullptr);
}

void ParticleSystem::SetParticlesCuttingRecords(ScriptParticle* records, size_t count)
{
    // The same array is passed as the source and as the one the copy may write to, so the caller's
    // records can change.
    ReplaceParticles(records, count, records);
}

void ParticleSystem::ReplaceParticles(const ScriptParticle* records, size_t count, ScriptParticle* cutRecords)
{
    m_Runtime.proceduralInvalidated = true;
    EnableScriptRecordArrays();
    m_Particles.resize(count);
    // The largest size so far goes in and the new maximum comes out, so maxScriptSize never
    // forgets a larger earlier size here.
    const ParticleArrays::RecordCopy copy = m_Particles.copyFromRecords(records, count, m_Runtime.maxScriptSize, cutRecords);
    m_Runtime.maxScriptSize = copy.largestSize;
    // Records of dead particles are rare: the copy tells whether there are any.
    for (size_t i = 0; copy.anyDead && i < m_Particles.count();)
    {
        // The index stays after a removal because another particle now has that slot. A lifetime
        // of exactly zero is not removed here.
        if (m_Particles.lifetime[i] < 0.0f)
            RemoveParticle(*this, m_Particles, i);
        else
            ++i;
    }
    if (!m_Runtime.playing)
    {
        ReadRendererAndScene();
        ComputeBounds(*this);
    }
}

// ---- script properties ----

void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    m_EmissionModule.SetEnabled(enabled);
    m_Runtime.proceduralInvalidated = true;
}

void ParticleSystem::SetEmissionRate(float rate)
{
    // The batches already recorded came from the old rate, so the system steps from now on.
    m_Runtime.proceduralInvalidated = true;
    m_EmissionModule.rate.SetScalar(rate);
}

void ParticleSystem::SetStartSpeed(float speed)
{
    // Regeneration applies the present start speed to a particle's whole life: at an age of 2 s, a
    // change from 5 to 10 would move a living particle from 10 to 20 at once. Stepping keeps the
    // speed it was born with.
    m_Runtime.proceduralInvalidated = true;
    m_InitialModule.startSpeed.SetScalar(speed);
}

void ParticleSystem::SetStartSize(float size)
{
    m_InitialModule.startSize.SetScalar(size);
}

void ParticleSystem::SetStartRotation(float radians)
{
    m_InitialModule.startRotation.SetScalar(radians);
}

void ParticleSystem::SetStartLifetime(float seconds)
{
    // A new lifetime would also change which of the recorded particles are still alive.
    m_Runtime.proceduralInvalidated = true;
    m_InitialModule.startLifetime.SetScalar(seconds);
}

void ParticleSystem::SetGravityModifier(float modifier)
{
    // In closed form the new gravity would act on the time already lived, not just from now on.
    m_Runtime.proceduralInvalidated = true;
    m_InitialModule.gravityModifier = modifier;
}

void ParticleSystem::SetStartColor(const ColorRGBAf& color)
{
    // The colour is stored in bytes, so GetStartColor may return slightly different values from
    // those set.
    m_InitialModule.startColor.maxColor = ColorToBytes(color);
}

ColorRGBAf ParticleSystem::GetStartColor() const
{
    return ColorFromBytes(m_InitialModule.startColor.maxColor);
}

// ---- the update list ----

void ParticleSystem::AddToUpdateList()
{
    GetParticleSystemDriver().Add(*this);
}

void ParticleSystem::RemoveFromUpdateList()
{
    GetParticleSystemDriver().Remove(*this);
}

// ---- the main-thread steps around the system's job ----

void ParticleSystem::ReadRendererAndScene()
{
    // Copies main-thread data into the runtime so that the job does not have to ask the renderer
    // or the physics for it. Without a renderer the scales are 0 and nothing is stretched; without
    // physics there is no gravity.
    const ParticleSystemRenderer* const renderer = GetRenderer();
    m_Runtime.rendererStretched = renderer != nullptr && renderer->GetRenderMode() == kParticleRenderStretched;
    m_Runtime.rendererVelocityScale = renderer != nullptr ? renderer->GetVelocityScale() : 0.0f;
    m_Runtime.rendererLengthScale = renderer != nullptr ? renderer->GetLengthScale() : 0.0f;
    IPhysics* const physics = Seams::Get<IPhysics>();
    m_Runtime.sceneGravity = physics != nullptr ? physics->GetGravity() : Vector3f::zero;
    m_ShapeModule.CaptureMeshBounds();
}

void ParticleSystem::PrepareForUpdate(float dt)
{
    // Must be taken before ReadEmitterTransform overwrites the matrix, or the velocity below would
    // be zero every time.
    const Vector3f previous = m_Runtime.localToWorld.GetPosition();
    ReadEmitterTransform();
    ReadRendererAndScene();
    // Moving 0.5 in 0.02 s gives 25. For a tiny or zero dt the last velocity is kept, as the
    // division would blow up. Particles in the emitter's space move along with it, so their
    // emitter velocity is zero.
    if (m_Runtime.playing && dt > kMinimumEmitterFrameTime)
        m_Runtime.emitterVelocity =
            m_Settings.moveWithTransform ? Vector3f::zero : (m_Runtime.localToWorld.GetPosition() - previous) / dt;
    // Particles staged since the last update join the live ones first, so this update steps them
    // too.
    AppendStagedParticles(*this);
    const ParticleSystemRenderer* const renderer = GetRenderer();
    if (renderer != nullptr && renderer->GetRenderMode() == kParticleRenderMesh)
    {
        // The optional arrays are turned on before the step and in both sets, so that a job finds
        // them in place and staged particles carry the same data.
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
        // Only a job queues its events. With 2 sub-emitters and an estimate of 300 particles there
        // is room for 600, unless the cap is lower. The casts come before the product so that it
        // cannot overflow an int.
        m_Runtime.subEmitterEventCapacity =
            m_Runtime.inJob ? std::min(static_cast<size_t>(total) * static_cast<size_t>(EstimateStepParticles(*this, dt, false)), kMaxQueuedSubEmitterEvents) : 0;
        m_Runtime.subEmitterEvents.reserve(m_Runtime.subEmitterEventCapacity);
    }
    // Planes and wind zones are gathered here on the main thread and given back in FinishUpdate.
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->PreparePlanes(m_Settings, m_Runtime);
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->PrepareWindZones();
}

void ParticleSystem::FinishUpdate()
{
    m_Runtime.inJob = false;
    // The warning comes once per system, while the dropped time is reset after each update.
    if (m_Runtime.droppedStepTime > 0.0f && !m_Runtime.droppedStepTimeTold)
    {
        WarningStringObject(FormatString("Particle system update dropped %g s of simulation: one frame runs at most %d steps.",
                                   static_cast<double>(m_Runtime.droppedStepTime), kMaxStepsPerFrameUpdate)
                                .c_str(),
                            this);
        m_Runtime.droppedStepTimeTold = true;
    }
    m_Runtime.droppedStepTime = 0.0f;
    // The queued events are emitted before the sub-emitter data and the queue are released below.
    if (!m_Runtime.subEmitterEvents.empty())
        EmitQueuedEvents(*this);
    // Clear calls FinishUpdate without a preparation before it, so these releases must also work
    // when nothing was prepared.
    m_SubEmitterFrame.Release();
    m_Runtime.subEmitterEvents.clear_dealloc();
    m_Runtime.subEmitterEventCapacity = 0;
    m_CollisionModule->ReleasePlanes();
    m_ExternalForcesModule->ReleaseWindZones();
    // What the update and its events staged joins the live particles before the bounds are merged.
    AppendStagedParticles(*this);
    ParticleSystemRenderer* const renderer = GetRenderer();
    if (renderer == nullptr)
        return;
    Vector3f minimum, maximum;
    renderer->ComputeMergedBounds(*this, minimum, maximum);
    // The box is given as centre and half size: from -2 to 10 on an axis becomes 4 and 6.
    renderer->SetParticleBounds(AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f));
}

// The frame's jobs emit from the shape's mesh caches: they end before the caches change.
void ParticleSystem::OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
{
    GetParticleSystemDriver().SyncJobs();
    static_cast<ParticleSystem*>(receiver)->m_ShapeModule.ForgetMesh();
}

void ParticleSystem::OnDidModifyMesh(Object* receiver, int, MessageData&)
{
    GetParticleSystemDriver().SyncJobs();
    // The cast relies on the registration in InitializeClass, which ties the callback to this
    // class's ID.
    static_cast<ParticleSystem*>(receiver)->m_ShapeModule.RebuildMeshCaches();
}

void ParticleSystem::InitializeClass()
{
    // The driver is reserved before the job sync is installed, and CleanupClass goes the other way
    // round, so the sync is never installed without a driver behind it.
    GetParticleSystemDriver().Reserve();
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &ParticleSystem::OnDidModifyMeshDelete);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &ParticleSystem::OnDidModifyMesh);
    InstallParticleJobSync(true);
}

void ParticleSystem::CleanupClass()
{
    InstallParticleJobSync(false);
    GetParticleSystemDriver().Release();
}

void RegisterParticleSystemClass()
{
    RegisterClassImplementation<ParticleSystem>(&ParticleSystem::InitializeClass, nullptr, &ParticleSystem::CleanupClass);
}
