/*
 * Checks that semaphores count signals, wake blocked threads and honour time limits, and that the
 * lock built on them excludes other threads. Helper threads share a small state object with the
 * test, which reads their progress through atomics or after they have exited. Signals and waits
 * must balance, since a thread left waiting would keep WaitForExit from returning.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/SemaphoreLock.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// A thread that waits on a semaphore a number of times and counts the waits that returned.
struct CountingWaiter
{
    // The thread starts in the constructor body, when all members it uses exist. The destructor
    // joins it, so the semaphore must get enough signals for all the waits before then.
    CountingWaiter(Semaphore& waitOn, int waitCount) : semaphore(waitOn), waits(waitCount) { thread.Run(&Wait, this); }
    ~CountingWaiter() { thread.WaitForExit(); }

    // Whether the count reaches the value within a few seconds.
    bool Reaches(int value) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (returned.load() < value && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Reads the count again, so a wait that returned just as the deadline passed still counts.
        return returned.load() >= value;
    }

    static void* Wait(void* data)
    {
        CountingWaiter& self = *static_cast<CountingWaiter*>(data);
        for (int i = 0; i < self.waits; ++i)
        {
            self.semaphore.WaitForSignal();
            self.returned.fetch_add(1);
        }
        return nullptr;
    }

    Semaphore& semaphore;
    const int waits;
    std::atomic<int> returned{0};
    Thread thread;
};

TEST(Semaphore, CountsSignalsGivenBeforeTheWaits)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    CountingWaiter waiter(semaphore, 3);
    EXPECT_TRUE(waiter.Reaches(2)) << waiter.returned.load();
    // Two signals let exactly two waits through; the third waits for a third signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(2, waiter.returned.load());
    semaphore.Signal();
    EXPECT_TRUE(waiter.Reaches(3)) << waiter.returned.load();
    // Releases a waiter that lost signals, so that the test ends either way.
    for (int i = waiter.returned.load(); i < 3; ++i)
        semaphore.Signal();
}

struct PingPong
{
    Semaphore ping;
    Semaphore pong;
    std::atomic<int> rounds{0};
};

void* AnswerPings(void* data)
{
    PingPong& state = *static_cast<PingPong*>(data);
    for (int i = 0; i < 100; ++i)
    {
        // The round is counted before pong is signalled, so the test, once woken, reads exactly i
        // + 1. The thread cannot count further until the next ping. Both loops run 100 times; if
        // one ran longer, it would wait forever.
        state.ping.WaitForSignal();
        state.rounds.fetch_add(1);
        state.pong.Signal();
    }
    return nullptr;
}

TEST(Semaphore, WakesABlockedWaiterOncePerSignal)
{
    PingPong state;
    Thread thread;
    thread.Run(&AnswerPings, &state);
    for (int i = 0; i < 100; ++i)
    {
        state.ping.Signal();
        state.pong.WaitForSignal();
        EXPECT_EQ(state.rounds.load(), i + 1);
    }
    thread.WaitForExit();
}

struct SharedCounter
{
    SemaphoreLock lock;
    // A plain long, so the lock alone keeps increments from being lost; four threads adding 20000
    // each must give 80000.
    long value = 0;
};

void* IncrementUnderLock(void* data)
{
    SharedCounter& counter = *static_cast<SharedCounter*>(data);
    for (int i = 0; i < 20000; ++i)
    {
        SemaphoreLock::AutoLock lock(counter.lock);
        ++counter.value;
    }
    return nullptr;
}

TEST(SemaphoreLock, ExcludesOtherThreads)
{
    SharedCounter counter;
    Thread threads[4];
    for (Thread& thread : threads)
        thread.Run(&IncrementUnderLock, &counter);
    for (Thread& thread : threads)
        thread.WaitForExit();
    EXPECT_EQ(counter.value, 4 * 20000);
}
}

TEST(Semaphore, ATimedWaitEndsAtItsTimeOrAtASignal)
{
    Semaphore semaphore;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(semaphore.WaitForSignal(0.02));
    // The bound is a millisecond below the 20 requested, which leaves room for small clock
    // differences.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
    semaphore.Signal();
    EXPECT_TRUE(semaphore.WaitForSignal(5.0));
    // The wait before used up the only signal, so a wait of no time finds none.
    EXPECT_FALSE(semaphore.WaitForSignal(0.0));
}
