/*
 * Pins the random generator from the bottom up: seeding, raw draws, conversion to float, ranges,
 * then the points and rotations built on them. Tests that draw own a Rand with a fixed seed, so
 * their results repeat on each run. Expected values depend on the exact number and order of draws,
 * which is why a generator is reseeded before each function whose result is compared with the
 * table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

#include "Runtime/Math/Random.h"

namespace
{
// Compares all four state words through GetState, which leaves the generator free to be drawn from
// afterwards as if nothing had been read.
void ExpectState(const Rand& rand, uint32_t x, uint32_t y, uint32_t z, uint32_t w)
{
    uint32_t state[4];
    rand.GetState(state);
    EXPECT_EQ(state[0], x);
    EXPECT_EQ(state[1], y);
    EXPECT_EQ(state[2], z);
    EXPECT_EQ(state[3], w);
}

// Nothing in this program draws from the scripts' generator, so it still holds its seed.
TEST(Rand, TheScriptsGeneratorIsSeededWithTheWallClockAtProgramStart)
{
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t seed = GetScriptingRand().GetSeed();
    EXPECT_LE(seed, now);
    // The seed may be up to 600 seconds older than this check, which leaves room for a slow run
    // before the test is reached.
    EXPECT_GE(seed + 600u, now);
    uint32_t state[4];
    GetScriptingRand().GetState(state);
    // The second state word follows from the first by a multiply and add in unsigned arithmetic,
    // which wraps modulo 2^32.
    EXPECT_EQ(state[1], seed * 1812433253u + 1u);
}

TEST(Rand, SeedingFillsTheStateFromTheSeedAndTheSeedReadsBackUntilTheNextDraw)
{
    Rand rand(5);
    rand.SetSeed(0);
    // From seed 0 the second word is 0 * 1812433253 + 1 = 1, and the third is 1 * 1812433253 + 1 =
    // 1812433254.
    ExpectState(rand, 0, 1, 1812433254u, 1900727103u);
    EXPECT_EQ(rand.GetSeed(), 0u);
    EXPECT_EQ(rand.Get(), 1900725526u);
    // The seed is read from the live state: after one draw it gives 1, the value that stood in the
    // second word.
    EXPECT_EQ(rand.GetSeed(), 1u);
    EXPECT_EQ(rand.Get(), 1900725046u);
    EXPECT_EQ(rand.Get(), 559298752u);
}

TEST(Rand, TheUnitFloatReachesBothEndsExactly)
{
    EXPECT_EQ(Rand::ToFloat(0), 0.0F);
    // The low 23 bits decide the result: 0xFF800000 has them all clear and gives 0, 0x007FFFFF has
    // them all set and gives 1. The divisor is therefore 8388607, and an input of 1 gives 1 /
    // 8388607, about 1.192093e-07.
    EXPECT_EQ(Rand::ToFloat(0xFF800000u), 0.0F);
    EXPECT_EQ(Rand::ToFloat(0x007FFFFFu), 1.0F);
    EXPECT_EQ(Rand::ToFloat(0xFFFFFFFFu), 1.0F);
    EXPECT_EQ(Rand::ToFloat(1), 1.1920930376163597e-07F);
}

TEST(Rand, RangesOfEqualOrSwappedBoundsStayWithinThemAndEqualIntegersNeedNoDraw)
{
    Rand rand(42);
    EXPECT_EQ(RangedRandom(rand, 5.0F, 5.0F), 5.0F);
    for (int i = 0; i < 200; ++i)
    {
        const float swapped = RangedRandom(rand, 1.0F, 0.0F);
        EXPECT_GE(swapped, 0.0F);
        EXPECT_LE(swapped, 1.0F);
        // For integers the first bound can be returned and the second cannot, even when they are
        // swapped: (0, 1) leaves only 0, and (1, 0) leaves only 1.
        EXPECT_EQ(RangedRandom(rand, 0, 1), 0);
        EXPECT_EQ(RangedRandom(rand, 1, 0), 1);
        // The distance between these bounds is 2^32 - 1, which does not fit in an int.
        const int wide = RangedRandom(rand, INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const int down = RangedRandom(rand, 10, -10);
        EXPECT_GT(down, -10);
        EXPECT_LE(down, 10);
    }
    // An unchanged state proves that equal integer bounds consume no draw, so such a call does not
    // shift the numbers that follow it.
    uint32_t before[4], after[4];
    rand.GetState(before);
    EXPECT_EQ(RangedRandom(rand, 3, 3), 3);
    rand.GetState(after);
    EXPECT_TRUE(std::equal(before, before + 4, after));
}

// Points and rotations of the first draws after seeding, computed apart from the engine.
struct SeedCase
{
    uint32_t seed;
    float insideSphere[3];
    float onSphere[3];
    float insideDisc[2];
    float rotation[4];
    float rotationUniform[4];
};

// For each seed the inside point lies on the same ray as the surface point: with seed 0, 0.746 /
// 0.851 and 0.436 / 0.497 are both about 0.877.
const SeedCase kSeedCases[] = {
    {0, {-0.74629122F, 0.435567617F, -0.147513866F}, {-0.851346076F, 0.496882141F, -0.16827929F}, {-0.5568735F, 0.325283736F},
     {0.247775495F, 0.247606993F, 0.511239886F, 0.784813285F}, {-0.385256201F, 0.660088837F, -0.57200098F, 0.297783971F}},
    {1, {0.00474396953F, 0.0308772586F, -0.879235029F}, {0.00539216213F, 0.035096176F, -0.999369383F},
     {0.475117177F, 0.000941275852F}, {-0.833707213F, -0.457598299F, -0.301965505F, 0.0659775212F},
     {-0.98824656F, -0.151833788F, -0.0161133781F, 0.00746106962F}},
    {42, {-0.0446822979F, -0.0253917389F, 0.876281083F}, {-0.0509033576F, -0.0289269984F, 0.998284578F},
     {0.763039052F, -0.00411208719F}, {0.922639549F, 0.152026743F, -0.325961918F, 0.139186144F},
     {0.014469659F, 0.0254625194F, -0.894422829F, 0.44626227F}},
    {0xFFFFFFFFu, {0.502028823F, -0.251050651F, 0.495222151F}, {0.670682013F, -0.335389435F, 0.661588669F},
     {0.467839628F, -0.841026247F}, {-0.476443142F, -0.613854468F, -0.116077669F, 0.618636072F},
     {0.183980852F, -0.367908567F, 0.442079991F, 0.797094464F}},
};

TEST(Rand, PointsAndRotationsFollowTheirDrawsInOrder)
{
    constexpr float kTolerance = 1e-6F;
    for (const SeedCase& test : kSeedCases)
    {
        Rand rand(test.seed);
        const Vector3f inside = RandomPointInsideUnitSphere(rand);
        rand.SetSeed(test.seed);
        const Vector3f on = RandomUnitVector(rand);
        rand.SetSeed(test.seed);
        const Vector2f disc = RandomPointInsideUnitCircle(rand);
        rand.SetSeed(test.seed);
        const Quaternionf rotation = RandomQuaternion(rand);
        rand.SetSeed(test.seed);
        const Quaternionf uniform = RandomQuaternionUniformDistribution(rand);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(inside[i], test.insideSphere[i], kTolerance) << test.seed << " " << i;
            EXPECT_NEAR(on[i], test.onSphere[i], kTolerance) << test.seed << " " << i;
        }
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(disc[i], test.insideDisc[i], kTolerance) << test.seed << " " << i;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(rotation[i], test.rotation[i], kTolerance) << test.seed << " " << i;
            EXPECT_NEAR(uniform[i], test.rotationUniform[i], kTolerance) << test.seed << " " << i;
        }
    }
}

// A quaternion and its negation are the same rotation, so a non-negative w fixes which of the two
// is returned.
TEST(Rand, RotationsNeverHaveANegativeW)
{
    Rand rand(7);
    for (int i = 0; i < 2000; ++i)
    {
        EXPECT_GE(RandomQuaternion(rand).w, 0.0F);
        EXPECT_GE(RandomQuaternionUniformDistribution(rand).w, 0.0F);
    }
}
}
