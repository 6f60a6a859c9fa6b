// Corridor moves, merges, corners and shortcuts.
#include "Runtime/NavMesh/Core/PathCorridor.h"

#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
constexpr int kMaxVisited = 16;
constexpr int kMaxRaycastPolys = 32;
constexpr int kMaxSearchIterations = 8;
constexpr int kMaxSearchResult = 8;

// Furthest common polygon: scanning the path from its end (fromEnd) or start, the match with the
// smallest index in visited of the first path polygon that has one.
bool FindFurthestCommon(const PolyRef* path, int count, const PolyRef* visited, int visitedCount, bool fromEnd,
                        int& pathIndex, int& visitedIndex)
{
    for (int step = 0; step < count; ++step)
    {
        const int i = fromEnd ? count - 1 - step : step;
        int found = -1;
        for (int j = visitedCount - 1; j >= 0; --j)
            if (path[i] == visited[j])
                found = j;
        if (found >= 0)
        {
            pathIndex = i;
            visitedIndex = found;
            return true;
        }
    }
    return false;
}
}

// visited runs from the old start polygon to the new one, so it is written reversed, back to the
// common polygon, ahead of the path behind it. Path A B C with visited {A, B} gives B C, and with
// {A, E} gives E A B C.
int MergeCorridorStartMoved(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount)
{
    int pathIndex = 0, visitedIndex = 0;
    if (!FindFurthestCommon(path, count, visited, visitedCount, true, pathIndex, visitedIndex))
        return count;
    int req = visitedCount - visitedIndex;
    if (req > capacity)
        req = capacity;
    const int orig = pathIndex + 1 < count ? pathIndex + 1 : count;
    int size = count - orig > 0 ? count - orig : 0;
    // Polygons at the target end are dropped when the result does not fit.
    if (req + size > capacity)
        size = capacity - req;
    // The tail moves first because writing the head could overwrite it, and the two ranges may
    // overlap.
    if (size > 0)
        std::memmove(path + req, path + orig, sizeof(PolyRef) * static_cast<size_t>(size));
    for (int i = 0; i < req; ++i)
        path[i] = visited[visitedCount - 1 - i];
    return req + size;
}

// Keeps the path up to its first visited polygon and appends what was visited afterwards. Path A B
// C with visited {C, D} gives A B C D; with {C, B}, a target moving back, it gives A B.
int MergeCorridorEndMoved(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount)
{
    int pathIndex = 0, visitedIndex = 0;
    if (!FindFurthestCommon(path, count, visited, visitedCount, false, pathIndex, visitedIndex))
        return count;
    const int ppos = pathIndex + 1;
    const int vpos = visitedIndex + 1;
    int k = visitedCount - vpos;
    if (k > capacity - ppos)
        k = capacity - ppos;
    if (k > 0)
        std::memcpy(path + ppos, visited + vpos, sizeof(PolyRef) * static_cast<size_t>(k));
    return ppos + (k > 0 ? k : 0);
}

// Here visited already runs in path direction, so it replaces the path before the common polygon
// unreversed. Path A B C D E with visited {A, X, D} becomes A X D E; a join at visited index 0 has
// nothing to put in front.
int MergeCorridorStartShortcut(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount)
{
    int pathIndex = 0, visitedIndex = 0;
    if (!FindFurthestCommon(path, count, visited, visitedCount, true, pathIndex, visitedIndex) || visitedIndex == 0)
        return count;
    const int req = visitedIndex < capacity ? visitedIndex : capacity;
    int size = count - pathIndex > 0 ? count - pathIndex : 0;
    if (req + size > capacity)
        size = capacity - req;
    if (size > 0)
        std::memmove(path + req, path + pathIndex, sizeof(PolyRef) * static_cast<size_t>(size));
    for (int i = 0; i < req; ++i)
        path[i] = visited[i];
    return req + size;
}

PathCorridor::~PathCorridor()
{
    Release();
}

PathCorridor::PathCorridor(PathCorridor&& other) noexcept
{
    *this = std::move(other);
}

PathCorridor& PathCorridor::operator=(PathCorridor&& other) noexcept
{
    // Release would otherwise free the very path being moved.
    if (this == &other)
        return *this;
    Release();
    NavCopy3(m_Position, other.m_Position);
    NavCopy3(m_Target, other.m_Target);
    m_Mesh = other.m_Mesh;
    m_Path = std::move(other.m_Path);
    m_PathCount = std::exchange(other.m_PathCount, 0);
    m_Capacity = std::exchange(other.m_Capacity, 0);
    m_Flags = other.m_Flags;
    m_VersionStamp = other.m_VersionStamp;
    return *this;
}

void PathCorridor::Release()
{
    m_Path.reset();
    m_PathCount = 0;
    m_Capacity = 0;
}

