#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ParticleTestSupport.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSimulate.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
using ParticleTests::FixedGravityPhysics;
using ParticleTests::PhysicsScope;

// A curve from a at time 0 to b at time 1, a straight line.
void SetLine(MinMaxCurve& curve, AnimationCurve& keys, float a, float b)
{
    Keyframe line[2] = {Keyframe(0.0f, a), Keyframe(1.0f, b)};
    line[0].outSlope = line[1].inSlope = b - a;
    line[0].inSlope = line[1].outSlope = b - a;
    keys.AssignKeys(line, line + 2);
    curve.Rebuild();
}

// A looping system of duration 5 with a seed, a start lifetime (seconds), a start speed (units
// per second) and a rate (particles a second), without a shape and with room for 100,000.
ParticleSystem& SeededSystem(ParticleSystem& system, uint32_t seed, float lifetime, float speed, float rate)
{
    system.GetSettings().lengthInSec = 5.0f;
    system.GetSettings().randomSeed = seed;
    system.GetInitialModule().startLifetime.SetScalar(lifetime);
    system.GetInitialModule().startSpeed.SetScalar(speed);
    system.GetInitialModule().maxNumParticles = 100000;
    system.GetEmissionModule().rate.SetScalar(rate);
    system.GetShapeModule().SetEnabled(false);
    return system;
}

// One particle's state, as the comparison reads it.
struct ParticleState
{
    float age;  // seconds
    Vector3f position;
    Vector3f velocity;  // velocity + moduleVelocity, units per second
    float rotation;     // radians
};

std::vector<ParticleState> StatesByAge(const ParticleSystem& system)
{
    const ParticleArrays& particles = system.GetParticles();
    std::vector<ParticleState> states;
    for (size_t i = 0; i < particles.count(); ++i)
    {
        states.push_back({particles.startLifetime[i] - particles.lifetime[i], particles.position[i],
                          particles.velocity[i] + particles.moduleVelocity[i], particles.rotation[i]});
    }
    std::sort(states.begin(), states.end(), [](const ParticleState& a, const ParticleState& b) { return a.age < b.age; });
    return states;
}

// A system of the comparison: how it is set up and how far it is simulated.
struct ProceduralCase
{
    const char* name;
    float seconds;
    std::function<void(ParticleSystem&)> setUp;
};

// The stated tolerance of the procedural result against the stepped one of the same system in
// fixed steps of 0.02 s: the stepped path integrates with one rectangle per step, the
// procedural one in closed form, so positions, velocities and rotations differ by at most a
// step's share of the travel. Per particle: |position difference| <= 0.02 units + 1% of the
// distance travelled + the travel of one step (0.02 s) at the particle's speed; |velocity
// difference| <= 0.02 units per second + 1% of the speed;
// |rotation difference| <= 0.02 radians + 1% of the angle turned; ages agree within 0.0001 s.
constexpr float kAbsolute = 0.02f;
constexpr float kRelative = 0.01f;
constexpr float kAgeTolerance = 0.0001f;
constexpr float kStep = 0.02f;  // seconds

class ParticleProceduralTest : public ParticleTests::ParticleSystemTest
{
protected:
    ParticleProceduralTest() : m_Physics(Vector3f(0.0f, -9.81f, 0.0f)), m_Scope(m_Physics) {}

    // Lifetime 4.01, speed 2, rate 50 a second.
    ParticleSystem& CaseSystem(const ProceduralCase& c, bool procedural)
    {
        ParticleSystem& system = SeededSystem(NewSystem(), 77, 4.01f, 2.0f, 50.0f);
        c.setUp(system);
        system.GetRuntime().proceduralEligible = procedural && ComputeProceduralEligible(system);
        return system;
    }

    FixedGravityPhysics m_Physics;
    PhysicsScope m_Scope;
};

