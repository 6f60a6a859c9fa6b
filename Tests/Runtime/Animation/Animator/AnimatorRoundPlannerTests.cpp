#include <gtest/gtest.h>

#include "Runtime/Animation/AnimatorRoundPlanner.h"

// The planner hands a round to the workers only while that has paid off lately, tries each way
// first, and goes the other way now and then so that it follows a change of load.
namespace
{
constexpr auto kController = AnimatorRoundPlanner::kControllerRound;

// Runs a round the planner's way, timed as `alone` or `handedOff` nanoseconds per Animator;
// whether it was handed off.
bool Round(AnimatorRoundPlanner& planner, int count, int64_t alone, int64_t handedOff)
{
    const bool handOff = planner.ShouldHandOff(kController, count, 4);
    planner.Record(kController, handOff, count, (handOff ? handedOff : alone) * count);
    return handOff;
}

TEST(AnimatorRoundPlanner, FewAnimatorsOrNoWorkersStayOnTheCallingThread)
{
    AnimatorRoundPlanner planner;
    EXPECT_FALSE(planner.ShouldHandOff(kController, AnimatorRoundPlanner::kMinAnimatorsToHandOff - 1, 4));
    EXPECT_FALSE(planner.ShouldHandOff(kController, 200, 0));
    EXPECT_TRUE(planner.ShouldHandOff(kController, AnimatorRoundPlanner::kMinAnimatorsToHandOff, 4));
}

TEST(AnimatorRoundPlanner, TheFasterWayWinsAfterEachWasTriedAndTheOtherIsTriedAgainNowAndThen)
{
    for (const bool workersFaster : {true, false})
    {
        SCOPED_TRACE(workersFaster);
        AnimatorRoundPlanner planner;
        const int64_t alone = 1000, handedOff = workersFaster ? 400 : 1500;
        EXPECT_TRUE(Round(planner, 200, alone, handedOff));
        EXPECT_FALSE(Round(planner, 200, alone, handedOff));
        int favoured = 0, other = 0;
        for (uint32_t r = 0; r < 10 * AnimatorRoundPlanner::kRoundsBetweenProbes; ++r)
            (Round(planner, 200, alone, handedOff) == workersFaster ? favoured : other) += 1;
        EXPECT_EQ(other, 10);
        EXPECT_EQ(favoured + other, int(10 * AnimatorRoundPlanner::kRoundsBetweenProbes));
    }
}

TEST(AnimatorRoundPlanner, WhenTheWorkersSlowDownTheRoundsComeBackToTheCallingThread)
{
    AnimatorRoundPlanner planner;
    for (int r = 0; r < 40; ++r)
        Round(planner, 200, 1000, 400);
    EXPECT_TRUE(planner.ShouldHandOff(kController, 200, 4));
    // The machine fills up: rounds on the workers now take three times as long as alone.
    int lastHandOff = -1;
    for (int r = 0; r < 200; ++r)
    {
        if (Round(planner, 200, 1000, 3000))
            lastHandOff = r;
    }
    int handOffs = 0;
    for (uint32_t r = 0; r < AnimatorRoundPlanner::kRoundsBetweenProbes; ++r)
        handOffs += Round(planner, 200, 1000, 3000) ? 1 : 0;
    EXPECT_EQ(handOffs, 1) << "only the probe";
    EXPECT_GE(lastHandOff, 0);
}
}
