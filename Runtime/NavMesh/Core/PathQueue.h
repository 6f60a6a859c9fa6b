/*
 * Path searches too long for one call are spread over several, and their results held until
 * fetched. Request takes a free slot and hands out its handle, repeated Update calls advance the
 * searches through one shared query, and GetPathResult copies the path out and frees the slot.
 * Init has to succeed first, because it creates the query and the path blocks.
 */
#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"

class TiledNavMesh;

// Path requests served one at a time with a bounded number of search iterations per update;
// finished results wait three update passes to be fetched.
class PathQueue
{
public:
    static constexpr int kSlotCount = 8;
    static constexpr int kKeepAlivePasses = 3;

    PathQueue() = default;
    ~PathQueue();
    PathQueue(const PathQueue&) = delete;
    PathQueue& operator=(const PathQueue&) = delete;

    bool Init(int maxPathSize, int maxSearchNodes, const TiledNavMesh* mesh);
    // 0 when every slot is taken.
    uint32_t Request(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos, const QueryFilter& filter);
    void Update(int maxIterations);
    NavStatus GetRequestStatus(uint32_t handle) const;
    NavStatus GetPathResult(uint32_t handle, PolyRef* path, int* pathCount, uint32_t* versionStamp, int maxPath);
    void MarkStale(uint32_t handle);

    NavMeshQuery* GetQuery() { return m_Query.get(); }
    uint32_t GetNextHandle() const { return m_NextHandle; }
    void SetNextHandle(uint32_t handle) { m_NextHandle = handle == 0 ? 1 : handle; }

private:
    struct Slot
    {
        uint32_t handle = 0;
        float startPos[3] = {0.0f, 0.0f, 0.0f};
        float endPos[3] = {0.0f, 0.0f, 0.0f};
        PolyRef startRef = 0;
        PolyRef endRef = 0;
        OwnedBlock<PolyRef> path;
        int32_t pathCount = 0;
        // 0 in a taken slot means that its search has not started.
        NavStatus status = 0;
        int32_t keepAlive = 0;
        // Mesh change stamp from the start of the search; 0 marks the path as stale.
        uint32_t versionStamp = 0;
        QueryFilter filter;
    };

    void Release();
    static bool Finished(NavStatus status) { return (status & (kNavSuccess | kNavFailure)) != 0; }

    Slot m_Slots[kSlotCount];
    uint32_t m_NextHandle = 1;
    int32_t m_MaxPathSize = 0;
    int32_t m_QueueHead = 0;
    NavMeshQueryPtr m_Query;
};
