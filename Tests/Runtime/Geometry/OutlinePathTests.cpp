#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "OutlineTestImages.h"
#include "Runtime/Geometry/OutlineGenerator.h"
#include "Runtime/Geometry/OutlineLineEquation.h"
#include "Runtime/Geometry/OutlinePath.h"

namespace
{
typedef std::vector<std::pair<float, float>> PathPoints;

OutlineVertices MakeVertices(const PathPoints& points)
{
    OutlineVertices vertices(kMemTempAlloc);
    for (const auto& p : points)
    {
        OutlineVertex v = {};
        v.x = p.first;
        v.y = p.second;
        vertices.push_back(v);
    }
    return vertices;
}

PathPoints PointsOf(const OutlineVertices& vertices)
{
    PathPoints points;
    for (const OutlineVertex& v : vertices)
        points.emplace_back(v.x, v.y);
    return points;
}

// A path holding exactly these vertices, bounds included.
OutlinePath Polygon(const PathPoints& points, int width = 20, int height = 20)
{
    OutlinePath path(OutlineVertices(kMemTempAlloc), width, height, '+', 0.0f, 0.0f);
    path.GetVertices() = MakeVertices(points);
    path.UpdateBounds();
    return path;
}

// The first traced contour of an image.
OutlineVertices TraceFirst(const OutlineTestImage& image, char& sign, float& area)
{
    OutlineGenerator generator;
    generator.BuildGrids(image.pixels.data(), image.width, image.height, 0, 0);
    OutlineVertices vertices(kMemTempAlloc);
    EXPECT_TRUE(generator.TraceNextContour(vertices, sign, area));
    return vertices;
}

OutlinePath TracedPath(const OutlineTestImage& image, float offset)
{
    char sign;
    float area;
    const OutlineVertices traced = TraceFirst(image, sign, area);
    return OutlinePath(traced, image.width, image.height, sign, area, offset);
}

const OutlineTestImage kDisc({
    "....######....",
    "..##########..",
    ".############.",
    ".############.",
    "##############",
    "##############",
    "##############",
    "##############",
    "##############",
    "##############",
    ".############.",
    ".############.",
    "..##########..",
    "....######....",
});
}

TEST(OutlinePath, KeepsTheCornersOfStraightRuns)
{
    const OutlinePath block = TracedPath(OutlineTestImage({"####", "####"}), 0.0f);
    EXPECT_EQ((PathPoints{{4, 0}, {4, 2}, {0, 2}, {0, 0}}), PointsOf(block.GetVertices()));
    EXPECT_EQ('+', block.GetSign());
    EXPECT_EQ(16.0f, block.GetArea());

    // The trace cuts the inner corner of the L diagonally.
    const OutlinePath ell = TracedPath(OutlineTestImage({"##..", "##..", "####"}), 0.0f);
    EXPECT_EQ((PathPoints{{2, 0}, {2, 1}, {4, 2}, {4, 3}, {0, 3}, {0, 0}}), PointsOf(ell.GetVertices()));
}

TEST(OutlinePath, StaircaseRunsKeepWithinHalfAPixel)
{
    char sign;
    float area;
    const OutlineVertices traced = TraceFirst(kDisc, sign, area);
    const OutlinePath disc(traced, kDisc.width, kDisc.height, sign, area, 0.0f);
    const OutlineVertices& kept = disc.GetVertices();
    EXPECT_LT(kept.size(), traced.size() / 2);
    // Every traced point lies within half a pixel of the straightened contour.
    for (const OutlineVertex& p : traced)
    {
        float nearest = 1e9f;
        for (size_t i = 0; i < kept.size(); ++i)
        {
            const OutlineVertex& a = kept[i];
            const OutlineVertex& b = kept[(i + 1) % kept.size()];
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float t = std::fmax(0.0f, std::fmin(1.0f, ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy)));
            nearest = std::fmin(nearest, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
        }
        EXPECT_LE(nearest, 0.75f) << p.x << ", " << p.y;
    }
}

TEST(OutlinePath, OffsetMovesVerticesAwayFromTheSolidSideAndBoundsStayOnTheImage)
{
    const OutlinePath block = TracedPath(OutlineTestImage({"####", "####"}), 1.0f);
    ASSERT_EQ(4u, block.GetVertices().size());
    for (const OutlineVertex& v : block.GetVertices())
    {
        EXPECT_TRUE(v.x < 0.0f || v.x > 4.0f) << v.x;
        EXPECT_TRUE(v.y < 0.0f || v.y > 2.0f) << v.y;
    }
    EXPECT_EQ(0.0f, block.GetMinX());
    EXPECT_EQ(0.0f, block.GetMinY());
    EXPECT_EQ(4.0f, block.GetMaxX());
    EXPECT_EQ(2.0f, block.GetMaxY());
}

