// The query object, its filter and costs, portals between polygons and the sliced path search.
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

#include <cfloat>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
constexpr float kHeuristicScale = 0.999f;

uint32_t NextPow2(uint32_t v)
{
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

bool TileExists(const TiledNavMesh* mesh, PolyRef ref)
{
    const NavMeshTile* tile = mesh->GetTileByRef(ref);
    return tile != nullptr && tile->header != nullptr;
}

float AreaCostOf(const QueryFilter* filter, uint32_t area)
{
    return area < static_cast<uint32_t>(QueryFilter::kAreaCount) ? filter->areaCost[area] : FLT_MAX;
}
}

NavMeshQueryPtr NavMeshQuery::Create(const TiledNavMesh* mesh, int maxNodes)
{
    if (maxNodes < 0 || maxNodes > NodePool::kMaxNodes)
        return nullptr;
    NavMeshQueryPtr query(TAMSO_NEW_ALIGNED(NavMeshQuery, kMemNavigation, 16)(mesh));
    if (query == nullptr)
        return nullptr;
    bool ready = query->m_TinyNodePool.Init(kTinyPoolNodes, kTinyPoolBuckets);
    if (ready && maxNodes > 0)
    {
        // Pools of 1 to 3 nodes would get no bucket: they get one.
        uint32_t buckets = NextPow2(static_cast<uint32_t>(maxNodes / 4));
        if (buckets == 0)
            buckets = 1;
        ready = query->m_NodePool.Init(maxNodes, static_cast<int>(buckets)) && query->m_OpenList.Init(maxNodes);
    }
    if (!ready)
        return nullptr;
    return query;
}

bool NavMeshQuery::PassFilter(PolyRef ref, const QueryFilter* filter) const
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (!NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(ref, tile, poly)))
        return (filter->includeMask & poly->flags) != 0;
    if (const RuntimeOffMeshConnection* connection = m_NavMesh->GetRuntimeConnection(ref))
        return (filter->includeMask & NavAreaFlags(connection->area)) != 0 && connection->firstLink >= 0;
    return false;
}

float NavMeshQuery::GetAreaCost(const TiledNavMesh* mesh, const QueryFilter* filter, PolyRef ref)
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (!NavStatusFailed(mesh->GetTileAndPolyByRef(ref, tile, poly)))
    {
        OffMeshConnection* connection = nullptr;
        NavMeshPoly* connectionPoly = nullptr;
        if (poly->GetType() == kPolyTypeOffMeshConnection && mesh->GetOffMeshConnectionByRef(ref, connection, connectionPoly) &&
            connection->costOverride != -1.0f)
            return connection->costOverride;
        return AreaCostOf(filter, poly->GetArea());
    }
    if (const RuntimeOffMeshConnection* runtime = mesh->GetRuntimeConnection(ref))
        return runtime->costOverride != -1.0f ? runtime->costOverride : AreaCostOf(filter, runtime->area);
    return FLT_MAX;
}

