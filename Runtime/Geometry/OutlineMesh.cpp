/*
 * Computes the common bounds of a set of outline paths and turns the paths into an indexed
 * triangle list. The contours go to the tessellator together, and its corners are rounded and
 * merged by position through FindOrAppend.
 */
#include "Runtime/Geometry/OutlineMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Runtime/Geometry/PolygonTessellator.h"

namespace
{
constexpr float kSamePosition = 1e-5f;

// Searches linearly, so the cost of a mesh grows with corners times distinct vertices.
int FindOrAppend(dynamic_array<Vector2f>& vertices, const Vector2f& position)
{
    for (size_t i = 0; i < vertices.size(); ++i)
        if (std::fabs(vertices[i].x - position.x) <= kSamePosition && std::fabs(vertices[i].y - position.y) <= kSamePosition)
            return int(i);
    vertices.push_back(position);
    return int(vertices.size() - 1);
}
}

bool GetOutlinesBounds(const OutlinePaths& paths, Rectf& bounds)
{
    if (paths.empty())
        return false;
    float minX = paths[0].GetMinX(), minY = paths[0].GetMinY();
    float maxX = paths[0].GetMaxX(), maxY = paths[0].GetMaxY();
    for (const OutlinePath& path : paths)
    {
        // These are the bounds each path stored when it was built, before simplification.
        minX = std::min(minX, path.GetMinX());
        minY = std::min(minY, path.GetMinY());
        maxX = std::max(maxX, path.GetMaxX());
        maxY = std::max(maxY, path.GetMaxY());
    }
    bounds = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}

void TessellateOutlines(const OutlinePaths& paths, dynamic_array<Vector2f>& vertices, dynamic_array<int>& indices)
{
    if (paths.empty())
        return;
    vertices.clear();
    indices.clear();

    const PolygonTessellatorPtr tess = tessNewTess();
    for (const OutlinePath& path : paths)
    {
        const OutlineVertices& contour = path.GetVertices();
        // The stride steps over the other vertex fields; x and y must stay adjacent floats.
        if (!contour.empty())
            tessAddContour(tess.get(), 2, &contour[0].x, sizeof(OutlineVertex), int(contour.size()));
    }
    // Holes run against outer contours, so their windings cancel to 0 and stay unfilled. On
    // failure both outputs are left empty.
    if (!tessTesselate(tess.get(), kTessWindingNonZero, kTessPolygons, 3, 2, nullptr))
        return;

    const float* positions = tessGetVertices(tess.get());
    const int* elements = tessGetElements(tess.get());
    const int cornerCount = tessGetElementCount(tess.get()) * 3;
    for (int i = 0; i < cornerCount; ++i)
    {
        const float* position = positions + elements[i] * 2;
        const Vector2f rounded(std::floor(position[0] + 0.5f), std::floor(position[1] + 0.5f));
        // Corners that round to one point share an index, so a thin triangle may name a vertex
        // twice.
        indices.push_back(FindOrAppend(vertices, rounded));
    }
}
