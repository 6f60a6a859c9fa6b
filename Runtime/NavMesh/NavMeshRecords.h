#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"

// The records navigation exchanges with scripts. Scripts hand them over by reference, so their
// layout is shared with the managed side: 32-bit fields in this order, booleans as int32.

// The result of a ray, edge or position query.
struct NavMeshHit
{
    Vector3f position;  // world space, metres
    Vector3f normal;
    float distance;     // metres
    int32_t mask;  // flags of the polygon at position: bit L for layer L
    int32_t hit;

    // Position and distance +inf, the rest zero: what a query that finds nothing writes.
    static NavMeshHit Empty()
    {
        const float infinity = std::numeric_limits<float>::infinity();
        return NavMeshHit{Vector3f(infinity, infinity, infinity), Vector3f(0.0f, 0.0f, 0.0f), infinity, 0, 0};
    }
};
static_assert(sizeof(NavMeshHit) == 36, "the managed record's layout");

// An off-mesh link an agent is on or will reach; all zero when it describes none.
struct OffMeshLinkData
{
    int32_t valid;
    int32_t activated;
    int32_t instanceID;  // of the OffMeshLink component owning the connection, 0 for none
    int32_t linkType;
    Vector3f startPosition;  // world space, metres
    Vector3f endPosition;    // world space, metres
};
static_assert(sizeof(OffMeshLinkData) == 40, "the managed record's layout");

// How far a path reaches: to its target, to the polygon nearest an unreachable target, or not at all.
enum NavMeshPathStatus : int32_t
{
    kPathComplete = 0,
    kPathPartial = 1,
    kPathInvalid = 2
};

// The native half of a script's path object: a polygon corridor with its ends.
struct NavMeshPathData
{
    static constexpr int kMaxPolygons = 256;

    int32_t versionStamp = 0;  // the mesh's change stamp when the path was calculated
    NavMeshPathStatus status = kPathInvalid;
    PolyRef polygons[kMaxPolygons] = {};
    int32_t polygonCount = 0;
    Vector3f sourcePosition = Vector3f(0.0f, 0.0f, 0.0f);  // world space, metres
    Vector3f targetPosition = Vector3f(0.0f, 0.0f, 0.0f);  // world space, metres
};
