#include <gtest/gtest.h>

#include "Runtime/Animation/Animator/AnimatorRoundPlanner.h"

// The planner hands an update's stages to the workers only while that has paid off lately,
// tries each way first, and goes the other way now and then so that it follows a change of load.
// The first update after a change of way is not counted.
namespace
{
constexpr auto kController = AnimatorRoundPlanner::kControllerStage;
constexpr auto kEvaluation = AnimatorRoundPlanner::kEvaluationStage;
constexpr int kProbe = int(AnimatorRoundPlanner::kProbeUpdates);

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
        for (int u = 0; u < kProbe; ++u)
            EXPECT_TRUE(Update(planner, 200, alone, handedOff)) << u;
        for (int u = 0; u < kProbe; ++u)
            EXPECT_FALSE(Update(planner, 200, alone, handedOff)) << u;
        // Ten probes of kProbe updates each, the last one whole.
        const int updates = int(10 * AnimatorRoundPlanner::kUpdatesBetweenProbes) + kProbe - 1;
        int favoured = 0, other = 0;
        for (int u = 0; u < updates; ++u)
            (Update(planner, 200, alone, handedOff) == workersFaster ? favoured : other) += 1;
        EXPECT_EQ(other, 10 * kProbe);
        EXPECT_EQ(favoured + other, updates);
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
    EXPECT_EQ(handOffs, kProbe) << "only the probe";
}

// An update after a change of way finds the data where the other way left it: its time is not
// taken for its way. Here the first update handed out after updates alone takes ten times as long
// as those after it, which beat the updates alone: handing out wins all the same.
TEST(AnimatorRoundPlanner, TheFirstUpdateAfterAChangeOfWayIsNotCounted)
{
    AnimatorRoundPlanner planner;
    bool last = false;
    bool hadOne = false;
    int handOffs = 0;
    for (uint32_t u = 0; u < 4 * AnimatorRoundPlanner::kUpdatesBetweenProbes; ++u)
    {
        const bool handOff = planner.ShouldHandOff(kController, 200, 4);
        const bool changed = !hadOne || handOff != last;
        planner.Record((handOff ? 400 : 1000) * 200 * (handOff && changed ? 10 : 1));
        hadOne = true;
        last = handOff;
        handOffs += handOff ? 1 : 0;
    }
    EXPECT_TRUE(planner.ShouldHandOff(kController, 200, 4));
    EXPECT_GE(handOffs, int(4 * (AnimatorRoundPlanner::kUpdatesBetweenProbes - kProbe)));
}

// The choice foreseen before an update (to wake the workers ahead of it) is the one the update
// then makes, through the tries of each way, the probes and a change of load, and for updates
// too small or without workers.
TEST(AnimatorRoundPlanner, TheForeseenChoiceIsTheOneMade)
{
    struct Case
    {
        const char* name;
        int count;
        int workers;
        int64_t alone;
        int64_t handedOff;
        int64_t handedOffLater;
    };
    const Case cases[] = {
        {"workers faster", 200, 4, 1000, 400, 400},
        {"workers slower", 200, 4, 1000, 1500, 1500},
        {"workers slow down", 200, 4, 1000, 400, 3000},
        {"too few Animators", AnimatorRoundPlanner::kMinAnimatorsToHandOff - 1, 4, 1000, 400, 400},
        {"no workers", 200, 0, 1000, 400, 400},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimatorRoundPlanner planner;
        for (uint32_t u = 0; u < 6 * AnimatorRoundPlanner::kUpdatesBetweenProbes; ++u)
        {
            const int64_t handedOff = u < 3 * AnimatorRoundPlanner::kUpdatesBetweenProbes ? c.handedOff : c.handedOffLater;
            const bool foreseen = planner.WillHandOff(kController, c.count, c.workers);
            const bool handOff = planner.ShouldHandOff(kController, c.count, c.workers);
            ASSERT_EQ(foreseen, handOff) << "controller stage of update " << u;
            planner.Record((handOff ? handedOff : c.alone) * c.count);
            ASSERT_EQ(planner.WillHandOff(kEvaluation, c.count, c.workers), handOff) << "evaluation stage of update " << u;
            ASSERT_EQ(planner.ShouldHandOff(kEvaluation, c.count, c.workers), handOff);
            planner.Record((handOff ? handedOff : c.alone) * c.count);
        }
    }
}

// An evaluation stage without a controller stage before it (a pass of that stage alone) begins
// an update of its own.
TEST(AnimatorRoundPlanner, AnEvaluationStageAloneChoosesForItself)
{
    AnimatorRoundPlanner planner;
    for (int u = 0; u < kProbe; ++u)
    {
        EXPECT_TRUE(planner.ShouldHandOff(kEvaluation, 200, 4));
        planner.Record(400 * 200);
    }
    for (int u = 0; u < kProbe; ++u)
    {
        EXPECT_FALSE(planner.ShouldHandOff(kEvaluation, 200, 4));
        planner.Record(1000 * 200);
    }
    EXPECT_TRUE(planner.ShouldHandOff(kEvaluation, 200, 4)) << "handed out was faster";
}
}
