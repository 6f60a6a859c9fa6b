// The crowd's queue of sliced path searches.
#include "Runtime/NavMesh/Core/PathQueue.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

PathQueue::~PathQueue()
{
    Release();
}

// m_NextHandle carries on, so a handle from before a new Init does not match a new request until
// the counter wraps.
void PathQueue::Release()
{
    for (Slot& slot : m_Slots)
    {
        slot.path.reset();
        slot.handle = 0;
        slot.status = 0;
    }
    m_Query.reset();
    m_MaxPathSize = 0;
}

bool PathQueue::Init(int maxPathSize, int maxSearchNodes, const TiledNavMesh* mesh)
{
    Release();
    m_Query = NavMeshQuery::Create(mesh, maxSearchNodes);
    if (m_Query == nullptr)
        return false;
    m_MaxPathSize = maxPathSize;
    for (Slot& slot : m_Slots)
    {
        slot.path = TAMSO_MALLOC_OWNED_NULL(PolyRef, kMemNavigation, static_cast<size_t>(maxPathSize), 16);
        if (slot.path == nullptr)
            return false;
        slot.pathCount = 0;
    }
    m_QueueHead = 0;
    return true;
}

uint32_t PathQueue::Request(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                            const QueryFilter& filter)
{
    Slot* slot = nullptr;
    for (Slot& candidate : m_Slots)
        if (candidate.handle == 0)
        {
            slot = &candidate;
            break;
        }
    if (slot == nullptr)
        return 0;
    // Handles count up and step over 0 on wrapping, as 0 marks a free slot and a refused request.
    slot->handle = m_NextHandle++;
    if (m_NextHandle == 0)
        m_NextHandle = 1;
    NavCopy3(slot->startPos, startPos);
    NavCopy3(slot->endPos, endPos);
    slot->startRef = startRef;
    slot->endRef = endRef;
    slot->filter = filter;
    slot->pathCount = 0;
    // Status 0 makes Update start the search when the slot's turn comes.
    slot->status = 0;
    slot->keepAlive = 0;
    return slot->handle;
}

// One query serves the slots in turn, so a search that uses up the iterations keeps m_QueueHead on
// its slot and resumes there in the next call. With 100 iterations, a search that needs 60 is
// finished and the next slot gets the other 40.
void PathQueue::Update(int maxIterations)
{
    int remaining = maxIterations;
    for (int visit = 0; visit < kSlotCount; ++visit)
    {
        Slot& slot = m_Slots[m_QueueHead % kSlotCount];
        if (slot.handle == 0)
        {
            ++m_QueueHead;
            continue;
        }
        if (Finished(slot.status))
        {
            // The third visit after the search has ended frees the slot, and its handle is then
            // unknown.
            if (++slot.keepAlive >= kKeepAlivePasses)
            {
                slot.handle = 0;
                slot.status = 0;
            }
            ++m_QueueHead;
            continue;
        }
        if (m_Query == nullptr)
        {
            slot.status = kNavFailure;
            ++m_QueueHead;
            continue;
        }
        if (slot.status == 0)
        {
            slot.status = m_Query->InitSlicedFindPath(slot.startRef, slot.endRef, slot.startPos, slot.endPos, &slot.filter);
            // Taken at the start, so a mesh that changes during the search no longer matches the
            // stamp given out with the path.
            slot.versionStamp = m_Query->GetNavMesh()->GetChangeStamp();
        }
        if ((slot.status & kNavInProgress) != 0)
        {
            int done = 0;
            slot.status = m_Query->UpdateSlicedFindPath(remaining, &done);
            remaining -= done;
        }
        if (NavStatusSucceeded(slot.status))
        {
            int count = 0;
            slot.status = m_Query->FinalizeSlicedFindPath(slot.path.get(), &count, m_MaxPathSize);
            slot.pathCount = count;
        }
        // Leaving before the increment is what keeps an unfinished search at the head.
        if (remaining <= 0)
            return;
        ++m_QueueHead;
    }
}

NavStatus PathQueue::GetRequestStatus(uint32_t handle) const
{
    // Free slots have handle 0, so looking it up would match one of them.
    if (handle != 0)
        for (const Slot& slot : m_Slots)
            if (slot.handle == handle)
                return slot.status;
    return kNavFailure;
}

// Success means that the handle was found; the outcome of the search is in GetRequestStatus and
// must be read first, because this call frees the slot.
NavStatus PathQueue::GetPathResult(uint32_t handle, PolyRef* path, int* pathCount, uint32_t* versionStamp, int maxPath)
{
    if (handle != 0)
        for (Slot& slot : m_Slots)
            if (slot.handle == handle)
            {
                const int count = slot.pathCount < maxPath ? slot.pathCount : maxPath;
                if (count > 0)
                    std::memcpy(path, slot.path.get(), sizeof(PolyRef) * static_cast<size_t>(count));
                *pathCount = count;
                *versionStamp = slot.versionStamp;
                slot.handle = 0;
                slot.status = 0;
                return kNavSuccess;
            }
    return kNavFailure;
}

// PathCorridor takes stamp 0 as stale. A waiting request is left out, as Update stamps it when its
// search starts.
void PathQueue::MarkStale(uint32_t handle)
{
    for (Slot& slot : m_Slots)
        if (slot.handle == handle && (slot.status & kNavInProgress) != 0)
            slot.versionStamp = 0;
}
