#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"

class NavMeshQuery;
class TiledNavMesh;
struct QueryFilter;

// An agent's polygon path from its position to its target, kept short by moving its two ends
// along the surface and merging what the moves visited.
class PathCorridor
{
public:
    enum Flags : uint8_t
    {
        kValid = 1,
        kPartial = 2
    };

    PathCorridor() = default;
    ~PathCorridor();
    PathCorridor(PathCorridor&& other) noexcept;
    PathCorridor& operator=(PathCorridor&& other) noexcept;
    PathCorridor(const PathCorridor&) = delete;
    PathCorridor& operator=(const PathCorridor&) = delete;

    bool Init(const TiledNavMesh* mesh, int capacity);
    void Reset(PolyRef ref, const float* position);
    void Assign(const float* target, const PolyRef* path, int count, bool partial);
    void CollapseToTarget();

    // Up to maxCorners corners of the straight path; success with the straight path's partial bit.
    NavStatus ComputeCorners(float* cornerPoints, uint8_t* cornerFlags, PolyRef* cornerPolys, int* cornerCount,
                             int maxCorners, const NavMeshQuery& query) const;
    void ShortcutByRaycast(const float* next, const NavMeshQuery& query, const QueryFilter& filter);
    bool ShortcutBySearch(NavMeshQuery& query, const QueryFilter& filter);
    bool EnterOffMeshConnection(PolyRef connection, float* start, float* end, const NavMeshQuery& query);
    // False when the surface move failed (the valid flag is then cleared).
    bool MoveStart(const float* position, NavMeshQuery& query, const QueryFilter& filter);
    bool MoveEnd(const float* target, NavMeshQuery& query, const QueryFilter& filter);

    void SetValid(bool valid) { SetFlag(kValid, valid); }
    void SetPartial(bool partial) { SetFlag(kPartial, partial); }
    bool IsValid() const { return (m_Flags & kValid) != 0; }
    bool IsPartial() const { return (m_Flags & kPartial) != 0; }
    bool IsStale() const;
    void MarkStale(bool stale);
    void SetVersionStamp(uint32_t stamp) { m_VersionStamp = stamp; }
    uint32_t GetVersionStamp() const { return m_VersionStamp; }
    uint8_t GetFlags() const { return m_Flags; }

    const float* GetPosition() const { return m_Position; }
    const float* GetTarget() const { return m_Target; }
    void SetPosition(const float* position);
    const PolyRef* GetPath() const { return m_Path.get(); }
    int GetPathCount() const { return m_PathCount; }
    int GetCapacity() const { return m_Capacity; }
    PolyRef GetFirstPoly() const { return m_PathCount > 0 ? m_Path[0] : 0; }
    PolyRef GetLastPoly() const { return m_PathCount > 0 ? m_Path[m_PathCount - 1] : 0; }
    const TiledNavMesh* GetNavMesh() const { return m_Mesh; }

private:
    // Moves the start (the first polygon and m_Position) or the end (the last polygon and
    // m_Target) along the surface towards the point, with the visited polygons merged into the
    // path; the corridor is invalid when it is empty or the move fails.
    enum class End : uint8_t
    {
        kStart,
        kTarget
    };
    bool MoveAlongSurface(End end, const float* point, NavMeshQuery& query, const QueryFilter& filter);

    void SetFlag(uint8_t flag, bool on) { m_Flags = on ? static_cast<uint8_t>(m_Flags | flag) : static_cast<uint8_t>(m_Flags & ~flag); }
    void Release();

    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Target[3] = {0.0f, 0.0f, 0.0f};
    const TiledNavMesh* m_Mesh = nullptr;
    OwnedBlock<PolyRef> m_Path;
    int32_t m_PathCount = 0;
    int32_t m_Capacity = 0;
    uint8_t m_Flags = 0;
    uint32_t m_VersionStamp = 0;
};

// The merges of visited polygons into a path; each returns the new count and never passes the
// capacity. The furthest common polygon decides where they join; without one the path stays.
int MergeCorridorStartMoved(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount);
int MergeCorridorEndMoved(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount);
int MergeCorridorStartShortcut(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount);
