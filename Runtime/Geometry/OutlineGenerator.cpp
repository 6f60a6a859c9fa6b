/*
 * Turns the alpha of an image into simplified outline polygons. Generate marks the corners of the
 * solid pixels in two equal grids, then calls TraceNextContour until the pending grid is empty.
 * Each call follows a contour with TraceStep and takes it out with ClearContour, whose flips make
 * the clear corners inside it pending in turn. The solid grid stays as built and so tells outer
 * contours from holes. Simplification waits until the last contour is traced, because automatic
 * detail depends on all the paths.
 */
#include "Runtime/Geometry/OutlineGenerator.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/OutlineDirections.h"

namespace
{
// 5 / 12288 as a float.
constexpr float kAutoDetailFactor = 0.00040690103f;

OutlineVertex TracedVertex(int x, int y)
{
    OutlineVertex vertex = {};
    vertex.x = float(x);
    vertex.y = float(y);
    return vertex;
}
}

void OutlineGenerator::BuildGrids(const ColorRGBA32* pixels, int width, int height, int32_t alphaTolerance, int extrude)
{
    BuildOutlineGrid(m_SolidGrid, pixels, width, height, alphaTolerance, extrude);
    m_PendingGrid = m_SolidGrid;
}

void OutlineGenerator::Generate(const ColorRGBA32* pixels, int width, int height, float detail, int32_t alphaTolerance,
                                int keepHoles, int extrude, float offset, int mode)
{
    m_Paths.clear();
    BuildGrids(pixels, width, height, alphaTolerance, extrude);

    OutlineVertices contour(kMemSprites);
    char sign;
    float area;
    float totalArea = 0.0f;
    const double smallestAutomaticHole = double(width) * double(height) * 0.25;
    while (TraceNextContour(contour, sign, area))
    {
        if (sign == '-' && (keepHoles != 1 || (detail < 0.0f && area < smallestAutomaticHole)))
            continue;
        m_Paths.emplace_back(contour, width, height, sign, area, offset);
        // Holes that are kept reduce the total; holes skipped above count as filled.
        totalArea += sign == '+' ? area : -area;
    }

    // Must run before any path is simplified, since it counts the vertices the paths still have.
    if (detail < 0.0f)
        detail = CalculateAutoDetail(m_Paths, kAutoDetailFactor, totalArea);
    for (OutlinePath& path : m_Paths)
    {
        path.Simplify(detail, mode);
        for (OutlineVertex& vertex : path.GetVertices())
        {
            vertex.x = std::floor(vertex.x + 0.5f);
            vertex.y = std::floor(vertex.y + 0.5f);
        }
    }
}

bool OutlineGenerator::TraceNextContour(OutlineVertices& vertices, char& sign, float& area)
{
    // A trace that has gone through every cell from every direction is going round in circles.
    const size_t stepLimit = size_t(m_PendingGrid.GetWidth()) * size_t(m_PendingGrid.GetHeight()) * 8 + 8;
    for (;;)
    {
        vertices.clear();
        int x, y;
        if (!m_PendingGrid.FindFirstSet(x, y))
            return false;
        // A pending corner that is not solid was set by an earlier ClearContour, so it lies in a
        // hole.
        sign = m_SolidGrid.Test(x, y) ? '+' : '-';

        const Vector2f start{float(x), float(y)};
        // The first set cell in index order has no set cell to its left, so the trace can start as
        // if it came from there; at x = 0 that is -1, which reads as clear.
        Vector2f previous{float(x - 1), float(y)};
        Vector2f current = start;
        float sum = 0.0f;
        for (size_t step = 0; step < stepLimit; ++step)
        {
            vertices.push_back(TracedVertex(int(current.x), int(current.y)));
            Vector2f next;
            if (!TraceStep(previous, current, next))
                break;
            sum += current.x * next.y - current.y * next.x;
            if (next == start)
                break;
            previous = current;
            current = next;
        }
        // Comes before the size test so that a dropped contour leaves the pending grid too;
        // otherwise the next search would find the same start again.
        ClearContour(vertices);

        // The sum is twice the area: a lone pixel gives 2 and is dropped, two side by side give 4
        // and stay.
        if (std::fabs(double(sum)) < 4.0)
            continue;
        if ((sign == '-' && sum > 0.0f) || (sign == '+' && sum < 0.0f))
            std::reverse(vertices.begin(), vertices.end());
        area = std::fabs(sum);
        return true;
    }
}

