// Clipping of an outline contour to one side of its bounds rectangle.
#include <cmath>

#include "Runtime/Geometry/OutlinePath.h"

namespace
{
struct ClipSide
{
    bool vertical; // a side x = bound
    bool keepBelow; // inside when the coordinate is at most the bound
    float bound;

    bool Inside(const OutlineVertex& v) const
    {
        const float value = vertical ? v.x : v.y;
        return keepBelow ? value <= bound : value >= bound;
    }

    // Where the edge from the inside end to the other crosses the side.
    OutlineVertex Crossing(const OutlineVertex& inside, const OutlineVertex& outside) const
    {
        OutlineVertex crossing = {};
        const float m = (outside.y - inside.y) / (outside.x - inside.x);
        const double c = double(inside.y) - double(inside.x) * double(m);
        if (vertical)
        {
            crossing.x = bound;
            crossing.y = float(double(m) * double(bound) + c);
        }
        else
        {
            crossing.y = bound;
            crossing.x = std::isfinite(m) ? float((double(bound) - c) / double(m)) : inside.x;
        }
        return crossing;
    }
};
}

void OutlinePath::FitToBounds(int side)
{
    ClipSide clip;
    switch (side)
    {
        case kBoundsMinX: clip = {true, false, m_MinX}; break;
        case kBoundsMaxX: clip = {true, true, m_MaxX}; break;
        case kBoundsMaxY: clip = {false, true, m_MaxY}; break;
        case kBoundsMinY: clip = {false, false, m_MinY}; break;
        default: return;
    }

    const int count = int(m_Vertices.size());
    OutlineVertices clipped(kMemSprites);
    clipped.reserve(size_t(count) * 2);
    for (int i = 0; i < count; ++i)
    {
        const OutlineVertex& current = m_Vertices[i];
        const OutlineVertex& next = m_Vertices[(i + 1) % count];
        if (clip.Inside(next))
        {
            if (!clip.Inside(current))
                clipped.push_back(clip.Crossing(next, current));
            clipped.push_back(next);
        }
        else if (clip.Inside(current))
        {
            clipped.push_back(clip.Crossing(current, next));
        }
    }
    m_Vertices.swap(clipped);
}