const ProceduralCase kCases[] = {
    {"constant velocity", 3.0f,
     [](ParticleSystem& s) {
         VelocityModule& v = s.GetVelocityModule();
         v.SetEnabled(true);
         v.x.SetScalar(1.0f);
         v.y.SetScalar(0.5f);
         v.z.SetScalar(-0.25f);
     }},
    {"curve velocity", 3.0f,
     [](ParticleSystem& s) {
         VelocityModule& v = s.GetVelocityModule();
         v.SetEnabled(true);
         v.x.SetState(kMinMaxCurveCurve);
         SetLine(v.x, v.x.maxCurve, 0.0f, 2.0f);
         v.y.SetScalar(0.0f);
         v.z.SetScalar(0.0f);
     }},
    {"two-curve velocity", 3.0f,
     [](ParticleSystem& s) {
         VelocityModule& v = s.GetVelocityModule();
         v.SetEnabled(true);
         v.x.SetState(kMinMaxCurveRandomBetweenCurves);
         SetLine(v.x, v.x.minCurve, -1.0f, 1.0f);
         SetLine(v.x, v.x.maxCurve, 1.0f, 3.0f);
         v.y.SetState(kMinMaxCurveRandomBetweenCurves);
         SetLine(v.y, v.y.minCurve, 0.0f, -2.0f);
         SetLine(v.y, v.y.maxCurve, 0.5f, 0.5f);
         v.z.SetScalar(0.0f);
     }},
    {"force", 3.0f,
     [](ParticleSystem& s) {
         ForceModule& f = s.GetForceModule();
         f.SetEnabled(true);
         f.x.SetScalar(0.0f);
         f.y.SetState(kMinMaxCurveCurve);
         SetLine(f.y, f.y.maxCurve, 2.0f, -2.0f);
         f.z.SetScalar(-1.0f);
     }},
    {"rotation", 3.0f,
     [](ParticleSystem& s) {
         RotationModule& r = s.GetRotationModule();
         r.SetEnabled(true);
         r.curve.SetState(kMinMaxCurveRandomBetweenCurves);
         SetLine(r.curve, r.curve.minCurve, 1.0f, 2.0f);
         SetLine(r.curve, r.curve.maxCurve, 3.0f, -1.0f);
     }},
    {"velocity and force in world space under a turned emitter", 3.0f,
     [](ParticleSystem& s) {
         s.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.0f));
         VelocityModule& v = s.GetVelocityModule();
         v.SetEnabled(true);
         v.inWorldSpace = true;
         v.x.SetScalar(1.5f);
         v.y.SetScalar(0.0f);
         v.z.SetScalar(0.0f);
         ForceModule& f = s.GetForceModule();
         f.SetEnabled(true);
         f.inWorldSpace = true;
         f.x.SetScalar(0.0f);
         f.y.SetScalar(0.0f);
         f.z.SetScalar(-2.0f);
     }},
    {"gravity", 3.0f, [](ParticleSystem& s) { s.SetGravityModifier(1.0f); }},
    {"looping", 12.0f,
     [](ParticleSystem& s) {
         s.GetVelocityModule().SetEnabled(true);
         s.GetVelocityModule().y.SetScalar(1.0f);
         s.SetGravityModifier(0.5f);
     }},
    {"one-shot", 2.5f,
     [](ParticleSystem& s) {
         s.GetSettings().looping = false;
         s.GetSettings().lengthInSec = 3.0f;
         s.GetForceModule().SetEnabled(true);
         s.GetForceModule().x.SetScalar(1.5f);
     }},
};

TEST_F(ParticleProceduralTest, TheProceduralSimulationMatchesTheSteppedOneWithinTheStatedTolerance)
{
    for (const ProceduralCase& c : kCases)
    {
        ParticleSystem& procedural = CaseSystem(c, true);
        ParticleSystem& stepped = CaseSystem(c, false);
        procedural.Simulate(c.seconds, true);
        stepped.Simulate(c.seconds, true);
        EXPECT_FALSE(procedural.GetRuntime().emissionBatches.empty()) << c.name << ": recorded";
        EXPECT_TRUE(stepped.GetRuntime().emissionBatches.empty()) << c.name << ": stepped";
        EXPECT_FLOAT_EQ(stepped.GetRuntime().time, procedural.GetRuntime().time) << c.name;
        const std::vector<ParticleState> a = StatesByAge(procedural);
        const std::vector<ParticleState> b = StatesByAge(stepped);
        ASSERT_EQ(b.size(), a.size()) << c.name;
        ASSERT_GT(a.size(), 100u) << c.name;
        for (size_t i = 0; i < a.size(); ++i)
        {
            const std::string where = std::string(c.name) + " #" + std::to_string(i);
            EXPECT_NEAR(b[i].age, a[i].age, kAgeTolerance) << where;
            const float travelled = Magnitude(b[i].position);
            EXPECT_LE(Magnitude(a[i].position - b[i].position), kAbsolute + kRelative * travelled + kStep * Magnitude(b[i].velocity))
                << where;
            EXPECT_LE(Magnitude(a[i].velocity - b[i].velocity), kAbsolute + kRelative * Magnitude(b[i].velocity)) << where;
            EXPECT_LE(std::fabs(a[i].rotation - b[i].rotation), kAbsolute + kRelative * std::fabs(b[i].rotation)) << where;
        }
    }
}