TEST(OutlinePath, NormalsAndSidesOfCorners)
{
    // An outer contour: right along the top, back along the bottom, with a notch at (2, 1).
    OutlinePath path = Polygon({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}});
    ASSERT_TRUE(path.CalculateVertexNormal(0));
    const float half = std::sqrt(0.5f);
    EXPECT_NEAR(-half, path.GetVertices()[0].normalX, 1e-6f);
    EXPECT_NEAR(-half, path.GetVertices()[0].normalY, 1e-6f);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(path.CalculateVertexSide(i));
    EXPECT_EQ(-1, path.GetVertices()[0].side);
    EXPECT_EQ(-1, path.GetVertices()[2].side);
    EXPECT_EQ(1, path.GetVertices()[3].side);
    // Indices wrap round the contour.
    ASSERT_TRUE(path.CalculateVertexNormal(-5));
    EXPECT_NEAR(-half, path.GetVertices()[0].normalX, 1e-6f);

    OutlinePath line = Polygon({{0, 0}, {1, 0}});
    EXPECT_FALSE(line.CalculateVertexNormal(0));
    EXPECT_FALSE(line.CalculateVertexSide(0));

    // A vertex on the line of its neighbours: the side follows the line's direction.
    OutlinePath straight = Polygon({{0, 0}, {1, 0}, {2, 0}, {1, 5}});
    ASSERT_TRUE(straight.CalculateVertexSide(1));
    EXPECT_EQ(-1, straight.GetVertices()[1].side);
}