bool OutlineGenerator::TraceStep(const Vector2f& previous, const Vector2f& current, Vector2f& next) const
{
    next = Vector2f(-1.0f, -1.0f);
    const float dx = previous.x - current.x, dy = previous.y - current.y;
    // OutlineStepDirection looks at signs only, so a previous point three cells to the left would
    // pass for a neighbour without this test.
    if (std::fabs(dx) > 1.0f || std::fabs(dy) > 1.0f)
        return false;
    const int back = OutlineStepDirection(dx, dy);
    if (back < 0)
        return false;
    const int x = int(current.x), y = int(current.y);
    for (int i = 0; i < 8; ++i)
    {
        // The turn starts just past the cell the trace came from and reaches that cell last, so a
        // dead end leads back the way it came.
        const OutlineStep& step = kOutlineSteps[(back + 1 + i) % 8];
        if (m_PendingGrid.Test(x + step.dx, y + step.dy))
        {
            next = Vector2f(float(x + step.dx), float(y + step.dy));
            return true;
        }
    }
    return false;
}

bool OutlineGenerator::ClearContour(const OutlineVertices& contour)
{
    const int count = int(contour.size());
    if (count == 0)
        return false;

    // Each row's run flips the cells between the fence column and where the contour crosses it.
    const int fence = int(contour[0].x);
    // The contour is closed, so the row before the first run is that of the last vertex.
    int previousY = int(contour[count - 1].y);
    const auto flipRow = [this, fence](int y, int cross) {
        for (int x = std::min(fence, cross); x < std::max(fence, cross); ++x)
            m_PendingGrid.Flip(x, y);
    };
    for (int i = 0;; ++i)
    {
        const int y = int(contour[i].y);
        int cross = int(contour[i].x);
        for (; i + 1 < count && int(contour[i + 1].y) == y; ++i)
        {
            const int step = int(contour[i + 1].x) - int(contour[i].x);
            if ((step == 1 && previousY < y) || (step == -1 && y < previousY))
                cross = int(contour[i + 1].x);
        }
        flipRow(y, cross);
        if (i + 1 >= count)
            break;
        // The contour turns back to the row it came from.
        if (previousY != y && int(contour[i + 1].y) == previousY)
            flipRow(y, cross);
        previousY = y;
    }
    // Contour cells end clear whatever the flips did to them. For the corners (0, 0) to (2, 2) of
    // a 2 x 2 pixel square, row 1 flips cells 0 and 1, row 2 flips twice and so not at all, and
    // the enclosed corner (1, 1) ends clear.
    for (const OutlineVertex& vertex : contour)
        m_PendingGrid.Clear(int(vertex.x), int(vertex.y));
    return true;
}

float CalculateAutoDetail(const OutlinePaths& paths, float factor, float totalArea)
{
    int triangles = 0;
    for (const OutlinePath& path : paths)
        triangles += path.GetSign() == '+' ? int(path.GetVertices().size()) - 2 : 2;
    // With one outer path of 12 vertices (10 triangles), a doubled area of 12288 and a factor of 5
    // / 12288, this is 1 - 5 / 10 = 0.5.
    const float detail = 1.0f - factor * totalArea / float(triangles);
    // Written as a negation so that NaN also gives 0: without paths the division is 0 / 0.
    if (!(detail >= 0.0f))
        return 0.0f;
    return std::min(detail, 1.0f);
}
