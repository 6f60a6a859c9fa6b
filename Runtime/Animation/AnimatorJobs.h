#pragma once

#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/dynamic_array.h"

class Animator;

// The job for every Animator of the list, on the job scheduler in runs of neighbouring Animators
// (on the calling thread without one), waited for.
void RunAnimatorJobs(const dynamic_array<Animator*>& animators, JobFunction job);
