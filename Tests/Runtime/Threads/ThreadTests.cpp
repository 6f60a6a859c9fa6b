/*
 * Exercises threads through entry functions that record what they see in a probe object owned by
 * the test. The test starts the thread, waits for it to exit and only then reads the probe, so
 * most probe fields need no synchronization of their own. The remaining tests call the priority
 * and sleep conversions directly, write to the edges of a thread stack, and query a recursive
 * mutex from its owner and from another thread.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadStack.h"

namespace
{
TEST(Thread, PriorityMapping)
{
    // Below normal lies halfway between the low 15 and the normal 31, which is 23.
    EXPECT_EQ(Thread::MapPriority(kBelowNormalPriority, 31, 15, 47), 23);
    EXPECT_EQ(Thread::MapPriority(kHighPriority, 31, 15, 47), 47);
    EXPECT_EQ(Thread::MapPriority(kNormalPriority, 31, 15, 47), 31);
    EXPECT_EQ(Thread::MapPriority(kLowPriority, 31, 15, 47), 15);
    EXPECT_EQ(Thread::MapPriority(3, 31, 15, 47), 15);
}

struct StackSeen
{
    void* base = nullptr;
    size_t size = 0;
};

// Asks pthreads for the running thread's actual stack, not for what was requested. The attributes
// filled in by pthread_getattr_np hold resources and must be destroyed.
void* StackSizeEntry(void* out)
{
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    StackSeen& seen = *static_cast<StackSeen*>(out);
    pthread_attr_getstack(&attributes, &seen.base, &seen.size);
    pthread_attr_destroy(&attributes);
    return nullptr;
}

size_t DefaultStackSize()
{
    pthread_attr_t attributes;
    pthread_getattr_default_np(&attributes);
    size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

// Each thread runs on a page-aligned stack of its own, of the requested size or the default one.
TEST(Thread, RunsWithTheRequestedStackSizeOrTheDefaultOnAStackOfItsOwn)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (const size_t requested : {size_t(512 * 1024), size_t(0)})
    {
        StackSeen seen;
        Thread thread;
        thread.Run(&StackSizeEntry, &seen, requested);
        thread.WaitForExit();
        // A request of 0 stands for the process default. The sanitizer room is added in both
        // cases.
        EXPECT_EQ(seen.size, (requested != 0 ? requested : DefaultStackSize()) + Thread::kSanitizerStackRoom);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(seen.base) % page, 0u);
        EXPECT_FALSE(thread.IsRunning());
    }
}

TEST(ThreadStack, RoundsUpToWholePagesAboveAnInaccessibleGuardPage)
{
    // This style runs the death test in a freshly executed process, which suits a binary that may
    // have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    ThreadStack stack;
    // One byte more than a page needs two: with 4096-byte pages, 4097 becomes 8192.
    ASSERT_TRUE(stack.Allocate(page + 1));
    EXPECT_EQ(stack.GetSize(), 2 * page);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stack.GetBase()) % page, 0u);
    // Volatile keeps the compiler from dropping writes that nothing reads.
    volatile char* const base = static_cast<char*>(stack.GetBase());
    base[0] = 1;
    base[stack.GetSize() - 1] = 1;
    // The byte just below the base belongs to the guard page, so writing it must kill the child
    // process.
    EXPECT_DEATH(base[-1] = 1, "");
    stack.Release();
    EXPECT_EQ(stack.GetBase(), nullptr);
    EXPECT_FALSE(stack.Allocate(0));
}

// Gets its own Thread object as data and polls the quit flag every millisecond, so it ends only
// when someone signals quit.
void* WaitForQuit(void* data)
{
    Thread* self = static_cast<Thread*>(data);
    while (!self->IsQuitSignaled())
        Thread::Sleep(0.001);
    return nullptr;
}

TEST(Thread, WaitForExitSignalsQuitAndCanRunAgain)
{
    Thread thread;
    for (int run = 0; run < 2; ++run)
    {
        thread.Run(&WaitForQuit, &thread);
        EXPECT_TRUE(thread.IsRunning());
        // Passing true signals quit before waiting; without that the entry function would loop
        // forever. The second pass shows that the same object can start another thread.
        thread.WaitForExit(true);
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(thread.GetHandle(), pthread_t(0));
    }
}

TEST(Thread, SleepIntervalKeepsWholeSecondsAndMicroseconds)
{
    const struct
    {
        double seconds;
        time_t wholeSeconds;
        // The interval is cut to whole microseconds: 0.0000015 seconds is 1.5 microseconds and
        // gives 1000 nanoseconds. A negative time gives zero.
        long nanoseconds;
    } cases[] = {{0.25, 0, 250000000}, {1.5, 1, 500000000}, {2.0, 2, 0}, {0.0000015, 0, 1000}, {0.0, 0, 0}, {-1.0, 0, 0}};
    for (const auto& c : cases)
    {
        const timespec interval = Thread::SleepInterval(c.seconds);
        EXPECT_EQ(interval.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(interval.tv_nsec, c.nanoseconds) << c.seconds;
    }
}

TEST(Thread, SleepLastsAtLeastTheRequestedTime)
{
    const auto start = std::chrono::steady_clock::now();
    Thread::Sleep(0.02);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

struct LockProbe
{
    Mutex* mutex;
    // Starts at -1 so that a probe that never ran differs from both answers.
    std::atomic<int> answer{-1};
};

void* ProbeLock(void* data)
{
    LockProbe* probe = static_cast<LockProbe*>(data);
    probe->answer = probe->mutex->IsLocked() ? 1 : 0;
    return nullptr;
}

TEST(Mutex, IsRecursiveAndIsLockedAnswersForOtherThreads)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    // The owner could lock again, so for it the mutex does not count as locked; the probe thread
    // gets the opposite answer.
    EXPECT_FALSE(mutex.IsLocked());

    LockProbe probe{&mutex};
    Thread other;
    other.Run(&ProbeLock, &probe);
    other.WaitForExit();
    EXPECT_EQ(probe.answer.load(), 1);

    // Two Lock calls and a successful TryLock need three unlocks before another thread finds the
    // mutex free.
    mutex.Unlock();
    mutex.Unlock();
    mutex.Unlock();
    other.Run(&ProbeLock, &probe);
    other.WaitForExit();
    EXPECT_EQ(probe.answer.load(), 0);
}

struct TempMemoryProbe
{
    bool fromOwnStack = false;
    size_t reservedWhileRunning = 0;
};

void* AllocateTempMemory(void* data)
{
    TempMemoryProbe* probe = static_cast<TempMemoryProbe*>(data);
    BaseAllocator* temp = GetMemoryManager().GetAllocator(kMemTempAlloc);
    void* block = MallocWithLabel(1000, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    probe->fromOwnStack = temp->IsAssigned() && temp->Contains(block);
    // Read while the thread still lives, so the total includes its temp stack. The test reads it
    // again after the exit, and the difference is that one stack, 65536 bytes.
    probe->reservedWhileRunning = temp->GetReservedSizeTotal();
    FreeWithLabel(block, kMemTempAlloc);
    return nullptr;
}

TEST(Thread, EntryGetsItsOwnTempStackForItsLifetime)
{
    TempMemoryProbe probe;
    Thread thread;
    thread.Run(&AllocateTempMemory, &probe);
    thread.WaitForExit();
    EXPECT_TRUE(probe.fromOwnStack);
    const size_t reservedAfter = GetMemoryManager().GetAllocator(kMemTempAlloc)->GetReservedSizeTotal();
    EXPECT_EQ(probe.reservedWhileRunning - reservedAfter, 64u * 1024u);
}

TEST(Thread, MainThreadIdentity)
{
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    std::atomic<int> onWorker{-1};
    Thread thread;
    // A lambda without captures converts to the plain function pointer Run takes, so the result
    // travels through the data pointer.
    thread.Run([](void* out) -> void* {
        static_cast<std::atomic<int>*>(out)->store(Thread::CurrentThreadIsMainThread() ? 1 : 0);
        return nullptr;
    }, &onWorker);
    thread.WaitForExit();
    EXPECT_EQ(onWorker.load(), 0);
}
}
