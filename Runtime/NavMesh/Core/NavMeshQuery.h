#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"

#include "Runtime/NavMesh/Core/NavMeshNodePool.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"

class NavHeightQuery;
class TiledNavMesh;
struct NavMeshTile;
struct NearestPolyQuery;

// Which polygons a query may use and what crossing them costs per unit of distance.
struct QueryFilter
{
    static constexpr int kAreaCount = 32;

    QueryFilter()
    {
        for (float& cost : areaCost)
            cost = 1.0f;
    }

    float areaCost[kAreaCount];
    uint32_t includeMask = 0xffffffffu;
};

static_assert(sizeof(QueryFilter) == 132, "32 costs, then the include mask");

// Corner flags of a straight path.
enum NavStraightPathFlags : uint8_t
{
    kStraightPathStart = 1,
    kStraightPathEnd = 2,
    kStraightPathOffMeshConnection = 4
};

// Searches over one tiled mesh: path search (sliced), point queries, straight paths, moves
// along the surface, local neighbourhoods, raycasts and the distance to walls. Every buffer is
// made at creation; no query allocates. One sliced search at a time per query object.
class NavMeshQuery;
using NavMeshQueryPtr = OwnedPtr<NavMeshQuery, kMemNavigation>;

class NavMeshQuery
{
public:
    static constexpr int kTinyPoolNodes = 64;
    static constexpr int kTinyPoolBuckets = 32;
    static constexpr int kLocalQueueSize = 48;

    // Null when memory is exhausted or maxNodes lies outside 0..65535.
    static NavMeshQueryPtr Create(const TiledNavMesh* mesh, int maxNodes);

    ~NavMeshQuery() = default;
    NavMeshQuery(const NavMeshQuery&) = delete;
    NavMeshQuery& operator=(const NavMeshQuery&) = delete;

    // The owner's height source for ground polygons; null: the detail triangles.
    void SetHeightQuery(const NavHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const NavHeightQuery* GetHeightQuery() const { return m_HeightQuery; }
    const TiledNavMesh* GetNavMesh() const { return m_NavMesh; }

    // Path search, spread over as many updates as the caller likes.
    NavStatus InitSlicedFindPath(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                                 const QueryFilter* filter);
    NavStatus UpdateSlicedFindPath(int maxIterations, int* doneIterations);
    NavStatus FinalizeSlicedFindPath(PolyRef* path, int* pathCount, int capacity);
    NavStatus FinalizeSlicedFindPathPartial(const PolyRef* existing, int existingSize, PolyRef* path, int* pathCount,
                                            int capacity);

    NavStatus GetPortalPoints(PolyRef from, PolyRef to, float* left, float* right, uint8_t* fromType, uint8_t* toType) const;
    bool PassFilter(PolyRef ref, const QueryFilter* filter) const;
    static float GetAreaCost(const TiledNavMesh* mesh, const QueryFilter* filter, PolyRef ref);

    // Point queries.
    void FindNearestPoly(const float* center, const float* extents, const QueryFilter* filter, PolyRef* nearestRef,
                         float* nearestPt) const;
    NavStatus ClosestPointOnPoly(PolyRef ref, const float* pos, float* closest) const;
    NavStatus ClosestPointOnPolyBoundary(PolyRef ref, const float* pos, float* closest) const;
    NavStatus GetPolyHeight(PolyRef ref, const float* pos, float* height) const;
    uint32_t GetPolyFlags(PolyRef ref) const;

    // Corners of the shortest way through a corridor of polygons.
    NavStatus FindStraightPath(const float* startPos, const float* endPos, const PolyRef* path, int pathSize,
                               float* straightPath, uint8_t* straightPathFlags, PolyRef* straightPathRefs,
                               int* straightPathCount, int capacity) const;

    // Bounded breadth-first queries around one polygon (the tiny pool; run-time links are not followed).
    NavStatus MoveAlongSurface(PolyRef startRef, const float* startPos, const float* endPos, const QueryFilter* filter,
                               float* resultPos, PolyRef* visited, int* visitedCount, int capacity);
    NavStatus FindLocalNeighbourhood(PolyRef startRef, const float* centre, float radius, const QueryFilter* filter,
                                     PolyRef* resultRefs, PolyRef* resultParents, int* resultCount, int capacity);
    NavStatus GetPolyWallSegments(PolyRef ref, const QueryFilter* filter, float* segments, PolyRef* segmentRefs,
                                  int* segmentCount, int capacity) const;

    // Probes: rays over the surface and the nearest wall.
    NavStatus Raycast(PolyRef startRef, const float* startPos, const float* endPos, const QueryFilter* filter, float* t,
                      float* hitNormal, uint32_t* hitMask, float* cost, float* hitHeight) const;
    NavStatus RaycastCorridor(PolyRef startRef, const float* startPos, const float* endPos, const QueryFilter* filter,
                              float* t, float* hitPos, float* hitNormal, PolyRef* path, int* pathCount, int capacity) const;
    NavStatus FindDistanceToWall(PolyRef startRef, const float* centre, const QueryFilter* filter, uint32_t* hitMask,
                                 float* hitNormal, float* hitPos);

    // The pools, for the owners' diagnostics and tests.
    const NodePool& GetTinyNodePool() const { return m_TinyNodePool; }
    const NodePool& GetNodePool() const { return m_NodePool; }
    bool HasMainPool() const { return m_NodePool.GetMaxNodes() > 0; }

private:
    struct SlicedState
    {
        NavStatus status = 0;
        NavNode* lastBestNode = nullptr;
        float lastBestNodeCost = 0.0f;
        PolyRef startRef = 0;
        PolyRef endRef = 0;
        float startPos[3] = {0.0f, 0.0f, 0.0f};
        float endPos[3] = {0.0f, 0.0f, 0.0f};
        const QueryFilter* filter = nullptr;
    };

    explicit NavMeshQuery(const TiledNavMesh* mesh) : m_NavMesh(mesh) {}

    void ExpandLink(NavNode* best, PolyRef parentRef, PolyRef neighbour);
    // Writes the finished search's path ending at last (unused when the search started at its end)
    // and clears the search.
    NavStatus WriteSlicedPath(NavNode* last, NavStatus details, PolyRef* path, int* pathCount, int capacity);
    NavStatus PolyHeight(const NavMeshTile* tile, const NavMeshPoly* poly, const float* pos, float* height) const;
    void ClosestPointOnGroundPoly(const NavMeshTile* tile, const NavMeshPoly* poly, PolyRef ref, const float* pos,
                                  float* closest) const;
    void FindNearestInTile(const NavMeshTile* tile, NearestPolyQuery& query) const;

    const TiledNavMesh* m_NavMesh;
    const NavHeightQuery* m_HeightQuery = nullptr;
    SlicedState m_Query;
    NodePool m_TinyNodePool;
    NodePool m_NodePool;
    NodeQueue m_OpenList;
};
