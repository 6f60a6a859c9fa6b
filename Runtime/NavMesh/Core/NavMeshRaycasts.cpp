// Probes around a point: rays walked across polygons and the search for the nearest wall.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
// A ray crosses each polygon at most once; the bound keeps damaged links from turning it in circles.
int64_t RayStepLimit(const TiledNavMesh& mesh)
{
    const uint32_t polyBits = mesh.GetPolyBits() < 31 ? mesh.GetPolyBits() : 31;
    return static_cast<int64_t>(mesh.GetMaxTiles()) * (int64_t(1) << polyBits) + 1;
}

float EdgeParameter2D(const float* pt, const float* a, const float* b)
{
    const float dx = b[0] - a[0];
    const float dz = b[2] - a[2];
    const float lengthSqr = dx * dx + dz * dz;
    if (!(lengthSqr > 0.0f))
        return 0.0f;
    return NavClamp(((pt[0] - a[0]) * dx + (pt[2] - a[2]) * dz) / lengthSqr, 0.0f, 1.0f);
}

float AreaCost(const QueryFilter* filter, uint32_t area)
{
    return area < static_cast<uint32_t>(QueryFilter::kAreaCount) ? filter->areaCost[area] : FLT_MAX;
}

// Where a ray from start along (dx, dz) leaves a polygon, as a fraction of the ray (1 when it
// ends inside), the edge it crosses and the polygon beyond (0 for a wall: no link, or a link
// whose tile has gone).
struct RayExit
{
    float t = 1.0f;
    PolyRef next = 0;
    const float* edgeA = nullptr;
    const float* edgeB = nullptr;
};

void FindRayExit(const TiledNavMesh& mesh, const NavMeshTile* tile, const NavMeshPoly* poly, const float* startPos,
                 float dx, float dz, RayExit& exit)
{
    const float lengthSqr = dx * dx + dz * dz;
    exit.t = 1.0f;
    exit.next = 0;
    const int count = poly->vertCount;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        const float jx = vj[0] - startPos[0], jz = vj[2] - startPos[2];
        const float ix = vi[0] - startPos[0], iz = vi[2] - startPos[2];
        const float sj = jx * -dz + jz * dx;
        const float si = ix * -dz + iz * dx;
        if (!((sj > 0.0001f && si <= 0.0f) || (sj >= 0.0f && si < -0.0001f)))
            continue;
        const float pj = jx * dx + jz * dz;
        const float pi = ix * dx + iz * dz;
        const float edgeT = ((pi * sj) - (pj * si)) / (sj - si) / lengthSqr;
        if (edgeT < exit.t || (exit.next == 0 && edgeT == exit.t))
        {
            exit.t = edgeT;
            exit.next = 0;
            for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
                if (tile->links[k].edge == j && mesh.IsValidPolyRef(tile->links[k].ref))
                {
                    exit.next = tile->links[k].ref;
                    break;
                }
            exit.edgeA = vj;
            exit.edgeB = vi;
        }
    }
}

// The polygon across an edge: the last link on it (0: none).
PolyRef EdgeNeighbour(const NavMeshTile* tile, const NavMeshPoly* poly, int edge)
{
    PolyRef neighbour = 0;
    for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
        if (tile->links[k].edge == edge)
            neighbour = tile->links[k].ref;
    return neighbour;
}
}

