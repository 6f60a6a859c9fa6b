#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <utility>

// The time of one thread's part of a job round, per stage, in nanoseconds: a thread adds it to
// the record once, when its run of Animators ends.
struct AnimatorStageTally
{
    int64_t controller = 0; // state machines and clips
    int64_t humanPose = 0;  // the human pose into the human skeleton (retargeting, foot goals)
    int64_t ik = 0;         // the IK passes (goals, look-at, twist)
    int64_t write = 0;      // values and skeleton poses into the bound transforms
};

// Where the time of Animator updates went, for measuring how they divide between the main
// thread and the jobs: the main thread's own share (delta times, animation events, root motion,
// "OnAnimatorIK", transform notifications, property writes, recording) in wall time, and each
// job stage's time summed over the threads that ran it. Updates given a record add to it; the
// main-thread fields are the calling thread's alone.
struct AnimatorStageTimes
{
    int64_t mainThreadOnly = 0; // nanoseconds of wall time outside the job rounds
    int64_t jobRounds = 0;      // nanoseconds of wall time in the job rounds
    int64_t handOffs = 0;       // job rounds given to the workers (rounds run on the caller are not counted)
    // Of the rounds given to the workers: the pieces their Animators were cut into, those the
    // calling thread ran, those a thread took from another one's run, the nanoseconds from each
    // round's start until its last thread joined, and those the calling thread spent waiting for
    // the others once it found no piece left.
    int64_t pieces = 0;
    int64_t callerPieces = 0;
    int64_t stolenPieces = 0;
    int64_t lastJoin = 0;
    int64_t callerWait = 0;
    int64_t updates = 0;        // calls of AnimatorUpdate::UpdateAnimators
    std::atomic<int64_t> controller{0}; // nanoseconds over all threads, as AnimatorStageTally
    std::atomic<int64_t> humanPose{0};
    std::atomic<int64_t> ik{0};
    std::atomic<int64_t> write{0};

    void Add(const AnimatorStageTally& tally)
    {
        const std::pair<std::atomic<int64_t>*, int64_t> parts[] = {
            {&controller, tally.controller}, {&humanPose, tally.humanPose}, {&ik, tally.ik}, {&write, tally.write}};
        for (const auto& [total, part] : parts)
        {
            if (part != 0)
                total->fetch_add(part, std::memory_order_relaxed);
        }
    }
};

// Adds the nanoseconds from its construction to its destruction to a counter, or does nothing
// without one.
class AnimatorStageClock
{
public:
    explicit AnimatorStageClock(int64_t* counter) : m_Counter(counter)
    {
        if (m_Counter != nullptr)
            m_Start = std::chrono::steady_clock::now();
    }
    ~AnimatorStageClock()
    {
        if (m_Counter != nullptr)
            *m_Counter += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_Start).count();
    }
    AnimatorStageClock(const AnimatorStageClock&) = delete;
    AnimatorStageClock& operator=(const AnimatorStageClock&) = delete;

private:
    int64_t* m_Counter;
    std::chrono::steady_clock::time_point m_Start;
};
