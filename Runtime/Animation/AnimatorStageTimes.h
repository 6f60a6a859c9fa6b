#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// Where the time of Animator updates went, for measuring how they divide between the main
// thread and the jobs: the main thread's own share (delta times, animation events, root motion,
// "OnAnimatorIK", transform notifications, property writes, recording) in wall time, and each
// job stage's time summed over the threads that ran it. Updates given a record add to it.
struct AnimatorStageTimes
{
    std::atomic<int64_t> mainThreadOnly{0}; // nanoseconds of wall time outside the job rounds
    std::atomic<int64_t> jobRounds{0};      // nanoseconds of wall time in the job rounds
    std::atomic<int64_t> controller{0};     // nanoseconds over all threads: state machines and clips
    std::atomic<int64_t> humanPose{0};      // the human pose into the human skeleton (retargeting, foot goals)
    std::atomic<int64_t> ik{0};             // the IK passes (goals, look-at, twist)
    std::atomic<int64_t> write{0};          // values and skeleton poses into the bound transforms
    std::atomic<int64_t> handOffs{0};       // job rounds given to the workers (rounds run on the caller are not counted)
    std::atomic<int64_t> updates{0};        // calls of Animator::UpdateAnimators

    void Clear()
    {
        for (std::atomic<int64_t>* value : {&mainThreadOnly, &jobRounds, &controller, &humanPose, &ik, &write, &handOffs, &updates})
            value->store(0);
    }
};

// Adds the nanoseconds from its construction to its destruction to a counter, or does nothing
// without one.
class AnimatorStageClock
{
public:
    explicit AnimatorStageClock(std::atomic<int64_t>* counter) : m_Counter(counter)
    {
        if (m_Counter != nullptr)
            m_Start = std::chrono::steady_clock::now();
    }
    ~AnimatorStageClock()
    {
        if (m_Counter != nullptr)
            m_Counter->fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_Start).count(),
                                 std::memory_order_relaxed);
    }
    AnimatorStageClock(const AnimatorStageClock&) = delete;
    AnimatorStageClock& operator=(const AnimatorStageClock&) = delete;

private:
    std::atomic<int64_t>* m_Counter;
    std::chrono::steady_clock::time_point m_Start;
};
