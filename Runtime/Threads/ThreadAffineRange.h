#pragma once

#include <cstdint>

#include "Runtime/Threads/JobScheduler.h"

// What one call of ParallelForByThread did, for measuring how its threads shared the work.
struct ThreadAffineReport
{
    int pieces = 0;       // pieces the items were cut into
    int stolenPieces = 0; // pieces run by another thread than the one whose run they are in
    int callerPieces = 0; // pieces the calling thread ran
    // From the call until the last thread that took part began, and from the moment the calling
    // thread found no piece left until every piece was done (its wait for the others).
    int64_t lastJoinNanoseconds = 0;
    int64_t callerWaitNanoseconds = 0;
};

// Work over the items [0, count) split into one contiguous run per thread that takes part, the
// same run for the same thread at every call with the same count and thread count: the calling
// thread takes run 0 and worker w (JobScheduler::GetCurrentWorkerIndex) run w + 1, for
// threadCount - 1 workers. Whatever an item's work leaves in a thread's cache is then there for
// that thread at the next call, instead of in another processor's.
//
// Each run is taken in a few pieces of neighbouring items, from its start; a thread done with its
// own run takes the pieces still left in the others', so that a worker that starts late, sleeps
// or runs slowly holds the call up by at most a piece. The calling thread always takes part, so
// the call completes whether or not any worker joins. Returns when every item is done; the idle
// workers then keep looking for jobs a little longer than usual, since calls come in series.
//
// Without a scheduler or workers, with a threadCount below 2, or when no group is free, the
// calling thread runs the whole range at once. The function must not wait for job groups other
// than its own nested ones.
void ParallelForByThread(JobScheduler* scheduler, JobRangeFunction function, void* userData, int count, int threadCount,
                         ThreadAffineReport* report = nullptr);
