/*
 * Collects a frame's skinning jobs and runs them together. BeginSkinning announces how many may
 * come, SkinMesh queues each with its destination's vertex stream mapped, and EndSkinning runs
 * them, unmaps the streams and releases the descriptions. An atomic count of queued jobs spans all
 * devices.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>

#include "Runtime/GfxDevice/SkinningSplit.h"
#include "Runtime/Utilities/Log.h"

namespace
{
std::atomic<int> s_PendingSkinningJobs{0};
}

int GetPendingSkinningJobCount()
{
    // Relaxed order is enough for a bare count; reading it does not make the jobs' results
    // visible.
    return s_PendingSkinningJobs.load(std::memory_order_relaxed);
}

void GfxDevice::BeginSkinning(int jobCount)
{
    GfxDeviceBatchState::Skinning& run = m_BatchState.skinning;
    // Jobs left from an unfinished run are completed first, so their streams are unmapped and
    // their blocks released.
    if (!run.jobs.empty())
        EndSkinning();
    const size_t count = jobCount > 0 ? size_t(jobCount) : 0;
    // Queued records stay in place until EndSkinning: the array never grows past this.
    run.jobs.reserve(count);
    run.announced = count;
}

bool GfxDevice::SkinMesh(SkinningDescription& description, VBO* destination)
{
    GfxDeviceBatchState::Skinning& run = m_BatchState.skinning;
    // After EndSkinning the announced count is 0, so a call without a new BeginSkinning is refused
    // here too. Each refusal releases the description, so the caller must not use its working
    // block afterwards.
    if (run.jobs.size() >= run.announced)
    {
        ErrorString("SkinMesh was called more often than BeginSkinning announced");
        ReleaseSkinningDescription(description);
        return false;
    }
    SkinJob job{description, destination};
    if (destination != nullptr)
    {
        VertexStreamMapping mapping;
        if (!destination->MapVertexStream(mapping, 0))
        {
            ReleaseSkinningDescription(description);
            return false;
        }
        // The stride must match exactly, while a stream with more vertices than needed is
        // accepted.
        if (mapping.stride != GetSkinnedVertexSize(description) || mapping.vertexCount < description.vertexCount)
        {
            ErrorString("Skinning destination does not hold the skinned vertices");
            destination->UnmapVertexStream(0);
            ReleaseSkinningDescription(description);
            return false;
        }
        job.description.outVertices = mapping.buffer;
    }
    // The working block now belongs to the queued copy.
    description.workingBlock = nullptr;
    run.jobs.push_back(job);
    s_PendingSkinningJobs.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void GfxDevice::EndSkinning()
{
    GfxDeviceBatchState::Skinning& run = m_BatchState.skinning;
    const int jobCount = int(run.jobs.size());
    // The whole frame's jobs run at once, so that their split sees every vertex of the frame.
    dynamic_array<const SkinningDescription*> jobs(size_t(jobCount), kMemTempAlloc);
    dynamic_array<int> results(size_t(jobCount), kMemTempAlloc);
    for (int j = 0; j < jobCount; ++j)
        jobs[size_t(j)] = &run.jobs[size_t(j)].description;
    RunSkinningJobs(jobs.data(), jobCount, GetJobScheduler(), results.data());
    for (int j = 0; j < jobCount; ++j)
    {
        const SkinningDescription& d = run.jobs[size_t(j)].description;
        // A result of 0 is normal for a job without vertices or bones, so only the others are
        // reported.
        if (results[size_t(j)] == 0 && d.vertexCount > 0 && d.bonesPerVertex != 0)
            ErrorString("Skinning skipped: a bone index is outside the bone list");
    }
    // Streams and working blocks may go only now, after the jobs have used them.
    for (SkinJob& job : run.jobs)
    {
        if (job.destination != nullptr)
            job.destination->UnmapVertexStream(0);
        ReleaseSkinningDescription(job.description);
    }
    s_PendingSkinningJobs.fetch_sub(jobCount, std::memory_order_relaxed);
    run.jobs.clear();
    run.announced = 0;
}
