/*
 * Turns a traced contour into a polygon with few vertices. The constructor straightens the pixel
 * staircase, moves the vertices along their normals by the offset, takes the bounds and stores the
 * result as the base. Simplify starts from that base on each call, so calls do not build on one
 * another, and either removes cheap vertices one at a time or starts from two far vertices and
 * adds more. The bounds are not updated afterwards: FitToBounds clips to those of the base
 * polygon.
 */
#include "Runtime/Geometry/OutlinePath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Geometry/OutlineDirections.h"
#include "Runtime/Geometry/OutlineLineEquation.h"

namespace
{
float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// Distance of p from the segment a-b.
float DistanceToSegment(const OutlineVertex& p, const OutlineVertex& a, const OutlineVertex& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float u = (p.x - a.x) * dx + (p.y - a.y) * dy;
    // Also catches a segment of zero length, where u is 0, before the division below. For a (0,
    // 0), b (4, 0) and p (1, 3), u is 4 of 16, the foot of the perpendicular is (1, 0) and the
    // distance 3.
    if (u <= 0.0f)
        return Length(p.x - a.x, p.y - a.y);
    const float squaredLength = dx * dx + dy * dy;
    if (u >= squaredLength)
        return Length(p.x - b.x, p.y - b.y);
    const float t = u / squaredLength;
    return Length(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// Longer runs first.
bool BySize(const OutlinePath::Run& a, const OutlinePath::Run& b)
{
    return a.size < b.size;
}
}

OutlinePath::OutlinePath(const OutlineVertices& traced, int width, int height, char sign, float area, float offset)
    : m_Vertices(kMemSprites), m_Width(width), m_Height(height), m_Sign(sign), m_Area(area),
      m_BaseVertices(kMemSprites), m_WorkList(kMemSprites)
{
    m_Vertices.assign(traced.begin(), traced.end());
    if (m_Vertices.size() >= 3)
    {
        Straighten();
        // Each normal sees the vertices before it already moved.
        if (m_Vertices.size() >= 3)
            for (int i = 0; i < int(m_Vertices.size()); ++i)
            {
                CalculateVertexNormal(i);
                m_Vertices[i].x += offset * m_Vertices[i].normalX;
                m_Vertices[i].y += offset * m_Vertices[i].normalY;
            }
    }
    // Follows the offset, so that the bounds and the base describe the moved outline.
    UpdateBounds();
    m_BaseVertices = m_Vertices;
}

// Needs at least one vertex. The remainder of a negative index is negative in C++, so with 5
// vertices -1 becomes 4.
int OutlinePath::Wrap(int index) const
{
    const int count = int(m_Vertices.size());
    const int wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

void OutlinePath::Straighten()
{
    // Corners: where the contour stops running in one direction or its neighbour direction.
    const int count = int(m_Vertices.size());
    dynamic_array<int> corners(kMemSprites);
    corners.push_back(0);
    bool seen[8] = {};
    int first = -1;
    for (int c = 0; c < count; ++c)
    {
        const OutlineVertex& a = m_Vertices[c];
        const OutlineVertex& b = m_Vertices[Wrap(c + 1)];
        // A repeated point has direction -1, which must not index seen.
        if (a.x == b.x && a.y == b.y)
            continue;
        const int direction = OutlineStepDirection(b.x - a.x, b.y - a.y);
        seen[direction] = true;
        if (first < 0)
        {
            first = direction;
            continue;
        }
        const int seenCount = int(std::count(seen, seen + 8, true));
        // With first = 4 (right), directions 3 and 5 continue the run, but not both: a third
        // distinct direction makes a corner even when it neighbours the first.
        if ((direction != first && direction != (first + 1) % 8 && direction != (first + 7) % 8) || seenCount > 2)
        {
            corners.push_back(c);
            std::fill(seen, seen + 8, false);
            first = -1;
        }
    }

    dynamic_array<int> kept(kMemSprites);
    for (size_t j = 0; j + 1 < corners.size(); ++j)
        SplitByDeviation(corners[j], corners[j + 1], kept);
    // Closes the loop. Each run adds its end but not its start, so no corner is added twice and
    // vertex 0 comes last.
    SplitByDeviation(corners.back(), corners[0], kept);

    OutlineVertices straightened(kMemSprites);
    straightened.reserve(kept.size());
    for (const int index : kept)
        straightened.push_back(m_Vertices[index]);
    m_Vertices.swap(straightened);
}

// Keeps the end of the run, and first every vertex needed to stay within half a pixel of the
// staircase between start and end.
void OutlinePath::SplitByDeviation(int start, int end, dynamic_array<int>& kept) const
{
    struct Span
    {
        int start, end;
    };
    dynamic_array<Span> pending(kMemSprites);
    pending.push_back(Span{start, end});
    while (!pending.empty())
    {
        const Span span = pending.back();
        pending.pop_back();
        if (span.end == span.start || span.end == Wrap(span.start + 1))
        {
            kept.push_back(span.end);
            continue;
        }
        const OutlineVertex& s = m_Vertices[span.start];
        const OutlineVertex& e = m_Vertices[span.end];
        const float dx = s.y - e.y, dy = e.x - s.x;
        float largest = -1.0f;
        int far = span.start;
        for (int i = span.start;; i = Wrap(i + 1))
        {
            const OutlineVertex& p = m_Vertices[i];
            // This is the distance from the chord times its length. From (0, 0) to (4, 2) the
            // limit is 2: the point (1, 1) gives 2 and is passed over, while (2, 0) gives 4 and
            // splits the run.
            const float deviation = std::fabs(dx * (p.x - s.x) + dy * (p.y - s.y));
            if (deviation > largest)
            {
                largest = deviation;
                far = i;
            }
            if (i == span.end)
                break;
        }
        const float limit = 0.5f * std::max(std::fabs(dx), std::fabs(dy));
        // Both ends deviate by 0, so a split point lies strictly between them and the halves keep
        // getting shorter.
        if (largest > limit)
        {
            // The later half goes on the stack first, so the earlier one is handled first and kept
            // stays in contour order.
            pending.push_back(Span{far, span.end});
            pending.push_back(Span{span.start, far});
        }
        else
        {
            kept.push_back(span.end);
        }
    }
}

void OutlinePath::UpdateBounds()
{
    m_MinX = m_MinY = FLT_MAX;
    m_MaxX = m_MaxY = FLT_MIN;
    for (const OutlineVertex& v : m_Vertices)
    {
        m_MinX = std::min(m_MinX, v.x);
        m_MinY = std::min(m_MinY, v.y);
        m_MaxX = std::max(m_MaxX, v.x);
        m_MaxY = std::max(m_MaxY, v.y);
    }
    const float width = float(m_Width), height = float(m_Height);
    // The offset can carry vertices past the image; the bounds stay within it.
    m_MinX = std::clamp(m_MinX, 0.0f, width);
    m_MaxX = std::clamp(m_MaxX, 0.0f, width);
    m_MinY = std::clamp(m_MinY, 0.0f, height);
    m_MaxY = std::clamp(m_MaxY, 0.0f, height);
}

// Sets the unit normal from the two edges at the vertex. For P (0, 0), C (2, 0) and N (2, 2) the
// edge normals are (0, -1) and (1, 0), giving about (0.71, -0.71), which points out of an outer
// contour. Holes run the other way, so their normals point into the hole.
bool OutlinePath::CalculateVertexNormal(int index)
{
    if (m_Vertices.size() < 3)
        return false;
    const OutlineVertex& p = m_Vertices[Wrap(index - 1)];
    OutlineVertex& c = m_Vertices[Wrap(index)];
    const OutlineVertex& n = m_Vertices[Wrap(index + 1)];

    // Edge normals perp(P - C) and perp(C - N), perp(x, y) = (-y, x).
    float sumX = 0.0f, sumY = 0.0f;
    const float lengthPC = Length(p.x - c.x, p.y - c.y);
    if (lengthPC > kOutlineMinimumLength)
    {
        sumX += -(p.y - c.y) / lengthPC;
        sumY += (p.x - c.x) / lengthPC;
    }
    const float lengthCN = Length(c.x - n.x, c.y - n.y);
    if (lengthCN > kOutlineMinimumLength)
    {
        sumX += -(c.y - n.y) / lengthCN;
        sumY += (c.x - n.x) / lengthCN;
    }
    const float length = Length(sumX, sumY);
    // Where the path doubles back on itself the edge normals cancel; the normal is then 0 and the
    // offset leaves the vertex in place.
    c.normalX = length > kOutlineMinimumLength ? sumX / length : 0.0f;
    c.normalY = length > kOutlineMinimumLength ? sumY / length : 0.0f;
    return true;
}

bool OutlinePath::CalculateVertexSide(int index)
{
    if (m_Vertices.size() < 3)
        return false;
    const OutlineVertex& p = m_Vertices[Wrap(index - 1)];
    OutlineVertex& c = m_Vertices[Wrap(index)];
    const OutlineVertex& n = m_Vertices[Wrap(index + 1)];
    // The line through the neighbours evaluated at the vertex; on the line, its direction decides.
    const OutlineLineEquation line = MakeLineEquation(p.x, p.y, n.x, n.y);
    const float s = (c.x - p.x) * line.a + (c.y - p.y) * line.b;
    // The side is 1 or -1, never 0. With neighbours (0, 0) and (2, 2), a vertex at (0, 2) gives s
    // = 4 and side 1, one at (2, 0) gives -4 and side -1.
    c.side = s > 0.0f || (s == 0.0f && line.negA) ? 1 : -1;
    return true;
}

int OutlinePath::FindFarthestVertex(int index) const
{
    if (m_Vertices.empty())
        return -1;
    const OutlineVertex& from = m_Vertices[Wrap(index)];
    int farthest = -1;
    float largest = -1.0f;
    for (int i = 0; i < int(m_Vertices.size()); ++i)
    {
        const float distance = Length(m_Vertices[i].x - from.x, m_Vertices[i].y - from.y);
        // Among equal distances the last index wins.
        if (distance >= largest)
        {
            largest = distance;
            farthest = i;
        }
    }
    return farthest;
}

OutlinePath::Run OutlinePath::FindSplit(const OutlineVertices& vertices, int from, int to)
{
    Run run = {from, to, -1, 0};
    const int count = int(vertices.size());
    if (from == to || count == 0)
        return run;
    // The start takes part at distance 0, so a run of one vertex splits at its start.
    float largest = 0.0f;
    for (int i = from; i != to; i = (i + 1) % count)
    {
        const float distance = DistanceToSegment(vertices[i], vertices[from], vertices[to]);
        // Accepting equal distances moves the split off the start whenever the run has another
        // vertex, even if all lie on the segment, so such a split always lies inside the run.
        if (run.split < 0 || distance >= largest)
        {
            largest = distance;
            run.split = i;
        }
        ++run.size;
    }
    return run;
}

void OutlinePath::Simplify(float detail, int mode)
{
    // Restores the vertices an earlier call removed, so the detail can go up as well as down.
    m_Vertices = m_BaseVertices;
    const int count = int(m_Vertices.size());
    // Negative and NaN details count as 0.
    const float amount = detail > 0.0f ? std::min(detail, 1.0f) : 0.0f;
    // Rounds down: 10 vertices at detail 0.25 give 7.
    const int target = int(float(count) * (1.0f - amount));
    // Smaller paths skip both reductions, though the clipping below still applies to them.
    if (count >= 5)
    {
        if (mode == kSimplifyRemoval)
            SimplifyByRemoval(std::max(target, 5));
        else
            SimplifyByRefinement(target);
    }
    if (mode == kSimplifyRemoval && m_Sign == '+')
    {
        FitToBounds(kBoundsMinX);
        FitToBounds(kBoundsMaxX);
        FitToBounds(kBoundsMinY);
        FitToBounds(kBoundsMaxY);
    }
}

// The count is tested from before each removal, so a run of successful removals ends one vertex
// below the minimum: amount 0 still takes the cheapest vertex off a path of five or more.
void OutlinePath::SimplifyByRemoval(int minimum)
{
    m_WorkList.clear();
    for (int i = 0; i < int(m_Vertices.size()); ++i)
        m_WorkList.push_back(i);
    int countBefore;
    do
    {
        countBefore = int(m_Vertices.size());
        // Only listed vertices are recomputed, at first all of them. The side has to be set before
        // the next loop, which chooses the cost function by it.
        for (const int index : m_WorkList)
        {
            CalculateVertexNormal(index);
            CalculateVertexSide(index);
        }
        for (const int index : m_WorkList)
        {
            if (m_Vertices[index].side == 1)
                CalculateConvexCost(index);
            else
                CalculateConcaveCost(index);
        }
        m_WorkList.clear();
        // Stops early once no vertex can be taken out.
        if (!RemoveCheapestVertex())
            break;
    } while (countBefore > minimum);
}

// Keeps two far-apart vertices, then repeatedly splits the run spanning the most vertices at its
// farthest point, whatever its deviation, until the budget is spent.
void OutlinePath::SimplifyByRefinement(int target)
{
    const int count = int(m_Vertices.size());
    const int first = FindFarthestVertex(0);
    const int second = FindFarthestVertex(first);
    dynamic_array<uint8_t> kept(size_t(count), 0, kMemSprites);
    kept[first] = 1;
    kept[second] = 1;

    dynamic_array<Run> heap(kMemSprites);
    const auto push = [&heap, this](int from, int to) {
        const Run run = FindSplit(m_Vertices, from, to);
        if (run.split < 0)
            return;
        heap.push_back(run);
        std::push_heap(heap.begin(), heap.end(), BySize);
    };
    push(first, second);
    push(second, first);
    // Two vertices are kept already, so a target of 7 leaves 5 splits; below 4 the target counts
    // as 4. At detail 0 the target is the full count and every vertex returns.
    for (int budget = std::max(target, 4) - 2; !heap.empty();)
    {
        std::pop_heap(heap.begin(), heap.end(), BySize);
        const Run longest = heap.back();
        heap.pop_back();
        kept[longest.split] = 1;
        if (--budget == 0)
            break;
        // A split at the start makes the first of these runs empty, and push drops it.
        push(longest.from, longest.split);
        push(longest.split, longest.to);
    }

    OutlineVertices refined(kMemSprites);
    // Going through the flags by index restores contour order, whatever order the splits came in.
    for (int i = 0; i < count; ++i)
        if (kept[i] != 0)
            refined.push_back(m_Vertices[i]);
    m_Vertices.swap(refined);
}