NavStatus NavMeshQuery::GetPortalPoints(PolyRef from, PolyRef to, float* left, float* right, uint8_t* fromType,
                                        uint8_t* toType) const
{
    const NavMeshTile* fromTile = nullptr;
    const NavMeshPoly* fromPoly = nullptr;
    const NavMeshTile* toTile = nullptr;
    const NavMeshPoly* toPoly = nullptr;
    const bool fromInTile = !NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(from, fromTile, fromPoly));
    const bool toInTile = !NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(to, toTile, toPoly));
    if ((!fromInTile && !TileExists(m_NavMesh, from)) || (!toInTile && !TileExists(m_NavMesh, to)))
        return kNavFailure | kNavInvalidParam;
    if (fromType != nullptr)
        *fromType = fromInTile ? fromPoly->GetType() : kPolyTypeOffMeshConnection;
    if (toType != nullptr)
        *toType = toInTile ? toPoly->GetType() : kPolyTypeOffMeshConnection;

    if (fromInTile && toInTile)
    {
        const NavMeshLink* link = nullptr;
        for (uint32_t k = fromPoly->firstLink; k != kNavNullLink && link == nullptr; k = fromTile->links[k].next)
            if (fromTile->links[k].ref == to)
                link = &fromTile->links[k];
        if (link == nullptr)
            return kNavFailure | kNavInvalidParam;

        // A link's edge names one of its polygon's vertices (an off-mesh connection's two ends);
        // a ground polygon's link onto a connection carries the connection mark instead, which is
        // never read. Damaged data can give an edge that names no vertex.
        const bool fromConnection = fromPoly->GetType() == kPolyTypeOffMeshConnection;
        const bool toConnection = toPoly->GetType() == kPolyTypeOffMeshConnection;
        if (link->edge >= fromPoly->vertCount && (fromConnection || !toConnection))
            return kNavFailure | kNavInvalidParam;

        if (fromConnection)
        {
            const float* v = &fromTile->verts[fromPoly->verts[link->edge] * 3];
            NavCopy3(left, v);
            NavCopy3(right, v);
            return kNavSuccess;
        }
        if (toConnection)
        {
            const NavMeshLink* back = nullptr;
            for (uint32_t k = toPoly->firstLink; k != kNavNullLink && back == nullptr; k = toTile->links[k].next)
                if (toTile->links[k].ref == from)
                    back = &toTile->links[k];
            if (back == nullptr || back->edge >= toPoly->vertCount)
                return kNavFailure | kNavInvalidParam;
            const float* v = &toTile->verts[toPoly->verts[back->edge] * 3];
            NavCopy3(left, v);
            NavCopy3(right, v);
            return kNavSuccess;
        }

        const int v0 = fromPoly->verts[link->edge];
        const int v1 = fromPoly->verts[(link->edge + 1) % fromPoly->vertCount];
        NavCopy3(left, &fromTile->verts[v0 * 3]);
        NavCopy3(right, &fromTile->verts[v1 * 3]);
        if (link->side != kNavSameTileSide && (link->bmin != 0 || link->bmax != 255))
        {
            const float s = 1.0f / 255.0f;
            const float tmin = std::fmax(static_cast<float>(link->bmin) * s, 0.0f);
            const float tmax = std::fmin(static_cast<float>(link->bmax) * s, 1.0f);
            NavLerp3(left, &fromTile->verts[v0 * 3], &fromTile->verts[v1 * 3], tmin);
            NavLerp3(right, &fromTile->verts[v0 * 3], &fromTile->verts[v1 * 3], tmax);
        }
        return kNavSuccess;
    }

    const NavMeshLink* link = nullptr;
    for (const NavMeshLink* at = m_NavMesh->GetFirstRuntimeLink(from); at != nullptr && link == nullptr;
         at = m_NavMesh->GetNextRuntimeLink(from, at))
        if (at->ref == to)
            link = at;
    if (link == nullptr)
        return kNavFailure;
    const RuntimeOffMeshConnection* connection = m_NavMesh->GetRuntimeConnection(fromInTile ? to : from);
    if (connection == nullptr)
        return kNavFailure;
    const float* point = link->edge == 0 ? connection->start : connection->end;
    NavCopy3(left, point);
    NavCopy3(right, point);
    return kNavSuccess;
}

NavStatus NavMeshQuery::InitSlicedFindPath(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                                           const QueryFilter* filter)
{
    m_Query = SlicedState();
    m_Query.status = kNavFailure;
    m_Query.startRef = startRef;
    m_Query.endRef = endRef;
    NavCopy3(m_Query.startPos, startPos);
    NavCopy3(m_Query.endPos, endPos);
    m_Query.filter = filter;

    if (startRef == 0 || endRef == 0 || !m_NavMesh->IsValidPolyRef(startRef) || !m_NavMesh->IsValidPolyRef(endRef))
        return kNavFailure | kNavInvalidParam;
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    m_NavMesh->GetTileAndPolyByRefUnsafe(startRef, tile, poly);
    if ((poly->flags & filter->includeMask) == 0)
        return kNavFailure;
    if (startRef == endRef)
    {
        m_Query.status = kNavSuccess;
        return m_Query.status;
    }
    if (!HasMainPool())
        return kNavFailure;

    m_NodePool.Clear();
    m_OpenList.Clear();
    float closest[3];
    ClosestPointOnPoly(startRef, endPos, closest);
    const float heuristic = NavDistance3D(endPos, closest) * kHeuristicScale;

    NavNode* const start = m_NodePool.GetNode(startRef);
    NavCopy3(start->pos, startPos);
    start->cost = 0.0f;
    start->total = heuristic;
    start->parentAndState = NavNode::kOpen;
    start->id = startRef;
    m_OpenList.Push(start);
    m_Query.lastBestNode = start;
    m_Query.lastBestNodeCost = heuristic;
    m_Query.status = kNavInProgress;
    return m_Query.status;
}

