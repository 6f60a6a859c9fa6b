/*
 * Checks PerlinNoise2D against fixed reference values and against properties it must keep: zeros
 * on the integer lattice, mirror symmetry, a period of 256, and defined results for huge or
 * non-finite input. Symmetry and period are compared exactly, while the reference values get a
 * tolerance of 1e-6 because they were evaluated in double. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/PerlinNoise.h"

namespace
{
struct NoiseCase
{
    float x, y;
    float expected;  // the reference improved noise at (x, y, 0), evaluated in double
};

TEST(PerlinNoise, MatchesTheReferenceImprovedNoiseInThePlaneZZero)
{
    const NoiseCase cases[] = {
        {3.7f, 1.2f, 0.38522558f},
        {0.5f, 0.5f, -0.25f},
        {12.25f, 7.75f, 0.32495785f},
        {100.1f, 200.9f, 0.09653937f},
        {0.3f, 0.0f, 0.13692f},
    };
    for (const NoiseCase& test : cases)
        EXPECT_NEAR(PerlinNoise2D(test.x, test.y), test.expected, 1e-6f) << test.x << ", " << test.y;
}

TEST(PerlinNoise, IsZeroAtLatticePointsAndMirroredAboutBothAxes)
{
    for (const float x : {0.0f, 1.0f, 17.0f, 255.0f, 256.0f, 70000.0f})
        for (const float y : {0.0f, 3.0f, 128.0f})
            EXPECT_EQ(PerlinNoise2D(x, y), 0.0f) << x << ", " << y;
    for (const float x : {0.25f, 3.7f, 41.9f})
    {
        EXPECT_EQ(PerlinNoise2D(-x, 1.2f), PerlinNoise2D(x, 1.2f)) << x;
        EXPECT_EQ(PerlinNoise2D(1.2f, -x), PerlinNoise2D(1.2f, x)) << x;
    }
}

TEST(PerlinNoise, RepeatsEvery256AndStaysDefinedBeyondTheIntRange)
{
    for (const float x : {0.25f, 3.5f, 100.75f})
    {
        // These samples have short binary fractions, so adding 256 or 512 loses nothing: 100.75 +
        // 256 is exactly 356.75. A sample such as 0.1 would be rounded by the addition and could
        // break the exact comparison.
        EXPECT_EQ(PerlinNoise2D(x + 256.0f, 2.5f), PerlinNoise2D(x, 2.5f)) << x;
        EXPECT_EQ(PerlinNoise2D(2.5f, x + 512.0f), PerlinNoise2D(2.5f, x)) << x;
    }
    // Floats beyond 2^31 are whole multiples of 256: their cell is that of 0.
    EXPECT_EQ(PerlinNoise2D(3e9f, 0.5f), PerlinNoise2D(0.0f, 0.5f));
    EXPECT_EQ(PerlinNoise2D(0.5f, 1e20f), PerlinNoise2D(0.5f, 0.0f));
    for (const float huge : {3e9f, 1e20f, std::numeric_limits<float>::max()})
    {
        const float noise = PerlinNoise2D(huge, 0.5f);
        EXPECT_TRUE(std::isfinite(noise)) << huge;
        EXPECT_LE(std::fabs(noise), 1.0f) << huge;
    }
}

TEST(PerlinNoise, ACoordinateThatIsNotFiniteGivesNaN)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        EXPECT_TRUE(std::isnan(PerlinNoise2D(bad, 1.0f)));
        // The minus sign brings in negative infinity, and the bad value moves to the second
        // coordinate.
        EXPECT_TRUE(std::isnan(PerlinNoise2D(1.0f, -bad)));
    }
}
}
