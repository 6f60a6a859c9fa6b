#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// The polygon machinery that cuts convex hulls out of a tile's convex polygons: a small polygon
// mesh whose vertices lie on a 0.01 grid, clipping by a hull, triangulation of the ring between a
// polygon and its part inside a hull, greedy merging into convex polygons of at most 6 vertices,
// and the clean-up that drops degenerate polygons and links neighbours. Coordinates are relative
// to the tile's centre; only x and z matter to the orientation tests.

// A plane; a point p is inside when Dot(normal, p) + offset <= 0.
struct CarvingPlane
{
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    float offset = 0.0f;
};

// An ordered list of planes; a point is inside the hull when it is inside every plane.
struct CarvingHull
{
    static constexpr int kMaxPlanes = 12;

    CarvingPlane planes[kMaxPlanes];
    int count = 0;

    // False, and nothing stored, when the hull is full.
    bool Add(const Vector3f& normal, float offset);
};

// One convex polygon outside the mesh. Clipping a polygon of at most 6 points by a full hull adds
// at most one point per plane, so the capacity covers every polygon the carving makes.
struct LoosePolygon
{
    static constexpr int kMaxPoints = 6 + CarvingHull::kMaxPlanes;

    Vector3f points[kMaxPoints];
    int count = 0;

    // False, and nothing stored, when the polygon is full.
    bool Add(const Vector3f& point);
};

typedef dynamic_array<LoosePolygon> LoosePolygonList;

struct CarvingPolygon
{
    static constexpr int kMaxVertices = 6;

    uint16_t neighbours[kMaxVertices] = {};  // polygon index + 1 across edge e, 0 none
    uint16_t vertices[kMaxVertices] = {};
    int32_t vertexCount = 0;
    int32_t carved = 0;  // 1 when made by carving
};

// Each coordinate c becomes floor(c * 100 + 0.5) * 0.01.
Vector3f RoundToCarvingGrid(const Vector3f& point);
// The y component of the cross product: u.z * v.x - u.x * v.z.
float CarvingCross(const Vector3f& u, const Vector3f& v);
// At least 3 points with a positive signed area A (a fan from the first point) and A² above
// 1e-8 times the longest squared spoke.
bool IsValidCarvingPolygon(const Vector3f* points, int count);

class CarvingPolygonMesh
{
public:
    CarvingPolygonMesh();

    void Reserve(int vertexCount, int polygonCount);
    // The point on the grid, without welding.
    void AddVertex(const Vector3f& point);
    // No neighbours, carved 0; more than 6 vertices are refused.
    void AddPolygon(const uint16_t* vertices, int count, int source);
    // The first vertex equal to the point on the grid, else a new one.
    int FindOrAddVertex(const Vector3f& point);
    // Welded onto the grid's vertices, carved 1; kept only when the points and the welded
    // vertices are valid.
    void AddCarvedPolygon(const LoosePolygon& polygon, int source);
    void RemovePolygon(int index);

    // Clipped by every plane in order; empty as soon as one plane leaves nothing.
    static LoosePolygon ClipByHull(const LoosePolygon& polygon, const CarvingHull& hull);
    // Triangles covering outer minus inner, in the order made.
    static void TriangulateRing(const LoosePolygon& outer, const LoosePolygon& inner, LoosePolygonList& triangles);
    // Greedy merging into convex polygons of at most 6 points.
    static void MergePolygons(LoosePolygonList& polygons);
    // Merges a and b across a shared edge into merged; false when they share none or the result
    // would have more than 6 points or not be convex.
    static bool MergePair(const LoosePolygon& a, const LoosePolygon& b, LoosePolygon& merged);

    // Cuts every hull out of the polygons; true when any polygon was cut.
    bool CarveAll(const CarvingHull* hulls, int hullCount);
    void RemoveDegenerate();
    // Links polygons that share an edge; an edge of three polygons links the first two found.
    void BuildNeighbours();

    int GetPolygonCount() const { return static_cast<int>(m_Polygons.size()); }
    int GetVertexCount() const { return static_cast<int>(m_Vertices.size()); }
    const CarvingPolygon& GetPolygon(int index) const { return m_Polygons[index]; }
    const Vector3f& GetVertex(int index) const { return m_Vertices[index]; }
    int GetSource(int index) const { return m_Sources[index]; }
    LoosePolygon GetPolygonPoints(int index) const;

private:
    bool HasValidPositions(const CarvingPolygon& polygon) const;

    dynamic_array<CarvingPolygon> m_Polygons;
    dynamic_array<Vector3f> m_Vertices;
    dynamic_array<int32_t> m_Sources;
};
