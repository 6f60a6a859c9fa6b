#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/Log.h"

void GfxDevice::BeginSkinning(int jobCount)
{
    GfxDeviceBatchState::Skinning& run = m_BatchState.skinning;
    if (!run.jobs.empty())
        EndSkinning();
    const size_t count = jobCount > 0 ? size_t(jobCount) : 0;
    JobScheduler* const scheduler = GetJobScheduler();
    run.group = scheduler != nullptr && count > 0 ? scheduler->BeginGroup(jobCount) : -1;
    // Queued records stay in place while their jobs run: the array never grows past this.
    run.jobs.reserve(count);
    run.announced = count;
}

bool GfxDevice::SkinMesh(SkinningDescription& description, VBO* destination)
{
    GfxDeviceBatchState::Skinning& run = m_BatchState.skinning;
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
    SkinJob& queued = run.jobs.push_back(job);
    JobScheduler* const scheduler = GetJobScheduler();
    if (run.group < 0 || scheduler == nullptr ||
        !scheduler->SubmitJob(run.group, &SkinningJobBody, &queued.description, nullptr))
        SkinningJobBody(&queued.description);
    return true;
}

void GfxDevice::EndSkinning()
{
    GfxDeviceBatchState::Skinning& run = m_BatchState.skinning;
    if (run.group >= 0 && GetJobScheduler() != nullptr)
        GetJobScheduler()->WaitForGroup(run.group);
    run.group = -1;
    for (SkinJob& job : run.jobs)
    {
        if (job.destination != nullptr)
            job.destination->UnmapVertexStream(0);
        ReleaseSkinningDescription(job.description);
    }
    run.jobs.clear();
    run.announced = 0;
}
