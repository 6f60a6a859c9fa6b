#pragma once

#include <cstddef>

#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleSystem;

// The frame driver of the particle systems. It keeps the update list, every system that needs
// updates (a system's update-list index is its slot there), and advances them once a frame:
// BeginUpdateAll prepares every listed system on the main thread and starts one job each; the
// jobs of systems that cast rays are waited for at once, the others run on until the first
// SyncJobs, which finishes every system; EndUpdateAll syncs, sends the collision messages and
// drops the systems that stopped emitting and have no particles left. A frame shorter than
// 0.0001 s does nothing. Main thread only; there is one driver, the particle class's.
class ParticleSystemDriver
{
public:
    ParticleSystemDriver() = default;
    ParticleSystemDriver(const ParticleSystemDriver&) = delete;
    ParticleSystemDriver& operator=(const ParticleSystemDriver&) = delete;

    void BeginUpdateAll();
    void EndUpdateAll();
    // Waits for the frame's jobs and finishes every listed system; nothing without jobs pending.
    void SyncJobs();

    // The update list.
    size_t GetUpdateListSize() const { return m_UpdateList.size(); }
    ParticleSystem* GetUpdateListEntry(size_t index) const { return m_UpdateList[index]; }
    void Add(ParticleSystem& system);
    // The last entry moves into the leaving system's slot.
    void Remove(ParticleSystem& system);

    // Start-up reserves the list, exit releases it.
    void Reserve();
    void Release();

private:
    dynamic_array<ParticleSystem*> m_UpdateList{kMemDynamicArray};
    bool m_JobsPending = false;
    JobGroupID m_RaycastGroup = -1;
    JobGroupID m_PlainGroup = -1;
};

ParticleSystemDriver& GetParticleSystemDriver();
