#pragma once

#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/dynamic_array.h"

class Animator;

// One job per Animator on the job scheduler (on the calling thread without one), waited for.
void RunAnimatorJobs(const dynamic_array<Animator*>& animators, JobFunction job);
