// Vertex removal of outline simplification: costs, the cheapest removal and its crossing test.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Geometry/OutlineLineEquation.h"
#include "Runtime/Geometry/OutlinePath.h"

namespace
{
// The tolerance counts representable floats, so it scales with magnitude: next to 1 ten steps are
// about a millionth, next to 0 they reach only denormal values.
constexpr int kUlpTolerance = 10;

// The float's bits as an integer that orders like the float, both zeros alike.
int32_t OrderedBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // A negative float maps to minus the bits of its magnitude: -1.0f (0xBF800000) becomes
    // -0x3F800000, the mirror of 1.0f.
    return bits < 0 ? int32_t(0x80000000u - uint32_t(bits)) : bits;
}

bool WithinUlps(float a, float b, int ulps)
{
    return std::llabs(int64_t(OrderedBits(a)) - int64_t(OrderedBits(b))) <= ulps;
}

float Cross(float ux, float uy, float vx, float vy)
{
    return ux * vy - uy * vx;
}

// FindCheapestVertex only takes costs of 0 and up, so -1 keeps the vertex until its cost is
// calculated again.
void MarkNotRemovable(OutlineVertex& vertex)
{
    vertex.cost = -1.0f;
    vertex.extraCost = 0.0f;
}
}

bool OutlinePath::CalculateConvexCost(int index)
{
    if (m_Vertices.size() < 3)
        return false;
    const OutlineVertex& p = m_Vertices[Wrap(index - 1)];
    OutlineVertex& c = m_Vertices[Wrap(index)];
    const OutlineVertex& n = m_Vertices[Wrap(index + 1)];
    // Twice the area the cut adds: the line through the neighbours evaluated at the vertex.
    const OutlineLineEquation line = MakeLineEquation(p.x, p.y, n.x, n.y);
    const float d = (c.x - p.x) * line.a + (c.y - p.y) * line.b;
    c.extraCost = 0.0f;
    // A vertex on the line between its neighbours gives 0 and stays removable at no cost.
    c.cost = d >= 0.0f ? d : -1.0f;
    return d >= 0.0f;
}