TEST_F(ParticleProceduralTest, TheAnalyticBoundsHoldEveryParticleOfTheSteppedResultAndReachTheRenderer)
{
    for (const ProceduralCase& c : kCases)
    {
        for (const bool shaped : {false, true})
        {
            const auto setUp = [&](ParticleSystem& system) {
                c.setUp(system);
                system.GetShapeModule().SetEnabled(shaped);
            };
            const ProceduralCase shapedCase{c.name, c.seconds, setUp};
            ParticleSystem& procedural = CaseSystem(shapedCase, true);
            ParticleSystem& stepped = CaseSystem(shapedCase, false);
            procedural.Simulate(c.seconds, true);
            stepped.Simulate(c.seconds, true);
            const Vector3f minimum = procedural.GetRuntime().boundsMin;
            const Vector3f maximum = procedural.GetRuntime().boundsMax;
            const ParticleArrays& particles = stepped.GetParticles();
            ASSERT_GT(particles.count(), 0u) << c.name;
            for (size_t i = 0; i < particles.count(); ++i)
            {
                for (int axis = 0; axis < 3; ++axis)
                {
                    EXPECT_LE(minimum[axis], particles.position[i][axis]) << c.name << " shaped " << shaped << " axis " << axis;
                    EXPECT_GE(maximum[axis], particles.position[i][axis]) << c.name << " shaped " << shaped << " axis " << axis;
                }
            }
            // The renderer culls by the same box.
            const AABB& culled = procedural.GetRenderer()->GetParticleBounds();
            EXPECT_NEAR(0.0f, Magnitude(culled.GetMin() - minimum), 1e-4f) << c.name;
            EXPECT_NEAR(0.0f, Magnitude(culled.GetMax() - maximum), 1e-4f) << c.name;
        }
    }
}

TEST_F(ParticleProceduralTest, TheAnalyticBoxIsTheLifetimesReachUnderGravityAndTheModules)
{
    const ProceduralCase plain{"plain", 1.0f, [](ParticleSystem& s) {
                                   s.SetGravityModifier(1.0f);
                                   s.GetVelocityModule().SetEnabled(true);
                                   s.GetVelocityModule().x.SetScalar(-1.0f);
                                   s.GetVelocityModule().y.SetScalar(0.0f);
                                   s.GetVelocityModule().z.SetScalar(0.0f);
                               }};
    ParticleSystem& system = CaseSystem(plain, true);
    system.Simulate(1.0f, true);
    // Lifetime 4.01 at speed 2 along z; gravity 9.81 down; velocity -1 along x; margin 0.71.
    const float lifetime = 4.01f;
    const float margin = 0.71f;
    EXPECT_NEAR(-lifetime - margin, system.GetRuntime().boundsMin.x, 1e-3f);
    EXPECT_NEAR(margin, system.GetRuntime().boundsMax.x, 1e-3f);
    EXPECT_NEAR(-0.5f * 9.81f * lifetime * lifetime - margin, system.GetRuntime().boundsMin.y, 1e-2f);
    EXPECT_NEAR(margin, system.GetRuntime().boundsMax.y, 1e-3f);
    EXPECT_NEAR(-margin, system.GetRuntime().boundsMin.z, 1e-3f);
    EXPECT_NEAR(2.0f * lifetime + margin, system.GetRuntime().boundsMax.z, 1e-3f);
}