NavStatus NavMeshQuery::Raycast(PolyRef startRef, const float* startPos, const float* endPos, const QueryFilter* filter,
                                float* t, float* hitNormal, uint32_t* hitMask, float* cost, float* hitHeight) const
{
    if (startRef == 0 || !m_NavMesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;

    const float dx = endPos[0] - startPos[0];
    const float dz = endPos[2] - startPos[2];
    const float lengthSqr = dx * dx + dz * dz;
    const float length = std::sqrt(lengthSqr);
    uint32_t mask = 0;
    float travelled = 0.0f;
    float tEnter = 0.0f;
    float result = 0.0f;
    PolyRef last = 0;
    PolyRef current = startRef;
    RayExit exit;

    const int64_t steps = RayStepLimit(*m_NavMesh);
    for (int64_t step = 0; current != 0 && step < steps; ++step)
    {
        const NavMeshTile* tile = nullptr;
        const NavMeshPoly* poly = nullptr;
        m_NavMesh->GetTileAndPolyByRefUnsafe(current, tile, poly);
        if ((poly->flags & filter->includeMask) == 0)
        {
            mask = poly->flags;
            travelled = FLT_MAX;
            result = tEnter;
            if (last == 0)
                last = current;
            break;
        }

        FindRayExit(*m_NavMesh, tile, poly, startPos, dx, dz, exit);
        const float tExit = exit.t;
        travelled += length * (tExit - tEnter) * AreaCost(filter, poly->GetArea());
        if (tExit > 0.9999f)
        {
            result = 1.0f;
            last = current;
            break;
        }
        last = current;
        tEnter = std::fmax(0.0f, tExit);
        result = tEnter;
        current = exit.next;
    }

    *t = result;
    if (hitNormal != nullptr)
    {
        hitNormal[0] = hitNormal[1] = hitNormal[2] = 0.0f;
        if (result != 1.0f && exit.edgeA != nullptr)
            NavWallNormal(hitNormal, exit.edgeA, exit.edgeB);
    }
    *hitMask = mask;
    if (cost != nullptr)
        *cost = travelled;
    if (hitHeight != nullptr)
    {
        const float d[3] = {endPos[0] - startPos[0], endPos[1] - startPos[1], endPos[2] - startPos[2]};
        float point[3];
        NavMad3(point, startPos, d, result);
        float h = 0.0f;
        if (!NavStatusFailed(GetPolyHeight(last, point, &h)))
            *hitHeight = h;
    }
    return kNavSuccess;
}

NavStatus NavMeshQuery::RaycastCorridor(PolyRef startRef, const float* startPos, const float* endPos,
                                        const QueryFilter* filter, float* t, float* hitPos, float* hitNormal, PolyRef* path,
                                        int* pathCount, int capacity) const
{
    *t = 0.0f;
    hitNormal[0] = hitNormal[1] = hitNormal[2] = 0.0f;
    if (pathCount != nullptr)
        *pathCount = 0;
    if (startRef == 0 || !m_NavMesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;

    NavStatus status = kNavSuccess;
    int count = 0;
    PolyRef current = startRef;
    const int64_t steps = RayStepLimit(*m_NavMesh);
    for (int64_t step = 0; step < steps; ++step)
    {
        const NavMeshTile* tile = nullptr;
        const NavMeshPoly* poly = nullptr;
        m_NavMesh->GetTileAndPolyByRefUnsafe(current, tile, poly);
        float verts[kNavMeshMaxPolyVerts * 3];
        const int vertCount = NavGatherPolyVerts(tile, poly, verts);
        SegmentPolyHit hit;
        if (!IntersectSegmentPoly2D(startPos, endPos, verts, vertCount, hit) && hit.exitEdge != -1)
            break;

        *t = std::fmax(*t, hit.tmax);
        if (count < capacity)
            path[count++] = current;
        else
            status |= kNavBufferTooSmall;

        if (hit.exitEdge == -1)
        {
            *t = FLT_MAX;
            break;
        }

        const float* left = &verts[hit.exitEdge * 3];
        const float* right = &verts[((hit.exitEdge + 1) % vertCount) * 3];
        PolyRef next = 0;
        for (uint32_t k = poly->firstLink; k != kNavNullLink && next == 0; k = tile->links[k].next)
        {
            const NavMeshLink& link = tile->links[k];
            if (link.edge != hit.exitEdge)
                continue;
            const NavMeshTile* nextTile = nullptr;
            const NavMeshPoly* nextPoly = nullptr;
            if (NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(link.ref, nextTile, nextPoly)))
                continue;
            if (nextPoly->GetType() == kPolyTypeOffMeshConnection || (nextPoly->flags & filter->includeMask) == 0)
                continue;
            if (link.side == kNavSameTileSide || (link.bmin == 0 && link.bmax == 255))
            {
                next = link.ref;
                continue;
            }
            int axis = -1;
            if (link.side == 0 || link.side == 4)
                axis = 2;
            else if (link.side == 2 || link.side == 6)
                axis = 0;
            if (axis < 0)
                continue;
            const float s = 1.0f / 255.0f;
            float lmin = left[axis] + (right[axis] - left[axis]) * (static_cast<float>(link.bmin) * s);
            float lmax = left[axis] + (right[axis] - left[axis]) * (static_cast<float>(link.bmax) * s);
            if (lmin > lmax)
            {
                const float swap = lmin;
                lmin = lmax;
                lmax = swap;
            }
            const float at = startPos[axis] + (endPos[axis] - startPos[axis]) * hit.tmax;
            if (at >= lmin && at <= lmax)
                next = link.ref;
        }

        if (next == 0)
        {
            NavWallNormal(hitNormal, left, right);
            const float x = startPos[0] + (endPos[0] - startPos[0]) * *t;
            const float z = startPos[2] + (endPos[2] - startPos[2]) * *t;
            const float ex = right[0] - left[0], ez = right[2] - left[2];
            const float edgeSqr = ex * ex + ez * ez;
            hitPos[0] = x;
            hitPos[1] = edgeSqr > 0.0f ? left[1] + (ex * (x - left[0]) + ez * (z - left[2])) / edgeSqr * (right[1] - left[1])
                                       : left[1];
            hitPos[2] = z;
            break;
        }
        current = next;
    }
    if (pathCount != nullptr)
        *pathCount = count;
    return status;
}

NavStatus NavMeshQuery::FindDistanceToWall(PolyRef startRef, const float* centre, const QueryFilter* filter,
                                           uint32_t* hitMask, float* hitNormal, float* hitPos)
{
    if (!m_NavMesh->IsValidPolyRef(startRef) || !HasMainPool())
        return kNavFailure;

    m_NodePool.Clear();
    m_OpenList.Clear();
    NavNode* const start = m_NodePool.GetNode(startRef);
    start->pos[0] = -1.0f;
    start->parentAndState = NavNode::kOpen;
    m_OpenList.Push(start);

    NavStatus details = 0;
    const auto update = [&](PolyRef ref, float distance, NavNode* parent, int edge)
    {
        NavNode* node = m_NodePool.FindNode(ref);
        if (node != nullptr)
        {
            if (node->IsClosed() || node->total <= distance)
                return;
            node->total = distance;
            node->SetParent(m_NodePool.GetNodeIndex(parent));
            node->pos[0] = static_cast<float>(edge);
            m_OpenList.Modify(node);
            return;
        }
        node = m_NodePool.GetNode(ref);
        if (node == nullptr)
        {
            details |= kNavOutOfNodes;
            return;
        }
        node->total = distance;
        node->parentAndState = m_NodePool.GetNodeIndex(parent) | NavNode::kOpen;
        node->pos[0] = static_cast<float>(edge);
        m_OpenList.Push(node);
    };

    NavNode* stop = nullptr;
    uint32_t mask = 0;
    while (!m_OpenList.Empty())
    {
        NavNode* const best = m_OpenList.Pop();
        best->SetState(NavNode::kClosed);
        if (best->id == 0)
        {
            stop = best;
            break;
        }
        const NavMeshTile* tile = nullptr;
        const NavMeshPoly* poly = nullptr;
        if (NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(best->id, tile, poly)))
            continue;
        if ((poly->flags & filter->includeMask) == 0)
        {
            stop = best;
            mask = poly->flags;
            break;
        }
        const int count = poly->vertCount;
        for (int j = 0; j < count; ++j)
        {
            const PolyRef neighbour = EdgeNeighbour(tile, poly, j);
            const NavNode* seen = m_NodePool.FindNode(neighbour);
            if (seen != nullptr && seen->IsClosed())
                continue;
            const float* a = &tile->verts[poly->verts[j] * 3];
            const float* b = &tile->verts[poly->verts[(j + 1) % count] * 3];
            float point[3];
            NavLerp3(point, a, b, EdgeParameter2D(centre, a, b));
            update(neighbour, NavDistance3D(centre, point), best, j);
        }
    }

    if (stop == nullptr)
        return kNavFailure | details;

    const NavNode* const parent = m_NodePool.GetNodeAtIndex(stop->GetParent());
    if (parent == nullptr)
    {
        NavCopy3(hitPos, centre);
        hitNormal[0] = hitNormal[1] = hitNormal[2] = 0.0f;
    }
    else
    {
        const NavMeshTile* tile = nullptr;
        const NavMeshPoly* poly = nullptr;
        m_NavMesh->GetTileAndPolyByRefUnsafe(parent->id, tile, poly);
        const int edge = static_cast<int>(stop->pos[0]);
        const float* a = &tile->verts[poly->verts[edge] * 3];
        const float* b = &tile->verts[poly->verts[(edge + 1) % poly->vertCount] * 3];
        NavLerp3(hitPos, a, b, EdgeParameter2D(centre, a, b));
        NavWallNormal(hitNormal, a, b);
    }
    *hitMask = mask;
    return kNavSuccess;
}
