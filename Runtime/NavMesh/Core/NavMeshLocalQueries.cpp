// Bounded breadth-first queries around one polygon: moves along the surface, the local
// neighbourhood and the wall segments of a polygon. They follow tile links only.
#include <cfloat>
#include <cstring>

#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
constexpr int kMaxEdgeNeighbours = 8;
// Two of these slots go to the sentinels that GetPolyWallSegments inserts first, which leaves
// fourteen for the links of one edge.
constexpr int kMaxEdgeIntervals = 16;

// First-in first-out queue of a fixed size: the front is taken and the rest move down.
class LocalQueue
{
public:
    bool Full() const { return m_Count >= NavMeshQuery::kLocalQueueSize; }
    bool Empty() const { return m_Count == 0; }
    // A node pushed to a full queue is dropped without a sign, so a caller that needs to know
    // whether it was queued must test Full() first.
    void Push(NavNode* node)
    {
        if (!Full())
            m_Nodes[m_Count++] = node;
    }
    // Needs a queue that is not empty: with m_Count at 0 the count would turn negative and the
    // size given to memmove would become huge. Both search loops test Empty() before they call it.
    NavNode* TakeFront()
    {
        NavNode* const front = m_Nodes[0];
        --m_Count;
        std::memmove(&m_Nodes[0], &m_Nodes[1], sizeof(NavNode*) * static_cast<size_t>(m_Count));
        return front;
    }

private:
    NavNode* m_Nodes[NavMeshQuery::kLocalQueueSize];
    int m_Count = 0;
};

// A stretch of a polygon edge in steps of 1/255 of its length, with the polygon behind it; ref 0
// marks a stretch that leads nowhere.
struct EdgeInterval
{
    int tmin;
    int tmax;
    PolyRef ref;
};

// Keeps the intervals in order along the edge by placing the new one before the first that starts
// at or after its end. With the sentinels -1..0 and 255..256 present, 100..200 passes the first
// (-1 < 200), stops at the second (255 >= 200) and lands between them. The order holds as long as
// the intervals do not overlap.
void InsertInterval(EdgeInterval* intervals, int& count, int tmin, int tmax, PolyRef ref)
{
    if (count >= kMaxEdgeIntervals)
        return;
    int at = 0;
    while (at < count && intervals[at].tmin < tmax)
        ++at;
    for (int k = count; k > at; --k)
        intervals[k] = intervals[k - 1];
    intervals[at] = EdgeInterval{tmin, tmax, ref};
    ++count;
}

bool PolyPasses(const TiledNavMesh& mesh, PolyRef ref, const QueryFilter* filter)
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    // The lookup has to succeed before poly is read, so a reference that no longer resolves simply
    // counts as not passable.
    return !NavStatusFailed(mesh.GetTileAndPolyByRef(ref, tile, poly)) && (poly->flags & filter->includeMask) != 0;
}

// Clears the pool and queues its first node, the start polygon, closed.
void StartTinySearch(NodePool& pool, PolyRef startRef, LocalQueue& queue)
{
    pool.Clear();
    NavNode* const start = pool.GetNode(startRef);
    // Writing the whole word also sets the parent to 0, which ends the chain that CopyPathTo
    // walks. Being closed from the outset, the start polygon cannot be queued again by a neighbour
    // that links back to it.
    start->parentAndState = NavNode::kClosed;
    queue.Push(start);
}

// The polygons across one edge of a polygon that pass the filter: those of its links on the
// edge (at most kMaxEdgeNeighbours) for an edge between tiles, else the inner neighbour.
int GatherEdgeNeighbours(const TiledNavMesh& mesh, const NavMeshTile* tile, const NavMeshPoly* poly, int edge,
                         const QueryFilter* filter, PolyRef* neighbours)
{
    int count = 0;
    if ((poly->neis[edge] & kNavExternalLink) != 0)
    {
        for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
        {
            const NavMeshLink& link = tile->links[k];
            if (link.edge == edge && link.ref != 0 && PolyPasses(mesh, link.ref, filter) && count < kMaxEdgeNeighbours)
                neighbours[count++] = link.ref;
        }
    }
    else if (poly->neis[edge] != 0)
    {
        // The entry holds the neighbour's index within the same tile plus one, which leaves 0 free
        // to mean no neighbour: 5 leads to polygon 4.
        const PolyRef ref = mesh.GetPolyRefBase(tile) | static_cast<PolyRef>(poly->neis[edge] - 1);
        if (PolyPasses(mesh, ref, filter))
            neighbours[count++] = ref;
    }
    return count;
}