void NavMeshQuery::ExpandLink(NavNode* best, PolyRef parentRef, PolyRef neighbour)
{
    if (neighbour == 0 || neighbour == parentRef || !PassFilter(neighbour, m_Query.filter))
        return;
    NavNode* const node = m_NodePool.GetNode(neighbour);
    if (node == nullptr)
    {
        m_Query.status |= kNavOutOfNodes;
        return;
    }
    const bool wasOpen = node->IsOpen();
    const bool seen = wasOpen || node->IsClosed();
    if (!seen)
    {
        float left[3], right[3];
        if (NavStatusFailed(GetPortalPoints(best->id, neighbour, left, right, nullptr, nullptr)))
            return;
        const float d[3] = {right[0] - left[0], right[1] - left[1], right[2] - left[2]};
        const float lengthSqr = NavDot3(d, d);
        if (lengthSqr <= 0.0001f)
        {
            NavCopy3(node->pos, left);
        }
        else
        {
            const float w[3] = {best->pos[0] - left[0], best->pos[1] - left[1], best->pos[2] - left[2]};
            const float t = NavClamp(NavDot3(w, d) / lengthSqr, 0.05f, 0.95f);
            NavMad3(node->pos, left, d, t);
        }
    }

    float cost = best->cost + NavDistance3D(node->pos, best->pos) * GetAreaCost(m_NavMesh, m_Query.filter, best->id);
    float heuristic = 0.0f;
    if (neighbour == m_Query.endRef)
    {
        cost += NavDistance3D(m_Query.endPos, node->pos) * GetAreaCost(m_NavMesh, m_Query.filter, m_Query.endRef);
    }
    else
    {
        float closest[3];
        if (!NavStatusFailed(ClosestPointOnPoly(neighbour, m_Query.endPos, closest)))
            heuristic = NavDistance3D(m_Query.endPos, closest) * kHeuristicScale;
        else if (const RuntimeOffMeshConnection* connection = m_NavMesh->GetRuntimeConnection(neighbour))
            heuristic = std::fmin(NavDistance3D(m_Query.endPos, connection->start), NavDistance3D(m_Query.endPos, connection->end));
    }
    if (heuristic < m_Query.lastBestNodeCost)
    {
        m_Query.lastBestNodeCost = heuristic;
        m_Query.lastBestNode = node;
    }

    const float total = cost + heuristic;
    if (seen && total >= node->total)
        return;
    node->parentAndState = m_NodePool.GetNodeIndex(best) | (wasOpen ? NavNode::kOpen : 0u);
    node->id = neighbour;
    node->cost = cost;
    node->total = total;
    if (wasOpen)
    {
        m_OpenList.Modify(node);
    }
    else
    {
        node->SetState(NavNode::kOpen);
        m_OpenList.Push(node);
    }
}