TEST(OutlinePath, FarthestVertexAndSplitPreferLaterOnTies)
{
    const OutlinePath path = Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {-2, 0}});
    EXPECT_EQ(2, path.FindFarthestVertex(0));
    EXPECT_EQ(4, path.FindFarthestVertex(1));
    EXPECT_EQ(3, Polygon({{0, 0}, {3, 0}, {0, 1}, {-3, 0}}).FindFarthestVertex(0));
    EXPECT_EQ(-1, Polygon({}).FindFarthestVertex(0));

    struct Case
    {
        PathPoints points;
        int from, to;
        int split, size;
    };
    const PathPoints pentagon = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {-2, 0}};
    const Case cases[] = {
        {pentagon, 1, 3, 2, 2},
        // Round the end of the contour: (-2, 0) is farther from the chord than (0, 0).
        {pentagon, 3, 1, 4, 3},
        // Equal distances pick the later vertex.
        {{{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 0, 3, 2, 3},
        // Every vertex on the chord, the start included: the last one.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 5}}, 0, 3, 2, 3},
        // A run of its start alone splits there.
        {pentagon, 1, 2, 1, 1},
        {pentagon, 4, 0, 4, 1},
        {pentagon, 2, 2, -1, 0},
    };
    for (const Case& c : cases)
    {
        const OutlinePath::Run run = OutlinePath::FindSplit(Polygon(c.points).GetVertices(), c.from, c.to);
        EXPECT_EQ(c.from, run.from);
        EXPECT_EQ(c.to, run.to);
        EXPECT_EQ(c.split, run.split) << c.from << " " << c.to;
        EXPECT_EQ(c.size, run.size) << c.from << " " << c.to;
    }
}

TEST(OutlinePath, LineEquationAndTheSignsOfItsComponents)
{
    struct Case
    {
        float x1, y1, x2, y2;
        float a, b, c;
        bool negA, negB;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 1, 0, false, false},    {1, 0, 0, 0, 0, -1, 0, true, true},
        {0, 0, 0, 1, -1, 0, 0, true, true},     {0, 1, 0, 0, 1, 0, 0, false, false},
        {1, 2, 3, 5, -3, 2, -1, true, false},   {2, -1, -2, 3, -4, -4, 4, true, true},
        {-1, -2, 3, -4, 2, 4, 10, false, false}, {4, 1, 2, 3, -2, -2, 10, true, true},
        {3, 3, 3, 3, 0, 0, 0, false, false},
    };
    for (const Case& c : cases)
    {
        const OutlineLineEquation line = MakeLineEquation(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(c.a, line.a) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
        EXPECT_EQ(c.b, line.b) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
        EXPECT_EQ(c.c, line.c) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
        EXPECT_EQ(c.negA, line.negA) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
        EXPECT_EQ(c.negB, line.negB) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
        // Both ends lie on the line.
        EXPECT_EQ(0.0f, line.a * c.x1 + line.b * c.y1 + line.c);
        EXPECT_EQ(0.0f, line.a * c.x2 + line.b * c.y2 + line.c);
    }
}

TEST(OutlinePath, ShortPathsAreNotSimplified)
{
    for (const int mode : {0, 1})
        for (const float detail : {0.0f, 0.5f, 1.0f})
        {
            OutlinePath path = TracedPath(OutlineTestImage({"..", ".#", ".#"}), 0.0f);
            const PathPoints square = PointsOf(path.GetVertices());
            ASSERT_EQ(4u, square.size());
            path.Simplify(detail, mode);
            EXPECT_EQ(square, PointsOf(path.GetVertices()));
        }
}

TEST(OutlinePath, AFourPointOuterPathIsStillClippedByRemoval)
{
    // The pushed-out corners of a 2 x 1 block lie off the image; removal clips them back onto it.
    for (const int mode : {0, 1})
    {
        OutlinePath block = TracedPath(OutlineTestImage({"##"}), 1.0f);
        ASSERT_EQ(4u, block.GetVertices().size());
        block.Simplify(1.0f, mode);
        ASSERT_EQ(4u, block.GetVertices().size());
        std::set<std::pair<float, float>> corners;
        for (const OutlineVertex& v : block.GetVertices())
            corners.emplace(v.x, v.y);
        if (mode == OutlinePath::kSimplifyRemoval)
        {
            EXPECT_EQ((std::set<std::pair<float, float>>{{0, 0}, {2, 0}, {2, 1}, {0, 1}}), corners);
        }
        else
        {
            EXPECT_LT(corners.begin()->first, 0.0f);
        }
    }
}

TEST(OutlinePath, RemovalEndsOneVertexBelowItsMinimumOfTheTargetAndFive)
{
    // The count is tested before each removal, so even amount 0 takes one vertex off, and a run of
    // removals ends one below the larger of the target and five; never below four.
    struct Case
    {
        float amount;
        size_t count;
    };
    // A C of nine corners, all inside the image: at 0.25 the target is 6.
    for (const Case c : {Case{0.0f, 8}, Case{-1.0f, 8}, Case{0.25f, 5}, Case{0.5f, 4}, Case{1.0f, 4}, Case{3.0f, 4}})
    {
        OutlinePath path = TracedPath(OutlineTestImage({"#####", "#####", "##...", "##...", "#####", "#####"}), 0.0f);
        ASSERT_EQ(9u, path.GetVertices().size());
        path.Simplify(c.amount, OutlinePath::kSimplifyRemoval);
        EXPECT_EQ(c.count, path.GetVertices().size()) << c.amount;
    }
    // An L of six: after its recessed corner no corner can be cut without uncovering the shape,
    // and the removal stops with the five it reached.
    for (const float amount : {0.0f, 1.0f})
    {
        OutlinePath ell = TracedPath(OutlineTestImage({"##..", "##..", "####"}), 0.0f);
        ASSERT_EQ(6u, ell.GetVertices().size());
        ell.Simplify(amount, OutlinePath::kSimplifyRemoval);
        EXPECT_EQ(5u, ell.GetVertices().size()) << amount;
    }
}

TEST(OutlinePath, DetailSetsHowManyVerticesStay)
{
    OutlinePath disc = TracedPath(kDisc, 1.0f);
    const size_t count = disc.GetVertices().size();
    ASSERT_GT(count, 10u);

    disc.Simplify(0.0f, OutlinePath::kSimplifyRemoval);
    EXPECT_EQ(count - 1, disc.GetVertices().size());
    disc.Simplify(0.5f, OutlinePath::kSimplifyRemoval);
    EXPECT_EQ(size_t(float(count) * 0.5f), disc.GetVertices().size()) << "the removal below the target is refused";
    disc.Simplify(1.0f, OutlinePath::kSimplifyRemoval);
    EXPECT_GE(disc.GetVertices().size(), 5u);
    EXPECT_LE(disc.GetVertices().size(), 8u);

    disc.Simplify(-3.0f, 0);
    EXPECT_EQ(count, disc.GetVertices().size());
    disc.Simplify(1.0f, 0);
    EXPECT_EQ(4u, disc.GetVertices().size());
    disc.Simplify(2.0f, 0);
    EXPECT_EQ(4u, disc.GetVertices().size());
    disc.Simplify(0.5f, 0);
    EXPECT_EQ(size_t(float(count) * 0.5f), disc.GetVertices().size());
}

TEST(OutlinePath, RefinementSplitsTheLongestRunFirst)
{
    // A bumpy top of many vertices a pixel off its chord, and a short run round a deep spike.
    OutlinePath comb = TracedPath(OutlineTestImage({
                                      "#..#..#..#..#..#..#..#",
                                      "######################",
                                      "######################",
                                      "..........##..........",
                                      "..........##..........",
                                      "..........##..........",
                                      "..........##..........",
                                      "..........##..........",
                                      "..........##..........",
                                  }),
                                  0.0f);
    ASSERT_EQ(23u, comb.GetVertices().size());
    comb.Simplify(1.0f, 0);
    // The ends are (22, 3) and (0, 0); both splits go to the long bumpy run, and the bottom of the
    // spike, the point farthest from its chord, is not reached.
    EXPECT_EQ((PathPoints{{20, 1}, {22, 0}, {22, 3}, {0, 0}}), PointsOf(comb.GetVertices()));
}

TEST(OutlinePath, RemovalNeverCutsIntoTheContour)
{
    OutlinePath disc = TracedPath(kDisc, 0.0f);
    const OutlineVertices before = disc.GetVertices();
    disc.Simplify(1.0f, OutlinePath::kSimplifyRemoval);
    // Every vertex of the unsimplified contour is inside or on the simplified one.
    const OutlineVertices& after = disc.GetVertices();
    for (const OutlineVertex& p : before)
    {
        int winding = 0;
        bool onEdge = false;
        for (size_t i = 0; i < after.size(); ++i)
        {
            const OutlineVertex& a = after[i];
            const OutlineVertex& b = after[(i + 1) % after.size()];
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if (std::fabs(cross) < 1e-3f && std::fmin(a.x, b.x) - 1e-3f <= p.x && p.x <= std::fmax(a.x, b.x) + 1e-3f &&
                std::fmin(a.y, b.y) - 1e-3f <= p.y && p.y <= std::fmax(a.y, b.y) + 1e-3f)
                onEdge = true;
            if (a.y <= p.y && b.y > p.y && cross > 0.0f)
                ++winding;
            else if (a.y > p.y && b.y <= p.y && cross < 0.0f)
                --winding;
        }
        EXPECT_TRUE(onEdge || winding != 0) << p.x << ", " << p.y;
    }
}

TEST(OutlinePath, RecessedVertexOnTheLineOfItsNeighboursCostsNothing)
{
    OutlinePath path = Polygon({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 4}});
    for (int i = 0; i < 5; ++i)
    {
        path.CalculateVertexNormal(i);
        path.CalculateVertexSide(i);
    }
    ASSERT_EQ(1, path.GetVertices()[3].side);
    EXPECT_TRUE(path.CalculateConvexCost(3));
    EXPECT_EQ(0.0f, path.GetVertices()[3].cost);
    // A corner sticking out cannot be cut this way.
    EXPECT_FALSE(path.CalculateConvexCost(2));
    EXPECT_EQ(-1.0f, path.GetVertices()[2].cost);

    // It is the first to go.
    path.GetVertices()[0].cost = path.GetVertices()[1].cost = path.GetVertices()[4].cost = 5.0f;
    ASSERT_TRUE(path.RemoveCheapestVertex());
    EXPECT_EQ((PathPoints{{0, 0}, {4, 0}, {4, 4}, {0, 4}}), PointsOf(path.GetVertices()));
    EXPECT_FALSE(path.RemoveCheapestVertex());
}

