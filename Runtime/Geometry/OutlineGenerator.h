#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Geometry/OutlineGrid.h"
#include "Runtime/Geometry/OutlinePath.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"

typedef std::vector<OutlinePath, stl_allocator<OutlinePath, kMemSprites>> OutlinePaths;

// Traces the outline contours of the solid pixels of an image on the grid of pixel corners and
// simplifies them.
class OutlineGenerator
{
public:
    // Replaces the paths with the outlines of a width x height RGBA image, rows one after the
    // other. A pixel is solid when its alpha is above the tolerance, both taken as unsigned.
    // detail 0 keeps every traced corner, 1 the fewest, a negative detail picks one from the
    // area; holes stay only when keepHoles is 1 (and, with automatic detail, when they cover at
    // least a quarter of the image); extrude grows the solid pixels first; offset moves the
    // outlines away from the solid side; mode is the simplification mode. Coordinates come out
    // rounded to whole numbers.
    void Generate(const ColorRGBA32* pixels, int width, int height, float detail, int32_t alphaTolerance, int keepHoles,
                  int extrude, float offset, int mode);

    // The next contour of the pending grid with its sign ('+' around solid pixels, '-' around a
    // hole) and its doubled area; contours of doubled area below 4 are dropped. False when none
    // is left. Outer contours run with a positive shoelace sum, holes with a negative one.
    bool TraceNextContour(OutlineVertices& vertices, char& sign, float& area);
    // The contour point after current when coming from previous, the neighbours tried in turn from
    // the direction of previous; false, with (-1, -1), when previous is no neighbour or no
    // neighbour is set.
    bool TraceStep(const Vector2f& previous, const Vector2f& current, Vector2f& next) const;
    // Takes the contour and the corners it encloses out of the pending grid by flipping them row by
    // row, so that its holes become pending instead; false for an empty contour.
    bool ClearContour(const OutlineVertices& contour);

    // Sets the solid and the pending grid to the corners of the image's solid pixels (the first
    // step of Generate).
    void BuildGrids(const ColorRGBA32* pixels, int width, int height, int32_t alphaTolerance, int extrude);

    const OutlinePaths& GetPaths() const { return m_Paths; }
    const OutlineGrid& GetPendingGrid() const { return m_PendingGrid; }

private:
    OutlinePaths m_Paths;
    OutlineGrid m_SolidGrid;
    OutlineGrid m_PendingGrid;
};

// The detail that suits paths enclosing totalArea (doubled) for the factor: 0..1.
float CalculateAutoDetail(const OutlinePaths& paths, float factor, float totalArea);
