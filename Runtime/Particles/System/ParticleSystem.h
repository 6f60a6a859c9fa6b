#pragma once

#include <cstddef>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleSystemState.h"
#include "Runtime/Particles/System/ParticleJobState.h"
#include "Runtime/Particles/System/SubEmitterEmission.h"
#include "Runtime/Scene/Component.h"

class ColorBySpeedModule;
class ColorModule;
class ClampVelocityModule;
class CollisionModule;
class ExternalForcesModule;
class ForceModule;
class ParticleSystemRenderer;
class RotationBySpeedModule;
class RotationModule;
class SizeBySpeedModule;
class SizeModule;
class SubModule;
class UVModule;
class VelocityModule;
struct MessageData;

// One particle simulation: its settings, sixteen modules, its playback state and its live
// particles (and a staging set that takes particles emitted into it from outside its update).
// Playback: playing; stopped (the next play restarts from time 0); paused (neither). A stopped
// system's particles die out normally. Every system that needs updates is on the update list.
// Main thread only.
class ParticleSystem : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(ParticleSystem, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    ParticleSystem(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Adds the renderer the system draws through when the game object has none.
    void ResetFromContext() override;
    void Deactivate(DeactivateOperation operation) override;

    // Playback.
    // Nothing without an active game object or for a sub-emitter. A stopped system restarts
    // its clock (and its start delay); a playing one restarts its clock, keeping its particles.
    void Play(bool autoPrewarm);
    // Advances the system by t seconds in fixed steps now and leaves it paused. With restart it
    // starts over (reseeded) and steps only the last stretch that decides the result; a
    // non-looping system simulated past its whole life ends stopped and empty.
    void Simulate(float t, bool restart);
    // Visibility of the renderer: a system that may be regenerated is dropped while invisible
    // and simulated on to the time it would have reached when it is seen again.
    void OnBecameInvisible();
    void OnBecameVisible();
    void Stop();
    void Pause();
    // Drops every particle; a system that stopped emitting also stops playing. With
    // updateBounds the bounds are computed again.
    void Clear(bool updateBounds);
    bool IsAlive() const;
    bool IsPlaying() const { return m_Runtime.playing; }
    bool IsStopped() const { return !m_Runtime.playing && m_Runtime.stopped; }
    bool IsPaused() const { return !m_Runtime.playing && !m_Runtime.stopped; }

    // Script emission: count new particles now, at the emitter's current pose; the system then
    // plays without emitting by itself.
    void Emit(int count);
    // One particle as given; a lifetime (cut to the start lifetime) of 0 or less adds nothing.
    void EmitParticle(const ScriptParticle& record);
    // The first min(capacity, count) particles into records; returns how many.
    size_t GetParticles(ScriptParticle* records, size_t capacity);
    // Replaces the particles: lifetimes cut to start lifetimes, those below 0 removed.
    void SetParticles(const ScriptParticle* records, size_t count);
    // The same, and each record's own lifetime is cut as it is copied (a script's array).
    void SetParticlesCuttingRecords(ScriptParticle* records, size_t count);

    // Collision events of the last frame (no wait for the particle jobs).
    size_t GetCollisionEventCount() const { return m_Particles.readableEventCount(); }
    size_t GetCollisionEvents(int gameObjectInstanceID, ScriptCollisionEvent* out, size_t max) const
    {
        return m_Particles.getEventsFor(gameObjectInstanceID, out, max);
    }

    // The script properties that do more than store a value.
    void SetEmissionEnabled(bool enabled);
    void SetEmissionRate(float rate);  // particles per second, or per unit of travel
    void SetStartSpeed(float speed);   // units per second
    void SetStartSize(float size);     // units
    void SetStartRotation(float radians);
    void SetStartLifetime(float seconds);
    void SetGravityModifier(float modifier);  // a factor of the scene's gravity, no unit
    // Channels of 0..1: negative and NaN give 0, above 1 gives 255, else value * 255 rounded.
    void SetStartColor(const ColorRGBAf& color);
    ColorRGBAf GetStartColor() const;
    ParticleSystemSimulationSpace GetSimulationSpace() const
    {
        return m_Settings.moveWithTransform ? kParticleSimulationLocal : kParticleSimulationWorld;
    }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { m_Settings.moveWithTransform = space == kParticleSimulationLocal; }

    // The main-thread steps around a system's job.
    // Preparation reads the transform, sets up the per-frame module data and the sub-emitter
    // records (and, for a job, the queue of bursts); finishing emits the queued bursts and
    // releases that data.
    void PrepareForUpdate(float dt);
    void FinishUpdate();
    SubEmitterFrame& GetSubEmitterFrame() { return m_SubEmitterFrame; }
    // Plays for emission from outside (scripts, bursts of a parent system): playing without
    // emitting by itself, on the update list. False without an active game object.
    bool StartForScriptEmit();
    ParticleJobState& GetJobState() { return m_JobState; }

    // The update list.
    bool IsInUpdateList() const { return m_UpdateListIndex >= 0; }
    void AddToUpdateList();
    void RemoveFromUpdateList();

    // The game object's particle renderer, or null.
    ParticleSystemRenderer* GetRenderer() const;

    ParticleSystemSettings& GetSettings() { return m_Settings; }
    const ParticleSystemSettings& GetSettings() const { return m_Settings; }
    ParticleSystemRuntime& GetRuntime() { return m_Runtime; }
    const ParticleSystemRuntime& GetRuntime() const { return m_Runtime; }
    ParticleArrays& GetParticles() { return m_Particles; }
    const ParticleArrays& GetParticles() const { return m_Particles; }
    ParticleArrays& GetStagedParticles() { return m_StagedParticles; }

    InitialModule& GetInitialModule() { return m_InitialModule; }
    const InitialModule& GetInitialModule() const { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    const ShapeModule& GetShapeModule() const { return m_ShapeModule; }
    const SubModule& GetSubModule() const { return *m_SubModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    const EmissionModule& GetEmissionModule() const { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    const SizeModule& GetSizeModule() const { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    const RotationModule& GetRotationModule() const { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    const ColorModule& GetColorModule() const { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    const UVModule& GetUVModule() const { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    const VelocityModule& GetVelocityModule() const { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    const ForceModule& GetForceModule() const { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    const ExternalForcesModule& GetExternalForcesModule() const { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    const ClampVelocityModule& GetClampVelocityModule() const { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    const SizeBySpeedModule& GetSizeBySpeedModule() const { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    const RotationBySpeedModule& GetRotationBySpeedModule() const { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    const ColorBySpeedModule& GetColorBySpeedModule() const { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    const CollisionModule& GetCollisionModule() const { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    static void InitializeClass();
    static void CleanupClass();

private:
    // Both forms of SetParticles; cutRecords is null or records.
    void ReplaceParticles(const ScriptParticle* records, size_t count, ScriptParticle* cutRecords);
    // The shape module's mesh changed or went away.
    static void OnDidModifyMeshDelete(Object* receiver, int messageID, MessageData& data);
    static void OnDidModifyMesh(Object* receiver, int messageID, MessageData& data);
    // Both particle sets get the rotation axis and two accumulators, as script records carry.
    void EnableScriptRecordArrays();
    // The transform's pose (without scale) and its inverse, and its lossy scale.
    void ReadEmitterTransform();
    bool HasActiveGameObject() const;
    // An invisible system that may be regenerated drops its particles, notes the game time and
    // leaves the update list.
    void Cull();
    // What the system's job may read of its renderer, its shape's mesh and the physics scene,
    // taken now.
    void ReadRendererAndScene();

    friend class ParticleSystemDriver;

    ParticleArrays m_Particles;
    ParticleArrays m_StagedParticles;
    ParticleSystemSettings m_Settings;
    ParticleSystemRuntime m_Runtime;

    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    OwnedPtr<SizeModule, kMemParticles> m_SizeModule;
    OwnedPtr<RotationModule, kMemParticles> m_RotationModule;
    OwnedPtr<ColorModule, kMemParticles> m_ColorModule;
    OwnedPtr<UVModule, kMemParticles> m_UVModule;
    OwnedPtr<VelocityModule, kMemParticles> m_VelocityModule;
    OwnedPtr<ForceModule, kMemParticles> m_ForceModule;
    OwnedPtr<ExternalForcesModule, kMemParticles> m_ExternalForcesModule;
    OwnedPtr<ClampVelocityModule, kMemParticles> m_ClampVelocityModule;
    OwnedPtr<SizeBySpeedModule, kMemParticles> m_SizeBySpeedModule;
    OwnedPtr<RotationBySpeedModule, kMemParticles> m_RotationBySpeedModule;
    OwnedPtr<ColorBySpeedModule, kMemParticles> m_ColorBySpeedModule;
    OwnedPtr<CollisionModule, kMemParticles> m_CollisionModule;
    OwnedPtr<SubModule, kMemParticles> m_SubModule;

    SubEmitterFrame m_SubEmitterFrame;
    ParticleJobState m_JobState;
    int m_UpdateListIndex = -1;
};

void RegisterParticleSystemClass();
// The render manager waits for the particle jobs through this while installed.
void InstallParticleJobSync(bool installed);
