#pragma once

#include "Runtime/Utilities/dynamic_array.h"

// One point of an outline contour, in pixel-corner coordinates (x right, y down the rows).
struct OutlineVertex
{
    float x, y;
    // Unit normal pointing away from the solid side; zero when undefined.
    float normalX, normalY;
    // +1 when cutting the corner off only adds area outside the solid region, -1 when it would
    // uncover solid area.
    int side;
    // Removal costs: inherited from removed neighbours, of removing this vertex (-1 when it must
    // stay), and for a side -1 vertex the distance its neighbours move when it goes.
    float accumulatedCost;
    float cost;
    float extraCost;
};

typedef dynamic_array<OutlineVertex> OutlineVertices;

// A closed outline contour: an outer one ('+') runs around solid pixels, a hole ('-') around
// clear ones. Every simplification starts again from the base vertices.
class OutlinePath
{
public:
    enum SimplifyMode
    {
        kSimplifyRemoval = 1 // any other mode refines from the farthest points
    };

    enum BoundsSide
    {
        kBoundsMinX = 1,
        kBoundsMaxX = 2,
        kBoundsMaxY = 4,
        kBoundsMinY = 8
    };

    // A run of the contour from one vertex round to another (the end not included), with its
    // vertex farthest from the chord between the ends.
    struct Run
    {
        int from;
        int to;
        int split; // -1 when the run is empty
        int size; // vertices in the run
    };

    // From a traced pixel-step contour of a width x height pixel block: keeps the corner points
    // of its straight runs, moves every vertex by offset along its normal, computes the bounds.
    OutlinePath(const OutlineVertices& traced, int width, int height, char sign, float area, float offset);

    // Reduces the vertex count for detail 0 (keep all) to 1 (fewest), starting again from the
    // base vertices; paths below 5 vertices keep them all. Removal stops at the larger of
    // count * (1 - detail) and 5 vertices and then clips an outer path to its bounds; refinement
    // keeps the larger of count * (1 - detail) and 4.
    void Simplify(float detail, int mode);

    const OutlineVertices& GetVertices() const { return m_Vertices; }
    OutlineVertices& GetVertices() { return m_Vertices; }
    char GetSign() const { return m_Sign; }
    float GetArea() const { return m_Area; }
    float GetMinX() const { return m_MinX; }
    float GetMinY() const { return m_MinY; }
    float GetMaxX() const { return m_MaxX; }
    float GetMaxY() const { return m_MaxY; }

    // Bounds of the vertices, limited to 0..width and 0..height.
    void UpdateBounds();
    // Indices wrap round the contour. False with fewer than 3 vertices.
    bool CalculateVertexNormal(int index);
    bool CalculateVertexSide(int index);

    // The vertex farthest from the given one (the later on ties); -1 for an empty path.
    int FindFarthestVertex(int index) const;
    // The run from `from` up to `to` going round the contour: its start, start included, is the
    // first candidate and a later vertex wins a tie. Refinement splits the longest runs first.
    static Run FindSplit(const OutlineVertices& vertices, int from, int to);

    // Cost of cutting off a side +1 vertex; false (cost -1) when that would leave the contour's side.
    bool CalculateConvexCost(int index);
    // Cost of a side -1 vertex: its neighbours move out along their normals until the line between
    // them passes through it; the swept area is the cost, the distance the extra cost.
    void CalculateConcaveCost(int index);
    // Removes the cheapest removable vertex whose new edges cross no edge of the contour and lists
    // the vertices whose costs change; false when none can be removed or below 5 vertices.
    bool RemoveCheapestVertex();
    // Clips the contour to one side of its bounds rectangle.
    void FitToBounds(int side);

private:
    int Wrap(int index) const;
    void Straighten();
    void SplitByDeviation(int start, int end, dynamic_array<int>& kept) const;
    void SimplifyByRemoval(int minimum);
    void SimplifyByRefinement(int target);
    int FindCheapestVertex() const;
    bool SegmentCrossesPath(float x1, float y1, float x2, float y2) const;

    OutlineVertices m_Vertices;
    int m_Width;
    int m_Height;
    char m_Sign;
    float m_Area;
    float m_MinX = 0.0f;
    float m_MinY = 0.0f;
    float m_MaxX = 0.0f;
    float m_MaxY = 0.0f;
    OutlineVertices m_BaseVertices;
    dynamic_array<int> m_WorkList;
};
