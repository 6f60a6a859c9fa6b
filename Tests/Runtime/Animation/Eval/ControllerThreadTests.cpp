#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AnimatorRig.h"
#include "TestAllocators.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
using namespace velmoro;

constexpr uint32_t kCharacters = 8;
constexpr uint32_t kFrames = 90;
constexpr uint32_t kBones = 4;

using Character = test::GenericCharacter;

int EvaluateFrame(void* data)
{
    auto* job = static_cast<std::pair<Character*, uint32_t>*>(data);
    job->first->Frame(job->second);
    return 0;
}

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
        scheduler.WaitForGroup(group);
    }
    for (uint32_t i = 0; i < kCharacters; ++i)
        ExpectSameResults(*serial[i], *threaded[i]);
    // The characters do differ from each other.
    EXPECT_NE(0, std::memcmp(&serial[0]->animator.instance->rootX, &serial[1]->animator.instance->rootX, sizeof(math::xform)));
}
}
