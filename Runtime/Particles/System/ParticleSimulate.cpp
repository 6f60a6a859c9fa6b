/*
 * Brings a system to a given time in one call, and uses that to restart, prewarm and cull it. A
 * restart clears the system, works out which last stretch of time still matters, walks only the
 * emission state up to its start and then steps the stretch itself. Simulating ends with the
 * system paused, so a caller that wants it to run on must call Play afterwards. Culling relies on
 * the same path: an invisible system drops its particles and remembers the time, and becoming
 * visible simulates it to where it would have been.
 */
#include "Runtime/Particles/System/ParticleSimulate.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleEmission.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The pre-roll's stop before the window's start.
constexpr float kPreRollEpsilon = 0.0001f;
// Sub-emitter chains are followed at most this deep.
constexpr int kMaxSubEmitterChain = 32;
// The most fixed steps one call simulates (400 s at the default step), and the most steps its
// emission pre-roll walks: a longer span is walked over its last whole loops only, where the
// emission repeats.
constexpr float kMostSimulatedSteps = 20000.0f;
// At the fallback step of 0.02 s this is 4000 s of emission.
constexpr float kMostPreRollSteps = 200000.0f;

float FixedStep()
{
    const TimeManager* const time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

float MaxStartLifetime(const ParticleSystem& system)
{
    return system.GetInitialModule().startLifetime.GetRange().maximum;
}

// Depth-first search in which chain holds the path from the root to this system. Lifetimes add up
// along the path: 5 s with a child of 2 s and a grandchild of 1 s gives 8. Without children the
// result is 0, not lifetime, so the caller has to take the larger of the two itself.
float MaxChainLifetime(const ParticleSystem& system, float lifetime, const ParticleSystem** chain, int depth)
{
    chain[depth] = &system;
    const SubModule& sub = system.GetSubModule();
    float longest = 0.0f;
    for (const PPtr<ParticleSystem>* slot : {&sub.subEmitterBirth, &sub.subEmitterBirth1, &sub.subEmitterCollision,
                                             &sub.subEmitterCollision1, &sub.subEmitterDeath, &sub.subEmitterDeath1})
    {
        const ParticleSystem* const child = *slot;
        // Only the current path is searched, so a child that two branches share is followed in
        // both.
        if (child == nullptr || std::find(chain, chain + depth + 1, child) != chain + depth + 1)
            continue;
        const float b = lifetime + MaxStartLifetime(*child);
        longest = std::fmax(longest, b);
        // The chain array has kMaxSubEmitterChain slots, so the recursion must stop before depth
        // reaches that number. The last child's own lifetime has already been counted above.
        if (depth + 1 < kMaxSubEmitterChain)
            longest = std::fmax(longest, MaxChainLifetime(*child, b, chain, depth + 1));
    }
    return longest;
}

// The seconds one call steps: at most the most fixed steps, the first cut told once per system.
float BoundedSimulationTime(ParticleSystem& system, float seconds)
{
    const float most = kMostSimulatedSteps * FixedStep();
    if (!(seconds > most))
        return seconds;
    ParticleSystemRuntime& runtime = system.GetRuntime();
    if (!runtime.longSimulationTold)
    {
        runtime.longSimulationTold = true;
        WarningStringObject(FormatString("ParticleSystem.Simulate: %g s of particle life are more than one call steps; the last %g s "
                                         "are simulated",
                                         seconds, most)
                                .c_str(),
                            &system);
    }
    return most;
}
}

float MaxSubEmitterLifetime(const ParticleSystem& system, float lifetime)
{
    const ParticleSystem* chain[kMaxSubEmitterChain];
    return MaxChainLifetime(system, lifetime, chain, 0);
}

void UpdateImmediate(ParticleSystem& system, float dt, bool fixedStep, ParticleUpdatePath path)
{
    // PrepareForUpdate reads this flag: outside a job it gives the sub-emitter event queue no
    // capacity.
    system.GetRuntime().inJob = false;
    system.PrepareForUpdate(dt);
    UpdateSystem(system, dt, fixedStep, 0, path);
    system.FinishUpdate();
}