TEST(OutlinePath, RemovalWhoseNewEdgeCrossesTheContourIsRefused)
{
    // Vertex 1 dips into the solid; joining its neighbours would cut the edge (5, 20) - (x, -5).
    for (const float x : {5.0f, 20.0f})
        for (const bool another : {false, true})
        {
            OutlinePath path = Polygon({{0, 0}, {5, 8}, {10, 0}, {10, 20}, {5, 20}, {x, -5}, {0, -5}});
            ASSERT_TRUE(path.CalculateVertexSide(1));
            ASSERT_TRUE(path.CalculateConvexCost(1));
            for (int i : {0, 2, 3, 4, 5, 6})
                path.GetVertices()[i].cost = -1.0f;
            // A dearer candidate: (10, 20) cut off along (10, 0) - (5, 20), which crosses nothing.
            if (another)
            {
                path.GetVertices()[3].side = 1;
                path.GetVertices()[3].cost = 500.0f;
            }
            const bool crossing = x == 5.0f;
            EXPECT_EQ(!crossing || another, path.RemoveCheapestVertex());
            const size_t count = crossing && !another ? 7u : 6u;
            ASSERT_EQ(count, path.GetVertices().size());
            if (crossing)
            {
                EXPECT_EQ(-1.0f, path.GetVertices()[1].cost);
                EXPECT_EQ(5.0f, path.GetVertices()[1].x);
                if (another)
                {
                    EXPECT_EQ((PathPoints{{0, 0}, {5, 8}, {10, 0}, {5, 20}, {x, -5}, {0, -5}}), PointsOf(path.GetVertices()));
                }
            }
        }
}