void OutlinePath::CalculateConcaveCost(int index)
{
    // Two neighbours on either side are read, so five distinct vertices are needed; with fewer the
    // old costs stay.
    if (m_Vertices.size() < 5)
        return;
    const OutlineVertex& pp = m_Vertices[Wrap(index - 2)];
    const OutlineVertex& p = m_Vertices[Wrap(index - 1)];
    OutlineVertex& c = m_Vertices[Wrap(index)];
    const OutlineVertex& n = m_Vertices[Wrap(index + 1)];
    const OutlineVertex& nn = m_Vertices[Wrap(index + 2)];

    const float ax = p.normalX, ay = p.normalY;
    const float bx = n.normalX, by = n.normalY;
    const float dot = ax * bx + ay * by;
    // Normals a right angle or more apart, or practically parallel, rule the vertex out.
    if (dot < 0.0f || WithinUlps(dot, 0.0f, kUlpTolerance) || WithinUlps(dot, 1.0f, kUlpTolerance))
    {
        MarkNotRemovable(c);
        return;
    }

    // P + t a and N + t b are collinear with C when w t^2 - A t + K = 0.
    const float w = bx * ay - by * ax;
    const float A = ((bx - ax) * (c.y - p.y) - (by - ay) * (c.x - p.x)) + ((p.x - n.x) * ay - (p.y - n.y) * ax);
    const float K = (c.y - p.y) * (p.x - n.x) - (p.y - n.y) * (c.x - p.x);
    float t;
    if (std::fabs(w) < kOutlineMinimumLength)
    {
        if (std::fabs(A) <= kOutlineMinimumLength)
        {
            MarkNotRemovable(c);
            return;
        }
        // Without the quadratic term A t = K remains. Limiting t to -1 does not rescue a negative
        // value: it is still refused below.
        t = std::max(K / A, -1.0f);
    }
    else
    {
        const float discriminant = A * A - 4.0f * w * K;
        if (discriminant < 0.0f)
        {
            MarkNotRemovable(c);
            return;
        }
        const float root = std::sqrt(discriminant);
        const float r1 = (A + root) * (0.5f / w);
        const float r2 = (A - root) * (0.5f / w);
        // Of two positive roots the smaller is where the moving line first reaches C; otherwise
        // only the larger can be usable. With w 0.5, A 1.5, K 1 the roots are 2 and 1 and t is 1;
        // with K -2 they are 4 and -1 and t is 4.
        t = r1 > 0.0f && r2 > 0.0f ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (t < 0.0f)
    {
        MarkNotRemovable(c);
        return;
    }

    // Doubled area swept when PP, P, C, N, NN becomes PP, P', N', NN.
    const float px = p.x + t * ax, py = p.y + t * ay;
    const float nx = n.x + t * bx, ny = n.y + t * by;
    // Four signed triangles, each doubled, to match the unit of CalculateConvexCost, so both kinds
    // of vertex compete on one scale.
    c.cost = Cross(c.x - px, c.y - py, p.x - px, p.y - py) + Cross(px - pp.x, py - pp.y, p.x - pp.x, p.y - pp.y) +
             Cross(nx - c.x, ny - c.y, n.x - c.x, n.y - c.y) + Cross(nn.x - nx, nn.y - ny, n.x - nx, n.y - ny);
    c.extraCost = t;
}

int OutlinePath::FindCheapestVertex() const
{
    int cheapest = -1;
    float lowest = FLT_MAX;
    for (int i = 0; i < int(m_Vertices.size()); ++i)
    {
        const OutlineVertex& v = m_Vertices[i];
        // The lowest index wins a tie. A vertex of cost 2 that inherited 3 loses to an untouched
        // one of cost 4.
        if (v.cost >= 0.0f && v.cost + v.accumulatedCost < lowest)
        {
            lowest = v.cost + v.accumulatedCost;
            cheapest = i;
        }
    }
    return cheapest;
}

bool OutlinePath::SegmentCrossesPath(float x1, float y1, float x2, float y2) const
{
    const int count = int(m_Vertices.size());
    for (int i = 0; i < count; ++i)
    {
        const OutlineVertex& e = m_Vertices[i];
        const OutlineVertex& f = m_Vertices[(i + 1) % count];
        // Edges that end exactly at an end of the segment meet it there anyway and are not tested.
        const bool eShared = (e.x == x1 && e.y == y1) || (e.x == x2 && e.y == y2);
        const bool fShared = (f.x == x1 && f.y == y1) || (f.x == x2 && f.y == y2);
        if (eShared || fShared)
            continue;
        const float ua = (f.x - e.x) * (y1 - e.y) - (f.y - e.y) * (x1 - e.x);
        const float ub = (x2 - x1) * (y1 - e.y) - (y2 - y1) * (x1 - e.x);
        const float den = (f.y - e.y) * (x2 - x1) - (f.x - e.x) * (y2 - y1);
        if (std::fabs(double(den)) < 1e-5)
            continue;
        // ra runs along the segment and rb along the edge, ends included, so touching counts.
        // Segment (0, 0)-(2, 0) against edge (1, -1)-(1, 1) gives ua 2, ub 2, den 4: both ratios
        // are 0.5, a crossing.
        const double ra = double(ua) / double(den);
        const double rb = double(ub) / double(den);
        if (ra >= 0.0 && ra <= 1.0 && rb >= 0.0 && rb <= 1.0)
            return true;
    }
    return false;
}

bool OutlinePath::RemoveCheapestVertex()
{
    const int count = int(m_Vertices.size());
    if (count < 5)
        return false;
    // Each refused vertex gets cost -1 and drops out of the search, so candidates run out after at
    // most count refusals.
    for (int attempt = 0; attempt <= count; ++attempt)
    {
        const int b = FindCheapestVertex();
        if (b < 0)
            return false;
        OutlineVertex& c = m_Vertices[b];
        OutlineVertex& p = m_Vertices[Wrap(b - 1)];
        OutlineVertex& n = m_Vertices[Wrap(b + 1)];
        int dirty[4];
        int dirtyCount = 0;
        if (c.side < 1)
        {
            const OutlineVertex& pp = m_Vertices[Wrap(b - 2)];
            const OutlineVertex& nn = m_Vertices[Wrap(b + 2)];
            const float t = c.extraCost;
            const float px = p.x + t * p.normalX, py = p.y + t * p.normalY;
            const float nx = n.x + t * n.normalX, ny = n.y + t * n.normalY;
            if (SegmentCrossesPath(pp.x, pp.y, px, py) || SegmentCrossesPath(px, py, nx, ny) ||
                SegmentCrossesPath(nx, ny, nn.x, nn.y))
            {
                c.cost = -1.0f;
                continue;
            }
            p.x = px;
            p.y = py;
            n.x = nx;
            n.y = ny;
            dirty[dirtyCount++] = Wrap(b - 2);
            dirty[dirtyCount++] = Wrap(b - 1);
            dirty[dirtyCount++] = Wrap(b + 1);
            dirty[dirtyCount++] = Wrap(b + 2);
        }
        else
        {
            if (SegmentCrossesPath(p.x, p.y, n.x, n.y))
            {
                c.cost = -1.0f;
                continue;
            }
            dirty[dirtyCount++] = Wrap(b - 1);
            dirty[dirtyCount++] = Wrap(b + 1);
        }
        // Must precede the erase, which shifts the elements that p, n and c refer to.
        p.accumulatedCost += c.cost;
        n.accumulatedCost += c.cost;
        m_Vertices.erase(m_Vertices.begin() + b);
        // The indices were taken before the erase; those behind b move down by one. With 6
        // vertices and b 0, the list 4, 5, 1, 2 becomes 3, 4, 0, 1.
        for (int i = 0; i < dirtyCount; ++i)
            m_WorkList.push_back(dirty[i] > b ? dirty[i] - 1 : dirty[i]);
        return true;
    }
    return false;
}