NavStatus NavMeshQuery::UpdateSlicedFindPath(int maxIterations, int* doneIterations)
{
    if ((m_Query.status & kNavInProgress) == 0)
        return m_Query.status;
    if (!m_NavMesh->IsValidPolyRef(m_Query.startRef) || !m_NavMesh->IsValidPolyRef(m_Query.endRef))
    {
        m_Query.status = kNavFailure;
        return m_Query.status;
    }

    const NavStatus detailOnly = kNavStatusDetailMask;
    int iterations = 0;
    while (iterations < maxIterations)
    {
        if (m_OpenList.Empty())
        {
            m_Query.status = kNavSuccess | (m_Query.status & detailOnly);
            break;
        }
        NavNode* const best = m_OpenList.Pop();
        ++iterations;
        best->SetState(NavNode::kClosed);

        if (best->id == m_Query.endRef)
        {
            m_Query.lastBestNode = best;
            m_Query.status = kNavSuccess | (m_Query.status & detailOnly);
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return m_Query.status;
        }

        const NavMeshTile* tile = nullptr;
        const NavMeshPoly* poly = nullptr;
        const bool inTile = !NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(best->id, tile, poly));
        if (!inTile && !TileExists(m_NavMesh, best->id))
        {
            m_Query.status = kNavFailure;
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return m_Query.status;
        }

        const NavNode* const parent = m_NodePool.GetNodeAtIndex(best->GetParent());
        const PolyRef parentRef = parent != nullptr ? parent->id : 0;
        if (parentRef != 0 &&
            (!TileExists(m_NavMesh, parentRef) ||
             (!m_NavMesh->IsValidPolyRef(parentRef) && m_NavMesh->GetRuntimeConnection(parentRef) == nullptr)))
        {
            m_Query.status = kNavFailure;
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return m_Query.status;
        }

        for (const NavMeshLink* link = m_NavMesh->GetFirstRuntimeLink(best->id); link != nullptr;
             link = m_NavMesh->GetNextRuntimeLink(best->id, link))
            ExpandLink(best, parentRef, link->ref);
        if (inTile)
            for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
                ExpandLink(best, parentRef, tile->links[k].ref);
    }

    if (m_OpenList.Empty())
        m_Query.status = kNavSuccess | (m_Query.status & detailOnly);
    if (doneIterations != nullptr)
        *doneIterations = iterations;
    return m_Query.status;
}

NavStatus NavMeshQuery::FinalizeSlicedFindPath(PolyRef* path, int* pathCount, int capacity)
{
    *pathCount = 0;
    if (NavStatusFailed(m_Query.status) || (m_Query.lastBestNode == nullptr && m_Query.startRef != m_Query.endRef) ||
        m_Query.status == 0)
    {
        m_Query = SlicedState();
        return kNavFailure;
    }

    NavStatus details = m_Query.status & kNavStatusDetailMask;
    if (m_Query.startRef != m_Query.endRef && m_Query.lastBestNode->id != m_Query.endRef)
        details |= kNavPartialResult;
    return WriteSlicedPath(m_Query.lastBestNode, details, path, pathCount, capacity);
}

NavStatus NavMeshQuery::WriteSlicedPath(NavNode* last, NavStatus details, PolyRef* path, int* pathCount, int capacity)
{
    int count = 0;
    if (m_Query.startRef == m_Query.endRef)
    {
        if (capacity > 0)
            path[count++] = m_Query.startRef;
        else
            details |= kNavBufferTooSmall;
    }
    else
        count = m_NodePool.CopyPathTo(last, path, capacity, details);
    m_Query = SlicedState();
    *pathCount = count;
    return kNavSuccess | details;
}

NavStatus NavMeshQuery::FinalizeSlicedFindPathPartial(const PolyRef* existing, int existingSize, PolyRef* path,
                                                      int* pathCount, int capacity)
{
    *pathCount = 0;
    if (existingSize <= 0)
        return kNavFailure;
    if (NavStatusFailed(m_Query.status) || m_Query.status == 0)
    {
        m_Query = SlicedState();
        return kNavFailure;
    }

    NavNode* node = nullptr;
    if (m_Query.startRef != m_Query.endRef)
    {
        for (int i = existingSize - 1; i >= 0 && node == nullptr; --i)
            node = m_NodePool.FindNode(existing[i]);
        if (node == nullptr)
            return kNavFailure;
    }
    return WriteSlicedPath(node, m_Query.status & kNavStatusDetailMask, path, pathCount, capacity);
}
