/*
 * Checks how new particles get their starting values and how gravity then acts on them. A module
 * is reseeded from the settings first; after that its one generator is read in a fixed order, so a
 * test can name the exact draw behind a colour, a size or a seed. The later cases emit from whole
 * systems, where the shape module takes part and the start speed comes from the particle's own
 * seed. Gravity reaches the module through a replaceable physics seam.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ParticleTestSupport.h"
#include "Runtime/Particles/Data/ParticleRandom.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// A curve that draws: r times the scalar (the first keys are 1 and 0).
void Randomize(MinMaxCurve& curve, float scalar)
{
    curve.SetState(kMinMaxCurveRandomBetweenScalars);
    curve.SetScalar(scalar);
}

TEST(InitialModule, OneDrawGivesTheColourByteAndTheValueOfSizeLifetimeAndRotationASecondTheSeed)
{
    // Seed 5 draws 0x86D46DA7, then 0xB7B751F9: byte (h >> 15) & 0xFF = 168 and
    // r = (h & 0x7FFFFF) / 8388607 = 0.6595963835716248.
    const float r = 0.6595963835716248f;
    ParticleSystemSettings settings;
    settings.randomSeed = 5;
    InitialModule module;
    // Puts the generator at the start of the sequence for seed 5. The two draws named above are
    // the next two it gives, so nothing may draw between here and InitializeParticles.
    module.Reseed(settings);
    module.startColor.minMaxState = kMinMaxGradientRandomBetweenColors;
    module.startColor.minColor = ColorRGBA32(0, 0, 0, 0);
    module.startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
    Randomize(module.startSize, 2.0f);
    Randomize(module.startLifetime, 4.0f);
    Randomize(module.startRotation, 3.0f);

    ParticleArrays particles;
    // The axis and angular velocity arrays are optional; switched on before the resize, both have
    // an element 0 for the checks below.
    particles.setUsesRotationAxis();
    particles.setUsesAngularVelocity();
    particles.resize(1);
    Matrix4x4f emit;
    emit.SetIdentity();
    emit.SetPosition(Vector3f(1, 2, 3));
    module.InitializeParticles(settings, particles, emit, 0, 0.0f);

    // 255 * 168 >> 8 in every channel.
    EXPECT_EQ(ColorRGBA32(167, 167, 167, 167), particles.color[0]);
    // One r weights the upper curve (1 times the scalar) against the lower (0 times it): size is
    // about 1.319, lifetime 2.638 and rotation 1.979. The comparison is exact, without a
    // tolerance.
    EXPECT_EQ(r * 2.0f + (1.0f - r) * 2.0f * 0.0f, particles.size[0]);
    EXPECT_EQ(r * 4.0f + (1.0f - r) * 4.0f * 0.0f, particles.lifetime[0]);
    EXPECT_EQ(particles.lifetime[0], particles.startLifetime[0]);
    EXPECT_EQ(r * 3.0f + (1.0f - r) * 3.0f * 0.0f, particles.rotation[0]);
    EXPECT_EQ(0xB7B751F9u, particles.seed[0]);
    EXPECT_EQ(Vector3f(1, 2, 3), particles.position[0]);
    EXPECT_EQ(Vector3f(0, 0, 1), particles.velocity[0]);
    EXPECT_EQ(Vector3f(0, 0, 1), particles.rotationAxis[0]);
    EXPECT_EQ(0.0f, particles.angularVelocity[0]);
}

TEST(InitialModule, PerParticleStreamsSeedAFreshGeneratorWithTheSeedPlusTheStreamConstant)
{
    // The first value of x = seed + constant (mod 2^32), w = x * 0x6AB51B9D + 0x714ACB3F,
    // t = x ^ (x << 11): (((w ^ t ^ (t >> 8)) & 0x7FFFFF) ^ (w >> 19)) / 8388607.
    const struct
    {
        uint32_t seed;
        ParticleRandomStream stream;
        float value;
    } cases[] = {
        {0, kStartSpeedStream, 0.8987864255905151f},
        {0, kVelocityStream, 0.590374767780304f},
        {0, kSizeStream, 0.5783219933509827f},
        {1, kStartSpeedStream, 0.2987554371356964f},
        {1, kVelocityStream, 0.005184770096093416f},
        {0x80000000u, kSizeStream, 0.5788102746009827f},
        {0xFFFFFFFFu, kStartSpeedStream, 0.47614115476608276f},
        {0xFFFFFFFFu, kSizeStream, 0.22571423649787903f},
    };
    // The sum wraps at 32 bits, so 0xFFFFFFFF is an ordinary seed. The repeated call must agree
    // because no state is kept between calls: a value can be drawn again from the particle's seed.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value, ParticleRandomValue(c.seed, c.stream)) << c.seed << " " << c.stream;
        EXPECT_EQ(c.value, ParticleRandomValue(c.seed, c.stream)) << "drawn again";
    }
}

TEST(InitialModule, SeedZeroTakesTheSystemsCounterFromOne)
{
    // The counter lives as long as the process, and other tests may have moved it. The threadsafe
    // style runs the test binary afresh for the child; a plain fork would inherit the parent's
    // count.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ParticleSystemSettings settings;
            InitialModule module;
            module.Reseed(settings);
            const bool first = module.GetRandom().GetSeed() == 1;
            module.Reseed(settings);
            const bool second = module.GetRandom().GetSeed() == 2;
            std::exit(first && second ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(InitialModule, TheConsistencyCheckKeepsLifetimeSizeAndTheLimitInRange)
{
    InitialModule module;
    EXPECT_EQ(1000, module.maxNumParticles);
    EXPECT_EQ(0.0f, module.gravityModifier);
    EXPECT_EQ(0.0f, module.inheritVelocity);
    module.startLifetime.SetScalar(0.0f);
    module.startSize.SetScalar(-2.0f);
    module.maxNumParticles = -1;
    // Lifetime is held to 0.05 to 100000, size and limit to 0 or more. The scalar and the
    // polynomial are separate copies of the lifetime, so a clamp of the scalar alone would leave
    // evaluation on the old 0.
    module.CheckConsistency();
    EXPECT_EQ(0.05f, module.startLifetime.GetScalar());
    EXPECT_EQ(0.05f, module.startLifetime.GetMaxPolynomial().segments[0].d) << "the curve is rebuilt";
    EXPECT_EQ(0.0f, module.startSize.GetScalar());
    EXPECT_EQ(0, module.maxNumParticles);
    module.startLifetime.SetScalar(1.0e9f);
    module.CheckConsistency();
    EXPECT_EQ(100000.0f, module.startLifetime.GetScalar());
}

TEST(InitialModule, AGravityStepTooShortToMatterIsIgnored)
{
    ParticleTests::FixedGravityPhysics physics(Vector3f(0, -1, 0));
    ParticleTests::PhysicsScope scope(physics);
    ParticleSystemSettings settings;
    ParticleSystemRuntime runtime;
    InitialModule module;
    module.gravityModifier = 1.0f;
    ParticleArrays particles;
    particles.resize(1);
    particles.velocity[0] = Vector3f::zero;
    particles.moduleVelocity[0] = Vector3f(1, 1, 1);
    // (9e-5)^2 = 8.1e-9 is below 9.999999e-9; (1.1e-4)^2 = 1.21e-8 is not.
    module.Update(settings, runtime, particles, 0, 1, 9.0e-5f);
    EXPECT_EQ(Vector3f::zero, particles.velocity[0]);
    EXPECT_EQ(Vector3f::zero, particles.moduleVelocity[0]) << "cleared for the modules after it";
    module.Update(settings, runtime, particles, 0, 1, 1.1e-4f);
    EXPECT_EQ(-1.1e-4f, particles.velocity[0].y);
}

TEST(InitialModule, GravityIsTurnedIntoTheSystemsSpaceWhenParticlesMoveWithIt)
{
    ParticleTests::FixedGravityPhysics physics(Vector3f(0, -10, 0));
    ParticleTests::PhysicsScope scope(physics);
    ParticleSystemSettings settings;
    ParticleSystemRuntime runtime;
    // The system turned 90° about z: world down is local +x.
    runtime.localToWorld.SetIdentity();
    runtime.localToWorld.Get(0, 0) = 0;
    runtime.localToWorld.Get(1, 0) = 1;
    runtime.localToWorld.Get(0, 1) = -1;
    runtime.localToWorld.Get(1, 1) = 0;
    InitialModule module;
    module.gravityModifier = 0.5f;
    // World gravity times the modifier is (0, -5, 0). Its dot product with the system's x axis,
    // (0, 1, 0) in the world, is -5, and with its y axis, (-1, 0, 0), it is 0. Particles that
    // don't move with the system keep the world vector.
    EXPECT_EQ(Vector3f(-5, 0, 0), module.GetGravity(settings, runtime));
    settings.moveWithTransform = false;
    EXPECT_EQ(Vector3f(0, -5, 0), module.GetGravity(settings, runtime));
    Seams::Set<IPhysics>(nullptr);
    EXPECT_EQ(Vector3f::zero, module.GetGravity(settings, runtime));
}

TEST(InitialModule, ABatchParticleThatWouldAlreadyBeDeadIsNotMadeButDraws)
{
    ParticleSystemSettings settings;
    settings.randomSeed = 9;
    ParticleSystemRuntime runtime;
    InitialModule module;
    module.Reseed(settings);
    module.startLifetime.SetScalar(1.0f);
    EmissionBatch batch;
    batch.emissionTime = 0.0f;
    batch.firstAge = 0.5f;
    batch.spacingOffset = 0.0f;
    batch.spacingInterval = 0.3f;
    // The first three particles are 0.3 apart in age, and the fourth has the first age alone. The
    // third takes no slot, so index 2 of the arrays holds the fourth.
    batch.count = 4;
    batch.spacedCount = 3;
    ParticleArrays particles;
    module.InitializeBatch(settings, runtime, particles, batch);
    // Remaining 0.5, 0.2, -0.1 (not made) and 0.5 for the unspaced fourth.
    ASSERT_EQ(3u, particles.count());
    EXPECT_EQ(0.5f, particles.lifetime[0]);
    EXPECT_EQ(1.0f - 0.5f - 0.3f, particles.lifetime[1]);
    EXPECT_EQ(0.5f, particles.lifetime[2]);
    EXPECT_EQ(1.0f, particles.startLifetime[1]);
    // The first draw decides a particle's start values and the second its seed. The dead one stops
    // after the first, which gives 2 + 2 + 1 + 2 = 7 draws.
    Rand reference(9);
    for (int draw = 0; draw < 7; ++draw)
        reference.Get();
    EXPECT_EQ(reference.Get(), module.GetRandom().Get()) << "two draws per particle made, one for the one not made";
}

class InitialModuleSystemTest : public ParticleTests::ParticleSystemTest
{
};

TEST_F(InitialModuleSystemTest, EqualNonZeroSeedsGiveEqualSystems)
{
    ParticleSystem* systems[2];
    for (ParticleSystem*& system : systems)
    {
        system = &NewSystem();
        system->GetSettings().randomSeed = 1234;
        // The two modules are reseeded one by one, after the seed is set and before the first
        // particle is emitted.
        system->GetInitialModule().Reseed(system->GetSettings());
        system->GetShapeModule().Reseed(system->GetSettings());
        Randomize(system->GetInitialModule().startSpeed, 5.0f);
        Randomize(system->GetInitialModule().startSize, 2.0f);
        system->Emit(20);
    }
    const ParticleArrays& a = systems[0]->GetParticles();
    const ParticleArrays& b = systems[1]->GetParticles();
    ASSERT_EQ(20u, a.count());
    ASSERT_EQ(20u, b.count());
    EXPECT_EQ(0, std::memcmp(a.velocity.data(), b.velocity.data(), 20 * sizeof(Vector3f)));
    EXPECT_EQ(0, std::memcmp(a.size.data(), b.size.data(), 20 * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(a.seed.data(), b.seed.data(), 20 * sizeof(uint32_t)));
    // Guards the comparisons above: two systems that gave one constant size would be equal too.
    EXPECT_NE(a.size[0], a.size[1]);
}

TEST_F(InitialModuleSystemTest, TheStartSpeedComesFromTheParticlesOwnStream)
{
    ParticleSystem& system = NewSystem();
    // Without the shape the direction is plain +z and the velocity's length is the start speed
    // itself, which can be recomputed from the stored seed.
    system.GetShapeModule().SetEnabled(false);
    Randomize(system.GetInitialModule().startSpeed, 5.0f);
    system.Emit(3);
    const ParticleArrays& particles = system.GetParticles();
    ASSERT_EQ(3u, particles.count());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Vector3f(0, 0, ParticleRandomValue(particles.seed[i], kStartSpeedStream) * 5.0f), particles.velocity[i]);
}

TEST_F(InitialModuleSystemTest, TheParticleLimitCutsEmission)
{
    ParticleSystem& system = NewSystem();
    system.Emit(1500);
    EXPECT_EQ(1000u, system.GetParticles().count());
    system.GetInitialModule().maxNumParticles = 1010;
    system.Emit(50);
    EXPECT_EQ(1010u, system.GetParticles().count());
}
}
