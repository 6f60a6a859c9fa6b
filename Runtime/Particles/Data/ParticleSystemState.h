#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/Data/SubEmitterKind.h"
#include "Runtime/Particles/Data/ParticleConsistency.h"
#include "Runtime/Utilities/dynamic_array.h"

// Where a system's particles are simulated: in its local space, moving with its transform, or in
// world space. Kept as the settings' flag, so every number but local reads back as world.
enum ParticleSystemSimulationSpace : int
{
    kParticleSimulationLocal = 0,
    kParticleSimulationWorld = 1
};

// The serialized settings of a particle system, with their consistency rules.
struct ParticleSystemSettings
{
    float lengthInSec = 5.0f;  // the loop's length in seconds, [0.1, 100000]
    float startDelay = 0.0f;   // seconds before a restarted system steps, at least 0
    float speed = 1.0f;        // playback speed, at least 0
    uint32_t randomSeed = 0;   // 0 draws a new seed at every restart
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    // Particles are simulated in the system's local space and move with its transform; false
    // simulates them in world space.
    bool moveWithTransform = true;

    void CheckConsistency()
    {
        lengthInSec = ClampSetting(lengthInSec, 0.1f, 100000.0f);
        startDelay = AtLeastSetting(startDelay, 0.0f);
        speed = AtLeastSetting(speed, 0.0f);
    }

    // Written straight into the component's root.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
        transfer.Align();
    }
};

// The rate counting's carry from step to step; zeroed on restart.
struct EmissionState
{
    float interval = 0.0f;     // 1 / the amount owed in the last counted step (1 below 0.0001)
    float accumulator = 0.0f;  // the fraction of a particle owed, 0..1
};

// A burst for a sub-emitter, made inside a system's job and emitted when the system finishes.
struct SubEmitterEvent
{
    EmissionState state;       // after counting: the rate's spacing and carry
    Vector3f position;         // of the emitting particle, world space
    Vector3f velocity;         // of the emitting particle, world space, units per second
    SubEmitterKind kind = kSubEmitterBirth;
    int subEmitterIndex = 0;   // within its kind, 0 or 1
    int count = 0;             // particles to emit
    int rateCount = 0;         // of which the rate made the first ones
    float dt = 0.0f;           // seconds of the step that made it
    float t0 = 0.0f;           // seconds into the sub-emitter's loop
    float age = 0.0f;          // seconds since it was queued
};

// A run of particles emitted together in one step and replayed at once by the procedural path:
// count particles born at emissionTime, the first of age firstAge, the first spacedCount of
// them (the rate's) a further spacingInterval apart from spacingOffset on (the accumulator).
struct EmissionBatch
{
    float emissionTime = 0.0f;    // seconds into the loop
    float firstAge = 0.0f;        // seconds
    float spacingOffset = 0.0f;   // intervals, added to each spaced particle's index
    float spacingInterval = 0.0f; // seconds
    int count = 0;
    int spacedCount = 0;
};

// The playback state of a particle system; not serialized.
struct ParticleSystemRuntime
{
    ParticleSystemRuntime()
    {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }

    float accumulatedTime = 0.0f;  // seconds of frame time not yet stepped
    float delayRemaining = 0.0f;   // seconds of start delay still to wait

    bool playing = false;
    bool stopped = true;           // the next play restarts from time 0
    bool stopEmitting = false;
    bool isSubEmitter = false;     // driven by another system: play requests are refused
    bool inJob = false;
    bool proceduralEligible = true;
    bool proceduralInvalidated = false;
    bool culled = false;

    int raycastBudgetInJob = 0;
    int nextRaycastIndex = 0;
    double culledAtTime = 0.0;
    int loopCount = 0;

    // The emitter's transform without scale, and its inverse, as of the last update.
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity = Vector3f::zero;            // units per second
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);   // the transform's lossy scale

    Vector3f boundsMin = Vector3f::zero;
    Vector3f boundsMax = Vector3f::zero;

    // What the system's job reads of its renderer and of the physics scene, taken on the main
    // thread before the job starts: the job reads no component and no scene.
    bool rendererStretched = false;      // drawn as stretched quads
    float rendererVelocityScale = 0.0f;  // seconds: the stretched tail's share of the velocity
    float rendererLengthScale = 0.0f;    // the stretched tail's share of the size, no unit
    Vector3f sceneGravity = Vector3f::zero;  // world space, units per second squared

    // Seconds of frame time an update dropped at its step cap, told once on the main thread.
    float droppedStepTime = 0.0f;
    bool droppedStepTimeTold = false;
    // A one-call simulation cut to its most fixed steps, told once.
    bool longSimulationTold = false;

    float maxScriptSize = 0.0f;  // units, the largest size a script gave a particle
    float time = 0.0f;           // seconds into the current loop, 0..lengthInSec

    EmissionState emissionState;
    // The procedural path's record of emission: one batch per step that emitted.
    dynamic_array<EmissionBatch> emissionBatches{kMemParticles};

    // Bursts for sub-emitters queued by the system's job; its capacity is fixed in the frame's
    // preparation and further bursts of the frame are dropped.
    dynamic_array<SubEmitterEvent> subEmitterEvents{kMemTempAlloc};
    size_t subEmitterEventCapacity = 0;
};
