/*
 * Steps small particle systems by hand and checks what the velocity, force, speed limit, wind,
 * rotation and by-speed modules do to the particle arrays. A test places particles with known
 * velocities, switches on the modules it needs, runs a frame of fixed length and reads velocity,
 * position or rotation back. Emission is off, so particle i stays the one made from record i. Wind
 * tests also have to prepare zone records before the frame and release them after it; the by-speed
 * size test calls its module directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
using ParticleTests::MakeRecord;

constexpr float kStep = 0.025f;

// Systems of still particles that emit nothing, stepped by hand in steps of 0.025 s.
class MotionModuleTest : public ParticleTests::ParticleSystemTest
{
protected:
    ~MotionModuleTest() override
    {
        // Systems find the zones by themselves, without being handed them, so a zone left behind
        // could act on the systems of a later test.
        for (Tamso::GameObject* zone : m_Zones)
            DestroyObjectWithChecks(zone);
    }

    // Makes one particle for each velocity, all at the same position. The velocities need not be
    // zero; still means that no new particles appear.
    ParticleSystem& StillSystem(const std::vector<Vector3f>& velocities, const Vector3f& position = Vector3f::zero)
    {
        ParticleSystem& system = NewSystem();
        system.GetEmissionModule().SetEnabled(false);
        std::vector<ScriptParticle> records;
        for (size_t i = 0; i < velocities.size(); ++i)
        {
            ScriptParticle record = MakeRecord(10.0f, 10.0f);
            record.position = position;
            record.velocity = velocities[i];
            // Distinct, fixed and nonzero seeds (1, 7920, 15839 and so on) let random blends
            // differ between particles yet repeat from run to run.
            record.seed = static_cast<uint32_t>(i * 7919u + 1u);
            records.push_back(record);
        }
        system.SetParticles(records.data(), records.size());
        return system;
    }
    WindZone& NewZone(const Vector3f& position)
    {
        // The nullptr ends the list of component names.
        Tamso::GameObject& gameObject = CreateGameObject("Wind", "Transform", "WindZone", nullptr);
        gameObject.GetTransform()->SetPosition(position);
        m_Zones.push_back(&gameObject);
        // The cast relies on the query asking for exactly this class.
        return *static_cast<WindZone*>(gameObject.QueryComponentExactType(ClassID(WindZone)));
    }
    // One step with the frame's wind-zone records.
    static void WindStep(ParticleSystem& system)
    {
        // Spherical zones are chosen by whether they meet the system's bounds, so the bounds must
        // match the current positions before the zones are prepared.
        ComputeBounds(system);
        system.GetExternalForcesModule().PrepareWindZones();
        Frame(system, kStep);
        system.GetExternalForcesModule().ReleaseWindZones();
    }
    static float TimeNow() { return static_cast<float>(GetTimeManager().GetTimeSinceLevelLoad()); }

    // Game objects made by NewZone; the fixture has to destroy them.
    std::vector<Tamso::GameObject*> m_Zones;
};

// A straight curve from v0 at 0 to v1 at 1.
void SetLine(MinMaxCurve& curve, float v0, float v1)
{
    // AddKey adds to what is there, so any older keys have to go first or they would bend the
    // line.
    curve.maxCurve.RemoveKeys(0, curve.maxCurve.GetKeyCount());
    Keyframe start(0.0f, v0);
    Keyframe end(1.0f, v1);
    // Between times 0 and 1 the slope of the straight line is the difference of the values. With
    // it at both keys the cubic terms cancel: 2 to 4 has slope 2 and gives 3 at 0.5.
    start.inSlope = start.outSlope = end.inSlope = end.outSlope = v1 - v0;
    curve.maxCurve.AddKey(start);
    curve.maxCurve.AddKey(end);
    curve.SetState(kMinMaxCurveCurve);
    curve.SetScalar(1.0f);
    curve.Rebuild();
}

TEST_F(MotionModuleTest, AConstantVelocityMovesParticlesWithoutChangingTheirVelocity)
{
    ParticleSystem& system = StillSystem({Vector3f::zero});
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.SetEnabled(true);
    velocity.y.SetScalar(1.0f);
    velocity.x.SetScalar(0.0f);
    velocity.z.SetScalar(0.0f);
    Frame(system, kStep);
    // The module's velocity is kept apart from the particle's own: the position moves by 1 * 0.025
    // while the own velocity remains zero.
    EXPECT_FLOAT_EQ(kStep, system.GetParticles().position[0].y);
    EXPECT_EQ(Vector3f::zero, system.GetParticles().velocity[0]);
    // Once the module is off its share must drop to zero, or the particle would go on drifting
    // with the last value.
    velocity.SetEnabled(false);
    Frame(system, kStep);
    EXPECT_FLOAT_EQ(kStep, system.GetParticles().position[0].y);
}

// The force lies between 0 and 100, so one step adds at most 100 * 0.025 = 2.5 to the velocity. A
// blend kept for life gives equal gains at each step; a blend drawn anew gives different ones.
TEST_F(MotionModuleTest, AForceBlendsPerParticleForLifeOrAnewEveryStep)
{
    for (const bool perFrame : {false, true})
    {
        ParticleSystem& system = StillSystem({Vector3f::zero});
        ForceModule& force = system.GetForceModule();
        force.SetEnabled(true);
        force.randomizePerFrame = perFrame;
        force.x.SetState(kMinMaxCurveRandomBetweenScalars);
        force.x.maxCurve.AddKey(Keyframe(0.0f, 1.0f));
        force.x.minCurve.AddKey(Keyframe(0.0f, 0.0f));
        force.x.SetScalar(100.0f);
        force.y.SetScalar(0.0f);
        force.z.SetScalar(0.0f);
        float previous = 0.0f;
        std::vector<float> gains;
        for (int step = 0; step < 3; ++step)
        {
            Frame(system, kStep);
            const float now = system.GetParticles().velocity[0].x;
            // Velocity adds up over the steps, so the gain of one step is the difference from the
            // step before.
            gains.push_back(now - previous);
            previous = now;
        }
        if (perFrame)
            EXPECT_NE(gains[0], gains[1]);
        else
        {
            EXPECT_FLOAT_EQ(gains[0], gains[1]);
            EXPECT_FLOAT_EQ(gains[1], gains[2]);
        }
    }
}

TEST_F(MotionModuleTest, TheSpeedLimitPullsFasterParticlesBackByTheDampening)
{
    const struct
    {
        float dampen;
        Vector3f velocity;
        float expectedSpeed;
    } cases[] = {
        {1.0f, Vector3f(5, 0, 0), 2.0f},
        {0.0f, Vector3f(5, 0, 0), 5.0f},
        {0.5f, Vector3f(0, 4, 0), 3.0f},
        {1.0f, Vector3f(0, 1, 0), 1.0f},
        {1.0f, Vector3f::zero, 0.0f},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = StillSystem({c.velocity});
        ClampVelocityModule& limit = system.GetClampVelocityModule();
        limit.SetEnabled(true);
        limit.magnitude.SetScalar(2.0f);
        limit.dampen = c.dampen;
        Frame(system, kStep);
        EXPECT_NEAR(c.expectedSpeed, Magnitude(system.GetParticles().velocity[0]), 1e-5f) << c.dampen;
    }
}

TEST_F(MotionModuleTest, SeparateAxesLimitOnlyTheOffendingComponent)
{
    ParticleSystem& system = StillSystem({Vector3f(5.0f, 0.5f, -3.0f)});
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.SetEnabled(true);
    // The per-axis curves now apply instead of magnitude. The sign survives, so -3 becomes -1.
    // Dampen is not set here, and the results need its initial value to be 1.
    limit.separateAxis = true;
    for (MinMaxCurve* axis : {&limit.x, &limit.y, &limit.z})
        axis->SetScalar(1.0f);
    Frame(system, kStep);
    const Vector3f v = system.GetParticles().velocity[0];
    EXPECT_FLOAT_EQ(1.0f, v.x);
    EXPECT_FLOAT_EQ(0.5f, v.y);
    EXPECT_FLOAT_EQ(-1.0f, v.z);
}

// The limit looks at the sum of the own and the module's velocity, 0 + 5, cuts it to 2 and stores
// 2 - 5 = -3 as the own part. The particle therefore moves by 2 * 0.025 = 0.05.
TEST_F(MotionModuleTest, TheLimitAppliesToTheVelocityWithTheModulesShare)
{
    ParticleSystem& system = StillSystem({Vector3f::zero});
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.SetEnabled(true);
    velocity.x.SetScalar(5.0f);
    velocity.y.SetScalar(0.0f);
    velocity.z.SetScalar(0.0f);
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.SetEnabled(true);
    limit.magnitude.SetScalar(2.0f);
    Frame(system, kStep);
    // The total is held at 2: the velocity points against the module's 5.
    EXPECT_FLOAT_EQ(-3.0f, system.GetParticles().velocity[0].x);
    EXPECT_FLOAT_EQ(2.0f * kStep, system.GetParticles().position[0].x);
}

TEST_F(MotionModuleTest, DirectionalWindPushesAlongTheZonesScaledAxisWithItsPulse)
{
    ParticleSystem& system = StillSystem({Vector3f::zero});
    system.GetExternalForcesModule().SetEnabled(true);
    WindZone& zone = NewZone(Vector3f(0, 0, 0));
    zone.SetWindPulseMagnitude(0.0f);
    // The zone's axis is used with its scale and not brought to unit length, so a z scale of 3
    // triples the push.
    zone.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1, 1, 3));
    WindStep(system);
    // Pulse 0: the strength is the main wind, along the axis three long.
    EXPECT_NEAR(3.0f * kStep, system.GetParticles().velocity[0].z, 1e-6f);

    zone.SetWindPulseMagnitude(0.5f);
    zone.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    // The expected pulse uses the level time that the zone sees, so the clock must not advance
    // between this line and the step.
    const float phi = TimeNow() * 3.1415927f * zone.GetWindPulseFrequency();
    // The three cosines are averaged by 0.333. At phase 0 each is 1, which gives 1 + 0.5 * 3 *
    // 0.333 = 1.4995.
    const float pulse = 1.0f + 0.5f * (std::cos(phi) + std::cos(0.05f * phi) + std::cos(0.375f * phi)) * 0.333f;
    // The first step's push is still in the velocity, so only the difference is compared.
    const float before = system.GetParticles().velocity[0].z;
    WindStep(system);
    EXPECT_NEAR(pulse * kStep, system.GetParticles().velocity[0].z - before, 1e-5f);
}

TEST_F(MotionModuleTest, ASphericalZoneActsOnlyWhereItMeetsTheBoundsAndNotAtItsCentre)
{
    ParticleSystem& system = StillSystem({Vector3f::zero, Vector3f::zero}, Vector3f::zero);
    system.GetExternalForcesModule().SetEnabled(true);
    WindZone& zone = NewZone(Vector3f(100, 0, 0));
    zone.SetMode(WindZone::kSpherical);
    zone.SetRadius(10.0f);
    // The zone reaches from x = 90 to 110, far from the bounds around the origin, so it is passed
    // over.
    WindStep(system);
    EXPECT_EQ(Vector3f::zero, system.GetParticles().velocity[0]);

    // At the centre: no push; half the radius away: pulled in by 1 - 0.25.
    zone.SetWindPulseMagnitude(0.0f);
    zone.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 0));
    // The second particle is moved in the array itself; WindStep computes the bounds anew and so
    // takes it in.
    system.GetParticles().position[1] = Vector3f(5, 0, 0);
    WindStep(system);
    // At the centre there is no direction to push along, and normalizing a zero vector must not
    // put NaN into the velocity.
    EXPECT_EQ(Vector3f::zero, system.GetParticles().velocity[0]);
    // The falloff is 1 minus the squared share of the radius: (5 / 10)^2 = 0.25. The sign is
    // negative because the pull goes towards the centre.
    EXPECT_NEAR(-0.75f * kStep, system.GetParticles().velocity[1].x, 1e-6f);
}

TEST_F(MotionModuleTest, RotationModulesSpinParticlesAndWithoutThemRotationStays)
{
    ParticleSystem& system = NewSystem();
    system.GetEmissionModule().SetEnabled(false);
    ScriptParticle record = MakeRecord(10.0f, 10.0f);
    record.rotation = 0.5f;
    system.SetParticles(&record, 1);
    // PrepareForUpdate settles which optional arrays the enabled modules need; with no rotation
    // module there is no angular velocity array.
    system.PrepareForUpdate(kStep);
    Frame(system, kStep);
    EXPECT_FALSE(system.GetParticles().usesAngularVelocity());
    EXPECT_EQ(0.5f, system.GetParticles().rotation[0]);

    system.GetRotationModule().SetEnabled(true);
    system.GetRotationModule().curve.SetScalar(2.0f);
    system.GetRotationBySpeedModule().SetEnabled(true);
    system.GetRotationBySpeedModule().curve.SetScalar(1.0f);
    // Needed again after the modules were enabled, because the frame writes to the angular
    // velocity array and the check below indexes it.
    system.PrepareForUpdate(kStep);
    Frame(system, kStep);
    // Both modules add to one angular velocity, 2 + 1. The step then turns the particle from 0.5
    // to 0.5 + 3 * 0.025 = 0.575.
    EXPECT_FLOAT_EQ(3.0f, system.GetParticles().angularVelocity[0]);
    EXPECT_FLOAT_EQ(0.5f + 3.0f * kStep, system.GetParticles().rotation[0]);
}

TEST_F(MotionModuleTest, BySpeedInputsTakeTheRangesEndsAtRestAndBeyond)
{
    // Speeds 0, 3 and 30 lie below, inside and above the range 1 to 5. Speed 3 maps to (3 - 1) /
    // (5 - 1) = 0.5 on the curve; the others are held at its ends.
    ParticleSystem& system = StillSystem({Vector3f::zero, Vector3f(0, 3, 0), Vector3f(0, 30, 0)});
    SizeBySpeedModule& size = system.GetSizeBySpeedModule();
    size.range = Vector2f(1.0f, 5.0f);
    // Value 2 at speed 0 (and below the range), 4 at the range's end.
    SetLine(size.curve, 2.0f, 4.0f);
    // Starting sizes of 1 let the curve's value be read off directly.
    float sizes[3] = {1.0f, 1.0f, 1.0f};
    size.Update(system.GetParticles(), sizes, 0, 3);
    EXPECT_FLOAT_EQ(2.0f, sizes[0]);
    EXPECT_GT(sizes[1], 2.0f);
    EXPECT_LT(sizes[1], 4.0f);
    EXPECT_FLOAT_EQ(4.0f, sizes[2]);

    // A curve below 0 makes the particle vanish.
    size.curve.SetScalar(-1.0f);
    sizes[0] = 1.0f;
    size.Update(system.GetParticles(), sizes, 0, 1);
    EXPECT_EQ(0.0f, sizes[0]);
}

// Mapping a speed into the range divides by its width, so equal ends would divide by zero. The
// colour and size modules lower the start by 0.001, while the rotation module raises the end.
TEST_F(MotionModuleTest, EqualRangeEndsAreMovedApartForEachByspeedModule)
{
    ParticleSystem& system = NewSystem();
    system.GetColorBySpeedModule().range = Vector2f(5, 5);
    system.GetSizeBySpeedModule().range = Vector2f(5, 5);
    system.GetRotationBySpeedModule().range = Vector2f(5, 5);
    system.GetColorBySpeedModule().FixRange();
    system.GetSizeBySpeedModule().FixRange();
    system.GetRotationBySpeedModule().FixRange();
    EXPECT_FLOAT_EQ(4.999f, system.GetColorBySpeedModule().range.x);
    EXPECT_FLOAT_EQ(4.999f, system.GetSizeBySpeedModule().range.x);
    EXPECT_FLOAT_EQ(5.001f, system.GetRotationBySpeedModule().range.y);
}
}