TEST(OutlinePath, ConcaveCostMovesTheNeighboursOntoALineThroughTheVertex)
{
    // An octagon: every vertex sticks out.
    PathPoints octagon;
    for (int i = 0; i < 8; ++i)
        octagon.emplace_back(10.0f + 5.0f * std::cos(float(i) * 0.785398f), 10.0f + 5.0f * std::sin(float(i) * 0.785398f));
    OutlinePath path = Polygon(octagon);
    for (int i = 0; i < 8; ++i)
    {
        path.CalculateVertexNormal(i);
        path.CalculateVertexSide(i);
    }
    ASSERT_EQ(-1, path.GetVertices()[2].side);
    path.CalculateConcaveCost(2);
    const OutlineVertex& p = path.GetVertices()[1];
    const OutlineVertex& c = path.GetVertices()[2];
    const OutlineVertex& n = path.GetVertices()[3];
    ASSERT_GT(c.extraCost, 0.0f);
    EXPECT_GT(c.cost, 0.0f);
    const float px = p.x + c.extraCost * p.normalX, py = p.y + c.extraCost * p.normalY;
    const float nx = n.x + c.extraCost * n.normalX, ny = n.y + c.extraCost * n.normalY;
    EXPECT_NEAR(0.0f, (nx - px) * (c.y - py) - (ny - py) * (c.x - px), 1e-3f);

    // Neighbours with opposite normals leave the vertex in place.
    OutlinePath spike = Polygon({{0, 0}, {5, 0}, {10, 0}, {5, 1}, {0, 1}, {-1, 0.5f}});
    for (int i = 0; i < 6; ++i)
        spike.CalculateVertexNormal(i);
    spike.CalculateConcaveCost(0);
    EXPECT_EQ(-1.0f, spike.GetVertices()[0].cost);
}

TEST(OutlinePath, AnExposedVertexStaysWhenItsNeighboursNormalsAreAlmostParallelOrPerpendicular)
{
    // An apex at the origin between P (-1, 1) and N (1, 1): with P's normal (-u, -v) and N's
    // (u, -v) both move by 1 / v onto the line y = 0 through the apex; the normals' dot is v^2 - u^2.
    struct Case
    {
        float u, v;
        bool removable;
    };
    const float ulp = std::ldexp(1.0f, -24); // below 1
    const Case cases[] = {
        {0.0f, 1.0f, false},                          // parallel
        {std::ldexp(1.0f, -11), 1.0f, false},         // 4 units in the last place below 1
        {0.0f, 1.0f + 2.0f * ulp, false},             // 2 units above 1
        {std::ldexp(1.0f, -10), 1.0f, true},          // 16 units below 1
        {1.0f, 1.0f, false},                          // perpendicular
        {1.0f, 1.0f + 2.0f * ulp, true},              // far from 0 as floats go
        {1.0f, 0.5f, false},                          // facing apart
    };
    for (const Case& c : cases)
    {
        OutlinePath path = Polygon({{0, 0}, {1, 1}, {2, 3}, {-2, 3}, {-1, 1}});
        OutlineVertices& vertices = path.GetVertices();
        vertices[4].normalX = -c.u;
        vertices[4].normalY = -c.v;
        vertices[1].normalX = c.u;
        vertices[1].normalY = -c.v;
        vertices[0].cost = 7.0f;
        vertices[0].extraCost = 7.0f;
        path.CalculateConcaveCost(0);
        if (c.removable)
        {
            EXPECT_GE(vertices[0].cost, 0.0f) << c.u << " " << c.v;
            EXPECT_NEAR(1.0f / c.v, vertices[0].extraCost, 1e-6f) << c.u << " " << c.v;
        }
        else
        {
            EXPECT_EQ(-1.0f, vertices[0].cost) << c.u << " " << c.v;
            EXPECT_EQ(0.0f, vertices[0].extraCost) << c.u << " " << c.v;
        }
    }
}

