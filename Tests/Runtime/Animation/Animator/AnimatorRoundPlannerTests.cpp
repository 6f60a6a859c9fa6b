#include <gtest/gtest.h>

#include "Runtime/Animation/AnimatorRoundPlanner.h"

// The planner hands an update's stages to the workers only while that has paid off lately,
// tries each way first, and goes the other way now and then so that it follows a change of load.
namespace
{
constexpr auto kController = AnimatorRoundPlanner::kControllerStage;
constexpr auto kEvaluation = AnimatorRoundPlanner::kEvaluationStage;

// An update of both stages the planner's way, each stage taking `alone` or `handedOff`
// nanoseconds per Animator; whether it was handed off.
bool Update(AnimatorRoundPlanner& planner, int count, int64_t alone, int64_t handedOff)
{
    const bool handOff = planner.ShouldHandOff(kController, count, 4);
    planner.Record((handOff ? handedOff : alone) * count);
    EXPECT_EQ(planner.ShouldHandOff(kEvaluation, count, 4), handOff) << "the evaluation stage keeps the choice";
    planner.Record((handOff ? handedOff : alone) * count);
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
        EXPECT_TRUE(Update(planner, 200, alone, handedOff));
        EXPECT_FALSE(Update(planner, 200, alone, handedOff));
        int favoured = 0, other = 0;
        for (uint32_t u = 0; u < 10 * AnimatorRoundPlanner::kUpdatesBetweenProbes; ++u)
            (Update(planner, 200, alone, handedOff) == workersFaster ? favoured : other) += 1;
        EXPECT_EQ(other, 10);
        EXPECT_EQ(favoured + other, int(10 * AnimatorRoundPlanner::kUpdatesBetweenProbes));
    }
}

TEST(AnimatorRoundPlanner, WhenTheWorkersSlowDownTheUpdatesComeBackToTheCallingThread)
{
    AnimatorRoundPlanner planner;
    for (int u = 0; u < 40; ++u)
        Update(planner, 200, 1000, 400);
    EXPECT_TRUE(Update(planner, 200, 1000, 400));
    // The machine fills up: updates on the workers now take three times as long as alone.
    for (int u = 0; u < 200; ++u)
        Update(planner, 200, 1000, 3000);
    int handOffs = 0;
    for (uint32_t u = 0; u < AnimatorRoundPlanner::kUpdatesBetweenProbes; ++u)
        handOffs += Update(planner, 200, 1000, 3000) ? 1 : 0;
    EXPECT_EQ(handOffs, 1) << "only the probe";
}

// An evaluation stage without a controller stage before it (a pass of that stage alone) begins
// an update of its own.
TEST(AnimatorRoundPlanner, AnEvaluationStageAloneChoosesForItself)
{
    AnimatorRoundPlanner planner;
    EXPECT_TRUE(planner.ShouldHandOff(kEvaluation, 200, 4));
    planner.Record(400 * 200);
    EXPECT_FALSE(planner.ShouldHandOff(kEvaluation, 200, 4));
    planner.Record(1000 * 200);
    EXPECT_TRUE(planner.ShouldHandOff(kEvaluation, 200, 4)) << "handed out was faster";
}
}