TEST_F(ParticleProceduralTest, AScriptChangeOrASubEmitterRoleMakesTheSystemStepAgain)
{
    const ProceduralCase plain{"plain", 1.0f, [](ParticleSystem&) {}};
    ParticleSystem& system = CaseSystem(plain, true);
    system.GetRenderer()->SetSceneHandle(0);
    system.Play(false);
    system.SetStartSpeed(3.0f);
    EXPECT_TRUE(system.GetRuntime().proceduralInvalidated);
    EXPECT_FALSE(IsProceduralAllowed(system));
    // The invalidated system is not culled: it steps on.
    system.OnBecameInvisible();
    EXPECT_FALSE(system.GetRuntime().culled);
    system.GetRenderer()->SetSceneHandle(-1);

    ParticleSystem& child = CaseSystem(plain, true);
    EmissionModule& childEmission = child.GetEmissionModule();
    childEmission.m_BurstCount = 1;
    childEmission.burstTimes[0] = 0.0f;
    childEmission.burstCounts[0] = 3;
    ParticleSystem& parent = CaseSystem(plain, false);
    parent.GetInitialModule().startLifetime.SetScalar(0.1f);
    parent.GetSubModule().SetEnabled(true);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    parent.Simulate(0.5f, false);
    EXPECT_TRUE(child.GetRuntime().proceduralInvalidated);
    EXPECT_FALSE(IsProceduralAllowed(child));
    // Its particles come from the parent and cannot be regenerated: out of sight it is not
    // culled, and it keeps them.
    child.GetRenderer()->SetSceneHandle(0);
    const auto held = [&child] { return child.GetParticles().count() + child.GetStagedParticles().count(); };
    const size_t before = held();
    ASSERT_GT(before, 0u);
    child.OnBecameInvisible();
    EXPECT_FALSE(child.GetRuntime().culled);
    EXPECT_EQ(before, held());
    child.GetRenderer()->SetSceneHandle(-1);
}

// A curve of eleven keys from 0 to 1: ten segments, more than the integrals take.
void SetManyKeys(MinMaxCurve& curve)
{
    std::vector<Keyframe> keys;
    for (int k = 0; k <= 10; ++k)
        keys.push_back(Keyframe(0.1f * static_cast<float>(k), static_cast<float>(k % 3)));
    curve.maxCurve.AssignKeys(keys.data(), keys.data() + keys.size());
    curve.SetState(kMinMaxCurveCurve);
    curve.Rebuild();
}

// One condition of the procedural path's list, and whether a system that meets all the others is
// still eligible with it.
struct EligibilityCase
{
    const char* name;
    std::function<void(ParticleSystem&)> change;
    bool eligible;
};

const EligibilityCase kEligibilityCases[] = {
    {"as made", [](ParticleSystem&) {}, true},
    {"world simulation space", [](ParticleSystem& s) { s.GetSettings().moveWithTransform = false; }, false},
    {"start lifetime on a curve", [](ParticleSystem& s) { s.GetInitialModule().startLifetime.SetState(kMinMaxCurveCurve); }, true},
    {"random start lifetime between constants",
     [](ParticleSystem& s) { s.GetInitialModule().startLifetime.SetState(kMinMaxCurveRandomBetweenScalars); }, false},
    {"random start lifetime between curves",
     [](ParticleSystem& s) { s.GetInitialModule().startLifetime.SetState(kMinMaxCurveRandomBetweenCurves); }, false},
    {"emission by distance", [](ParticleSystem& s) { s.GetEmissionModule().m_Type = EmissionModule::Type::kDistance; }, false},
    {"external forces", [](ParticleSystem& s) { s.GetExternalForcesModule().SetEnabled(true); }, false},
    {"velocity limit", [](ParticleSystem& s) { s.GetClampVelocityModule().SetEnabled(true); }, false},
    {"rotation by speed", [](ParticleSystem& s) { s.GetRotationBySpeedModule().SetEnabled(true); }, false},
    {"collision", [](ParticleSystem& s) { s.GetCollisionModule().SetEnabled(true); }, false},
    {"sub-emitters", [](ParticleSystem& s) { s.GetSubModule().SetEnabled(true); }, false},
    {"rotation", [](ParticleSystem& s) { s.GetRotationModule().SetEnabled(true); }, true},
    {"rotation of ten segments",
     [](ParticleSystem& s) {
         s.GetRotationModule().SetEnabled(true);
         SetManyKeys(s.GetRotationModule().curve);
     },
     false},
    {"velocity", [](ParticleSystem& s) { s.GetVelocityModule().SetEnabled(true); }, true},
    {"velocity of ten segments along z",
     [](ParticleSystem& s) {
         s.GetVelocityModule().SetEnabled(true);
         SetManyKeys(s.GetVelocityModule().z);
     },
     false},
    {"force", [](ParticleSystem& s) { s.GetForceModule().SetEnabled(true); }, true},
    {"force of ten segments along x",
     [](ParticleSystem& s) {
         s.GetForceModule().SetEnabled(true);
         SetManyKeys(s.GetForceModule().x);
     },
     false},
    {"force drawn anew every step",
     [](ParticleSystem& s) {
         s.GetForceModule().SetEnabled(true);
         s.GetForceModule().randomizePerFrame = true;
     },
     false},
    {"disabled modules that could not be integrated",
     [](ParticleSystem& s) {
         SetManyKeys(s.GetRotationModule().curve);
         SetManyKeys(s.GetVelocityModule().y);
         s.GetForceModule().randomizePerFrame = true;
     },
     true},
};

