#include <gtest/gtest.h>

#include <atomic>

#include "Runtime/Threads/LightweightLock.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

namespace
{
TEST(Semaphore, CountsSignalsGivenBeforeTheWaits)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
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
    LightweightLock lock;
    long value = 0;
};

void* IncrementUnderLock(void* data)
{
    SharedCounter& counter = *static_cast<SharedCounter*>(data);
    for (int i = 0; i < 20000; ++i)
    {
        LightweightLock::AutoLock lock(counter.lock);
        ++counter.value;
    }
    return nullptr;
}

TEST(LightweightLock, ExcludesOtherThreads)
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
