#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/KitMemory.h"
#include "Runtime/Math/Vector3.h"

class btBvhTriangleMeshShape;
class btConvexHullShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace PhysicsKit
{
class Stream;

enum MeshFlag : uint32_t
{
    kMeshFlipNormals = 1,  // the triangles wind the other way
    kMesh16BitIndices = 2,
};

enum ConvexFlag : uint32_t
{
    kConvexComputeConvex = 4,  // the points are any cloud: the cooker builds their hull
};

struct TriangleMeshDesc
{
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t pointStrideBytes = 0;
    uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;  // MeshFlag bits
    uint32_t heightFieldVerticalAxis = 255;  // 255: not a height field
    float heightFieldVerticalExtent = 0.0f;
    float convexEdgeThreshold = 0.001f;
};

struct ConvexMeshDesc
{
    uint32_t vertexCount = 0;
    uint32_t pointStrideBytes = 0;
    const void* points = nullptr;
    uint32_t flags = 0;  // ConvexFlag bits
};

// Cooking writes the mesh into the stream in the kit's format: false, with an error and nothing
// written, for a description it cannot cook (no triangles, an index beyond the points, a hull
// with fewer than four points off one plane or more points than the SDK's hull limit).
bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream);
bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream);

// What triangle meshes and convex hulls share as the engine holds them: a mesh's collision
// meshes and a mesh collider's shape data are one or the other, by the kind their holder asked
// for, and are released as that kind.
class CollisionMesh
{
protected:
    CollisionMesh() = default;
    ~CollisionMesh() = default;
};

// A triangle mesh made from cooked data: its own copy of the points and triangles under a
// bounding-volume tree. Shapes share it without owning it.
class TriangleMesh final : public CollisionMesh
{
public:
    TriangleMesh(KitVector<Vector3f> points, KitVector<int32_t> triangles);
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_Points.size()); }
    uint32_t GetTriangleCount() const { return static_cast<uint32_t>(m_Triangles.size() / 3); }
    const Vector3f* GetPoints() const { return m_Points.data(); }
    const int32_t* GetTriangles() const { return m_Triangles.data(); }
    btBvhTriangleMeshShape& GetBulletShape() const { return *m_Shape; }
    // The angles between neighbouring triangles that smooth contacts need, found at the first
    // request and kept with the mesh.
    void EnsureInternalEdgeInfo();
    bool HasInternalEdgeInfo() const { return m_EdgeInfo != nullptr; }

private:
    KitVector<Vector3f> m_Points;
    KitVector<int32_t> m_Triangles;
    KitPtr<btTriangleIndexVertexArray> m_Arrays;
    KitPtr<btBvhTriangleMeshShape> m_Shape;
    KitPtr<btTriangleInfoMap> m_EdgeInfo;
};

// The solid a convex hull encloses, at unit density.
struct ConvexMassProperties
{
    float volume = 0.0f;
    Vector3f centroid = Vector3f(0.0f, 0.0f, 0.0f);
    // The inertia tensor about the centroid in the mesh's frame, row by row.
    float inertia[3][3] = {};
};

// A convex hull made from cooked data.
class ConvexMesh final : public CollisionMesh
{
public:
    explicit ConvexMesh(KitVector<Vector3f> points);
    ~ConvexMesh();
    ConvexMesh(const ConvexMesh&) = delete;
    ConvexMesh& operator=(const ConvexMesh&) = delete;

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_Points.size()); }
    const Vector3f* GetPoints() const { return m_Points.data(); }
    btConvexHullShape& GetBulletShape() const { return *m_Shape; }
    const ConvexMassProperties& GetMassProperties() const { return m_Mass; }

private:
    KitVector<Vector3f> m_Points;
    KitPtr<btConvexHullShape> m_Shape;
    ConvexMassProperties m_Mass;
};

// The meshes in cooked data, read from the stream's position; null, with an error, for data
// of another kind, another version or damaged.
TriangleMesh* ReadTriangleMesh(const Stream& stream);
ConvexMesh* ReadConvexMesh(const Stream& stream);
}