// Each condition of the list on its own, as the read of the system's bytes finds it: the flag is
// recomputed by every read, whatever it was before.
TEST_F(ParticleProceduralTest, EveryConditionOfTheListDecidesEligibilityAsTheSystemIsRead)
{
    for (const EligibilityCase& c : kEligibilityCases)
    {
        ParticleSystem& written = SeededSystem(NewSystem(), 3, 2.0f, 1.0f, 10.0f);
        c.change(written);
        EXPECT_EQ(c.eligible, ComputeProceduralEligible(written)) << c.name;
        ParticleSystem& read = NewSystem("Read");
        read.GetRuntime().proceduralEligible = !c.eligible;
        ReadObject(read, WriteObject(written));
        EXPECT_EQ(c.eligible, read.GetRuntime().proceduralEligible) << c.name;
        EXPECT_EQ(c.eligible, IsProceduralAllowed(read)) << c.name;
        // A stretched renderer keeps even an eligible system stepping.
        read.GetRenderer()->SetRenderMode(kParticleRenderStretched);
        EXPECT_FALSE(IsProceduralAllowed(read)) << c.name;
    }
}

// One second at 50 a second in fixed steps of 0.02 s: one particle and one batch a step, each
// batch as old as the steps after it, until the particle limit leaves no room.
TEST_F(ParticleProceduralTest, EachStepRecordsOneBatchUntilTheLimitLeavesNoRoom)
{
    ASSERT_FLOAT_EQ(kStep, GetTimeManager().GetFixedDeltaTime());
    const ProceduralCase plain{"plain", 1.0f, [](ParticleSystem&) {}};
    ParticleSystem& system = CaseSystem(plain, true);
    system.Simulate(1.0f, true);
    const dynamic_array<EmissionBatch>& batches = system.GetRuntime().emissionBatches;
    ASSERT_EQ(50u, batches.size());
    EXPECT_EQ(50u, system.GetParticles().count());
    for (size_t k = 0; k < batches.size(); ++k)
    {
        EXPECT_EQ(1, batches[k].count) << k;
        EXPECT_EQ(1, batches[k].spacedCount) << k;
        EXPECT_NEAR(kStep * static_cast<float>(batches.size() - 1 - k), batches[k].firstAge, 1e-4f) << k;
        EXPECT_NEAR(kStep * static_cast<float>(k + 1), batches[k].emissionTime, 1e-4f) << k;
        EXPECT_NEAR(kStep, batches[k].spacingInterval, 1e-6f) << k;
    }

    ParticleSystem& limited = CaseSystem(plain, true);
    limited.GetInitialModule().maxNumParticles = 10;
    limited.Simulate(1.0f, true);
    ASSERT_EQ(10u, limited.GetRuntime().emissionBatches.size());
    ASSERT_EQ(10u, limited.GetParticles().count());
    // The first ten steps' particles, the oldest.
    EXPECT_NEAR(kStep * 40.0f, limited.GetRuntime().emissionBatches.back().firstAge, 1e-4f);
    for (size_t i = 0; i < limited.GetParticles().count(); ++i)
        EXPECT_GE(limited.GetParticles().startLifetime[i] - limited.GetParticles().lifetime[i], kStep * 40.0f - 1e-3f) << i;
}

