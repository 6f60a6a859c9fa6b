/*
 * Checks that characters evaluated as scheduler jobs finish with the same bytes as twins evaluated
 * one after another on the test thread. Both tests build a serial and a threaded set from one
 * shared binding, with equal indices forming a pair. In each frame the serial set runs first, then
 * one job per threaded character is submitted and the group is awaited. Results are compared once,
 * after the last frame, so a difference has to survive into the final state to be seen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AnimatorRig.h"
#include "HumanSkeletonFixture.h"
#include "TestAllocators.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
using namespace velmoro;

constexpr uint32_t kCharacters = 8;
constexpr uint32_t kFrames = 90;
constexpr uint32_t kBones = 4;

using Character = test::GenericCharacter;

// The pointer refers to an element of the test's jobs vector, so that element must stay in place
// and unchanged until the group has been waited for.
int EvaluateFrame(void* data)
{
    auto* job = static_cast<std::pair<Character*, uint32_t>*>(data);
    job->first->Frame(job->second);
    return 0;
}

// The comparison is bitwise, with no tolerance: 0.0 and -0.0 would count as different. The byte
// counts come from the serial side, so both characters must be built on the same binding.
void ExpectSameResults(const Character& serial, const Character& threaded)
{
    const ValueArray& a = *serial.animator.result->values;
    const ValueArray& b = *threaded.animator.result->values;
    EXPECT_EQ(0, std::memcmp(a.m_PositionValues.Get(), b.m_PositionValues.Get(), sizeof(math::float4) * a.m_PositionCount));
    EXPECT_EQ(0, std::memcmp(a.m_QuaternionValues.Get(), b.m_QuaternionValues.Get(),
                             sizeof(math::float4) * a.m_QuaternionCount));
    EXPECT_EQ(0, std::memcmp(serial.animator.result->motion.Get(), threaded.animator.result->motion.Get(), sizeof(MotionRecord)));
    EXPECT_EQ(0, std::memcmp(&serial.animator.instance->rootX, &threaded.animator.instance->rootX, sizeof(math::xform)));
}

TEST(ControllerThreads, CharactersSharingABindingEvaluateOnWorkersAsOnOneThread)
{
    test::CountingAllocator allocator;
    test::GenericWorld world(allocator, kBones, true);
    std::vector<std::unique_ptr<Character>> serial, threaded;
    for (uint32_t i = 0; i < kCharacters; ++i)
    {
        serial.push_back(std::make_unique<Character>(*world.binding, i));
        threaded.push_back(std::make_unique<Character>(*world.binding, i));
    }
    JobScheduler scheduler(4, JobScheduler::kDefaultGroupCount);
    // Sized once and never grown, because workers hold pointers to its elements while a group
    // runs.
    std::vector<std::pair<Character*, uint32_t>> jobs(kCharacters);
    for (uint32_t frame = 0; frame < kFrames; ++frame)
    {
        for (const auto& character : serial)
            character->Frame(frame);
        const JobGroupID group = scheduler.BeginGroup(int(kCharacters));
        ASSERT_NE(-1, group);
        for (uint32_t i = 0; i < kCharacters; ++i)
        {
            jobs[i] = {threaded[i].get(), frame};
            ASSERT_TRUE(scheduler.SubmitJob(group, EvaluateFrame, &jobs[i], nullptr));
        }
        // A frame must finish before the next begins: the loop rewrites the job slots, and two
        // jobs for one character could otherwise run at once on the same state.
        scheduler.WaitForGroup(group);
    }
    for (uint32_t i = 0; i < kCharacters; ++i)
        ExpectSameResults(*serial[i], *threaded[i]);
    // The characters do differ from each other.
    EXPECT_NE(0, std::memcmp(&serial[0]->animator.instance->rootX, &serial[1]->animator.instance->rootX, sizeof(math::xform)));
}
}

namespace
{
int EvaluateHumanoidFrame(void* data)
{
    auto* job = static_cast<std::pair<test::HumanoidCharacter*, uint32_t>*>(data);
    job->first->Frame(job->second);
    return 0;
}

// The counts are compared first, so the memcmp is skipped for poses of different length and cannot
// read past the shorter one.
bool SamePose(const SkeletonPose& a, const SkeletonPose& b)
{
    return a.m_Count == b.m_Count && std::memcmp(a.m_X.Get(), b.m_X.Get(), sizeof(math::xform) * a.m_Count) == 0;
}

TEST(ControllerThreads, HumanoidsSharingAnAvatarRunThePipelineOnWorkersAsOnOneThread)
{
    test::CountingAllocator allocator;
    test::HumanoidWorld world(allocator);
    std::vector<std::unique_ptr<test::HumanoidCharacter>> serial, threaded;
    for (uint32_t i = 0; i < kCharacters; ++i)
    {
        serial.push_back(std::make_unique<test::HumanoidCharacter>(*world.binding, i));
        threaded.push_back(std::make_unique<test::HumanoidCharacter>(*world.binding, i));
    }
    // Nothing allocates once bound: neither the shared records nor any character's chain.
    const int allocations = allocator.Allocations();
    // Each threaded character's allocator position before its first frame. Finding the same
    // position after the last frame shows that evaluation left nothing behind there.
    std::vector<const uint8_t*> cursors;
    for (uint32_t i = 0; i < kCharacters; ++i)
        cursors.push_back(threaded[i]->allocator.GetCursor());
    JobScheduler scheduler(4, JobScheduler::kDefaultGroupCount);
    std::vector<std::pair<test::HumanoidCharacter*, uint32_t>> jobs(kCharacters);
    for (uint32_t frame = 0; frame < 60; ++frame)
    {
        for (const auto& character : serial)
            character->Frame(frame);
        const JobGroupID group = scheduler.BeginGroup(int(kCharacters));
        ASSERT_NE(-1, group);
        for (uint32_t i = 0; i < kCharacters; ++i)
        {
            jobs[i] = {threaded[i].get(), frame};
            ASSERT_TRUE(scheduler.SubmitJob(group, EvaluateHumanoidFrame, &jobs[i], nullptr));
        }
        scheduler.WaitForGroup(group);
    }
    EXPECT_EQ(allocations, allocator.Allocations());
    for (uint32_t i = 0; i < kCharacters; ++i)
    {
        EXPECT_EQ(cursors[i], threaded[i]->allocator.GetCursor()) << i;
        const test::RigAnimator& a = serial[i]->animator;
        const test::RigAnimator& b = threaded[i]->animator;
        EXPECT_TRUE(SamePose(*a.result->avatarPose, *b.result->avatarPose)) << i;
        EXPECT_EQ(0, std::memcmp(&a.instance->rootX, &b.instance->rootX, sizeof(math::xform))) << i;
        EXPECT_EQ(0, std::memcmp(&a.instance->leftFootGoalX, &b.instance->leftFootGoalX, sizeof(math::xform))) << i;
    }
    // Guards against a vacuous pass: if the index had no effect, the pairs would match even when
    // jobs mixed up their characters.
    EXPECT_FALSE(SamePose(*serial[0]->animator.result->avatarPose, *serial[1]->animator.result->avatarPose));
    // Bitwise equality would also accept identical NaNs on both sides, so the rotations of one
    // pose are checked for being finite.
    for (uint32_t n = 0; n < serial[0]->animator.result->avatarPose->m_Count; ++n)
        EXPECT_TRUE(test::FiniteRotation(serial[0]->animator.result->avatarPose->m_X[n].q)) << n;
}
}
