#include "Runtime/GfxDevice/SkinningSplit.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/GfxDevice/SkinningDescription.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// One piece of a job as a worker runs it.
struct ChunkWork
{
    const SkinningDescription* description;
    int first;
    int count;
    int result;
};

int RunChunk(void* userData)
{
    const ChunkWork& chunk = *static_cast<const ChunkWork*>(userData);
    return SkinVertexRange(*chunk.description, chunk.first, chunk.count);
}
}

bool PlanSkinningChunks(const int* vertexCounts, int jobCount, int workerCount, dynamic_array<SkinningChunk>& chunks)
{
    chunks.clear();
    int64_t total = 0;
    for (int j = 0; j < jobCount; ++j)
        total += std::max(vertexCounts[j], 0);
    const bool parallel = workerCount > 0 && total >= kSkinningInlineVertices;
    const int64_t pieces = (int64_t(workerCount) + 1) * kSkinningChunksPerThread;
    const int64_t target = parallel ? std::max<int64_t>(kSkinningMinChunkVertices, (total + pieces - 1) / pieces) : 0;
    for (int j = 0; j < jobCount; ++j)
    {
        const int count = std::max(vertexCounts[j], 0);
        if (!parallel || count <= target || count < 2 * kSkinningMinChunkVertices)
        {
            chunks.push_back(SkinningChunk{j, 0, count});
            continue;
        }
        // Near-equal pieces: the first `count % pieces` are one vertex longer.
        const int pieces = std::max(1, int(std::min<int64_t>((count + target - 1) / target, count / kSkinningMinChunkVertices)));
        const int base = count / pieces;
        const int longer = count % pieces;
        int first = 0;
        for (int p = 0; p < pieces; ++p)
        {
            const int size = base + (p < longer ? 1 : 0);
            chunks.push_back(SkinningChunk{j, first, size});
            first += size;
        }
    }
    return parallel;
}

void RunSkinningJobs(const SkinningDescription* const* jobs, int jobCount, JobScheduler* scheduler, int* results)
{
    if (jobCount <= 0)
        return;
    dynamic_array<int> counts(size_t(jobCount), kMemTempAlloc);
    for (int j = 0; j < jobCount; ++j)
        counts[size_t(j)] = jobs[j]->vertexCount;
    dynamic_array<SkinningChunk> plan(kMemTempAlloc);
    const bool parallel =
        PlanSkinningChunks(counts.data(), jobCount, scheduler != nullptr ? scheduler->GetWorkerCount() : 0, plan);

    dynamic_array<ChunkWork> work(plan.size(), kMemTempAlloc);
    for (size_t c = 0; c < plan.size(); ++c)
        work[c] = ChunkWork{jobs[plan[c].job], plan[c].first, plan[c].count, 0};
    const JobGroupID group = parallel ? scheduler->BeginGroup(int(work.size())) : -1;
    for (ChunkWork& chunk : work)
    {
        if (group < 0 || !scheduler->SubmitJob(group, &RunChunk, &chunk, &chunk.result))
            chunk.result = RunChunk(&chunk);
    }
    if (group >= 0)
        scheduler->WaitForGroup(group);

    for (int j = 0; j < jobCount; ++j)
        results[j] = 1;
    for (size_t c = 0; c < plan.size(); ++c)
    {
        if (work[c].result == 0)
            results[plan[c].job] = 0;
    }
}