// Play on a system that is culled and may be regenerated keeps it culled and off the update
// list; seen again it shows the population of the time it was away.
TEST_F(ParticleProceduralTest, PlayOnACulledSystemKeepsItCulledUntilItIsSeen)
{
    const ProceduralCase plain{"plain", 1.0f, [](ParticleSystem&) {}};
    ParticleSystem& system = CaseSystem(plain, true);
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    renderer.SetSceneHandle(0);
    system.Play(false);
    for (int frame = 0; frame < 10; ++frame)
        Frame(system, 0.025f);
    renderer.RendererBecameInvisible();
    ASSERT_TRUE(system.GetRuntime().culled);
    for (int frame = 0; frame < 40; ++frame)
        Frame(system, 0.025f);

    system.Stop();
    GetTimeManager().Update();
    const double before = GetTimeManager().GetCurTime();
    system.Play(true);
    EXPECT_TRUE(system.GetRuntime().culled);
    EXPECT_FALSE(system.IsInUpdateList());
    EXPECT_EQ(0u, system.GetParticles().count());
    EXPECT_DOUBLE_EQ(before, system.GetRuntime().culledAtTime);

    for (int frame = 0; frame < 120; ++frame)
        GetTimeManager().Update();
    renderer.RendererBecameVisible();
    EXPECT_FALSE(system.GetRuntime().culled);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsInUpdateList());
    // Three seconds away from a restart at 50 a second.
    EXPECT_NEAR(150.0, static_cast<double>(system.GetParticles().count()), 3.0);
    renderer.SetSceneHandle(-1);
}

// 400 s of a looping system of duration 5 whose particles live 300 s: the simulation in one call
// ends where 400 s of steps end, with the same particles.
class ParticleLongSimulateTest : public ParticleTests::ParticleSystemTest
{
protected:
    ParticleSystem& LongLivedSystem(bool procedural)
    {
        ParticleSystem& system = SeededSystem(NewSystem(), 5, 300.0f, 1.0f, 2.0f);
        system.GetRuntime().proceduralEligible = procedural;
        return system;
    }
};

TEST_F(ParticleLongSimulateTest, FourHundredSecondsInOneCallEndAtTheLoopTimeWithTheParticlesOfEveryStep)
{
    ParticleSystem& everyStep = LongLivedSystem(false);
    everyStep.Play(false);
    everyStep.Simulate(400.0f, false);
    const std::vector<ParticleState> reference = StatesByAge(everyStep);
    // Born over the last 300 s at 2 a second.
    ASSERT_NEAR(600.0, static_cast<double>(reference.size()), 2.0);
    for (const bool procedural : {false, true})
    {
        ParticleSystem& system = LongLivedSystem(procedural);
        system.Simulate(400.0f, true);
        EXPECT_EQ(procedural, !system.GetRuntime().emissionBatches.empty()) << procedural;
        const float loopTime = system.GetRuntime().time;
        EXPECT_NEAR(0.0f, std::fmin(loopTime, 5.0f - loopTime), 1e-2f) << procedural;
        const std::vector<ParticleState> states = StatesByAge(system);
        // The same population within one emission interval (0.5 s): the restart pre-rolls the
        // emission over the first 100 s rather than stepping it, so its phase may differ.
        ASSERT_NEAR(static_cast<double>(reference.size()), static_cast<double>(states.size()), 1.0) << procedural;
        EXPECT_NEAR(reference.back().age, states.back().age, 0.51f) << procedural;
        EXPECT_GT(states.back().age, 299.4f) << procedural;
        EXPECT_NEAR(states.back().age, states.back().position.z, 0.01f) << procedural;
        EXPECT_NEAR(reference.front().age, states.front().age, 0.51f) << procedural;
    }
}

// Frames of a playback speed no frame needs: the update drops what is beyond its steps and says
// so once.
TEST_F(ParticleLongSimulateTest, AFrameBeyondTheStepCapSaysWhatItDropped)
{
    ParticleSystem& system = LongLivedSystem(false);
    system.GetSettings().speed = 20000.0f;
    system.Play(false);
    LogCapture capture;
    for (int frame = 0; frame < 2; ++frame)
    {
        system.GetRuntime().inJob = false;
        system.PrepareForUpdate(0.025f);
        UpdateSystem(system, 0.025f, false, 0);
        system.FinishUpdate();
    }
    EXPECT_NE(std::string::npos, capture.Text().find("Particle system update dropped"));
    EXPECT_EQ(capture.Text().find("Particle system update dropped"), capture.Text().rfind("Particle system update dropped"));
}
}