// Walks the polygon's own link list, so a link that runs from ref back to poly is not noticed.
bool Links(const NavMeshTile* tile, const NavMeshPoly* poly, PolyRef ref)
{
    for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
        if (tile->links[k].ref == ref)
            return true;
    return false;
}
}

// Searches outward from the start polygon for the one that holds endPos in 2D and, failing that,
// settles for the nearest point on the edges of the polygons reached. The visited list is the
// chain from the start to the polygon of the result, not everything the search touched. startRef
// must pass the filter; whether startPos lies in it is not checked.
NavStatus NavMeshQuery::MoveAlongSurface(PolyRef startRef, const float* startPos, const float* endPos,
                                         const QueryFilter* filter, float* resultPos, PolyRef* visited, int* visitedCount,
                                         int capacity)
{
    *visitedCount = 0;
    if (startRef == 0 || !m_NavMesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    if (!PolyPasses(*m_NavMesh, startRef, filter))
        return kNavFailure;

    LocalQueue queue;
    StartTinySearch(m_TinyNodePool, startRef, queue);

    float bestPos[3];
    NavCopy3(bestPos, startPos);
    float bestDistance = FLT_MAX;
    NavNode* bestNode = nullptr;
    const float centre[3] = {(startPos[0] + endPos[0]) * 0.5f, (startPos[1] + endPos[1]) * 0.5f,
                             (startPos[2] + endPos[2]) * 0.5f};
    // The search stays within a circle around the middle of the move: from (0, 0, 0) to (4, 0, 0)
    // the centre is (2, 0, 0) and the radius 2.001. The small addition keeps the radius above zero
    // when both positions coincide.
    const float radius = NavDistance3D(startPos, endPos) * 0.5f + 0.001f;
    const float radiusSqr = radius * radius;

    while (!queue.Empty())
    {
        NavNode* const current = queue.TakeFront();
        const NavMeshTile* tile = nullptr;
        const NavMeshPoly* poly = nullptr;
        // The unchecked lookup is enough here, because a queued reference was resolved before: the
        // start by IsValidPolyRef, the others by PolyPasses.
        m_NavMesh->GetTileAndPolyByRefUnsafe(current->id, tile, poly);
        float verts[kNavMeshMaxPolyVerts * 3];
        const int count = NavGatherPolyVerts(tile, poly, verts);

        if (PointInConvexPoly2D(endPos, verts, count))
        {
            bestNode = current;
            // The end position is taken as it is, its own height included; nothing here fits it to
            // the surface.
            NavCopy3(bestPos, endPos);
            break;
        }

        for (int i = 0, j = count - 1; i < count; j = i++)
        {
            PolyRef neighbours[kMaxEdgeNeighbours];
            const int neighbourCount = GatherEdgeNeighbours(*m_NavMesh, tile, poly, j, filter, neighbours);

            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            float t = 0.0f;
            const float d = DistancePtSegSqr2D(endPos, vj, vi, t);
            // Edges with a passable neighbour are candidates too, so a search cut short by the
            // circle or a full queue still ends at the closest point it has seen. The strict
            // comparison keeps the earlier edge on a tie.
            if (d < bestDistance)
            {
                bestDistance = d;
                NavLerp3(bestPos, vj, vi, t);
                bestNode = current;
            }

            for (int n = 0; n < neighbourCount; ++n)
            {
                NavNode* const node = m_TinyNodePool.GetNode(neighbours[n]);
                // A null node means the pool is used up; that polygon is left out and the search
                // goes on with the nodes it has.
                if (node == nullptr || node->IsClosed())
                    continue;
                float s = 0.0f;
                // Both tests come before the node is closed, so a polygon turned away at this edge
                // can still be entered through another one, or later when the queue has room.
                if (DistancePtSegSqr2D(centre, vj, vi, s) > radiusSqr || queue.Full())
                    continue;
                node->SetParent(m_TinyNodePool.GetNodeIndex(current));
                node->SetState(NavNode::kClosed);
                queue.Push(node);
            }
        }
    }

    NavStatus status = kNavSuccess;
    // The parents live in the tiny pool, so the path must be copied before another search clears
    // it. Without a best node the result is startPos with nothing visited.
    const int written = bestNode != nullptr ? m_TinyNodePool.CopyPathTo(bestNode, visited, capacity, status) : 0;
    NavCopy3(resultPos, bestPos);
    *visitedCount = written;
    return status;
}

// Grows a patch of polygons around the start, entering each new one through a portal within radius
// of centre and leaving out those found to overlap polygons already taken. On a spiral ramp, for
// example, a turn that lies above a stored one is dropped. The start polygon is stored without a
// filter test, and a parent stands before its children in the results.
NavStatus NavMeshQuery::FindLocalNeighbourhood(PolyRef startRef, const float* centre, float radius, const QueryFilter* filter,
                                               PolyRef* resultRefs, PolyRef* resultParents, int* resultCount, int capacity)
{
    *resultCount = 0;
    if (startRef == 0 || !m_NavMesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;

    LocalQueue queue;
    StartTinySearch(m_TinyNodePool, startRef, queue);

    NavStatus status = kNavSuccess;
    int count = 0;
    if (capacity > 0)
    {
        resultRefs[count] = startRef;
        if (resultParents != nullptr)
            resultParents[count] = 0;
        ++count;
    }
    else
    {
        status |= kNavBufferTooSmall;
    }

    const float radiusSqr = radius * radius;
    while (!queue.Empty())
    {
        NavNode* const current = queue.TakeFront();
        const NavMeshTile* tile = nullptr;
        const NavMeshPoly* poly = nullptr;
        m_NavMesh->GetTileAndPolyByRefUnsafe(current->id, tile, poly);

        for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
        {
            const PolyRef neighbourRef = tile->links[k].ref;
            if (neighbourRef == 0)
                continue;
            NavNode* const neighbour = m_TinyNodePool.GetNode(neighbourRef);
            if (neighbour == nullptr || neighbour->IsClosed())
                continue;
            const NavMeshTile* neighbourTile = nullptr;
            const NavMeshPoly* neighbourPoly = nullptr;
            // A link can outlive the tile it leads to: such a link leads nowhere.
            if (NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(neighbourRef, neighbourTile, neighbourPoly)))
                continue;
            if (neighbourPoly->GetType() == kPolyTypeOffMeshConnection || (neighbourPoly->flags & filter->includeMask) == 0)
                continue;
            float left[3], right[3];
            if (NavStatusFailed(GetPortalPoints(current->id, neighbourRef, left, right, nullptr, nullptr)))
                continue;
            float t = 0.0f;
            // A polygon whose portal is too far away can still be reached through a nearer one,
            // because its node is not closed yet.
            if (DistancePtSegSqr2D(centre, left, right, t) > radiusSqr)
                continue;

            // Closing comes before the overlap test, so a polygon rejected there is not examined
            // again from another side.
            neighbour->SetParent(m_TinyNodePool.GetNodeIndex(current));
            neighbour->SetState(NavNode::kClosed);

            float verts[kNavMeshMaxPolyVerts * 3];
            const int vertCount = NavGatherPolyVerts(neighbourTile, neighbourPoly, verts);
            bool overlaps = false;
            for (int r = 0; r < count && !overlaps; ++r)
            {
                // Results linked to the current polygon are taken as not overlapping the new one
                // and skip the costlier test.
                if (Links(tile, poly, resultRefs[r]))
                    continue;
                const NavMeshTile* resultTile = nullptr;
                const NavMeshPoly* resultPoly = nullptr;
                m_NavMesh->GetTileAndPolyByRefUnsafe(resultRefs[r], resultTile, resultPoly);
                float resultVerts[kNavMeshMaxPolyVerts * 3];
                const int resultCount = NavGatherPolyVerts(resultTile, resultPoly, resultVerts);
                overlaps = OverlapPolyPoly2D(verts, vertCount, resultVerts, resultCount);
            }
            if (overlaps)
                continue;

            // A full buffer does not end the search: the polygon is still queued and the status
            // reports the shortage. Polygons that were not stored take no part in later overlap
            // tests.
            if (count < capacity)
            {
                resultRefs[count] = neighbourRef;
                if (resultParents != nullptr)
                    resultParents[count] = current->id;
                ++count;
            }
            else
            {
                status |= kNavBufferTooSmall;
            }
            queue.Push(neighbour);
        }
    }
    *resultCount = count;
    return status;
}

// Writes stretches of the polygon's edges as six floats each, the two end points. With a null
// segmentRefs the passages to neighbours are left out and just the blocked stretches remain.
// Running out of capacity sets a status bit, and the segments written so far stay usable.
NavStatus NavMeshQuery::GetPolyWallSegments(PolyRef ref, const QueryFilter* filter, float* segments, PolyRef* segmentRefs,
                                            int* segmentCount, int capacity) const
{
    *segmentCount = 0;
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(ref, tile, poly)))
        return kNavFailure | kNavInvalidParam;

    NavStatus status = kNavSuccess;
    int count = 0;
    const bool storePortals = segmentRefs != nullptr;
    const auto emit = [&](const float* a, const float* b, float tmin, float tmax, PolyRef segmentRef)
    {
        if (count >= capacity)
        {
            status |= kNavBufferTooSmall;
            return;
        }
        float* segment = &segments[count * 6];
        // The ends of an edge are copied rather than interpolated, so that segments meeting at a
        // corner hold exactly the same floats.
        if (tmin == 0.0f)
            NavCopy3(&segment[0], a);
        else
            NavLerp3(&segment[0], a, b, tmin);
        if (tmax == 1.0f)
            NavCopy3(&segment[3], b);
        else
            NavLerp3(&segment[3], a, b, tmax);
        if (segmentRefs != nullptr)
            segmentRefs[count] = segmentRef;
        ++count;
    };

    const PolyRef base = m_NavMesh->GetPolyRefBase(tile);
    const int vertCount = poly->vertCount;
    for (int i = 0, j = vertCount - 1; i < vertCount; j = i++)
    {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        if ((poly->neis[j] & kNavExternalLink) != 0)
        {
            EdgeInterval intervals[kMaxEdgeIntervals];
            int intervalCount = 0;
            // The sentinels close the edge off at both ends, so the loop below finds gaps before
            // the first link and after the last without special cases. With no passable link the
            // gap 0..255 spans the edge and becomes one wall.
            InsertInterval(intervals, intervalCount, -1, 0, 0);
            InsertInterval(intervals, intervalCount, 255, 256, 0);
            for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
            {
                const NavMeshLink& link = tile->links[k];
                if (link.edge != j || link.ref == 0 || !PolyPasses(*m_NavMesh, link.ref, filter))
                    continue;
                InsertInterval(intervals, intervalCount, link.bmin, link.bmax, link.ref);
            }
            for (int k = 1; k < intervalCount; ++k)
            {
                if (storePortals && intervals[k].ref != 0)
                    emit(vj, vi, static_cast<float>(intervals[k].tmin) / 255.0f, static_cast<float>(intervals[k].tmax) / 255.0f,
                         intervals[k].ref);
                // What lies between two consecutive intervals is wall. Links over 0..100 and
                // 150..255 leave the gap 100..150, emitted as roughly 0.39 to 0.59 of the edge;
                // where intervals touch, nothing is emitted.
                if (intervals[k - 1].tmax != intervals[k].tmin)
                    emit(vj, vi, static_cast<float>(intervals[k - 1].tmax) / 255.0f,
                         static_cast<float>(intervals[k].tmin) / 255.0f, 0);
            }
            continue;
        }

        PolyRef neighbour = 0;
        if (poly->neis[j] != 0)
            neighbour = base | static_cast<PolyRef>(poly->neis[j] - 1);
        // When passages are not wanted, an edge to a neighbour that passes the filter yields
        // nothing, while one to a neighbour it rejects is emitted as a wall.
        if (!storePortals && neighbour != 0 && PolyPasses(*m_NavMesh, neighbour, filter))
            continue;
        emit(vj, vi, 0.0f, 1.0f, storePortals ? neighbour : 0);
    }
    *segmentCount = count;
    return status;
}