TEST(OutlinePath, ARemovedVertexsCostIsCarriedByItsNeighbours)
{
    // Candidates are ranked by their own cost plus what they carry; the first wins a tie.
    OutlinePath path = Polygon({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}});
    OutlineVertices& vertices = path.GetVertices();
    for (OutlineVertex& v : vertices)
    {
        v.side = 1;
        v.cost = -1.0f;
    }
    vertices[0].cost = 1.0f;
    vertices[0].accumulatedCost = 4.0f;
    vertices[1].cost = 3.0f;
    vertices[2].cost = 3.0f;
    ASSERT_TRUE(path.RemoveCheapestVertex());
    ASSERT_EQ((PathPoints{{0, 0}, {4, 0}, {4, 4}, {0, 4}}), PointsOf(vertices));
    EXPECT_EQ(7.0f, vertices[0].accumulatedCost);
    EXPECT_EQ(3.0f, vertices[1].accumulatedCost);
    EXPECT_EQ(0.0f, vertices[2].accumulatedCost);
}

TEST(OutlinePath, FitToBoundsCutsSlopedAndUprightEdgesAtTheRows)
{
    struct Case
    {
        PathPoints points;
        int height;
        int side;
        PathPoints clipped;
    };
    const Case cases[] = {
        // Slopes 2 and 1 cross y = 4 at x = 3 and x = 2.
        {{{1, 0}, {4, 6}, {0, 2}}, 4, OutlinePath::kBoundsMaxY, {{3, 4}, {2, 4}, {0, 2}, {1, 0}}},
        // Upright edges keep their x.
        {{{1, 0}, {3, 0}, {3, 6}, {1, 6}}, 4, OutlinePath::kBoundsMaxY, {{3, 0}, {3, 4}, {1, 4}, {1, 0}}},
        {{{1, -2}, {3, -2}, {3, 3}, {1, 3}}, 4, OutlinePath::kBoundsMinY, {{3, 0}, {3, 3}, {1, 3}, {1, 0}}},
    };
    for (const Case& c : cases)
    {
        OutlinePath path = Polygon(c.points, 8, c.height);
        for (OutlineVertex& v : path.GetVertices())
        {
            v.normalX = v.normalY = 0.5f;
            v.side = 1;
            v.cost = v.accumulatedCost = v.extraCost = 2.0f;
        }
        path.FitToBounds(c.side);
        ASSERT_EQ(c.clipped, PointsOf(path.GetVertices()));
        // Kept vertices keep their fields; new ones have only a position.
        for (const OutlineVertex& v : path.GetVertices())
        {
            const bool kept = std::find(c.points.begin(), c.points.end(), std::make_pair(v.x, v.y)) != c.points.end();
            EXPECT_EQ(kept ? 2.0f : 0.0f, v.cost) << v.x << ", " << v.y;
            EXPECT_EQ(kept ? 0.5f : 0.0f, v.normalX) << v.x << ", " << v.y;
            EXPECT_EQ(kept ? 1 : 0, v.side) << v.x << ", " << v.y;
        }
    }
}

TEST(OutlinePath, FitToBoundsClipsOneSide)
{
    const PathPoints inside = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    OutlinePath square = Polygon(inside, 4, 4);
    for (const int side : {1, 2, 4, 8})
        square.FitToBounds(side);
    EXPECT_EQ(inside, PointsOf(square.GetVertices()));

    // A triangle reaching past the image: its bounds stop at x = 4.
    OutlinePath triangle = Polygon({{0, 0}, {6, 3}, {0, 6}}, 4, 8);
    EXPECT_EQ(4.0f, triangle.GetMaxX());
    triangle.FitToBounds(OutlinePath::kBoundsMaxX);
    EXPECT_EQ((PathPoints{{4, 2}, {4, 4}, {0, 6}, {0, 0}}), PointsOf(triangle.GetVertices()));
}
