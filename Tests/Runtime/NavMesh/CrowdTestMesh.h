#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavMeshQueryFixture.h"
#include "Runtime/NavMesh/Core/Crowd.h"

// A crowd of 4 slots and budget 100 over written tiles; tile k sits in slot k.
class CrowdMesh
{
public:
    CrowdMesh(const NavTileGridDef& grid, const std::vector<NavTileDef>& tiles, int budget = 100) : mesh(grid, tiles)
    {
        EXPECT_TRUE(crowd.Init(4, budget));
        EXPECT_TRUE(crowd.AttachNavMesh(&mesh.mesh, 0.5f));
    }

    int Add(float x, float z, const CrowdAgentParams& params = CrowdAgentParams())
    {
        const float p[3] = {x, 0.0f, z};
        int handle = -1;
        EXPECT_TRUE(crowd.AddAgent(handle, p, params));
        return handle;
    }

    // A move target on the floor polygon under (x, z).
    bool Target(int handle, float x, float z)
    {
        const float p[3] = {x, 0.0f, z};
        const float extents[3] = {1.0f, 1.0f, 1.0f};
        PolyRef ref = 0;
        float nearest[3];
        const QueryFilter filter;
        mesh.query->FindNearestPoly(p, extents, &filter, &ref, nearest);
        return crowd.SetMoveTarget(handle, ref, nearest);
    }

    void Run(int frames, float dt = 0.05f)
    {
        for (int i = 0; i < frames; ++i)
            crowd.Update(dt, nullptr);
    }

    QueryMesh mesh;
    Crowd crowd;
};

// Square open floors of tilesAcross × tilesAcross tiles of 4 × 4 unit cells.
inline std::vector<NavTileDef> OpenFloor(int tilesAcross)
{
    std::vector<NavTileDef> tiles;
    for (int y = 0; y < tilesAcross; ++y)
        for (int x = 0; x < tilesAcross; ++x)
            tiles.push_back(OpenTile(x, y));
    return tiles;
}

inline float Speed2D(const float* v) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }
