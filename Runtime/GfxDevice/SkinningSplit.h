#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class JobScheduler;
struct SkinningDescription;

// How one frame's skinning jobs are cut into work for the job scheduler: a frame of few vertices
// is skinned on the calling thread (waking workers costs more than it saves), a larger one is cut
// into about one chunk per thread (the workers and the waiting thread), never smaller than
// kSkinningMinChunkVertices, so that one large mesh spreads over every worker and many small ones
// stay whole.
enum
{
    kSkinningInlineVertices = 4096,  // below this many vertices in all the frame runs inline
    kSkinningMinChunkVertices = 2048,
    // Chunks per thread: a worker that starts late or is preempted leaves work the others take.
    kSkinningChunksPerThread = 4
};

struct SkinningChunk
{
    int job;    // index into the frame's jobs
    int first;  // the chunk's first vertex
    int count;
};

// Fills chunks for the jobs' vertex counts; returns whether they should go to the workers (false:
// run them on the calling thread, one chunk per job).
bool PlanSkinningChunks(const int* vertexCounts, int jobCount, int workerCount, dynamic_array<SkinningChunk>& chunks);

// Skins every job, cut as PlanSkinningChunks says, on the scheduler's workers (the calling thread
// helps while it waits) or, without a scheduler or for a small frame, on the calling thread.
// results[j] becomes 1 when every vertex of job j was skinned, else 0.
void RunSkinningJobs(const SkinningDescription* const* jobs, int jobCount, JobScheduler* scheduler, int* results);

// Skinning jobs queued on any device and not yet finished by its EndSkinning. The meshes they read
// must not change meanwhile; mesh changes assert this in debug builds.
int GetPendingSkinningJobCount();
