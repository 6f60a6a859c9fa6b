#include "Runtime/Threads/ThreadAffineRange.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>

namespace
{
// Pieces a run is taken in: enough that a thread done early finds some left in a slow one's run,
// few enough that each piece is long beside the claiming of it.
constexpr int kPiecesPerRun = 4;
constexpr int kMaxThreads = JobScheduler::kMaxWorkerCount + 1;
// How long the workers keep looking for the next call after one: calls come in series (the
// rounds of one update, the updates of a frame), with the caller's own work between them, and a
// worker found spinning joins at once where a sleeping one joins late and finds its run taken.
constexpr std::chrono::microseconds kWorkersLookForNextCall(300);

// The next piece of one run to be claimed, on a cache line of its own: only its own thread
// claims from it until the others are done with theirs.
struct alignas(64) RunCursor
{
    std::atomic<int> nextPiece;
};

struct AffineRound
{
    JobRangeFunction function;
    void* userData;
    int count;
    int threads;
    int piecesPerRun;
    RunCursor* runs;
    ThreadAffineReport* report;
    std::chrono::steady_clock::time_point start;
    // Written by the workers only when reporting, apart from what they read.
    alignas(64) std::atomic<int> stolenPieces{0};
    std::atomic<int> callerPieces{0};
    std::atomic<int64_t> lastJoinNanoseconds{0};
};

int64_t NanosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

// The items of piece `piece` of run `run`: runs and pieces differ by at most one item.
void RunPiece(const AffineRound& round, int run, int piece)
{
    const int64_t runBegin = int64_t(round.count) * run / round.threads;
    const int64_t runEnd = int64_t(round.count) * (run + 1) / round.threads;
    const int64_t length = runEnd - runBegin;
    const int begin = int(runBegin + length * piece / round.piecesPerRun);
    const int end = int(runBegin + length * (piece + 1) / round.piecesPerRun);
    if (begin < end)
        round.function(round.userData, begin, end);
}

// Claims and runs the pieces left in the run; how many it ran.
int TakeRun(AffineRound& round, int run)
{
    std::atomic<int>& next = round.runs[run].nextPiece;
    int ran = 0;
    while (next.load(std::memory_order_relaxed) < round.piecesPerRun)
    {
        const int piece = next.fetch_add(1, std::memory_order_relaxed);
        if (piece >= round.piecesPerRun)
            break;
        RunPiece(round, run, piece);
        ++ran;
    }
    return ran;
}

// A thread's part: its own run first, then what is left of the others', the next run first.
void TakePart(AffineRound& round, int home, bool caller)
{
    int own = 0, stolen = 0;
    if (home < round.threads)
        own = TakeRun(round, home);
    for (int i = home < round.threads ? 1 : 0; i < round.threads; ++i)
        stolen += TakeRun(round, (home + i) % round.threads);
    if (round.report == nullptr)
        return;
    if (stolen != 0)
        round.stolenPieces.fetch_add(stolen, std::memory_order_relaxed);
    if (caller)
        round.callerPieces.fetch_add(own + stolen, std::memory_order_relaxed);
}

int JoinRound(void* data)
{
    AffineRound& round = *static_cast<AffineRound*>(data);
    if (round.report != nullptr)
    {
        const int64_t joined = NanosecondsSince(round.start);
        int64_t latest = round.lastJoinNanoseconds.load(std::memory_order_relaxed);
        while (joined > latest && !round.lastJoinNanoseconds.compare_exchange_weak(latest, joined))
        {
        }
    }
    // A job the caller runs itself, while it waits, finds every piece taken.
    TakePart(round, JobScheduler::GetCurrentWorkerIndex() + 1, false);
    return 0;
}
}

void ParallelForByThread(JobScheduler* scheduler, JobRangeFunction function, void* userData, int count, int threadCount,
                         ThreadAffineReport* report)
{
    if (count <= 0)
        return;
    const int workers = scheduler != nullptr ? scheduler->GetWorkerCount() : 0;
    const int threads = std::min({threadCount, count, workers + 1, kMaxThreads});
    const JobGroupID group = threads >= 2 ? scheduler->BeginGroup(threads - 1) : -1;
    if (group == -1)
    {
        function(userData, 0, count);
        if (report != nullptr)
            *report = ThreadAffineReport{1, 0, 1, 0, 0};
        return;
    }
    alignas(RunCursor) unsigned char cursors[sizeof(RunCursor) * kMaxThreads];
    RunCursor* const runs = reinterpret_cast<RunCursor*>(cursors);
    for (int i = 0; i < threads; ++i)
        new (&runs[i]) RunCursor{{0}};
    AffineRound round{function, userData, count, threads, std::min(kPiecesPerRun, count / threads), runs, report, {}};
    if (report != nullptr)
        round.start = std::chrono::steady_clock::now();
    scheduler->SubmitJobCopies(group, &JoinRound, &round, threads - 1);
    TakePart(round, 0, true);
    const auto waitStart = report != nullptr ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    scheduler->WaitForGroup(group);
    scheduler->KeepWorkersLooking(kWorkersLookForNextCall);
    if (report == nullptr)
        return;
    report->callerWaitNanoseconds = NanosecondsSince(waitStart);
    report->pieces = threads * round.piecesPerRun;
    report->stolenPieces = round.stolenPieces.load(std::memory_order_relaxed);
    report->callerPieces = round.callerPieces.load(std::memory_order_relaxed);
    report->lastJoinNanoseconds = round.lastJoinNanoseconds.load(std::memory_order_relaxed);
}
