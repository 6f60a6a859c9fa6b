#pragma once

// A job the scheduler runs (JobScheduler.h): its work on the data it is given; the result is
// the job's own.
typedef int (*JobFunction)(void* userData);