bool ComputeSimulationWindow(ParticleSystem& system, float& window, float t)
{
    const ParticleSystemSettings& settings = system.GetSettings();
    ParticleSystemRuntime& runtime = system.GetRuntime();
    const float step = FixedStep();
    const float lifetime = MaxStartLifetime(system);
    const float length = settings.lengthInSec;
    if (!settings.looping && lifetime + length < t)
        return false;
    const float chain = system.GetSubModule().GetEnabled() ? MaxSubEmitterLifetime(system, lifetime) : 0.0f;
    const float longest = std::fmax(chain, lifetime);
    const float remainder = std::fmod(t, step);
    // Start and window always add up to t here. With t 12.01, a step of 0.02 and a longest life of
    // 5, the remainder is 0.01, the window 5.01 and the start 7; in a loop of 5 s the playback
    // time becomes 2.
    window = longest + remainder;
    float start = t - longest - remainder;
    float sign = 1.0f;
    float span;
    if (!settings.prewarm)
    {
        // Nothing exists before the restart, so with t 3 and a longest life of 5 the window
        // shrinks to 3, the start becomes 0 and there is no emission to pre-roll.
        window = std::fmin(window, t);
        start = std::fmax(start, 0.0f);
        span = start;
    }
    else
    {
        // A prewarmed system may start before zero. With t 0, a life of 7 and a loop of 5, start
        // is -7 and span 7; adding loops brings start to 3, and the pre-roll walks from 3 to 10.
        sign = start < 0.0f ? -1.0f : 1.0f;
        span = std::fabs(start);
        if (span / length > kMostPreRollSteps)
        {
            const float phase = std::fmod(start, length);
            start = phase < 0.0f ? phase + length : 0.0f;
        }
        while (start < 0.0f)
            start += length;
    }
    runtime.time = std::fmod(start, length);
    // A large float swallows a small step: near 1000000 neighbouring floats are 0.0625 apart, so
    // adding 0.02 changes nothing and the pre-roll loop below would never end.
    if (!(start + step > start) || !((start + span) + step > start + span))
    {
        ErrorStringObject("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.",
                          &system);
        return false;
    }
    EmissionState preRoll;
    float first = start;
    if (span / step > kMostPreRollSteps)
    {
        // With a step of 0.02 and a loop of 7 s, 571 whole loops fit into 4000 s, so the last 3997
        // s are walked. A loop longer than the limit gives zero loops, and the last 4000 s are
        // walked instead.
        const float loops = std::floor(kMostPreRollSteps * step / length);
        first = start + span - (loops >= 1.0f ? loops * length : kMostPreRollSteps * step);
    }
    // The epsilon keeps a rounding error just below the end from adding one more step.
    for (float x = first; x + kPreRollEpsilon < start + span; x += step)
    {
        int rateCount = 0;
        // The counts are thrown away; only the state left in preRoll matters. Both times are
        // wrapped, so a step over the loop's end goes from 4.99 to 0.01 in a loop of 5 s.
        SystemEmitCount(system, preRoll, rateCount, Vector3f::zero, std::fmod(x, length), std::fmod(x + step, length), step);
    }
    const float a = preRoll.accumulator;
    // A start before zero mirrors the fraction: 0.3 becomes 0.7, plus the epsilon.
    runtime.emissionState.accumulator = (sign > 0.0f ? a : 1.0f - a) + kPreRollEpsilon;
    return true;
}

void ParticleSystem::Simulate(float t, bool restart)
{
    if (!std::isfinite(t))
    {
        ErrorStringObject(FormatString("ParticleSystem.Simulate: %g is no finite number of seconds", t).c_str(), this);
        return;
    }
    if (!restart)
    {
        m_Runtime.playing = true;
        UpdateImmediate(*this, BoundedSimulationTime(*this, t), true);
    }
    else
    {
        m_InitialModule.Reseed(m_Settings);
        m_ShapeModule.Reseed(m_Settings);
        // Both flags must be set before the two calls below: stopEmitting makes Clear end
        // playback, and stopped makes Play take its restart branch. Play gets false because a
        // prewarm from there would call Simulate again without end.
        m_Runtime.stopped = true;
        m_Runtime.stopEmitting = true;
        Clear(true);
        Play(false);
        if (m_Runtime.delayRemaining > 0.0f)
        {
            // A delay of 2 with t 3 leaves no delay and 1 s to simulate; with t 0.5 it leaves 1.5
            // s of delay and nothing to simulate.
            const float delay = m_Runtime.delayRemaining;
            m_Runtime.delayRemaining = std::fmax(delay - t, 0.0f);
            t = delay > t ? 0.0f : t - delay;
        }
        float window = 0.0f;
        if (!ComputeSimulationWindow(*this, window, t))
        {
            m_Runtime.stopped = true;
            m_Runtime.stopEmitting = true;
            Clear(true);
            return;
        }
        UpdateImmediate(*this, BoundedSimulationTime(*this, window), true,
                        IsProceduralAllowed(*this) ? ParticleUpdatePath::kProcedural : ParticleUpdatePath::kStepped);
    }
    // The same state as after Pause. As stopped is false, the next Play goes on from here instead
    // of restarting.
    m_Runtime.playing = false;
    m_Runtime.stopped = false;
    RemoveFromUpdateList();
}

void Prewarm(ParticleSystem& system)
{
    if (system.GetSettings().prewarm && system.GetSettings().looping)
        system.Simulate(0.0f, true);
}

void ParticleSystem::OnBecameInvisible()
{
    const ParticleSystemRenderer* const renderer = GetRenderer();
    // Only a system on the procedural path is culled, because its particles can be rebuilt later
    // from the time alone.
    if (renderer == nullptr || renderer->GetSceneHandle() == -1 || m_Runtime.culled || !IsProceduralAllowed(*this))
        return;
    if (!IsGameWorldPlaying())
        return;
    m_Runtime.culled = true;
    Cull();
}

void ParticleSystem::Cull()
{
    // stopEmitting is false for a system that still emits, so this Clear leaves playing set, and
    // OnBecameVisible can tell that it has to resume.
    Clear(false);
    const TimeManager* const time = GetTimeManagerPtr();
    m_Runtime.culledAtTime = time != nullptr ? time->GetCurTime() : 0.0;
    RemoveFromUpdateList();
}

void ParticleSystem::OnBecameVisible()
{
    if (!m_Runtime.culled)
        return;
    // Reset before Simulate and Play, since Play would cull a system again that still carries the
    // flag.
    m_Runtime.culled = false;
    if (m_Runtime.stopEmitting || !m_Runtime.playing || !IsGameWorldPlaying() || !IsProceduralAllowed(*this))
        return;
    const TimeManager* const time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetCurTime() : m_Runtime.culledAtTime;
    // A system culled 2 s into its loop after 3 loops of 5 s and seen again 10 s later is
    // simulated to 2 + 15 + 10 = 27 s.
    const float target = m_Runtime.time + static_cast<float>(m_Runtime.loopCount) * m_Settings.lengthInSec +
                         static_cast<float>(now - m_Runtime.culledAtTime);
    Simulate(target, true);
    Play(true);
}
