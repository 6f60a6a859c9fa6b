#pragma once

// What the navigation fuzz target does with one tile set: loading must refuse what it cannot hold,
// and whatever it took must serve nearest-polygon searches on every tile, every query between
// polygons found there, the restoring of every slot and a run-time connection. The bytes are
// 4-byte aligned, as asset data is.
#include <cstddef>
#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace NavMeshFuzzing
{
inline void SearchEveryTile(const TiledNavMesh& mesh)
{
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const NavMeshTile* tile = mesh.GetTile(i);
        if (tile->header == nullptr)
            continue;
        const NavMeshTileHeader& h = *tile->header;
        const float center[3] = {(h.bmin[0] + h.bmax[0]) * 0.5f, (h.bmin[1] + h.bmax[1]) * 0.5f, (h.bmin[2] + h.bmax[2]) * 0.5f};
        const float extents[3] = {(h.bmax[0] - h.bmin[0]) * 0.5f, (h.bmax[1] - h.bmin[1]) * 0.5f + 1.0f,
                                  (h.bmax[2] - h.bmin[2]) * 0.5f};
        float nearest[3];
        mesh.FindNearestPolyInTile(tile, center, extents, nearest);
    }
}

// From the polygon nearest each tile's low corner towards the one nearest its high corner.
inline void QueryEveryTile(const TiledNavMesh& mesh)
{
    const NavMeshQueryPtr query = NavMeshQuery::Create(&mesh, 64);
    if (query == nullptr)
        return;
    const QueryFilter filter;
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const NavMeshTile* tile = mesh.GetTile(i);
        if (tile->header == nullptr)
            continue;
        const NavMeshTileHeader& h = *tile->header;
        const float extents[3] = {(h.bmax[0] - h.bmin[0]) * 0.5f, (h.bmax[1] - h.bmin[1]) * 0.5f + 1.0f,
                                  (h.bmax[2] - h.bmin[2]) * 0.5f};
        PolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query->FindNearestPoly(h.bmin, extents, &filter, &a, pa);
        query->FindNearestPoly(h.bmax, extents, &filter, &b, pb);
        if (a == 0 || b == 0)
            continue;

        PolyRef path[32];
        int count = 0;
        query->InitSlicedFindPath(a, b, pa, pb, &filter);
        query->UpdateSlicedFindPath(256, nullptr);
        query->FinalizeSlicedFindPath(path, &count, 32);
        float corners[32 * 3];
        uint8_t flags[32];
        PolyRef refs[32];
        int cornerCount = 0;
        query->FindStraightPath(pa, pb, path, count, corners, flags, refs, &cornerCount, 32);

        float moved[3];
        query->MoveAlongSurface(a, pa, pb, &filter, moved, path, &count, 32);
        query->FindLocalNeighbourhood(a, pa, extents[0], &filter, path, refs, &count, 32);
        float segments[32 * 6];
        query->GetPolyWallSegments(a, &filter, segments, refs, &count, 32);
        float t = 0.0f, normal[3], hit[3], cost = 0.0f, height = 0.0f;
        uint32_t mask = 0;
        query->Raycast(a, pa, pb, &filter, &t, normal, &mask, &cost, &height);
        query->RaycastCorridor(a, pa, pb, &filter, &t, hit, normal, path, &count, 32);
        query->FindDistanceToWall(a, pa, &filter, &mask, normal, hit);
        float h2 = 0.0f;
        query->GetPolyHeight(b, pa, &h2);
        query->ClosestPointOnPolyBoundary(b, pa, hit);
    }
}

inline void ExerciseTileSet(const uint8_t* bytes, size_t size)
{
    TiledNavMesh mesh;
    mesh.LoadTileSet(bytes, size);
    SearchEveryTile(mesh);
    QueryEveryTile(mesh);
    for (int slot = 0; slot < mesh.GetMaxTiles(); ++slot)
        mesh.RestoreTileFromSet(bytes, size, slot);
    SearchEveryTile(mesh);
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const NavMeshTile* tile = mesh.GetTile(i);
        if (tile->header == nullptr)
            continue;
        const NavMeshTileHeader& h = *tile->header;
        const float start[3] = {(h.bmin[0] + h.bmax[0]) * 0.5f, h.bmin[1], (h.bmin[2] + h.bmax[2]) * 0.5f};
        const float end[3] = {h.bmax[0] + 0.5f, h.bmin[1], start[2]};
        const PolyRef ref = mesh.AddOffMeshLink(start, end, 1, 1, 0);
        if (ref != 0)
        {
            float a[3], b[3];
            mesh.GetOffMeshConnectionPolyEndPoints(0, ref, a, b);
            mesh.RemoveTile(mesh.GetTileRef(tile), nullptr, nullptr);
            mesh.RemoveOffMeshLink(ref);
        }
        break;
    }
}
}
