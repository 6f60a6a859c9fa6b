#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ThreadAffineRange.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/TimeSinceStartup.h"

// Work split by thread: every item once, each thread's run the same contiguous items at every
// call, taken by another thread only when the report counts it stolen.
namespace
{
class AffineSchedulerFixture
{
public:
    explicit AffineSchedulerFixture(int processorCount) { CreateJobScheduler(processorCount); }
    ~AffineSchedulerFixture() { DestroyJobScheduler(); }
    JobScheduler* operator->() const { return GetJobScheduler(); }
    JobScheduler* get() const { return GetJobScheduler(); }
};

// Per item: how often it ran and the thread (0 for a thread that is no worker, w + 1 for
// worker w) that ran it last; per call, the ranges the function was given.
struct ItemRecord
{
    explicit ItemRecord(int count) : runs(count), thread(count) {}
    std::vector<std::atomic<int>> runs;
    std::vector<std::atomic<int>> thread;
    std::atomic<int> calls{0};
};

void RecordItems(void* data, int begin, int end)
{
    ItemRecord& record = *static_cast<ItemRecord*>(data);
    record.calls.fetch_add(1);
    for (int i = begin; i < end; ++i)
    {
        record.runs[i].fetch_add(1);
        record.thread[i].store(JobScheduler::GetCurrentWorkerIndex() + 1);
    }
}

TEST(ThreadAffineRange, EveryItemRunsOnceForAnyCountAndThreadCount)
{
    struct Case
    {
        int processors;
        int count;
        int threads;
    };
    const Case cases[] = {{0, 10, 4},  {1, 10, 4},   {5, 0, 5},    {5, 1, 5},   {5, 3, 5},
                          {5, 7, 5},   {5, 200, 5},  {5, 200, 1},  {5, 201, 3}, {5, 200, 64},
                          {16, 200, 16}, {16, 17, 16}, {16, 1000, 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.processors << " processors, " << c.count << " items, " << c.threads << " threads");
        AffineSchedulerFixture scheduler(c.processors);
        for (int call = 0; call < 20; ++call)
        {
            ItemRecord record(c.count);
            ThreadAffineReport report;
            ParallelForByThread(scheduler.get(), &RecordItems, &record, c.count, c.threads, &report);
            for (int i = 0; i < c.count; ++i)
                ASSERT_EQ(record.runs[i].load(), 1) << "item " << i << ", call " << call;
            if (c.count == 0)
                continue;
            EXPECT_GE(report.pieces, 1);
            EXPECT_LE(record.calls.load(), report.pieces);
            EXPECT_LE(report.stolenPieces, report.pieces);
            EXPECT_LE(report.callerPieces, report.pieces);
        }
    }
}

TEST(ThreadAffineRange, WithoutWorkersTheCallerRunsTheWholeRangeAtOnce)
{
    for (const bool scheduler : {false, true})
    {
        SCOPED_TRACE(scheduler);
        if (scheduler)
            CreateJobScheduler(1);
        ItemRecord record(50);
        ThreadAffineReport report;
        ParallelForByThread(GetJobScheduler(), &RecordItems, &record, 50, 8, &report);
        EXPECT_EQ(record.calls.load(), 1);
        EXPECT_EQ(report.pieces, 1);
        EXPECT_EQ(report.callerPieces, 1);
        EXPECT_EQ(report.stolenPieces, 0);
        DestroyJobScheduler();
    }
}

// The items of run r are [r * count / threads, (r + 1) * count / threads): run 0 is the caller's
// and run w + 1 worker w's. A piece run anywhere else is a stolen one, and the report says how
// many there were; the pieces of one run never mix threads within a piece.
TEST(ThreadAffineRange, EachRunIsItsThreadsUnlessTheReportCountsItStolen)
{
    constexpr int kWorkers = 3, kThreads = kWorkers + 1, kCount = 400;
    AffineSchedulerFixture scheduler(kWorkers + 1);
    int stolenSeen = 0, stolenReported = 0, callerPieces = 0, piecesPerCall = 0;
    for (int call = 0; call < 200; ++call)
    {
        ItemRecord record(kCount);
        ThreadAffineReport report;
        ParallelForByThread(scheduler.get(), &RecordItems, &record, kCount, kThreads, &report);
        piecesPerCall = report.pieces;
        const int pieceLength = kCount / report.pieces;
        ASSERT_EQ(kCount % report.pieces, 0);
        int callerSeen = 0;
        for (int piece = 0; piece < report.pieces; ++piece)
        {
            const int first = piece * pieceLength;
            const int thread = record.thread[first].load();
            for (int i = first; i < first + pieceLength; ++i)
                ASSERT_EQ(record.thread[i].load(), thread) << "a piece runs on one thread";
            const int run = first * kThreads / kCount;
            stolenSeen += thread != run ? 1 : 0;
            callerSeen += thread == 0 ? 1 : 0;
        }
        EXPECT_EQ(callerSeen, report.callerPieces) << call;
        stolenReported += report.stolenPieces;
        callerPieces += report.callerPieces;
    }
    EXPECT_EQ(piecesPerCall, kThreads * 4);
    EXPECT_EQ(stolenSeen, stolenReported);
    EXPECT_GT(callerPieces, 0) << "the caller takes part";
}

// Workers that run a job each at once (each waits until all have started) report distinct
// indices below the worker count; the test's own thread is no worker.
struct IndexRendezvous
{
    std::atomic<int> started{0};
    int expected = 0;
    std::vector<std::atomic<int>> index;
    explicit IndexRendezvous(int workers) : expected(workers), index(workers) {}
};

int ReportIndex(void* data)
{
    IndexRendezvous& rendezvous = *static_cast<IndexRendezvous*>(data);
    const int slot = rendezvous.started.fetch_add(1);
    const double giveUp = GetTimeSinceStartup() + 10.0;
    while (rendezvous.started.load() < rendezvous.expected && GetTimeSinceStartup() < giveUp)
        Thread::Sleep(0.0002);
    rendezvous.index[slot].store(JobScheduler::GetCurrentWorkerIndex());
    return 0;
}

TEST(ThreadAffineRange, WorkersHaveDistinctIndicesBelowTheirCount)
{
    constexpr int kWorkers = 4;
    AffineSchedulerFixture scheduler(kWorkers + 1);
    EXPECT_EQ(JobScheduler::GetCurrentWorkerIndex(), -1);
    for (int round = 0; round < 3; ++round)
    {
        IndexRendezvous rendezvous(kWorkers);
        const JobGroupID group = scheduler->BeginGroup(kWorkers);
        ASSERT_TRUE(scheduler->SubmitJobCopies(group, &ReportIndex, &rendezvous, kWorkers));
        const double giveUp = GetTimeSinceStartup() + 10.0;
        while (rendezvous.started.load() < kWorkers && GetTimeSinceStartup() < giveUp)
            Thread::Sleep(0.0005);
        scheduler->WaitForGroup(group);
        std::set<int> indices;
        for (const std::atomic<int>& index : rendezvous.index)
            indices.insert(index.load());
        EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3})) << round;
    }
}
}