// When the allocation fails the capacity stays 0, which makes Reset and Assign store no polygons.
bool PathCorridor::Init(const TiledNavMesh* mesh, int capacity)
{
    Release();
    m_Mesh = mesh;
    m_Path = TAMSO_MALLOC_OWNED_NULL(PolyRef, kMemNavigation, static_cast<size_t>(capacity), 16);
    if (m_Path == nullptr)
        return false;
    m_Capacity = capacity;
    m_PathCount = 0;
    m_Flags = kValid;
    m_VersionStamp = mesh != nullptr ? mesh->GetChangeStamp() : 0;
    return true;
}

void PathCorridor::Reset(PolyRef ref, const float* position)
{
    NavCopy3(m_Position, position);
    NavCopy3(m_Target, position);
    if (m_Capacity > 0)
    {
        m_Path[0] = ref;
        m_PathCount = 1;
    }
    m_Flags = kValid;
    m_VersionStamp = m_Mesh != nullptr ? m_Mesh->GetChangeStamp() : 0;
}

// Leaves position and version stamp alone, so the stamp must be set separately. A path longer than
// the capacity keeps its front part, and an empty one clears the valid flag.
void PathCorridor::Assign(const float* target, const PolyRef* path, int count, bool partial)
{
    NavCopy3(m_Target, target);
    if (count > m_Capacity)
        count = m_Capacity;
    if (count > 0 && path != m_Path.get())
        std::memmove(m_Path.get(), path, sizeof(PolyRef) * static_cast<size_t>(count));
    m_PathCount = count > 0 ? count : 0;
    m_Flags = static_cast<uint8_t>((count > 0 ? kValid : 0) | (partial ? kPartial : 0));
}

void PathCorridor::CollapseToTarget()
{
    NavCopy3(m_Position, m_Target);
    if (m_PathCount > 0)
    {
        m_Path[0] = m_Path[m_PathCount - 1];
        m_PathCount = 1;
    }
}

void PathCorridor::SetPosition(const float* position)
{
    NavCopy3(m_Position, position);
}

// Stamp 0 is reserved for stale, so a corridor without a mesh is stale too.
bool PathCorridor::IsStale() const
{
    return m_VersionStamp == 0 || m_Mesh == nullptr || m_VersionStamp != m_Mesh->GetChangeStamp();
}

void PathCorridor::MarkStale(bool stale)
{
    m_VersionStamp = stale || m_Mesh == nullptr ? 0 : m_Mesh->GetChangeStamp();
}

// Edits the three arrays from the straight path in place: leading corners under the agent are
// removed and everything behind the first off-mesh connection is cut. The count can be 0 on
// success.
NavStatus PathCorridor::ComputeCorners(float* cornerPoints, uint8_t* cornerFlags, PolyRef* cornerPolys,
                                       int* cornerCount, int maxCorners, const NavMeshQuery& query) const
{
    *cornerCount = 0;
    int count = 0;
    const NavStatus status = query.FindStraightPath(m_Position, m_Target, m_Path.get(), m_PathCount, cornerPoints, cornerFlags,
                                                    cornerPolys, &count, maxCorners);
    if (NavStatusFailed(status))
        return status;
    if (count == 0)
        return kNavSuccess;

    // A squared distance of 0.0001 is 0.01 units. A connection corner is kept even that close,
    // since dropping it would hide the connection from the caller.
    int first = 0;
    while (first < count && (cornerFlags[first] & kStraightPathOffMeshConnection) == 0 &&
           NavDistanceSqr2D(&cornerPoints[first * 3], m_Position) <= 0.0001f)
        ++first;
    // With first at 1, corner 1 goes to slot 0; kept never passes i, so no unread corner is
    // overwritten.
    int kept = 0;
    for (int i = first; i < count; ++i)
    {
        if (kept != i)
        {
            NavCopy3(&cornerPoints[kept * 3], &cornerPoints[i * 3]);
            cornerFlags[kept] = cornerFlags[i];
            cornerPolys[kept] = cornerPolys[i];
        }
        ++kept;
        if ((cornerFlags[kept - 1] & kStraightPathOffMeshConnection) != 0)
            break;
    }
    *cornerCount = kept;
    return kNavSuccess | (status & kNavPartialResult);
}

void PathCorridor::ShortcutByRaycast(const float* next, const NavMeshQuery& query, const QueryFilter& filter)
{
    if (m_PathCount == 0)
        return;
    PolyRef polys[kMaxRaycastPolys];
    int polyCount = 0;
    float t = 0.0f;
    float hitPos[3];
    float hitNormal[3];
    query.RaycastCorridor(m_Path[0], m_Position, next, &filter, &t, hitPos, hitNormal, polys, &polyCount, kMaxRaycastPolys);
    // t above 0.99 counts as a clear line to next. Both values begin at 0, so a raycast that
    // writes neither leaves the path alone.
    if (polyCount > 1 && t > 0.99f)
        m_PathCount = MergeCorridorStartShortcut(m_Path.get(), m_PathCount, m_Capacity, polys, polyCount);
}

