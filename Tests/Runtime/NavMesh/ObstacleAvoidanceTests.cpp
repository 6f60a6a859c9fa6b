#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/NavMesh/Core/ObstacleAvoidance.h"

namespace
{
const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
const float kZero[3] = {0.0f, 0.0f, 0.0f};

ObstacleAvoidanceParams Pattern(int divisions, int rings, int depth)
{
    ObstacleAvoidanceParams params;
    params.ringDivisions = static_cast<uint8_t>(divisions);
    params.ringCount = static_cast<uint8_t>(rings);
    params.refineDepth = static_cast<uint8_t>(depth);
    return params;
}

// One neighbour far ahead and to the side: it takes part but blocks nothing.
void AddFarCircle(ObstacleAvoidanceQuery& query)
{
    const float far[3] = {50.0f, 0.0f, 50.0f};
    query.AddCircle(far, 0.5f, 0.5f, kZero, kZero);
}

TEST(ObstacleAvoidance, DefaultsAreTheStandardSet)
{
    const ObstacleAvoidanceParams params;
    EXPECT_FLOAT_EQ(params.velocityBias, 0.7f);
    EXPECT_FLOAT_EQ(params.desiredVelocityWeight, 0.2f);
    EXPECT_FLOAT_EQ(params.currentVelocityWeight, 0.1f);
    EXPECT_FLOAT_EQ(params.sideWeight, 0.8f);
    EXPECT_FLOAT_EQ(params.impactTimeWeight, 1.0f);
    EXPECT_FLOAT_EQ(params.horizonTime, 2.0f);
    EXPECT_EQ(params.ringDivisions, 7);
    EXPECT_EQ(params.ringCount, 3);
    EXPECT_EQ(params.refineDepth, 3);
}

TEST(ObstacleAvoidance, NothingToAvoidGivesTheDesiredVelocityExactly)
{
    ObstacleAvoidanceQuery query;
    query.Reset();
    const float desired[3] = {1.25f, 0.5f, -0.75f};
    float result[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(query.SampleVelocity(kOrigin, 0.5f, 2.0f, kZero, desired, result, ObstacleAvoidanceParams()), 0);
    EXPECT_EQ(result[0], 1.25f);
    EXPECT_EQ(result[1], 0.5f);
    EXPECT_EQ(result[2], -0.75f);
}

TEST(ObstacleAvoidance, AStandingAgentWithNeighboursGetsZero)
{
    ObstacleAvoidanceQuery query;
    query.Reset();
    AddFarCircle(query);
    const float desired[3] = {0.000001f, 0.0f, 0.0f};
    float result[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(query.SampleVelocity(kOrigin, 0.5f, 0.000009f, kZero, desired, result, ObstacleAvoidanceParams()), 0);
    EXPECT_EQ(result[0], 0.0f);
    EXPECT_EQ(result[2], 0.0f);
}

TEST(ObstacleAvoidance, PatternSizesDecideTheCandidatesScored)
{
    struct Case
    {
        int divisions, rings, depth, scored;
    };
    // Clamping: divisions 1..32 (0 as 1), rings 1..4 (0 as 1).
    const Case cases[] = {{5, 2, 1, 11}, {5, 2, 2, 22}, {7, 2, 3, 45}, {7, 3, 3, 66}, {0, 0, 1, 2}, {40, 9, 1, 129}};
    for (const Case& c : cases)
    {
        ObstacleAvoidanceQuery query;
        query.Reset();
        AddFarCircle(query);
        float result[3];
        // A zero velocity bias and a zero desired velocity keep the best candidate at the
        // centre, and so every refined candidate inside the speed disc.
        ObstacleAvoidanceParams params = Pattern(c.divisions, c.rings, c.depth);
        params.velocityBias = 0.0f;
        EXPECT_EQ(query.SampleVelocity(kOrigin, 0.5f, 1.0f, kZero, kZero, result, params), c.scored)
            << c.divisions << " " << c.rings << " " << c.depth;
    }
}

TEST(ObstacleAvoidance, CirclesAndSegmentsStopAtEight)
{
    ObstacleAvoidanceQuery query;
    query.Reset();
    const float a[3] = {1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 10; ++i)
    {
        query.AddCircle(a, 0.5f, 0.5f, kZero, kZero);
        query.AddSegment(kOrigin, a);
    }
    EXPECT_EQ(query.GetCircleCount(), 8);
    EXPECT_EQ(query.GetSegmentCount(), 8);
}

TEST(ObstacleAvoidance, ACandidateOutsideTheSpeedDiscIsNeverChosen)
{
    // A wall touching the agent across its whole front blocks every candidate that does not
    // point away; the chosen velocity must still lie within the maximum speed.
    ObstacleAvoidanceQuery query;
    query.Reset();
    const float start[3] = {-5.0f, 0.0f, 0.0f};
    const float end[3] = {5.0f, 0.0f, 0.0f};
    query.AddSegment(start, end);
    const float desired[3] = {0.0f, 0.0f, 2.0f};
    float result[3];
    ObstacleAvoidanceParams params;
    params.velocityBias = 0.9f; // the first rings reach beyond the disc
    query.SampleVelocity(kOrigin, 0.5f, 2.0f, kZero, desired, result, params);
    EXPECT_LE(result[0] * result[0] + result[2] * result[2], (2.0f + 0.001f) * (2.0f + 0.001f));
}

TEST(ObstacleAvoidance, TouchingAWallOnlyCandidatesPointingAwayAvoidImpact)
{
    // Wall along x through the agent; e = (10, 0): e.z × v.x − e.x × v.z > 0 means v.z < 0.
    ObstacleAvoidanceQuery query;
    query.Reset();
    const float start[3] = {-5.0f, 0.0f, 0.0f};
    const float end[3] = {5.0f, 0.0f, 0.0f};
    query.AddSegment(start, end);
    const float desired[3] = {0.0f, 0.0f, 1.0f};
    float result[3];
    ObstacleAvoidanceParams params = Pattern(8, 1, 1);
    params.velocityBias = 0.0f;
    params.desiredVelocityWeight = 0.0f;
    params.currentVelocityWeight = 0.0f;
    query.SampleVelocity(kOrigin, 0.5f, 1.0f, kZero, desired, result, params);
    EXPECT_LT(result[2], 0.0f) << "every candidate into the wall has time of impact 0";
}

TEST(ObstacleAvoidance, ANeighbourAheadTurnsOrSlowsTheAgent)
{
    ObstacleAvoidanceQuery query;
    query.Reset();
    const float ahead[3] = {0.0f, 0.0f, 1.5f};
    query.AddCircle(ahead, 0.5f, 0.5f, kZero, kZero);
    const float desired[3] = {0.0f, 0.0f, 1.0f};
    float result[3];
    query.SampleVelocity(kOrigin, 0.5f, 1.0f, desired, desired, result, ObstacleAvoidanceParams());
    const float dx = result[0] - desired[0], dz = result[2] - desired[2];
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 0.1f) << "the straight candidate runs into the neighbour";
    EXPECT_EQ(result[1], 0.0f);
}

// Two candidates straight ahead, (0, 0, 1) and (0, 0, 2): the desired velocity (0, 0, 2)
// favours the faster one by 0.1, so only the time of impact can make the slower one win.
float ForwardChoice(ObstacleAvoidanceQuery& query)
{
    ObstacleAvoidanceParams params = Pattern(1, 1, 1);
    params.velocityBias = 0.5f;
    params.currentVelocityWeight = 0.0f;
    params.sideWeight = 0.0f;
    const float desired[3] = {0.0f, 0.0f, 2.0f};
    float result[3];
    EXPECT_EQ(query.SampleVelocity(kOrigin, 0.5f, 2.0f, kZero, desired, result, params), 2);
    EXPECT_NEAR(result[0], 0.0f, 1e-6f);
    return result[2];
}

TEST(ObstacleAvoidance, AnOverlappingCircleCountsHalfItsEntryTime)
{
    // A circle on the agent: t0 = −r / |v|, counted as r / (2 |v|): the faster candidate
    // meets it sooner.
    ObstacleAvoidanceQuery query;
    query.Reset();
    query.AddCircle(kOrigin, 0.5f, 1.0f, kZero, kZero);
    EXPECT_FLOAT_EQ(ForwardChoice(query), 1.0f);
}

TEST(ObstacleAvoidance, WallsCountHalfAsUrgent)
{
    // A wall across at z 3: hit after 3 s or 1.5 s, counted as 6 s and 3 s, both past the
    // 2 s horizon.
    ObstacleAvoidanceQuery query;
    query.Reset();
    const float start[3] = {-5.0f, 0.0f, 3.0f};
    const float end[3] = {5.0f, 0.0f, 3.0f};
    query.AddSegment(start, end);
    EXPECT_FLOAT_EQ(ForwardChoice(query), 2.0f);

    // At z 0.75 the faster candidate counts 0.75 s and the slower 1.5 s: the slower wins.
    query.Reset();
    const float nearStart[3] = {-5.0f, 0.0f, 0.75f};
    const float nearEnd[3] = {5.0f, 0.0f, 0.75f};
    query.AddSegment(nearStart, nearEnd);
    EXPECT_FLOAT_EQ(ForwardChoice(query), 1.0f);
}
}
