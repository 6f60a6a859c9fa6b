#pragma once

class JobScheduler;

// Work done in phases over one set of slices: every slice of a phase has finished before any
// slice of the next begins, and the calling thread may run a step of its own between two
// phases. The workers join once for the whole run, not once a phase: each thread that takes
// part claims the open phase's slices one at a time, and a phase opens as soon as the last
// slice of the one before has finished, without a sleep or a wake in between. The calling
// thread always takes part, so the run completes whether or not any worker joins.
//
// A slice must not wait for job groups: the workers that run it are held by the run.
struct PhasedWork
{
    enum
    {
        kMaxPhases = 16
    };

    // Runs one slice of one phase; any thread that takes part may run any slice.
    typedef void (*SliceFunction)(void* userData, int phase, int slice);
    // Runs on the calling thread before phase `phase` (1 and above) opens.
    typedef void (*StepFunction)(void* userData, int phase);

    SliceFunction runSlice = nullptr;
    StepFunction betweenPhases = nullptr;  // none by default
    void* userData = nullptr;
    int phaseCount = 0;                    // 1 to kMaxPhases
    int sliceCount = 0;                    // at least 1

    bool IsValid() const
    {
        return runSlice != nullptr && phaseCount >= 1 && phaseCount <= kMaxPhases && sliceCount >= 1;
    }
};

// Runs the phases in order on the calling thread and at most sliceCount - 1 workers of the
// scheduler, and returns when the last phase has finished. Without a scheduler, or when it has
// no free group, the calling thread runs every slice, phase after phase. An invalid description
// is refused with an error and runs nothing.
void RunPhasedWork(JobScheduler* scheduler, const PhasedWork& work);