// Joins a short search's result of at most 8 polygons into the front of the path, up to the
// furthest polygon both share. True means that a result was handed to the merge, not that the path
// changed.
bool PathCorridor::ShortcutBySearch(NavMeshQuery& query, const QueryFilter& filter)
{
    // With one or two polygons there is none in between to save.
    if (m_PathCount < 3)
        return false;
    PolyRef result[kMaxSearchResult];
    int resultCount = 0;
    NavStatus status = query.InitSlicedFindPath(m_Path[0], m_Path[m_PathCount - 1], m_Position, m_Target, &filter);
    if (!NavStatusFailed(status))
    {
        int done = 0;
        status = query.UpdateSlicedFindPath(kMaxSearchIterations, &done);
    }
    // A search still in progress after its iterations is finalised too: the partial form ends at
    // the furthest polygon of the current path it reached.
    if (!NavStatusFailed(status))
        status = query.FinalizeSlicedFindPathPartial(m_Path.get(), m_PathCount, result, &resultCount, kMaxSearchResult);
    if (NavStatusSucceeded(status) && resultCount > 0)
    {
        m_PathCount = MergeCorridorStartShortcut(m_Path.get(), m_PathCount, m_Capacity, result, resultCount);
        return true;
    }
    return false;
}

// Cuts the path to begin behind the connection and moves the position to its end point. In path A
// B X C with connection X, previous is B and C remains. A connection in first place has no
// previous polygon: previous stays 0 and nothing is cut.
bool PathCorridor::EnterOffMeshConnection(PolyRef connection, float* start, float* end, const NavMeshQuery& query)
{
    int k = 0;
    PolyRef previous = 0;
    if (m_PathCount == 0)
        return false;
    if (m_Path[0] != connection)
    {
        int index = -1;
        for (int i = 0; i < m_PathCount && index < 0; ++i)
            if (m_Path[i] == connection)
                index = i;
        // A connection in last place is refused, as cutting behind it would empty the path.
        if (index < 0 || index + 1 == m_PathCount)
            return false;
        k = index + 1;
        // index is at least 1, since the first polygon was compared above; previous must be read
        // before the move below overwrites it.
        previous = m_Path[index - 1];
    }
    if (k > 0)
    {
        std::memmove(m_Path.get(), m_Path.get() + k, sizeof(PolyRef) * static_cast<size_t>(m_PathCount - k));
        m_PathCount -= k;
    }
    if (NavStatusFailed(query.GetNavMesh()->GetOffMeshConnectionPolyEndPoints(previous, connection, start, end)))
        return false;
    NavCopy3(m_Position, end);
    return true;
}

bool PathCorridor::MoveAlongSurface(End end, const float* point, NavMeshQuery& query, const QueryFilter& filter)
{
    if (m_PathCount == 0)
    {
        SetValid(false);
        return false;
    }
    const bool start = end == End::kStart;
    float* const moved = start ? m_Position : m_Target;
    float reached[3];
    PolyRef visited[kMaxVisited];
    int visitedCount = 0;
    const PolyRef from = start ? m_Path[0] : m_Path[m_PathCount - 1];
    const NavStatus status =
        query.MoveAlongSurface(from, moved, point, &filter, reached, visited, &visitedCount, kMaxVisited);
    if (NavStatusFailed(status))
    {
        SetValid(false);
        return false;
    }
    m_PathCount = start ? MergeCorridorStartMoved(m_Path.get(), m_PathCount, m_Capacity, visited, visitedCount)
                        : MergeCorridorEndMoved(m_Path.get(), m_PathCount, m_Capacity, visited, visitedCount);
    // Read after the merge, which may have put another polygon at this end. Its surface gives the
    // new height; if that lookup fails the end keeps its old height, and the y from the surface
    // move is not used.
    const PolyRef landed = start ? m_Path[0] : m_Path[m_PathCount - 1];
    float height = moved[1];
    if (NavStatusFailed(query.GetPolyHeight(landed, reached, &height)))
        height = moved[1];
    reached[1] = height;
    NavCopy3(moved, reached);
    return true;
}

// A change in height alone succeeds without a query and leaves the valid flag as it is, even for
// an empty path. MoveEnd has no such early exit.
bool PathCorridor::MoveStart(const float* position, NavMeshQuery& query, const QueryFilter& filter)
{
    if (position[0] == m_Position[0] && position[2] == m_Position[2])
        return true;
    return MoveAlongSurface(End::kStart, position, query, filter);
}

bool PathCorridor::MoveEnd(const float* target, NavMeshQuery& query, const QueryFilter& filter)
{
    return MoveAlongSurface(End::kTarget, target, query, filter);
}
