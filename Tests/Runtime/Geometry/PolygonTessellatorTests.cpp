/*
 * Feeds contours to the tessellator and checks the polygons it returns. Most tests go through
 * Tessellate, which adds the contours, runs one tessellation and unpacks the flat result arrays
 * into an Output; the helpers then measure area, orientation and convexity from that. Expected
 * values are mostly areas and vertex sets, so the tests do not depend on the order of elements or
 * on which diagonals are chosen. The stride and refusal tests call the tess functions directly,
 * because they need arguments that Tessellate fixes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Geometry/PolygonTessellator.h"
#include "Tests/LogCapture.h"

namespace
{
typedef std::vector<float> Contour; // x, y pairs

typedef PolygonTessellatorPtr Tess;

// Result of one run. Tessellate appends to the vertices and elements, so each run needs a fresh
// Output.
struct Output
{
    std::vector<std::pair<float, float>> vertices;
    std::vector<std::vector<int>> elements; // -1 slots removed
    std::vector<int> rawElements;
};

Contour Rectangle(float x0, float y0, float x1, float y1)
{
    return {x0, y0, x1, y0, x1, y1, x0, y1};
}

Contour Reversed(const Contour& contour)
{
    Contour reversed;
    // Walks back one x, y pair at a time, so the winding flips while each pair keeps its order.
    // The test i >= 2 ends the loop before the unsigned index could wrap.
    for (size_t i = contour.size(); i >= 2; i -= 2)
        reversed.insert(reversed.end(), {contour[i - 2], contour[i - 1]});
    return reversed;
}

// Returns false and leaves the output untouched when the tessellator refuses its input. The stride
// passed to tessAddContour is in bytes, while the last count is in points, half the number of
// floats.
bool Tessellate(const std::vector<Contour>& contours, int windingRule, int polySize, Output& output)
{
    Tess tess(tessNewTess());
    for (const Contour& contour : contours)
        tessAddContour(tess.get(), 2, contour.data(), sizeof(float) * 2, int(contour.size() / 2));
    if (!tessTesselate(tess.get(), windingRule, kTessPolygons, polySize, 2, nullptr))
        return false;
    const float* vertices = tessGetVertices(tess.get());
    for (int i = 0; i < tessGetVertexCount(tess.get()); ++i)
        output.vertices.emplace_back(vertices[i * 2], vertices[i * 2 + 1]);
    const int* elements = tessGetElements(tess.get());
    const int count = tessGetElementCount(tess.get());
    // Each element takes polySize index slots, whether it uses them all or not. The raw copy is
    // kept so that a test can look at the slots after the first -1.
    output.rawElements.assign(elements, elements + count * polySize);
    for (int e = 0; e < count; ++e)
    {
        std::vector<int> element;
        for (int k = 0; k < polySize && elements[e * polySize + k] != -1; ++k)
            element.push_back(elements[e * polySize + k]);
        output.elements.push_back(element);
    }
    return true;
}

// Twice the signed area, positive counter-clockwise.
double DoubledArea(const Output& output, const std::vector<int>& element)
{
    double sum = 0.0;
    for (size_t i = 0; i < element.size(); ++i)
    {
        const auto& a = output.vertices[element[i]];
        // The modulo closes the polygon: the last vertex is paired with the first.
        const auto& b = output.vertices[element[(i + 1) % element.size()]];
        sum += double(a.first) * b.second - double(a.second) * b.first;
    }
    return sum;
}

// Expects counter-clockwise elements: each corner must then turn left, giving a cross product of
// at least zero. The small negative tolerance lets through collinear vertices and rounding.
bool IsConvex(const Output& output, const std::vector<int>& element)
{
    for (size_t i = 0; i < element.size(); ++i)
    {
        const auto& a = output.vertices[element[i]];
        const auto& b = output.vertices[element[(i + 1) % element.size()]];
        const auto& c = output.vertices[element[(i + 2) % element.size()]];
        if ((b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first) < -1e-6)
            return false;
    }
    return true;
}

// Every element counter-clockwise; the total covered area.
double CoveredArea(const Output& output)
{
    double total = 0.0;
    for (const std::vector<int>& element : output.elements)
    {
        const double doubled = DoubledArea(output, element);
        EXPECT_GT(doubled, 0.0);
        // Areas are added per element, so elements that overlapped would be counted twice and push
        // the total above the expected area.
        total += doubled / 2.0;
    }
    return total;
}

std::set<std::pair<float, float>> VertexSet(const Output& output)
{
    return std::set<std::pair<float, float>>(output.vertices.begin(), output.vertices.end());
}
}

TEST(PolygonTessellator, SquareBecomesCounterClockwiseTrianglesEitherWayRound)
{
    // The second contour runs clockwise, yet the output must be counter-clockwise for both.
    for (const Contour& square : {Rectangle(0, 0, 4, 4), Reversed(Rectangle(0, 0, 4, 4))})
    {
        Output output;
        ASSERT_TRUE(Tessellate({square}, kTessWindingNonZero, 3, output));
        EXPECT_EQ(2u, output.elements.size());
        EXPECT_DOUBLE_EQ(16.0, CoveredArea(output));
        EXPECT_EQ((std::set<std::pair<float, float>>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}), VertexSet(output));
    }
}

TEST(PolygonTessellator, WindingRuleDecidesWhatOverlapsCover)
{
    struct Case
    {
        std::vector<Contour> contours;
        int windingRule;
        double area;
    };
    const Contour outer = Rectangle(0, 0, 6, 6);
    // Winding numbers explain the areas. Inside a reversed inner square the outline's 1 and the
    // hole's -1 give 0, empty under both rules: 36 - 4 = 32. Wound the same way the number is 2,
    // which is even but not zero. For the two overlapping squares the union is 16 + 16 - 4 = 28,
    // and leaving out the overlap gives 24.
    const Case cases[] = {
        // A hole wound against its outline is empty under both rules.
        {{outer, Reversed(Rectangle(2, 2, 4, 4))}, kTessWindingOdd, 32.0},
        {{outer, Reversed(Rectangle(2, 2, 4, 4))}, kTessWindingNonZero, 32.0},
        // Wound the same way, only the odd rule leaves it empty.
        {{outer, Rectangle(2, 2, 4, 4)}, kTessWindingOdd, 32.0},
        {{outer, Rectangle(2, 2, 4, 4)}, kTessWindingNonZero, 36.0},
        // Two squares overlapping in a 2 x 2 area: union, or union less the overlap.
        {{Rectangle(0, 0, 4, 4), Rectangle(2, 2, 6, 6)}, kTessWindingNonZero, 28.0},
        {{Rectangle(0, 0, 4, 4), Rectangle(2, 2, 6, 6)}, kTessWindingOdd, 24.0},
    };
    for (const Case& c : cases)
    {
        Output output;
        ASSERT_TRUE(Tessellate(c.contours, c.windingRule, 3, output));
        EXPECT_NEAR(c.area, CoveredArea(output), 1e-4) << c.windingRule << " " << c.contours.size();
    }
}

TEST(PolygonTessellator, CrossingEdgesGetTheirIntersectionAsVertex)
{
    Output output;
    // A bow tie whose diagonals cross at (1, 1), a point absent from the input. Its two triangles
    // wind in opposite directions, so their signed areas cancel, but both are non-zero and count:
    // 1 + 1 = 2.
    ASSERT_TRUE(Tessellate({{0, 0, 2, 2, 2, 0, 0, 2}}, kTessWindingNonZero, 3, output));
    EXPECT_NEAR(2.0, CoveredArea(output), 1e-5);
    EXPECT_EQ((std::set<std::pair<float, float>>{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 1}}), VertexSet(output));
}

TEST(PolygonTessellator, LargerElementsAreConvexMergesOfTriangles)
{
    std::vector<float> octagon;
    for (int i = 0; i < 8; ++i)
        octagon.insert(octagon.end(), {float(std::cos(i * M_PI / 4) * 10), float(std::sin(i * M_PI / 4) * 10)});
    // A 6 x 2 foot and a 2 x 4 upright, area 12 + 8 = 20, with one inward corner at (2, 2).
    const Contour lShape = {0, 0, 6, 0, 6, 2, 2, 2, 2, 6, 0, 6};
    // A 9 x 1 base carrying five teeth, each 1 wide and 2 high. The four gaps between them give
    // eight inward corners.
    const Contour comb = {0, 0, 9, 0, 9, 3, 8, 3, 8, 1, 7, 1, 7, 3, 6, 3, 6, 1, 5, 1, 5, 3, 4, 3, 4, 1,
                          3, 1, 3, 3, 2, 3, 2, 1, 1, 1, 1, 3, 0, 3};
    struct Case
    {
        Contour contour;
        int polySize;
        double area;
        size_t maximumElements;
    };
    // The limits come from the shapes. A regular octagon of radius 10 has area 200 * sqrt(2) and
    // is convex, so eight slots hold it whole; with four slots it takes (8 - 2) / (4 - 2) = 3
    // quads. For the other two, one cut per inward corner is enough to leave convex pieces: 1 + 1
    // = 2 for the L and 8 + 1 = 9 for the comb.
    const Case cases[] = {
        {octagon, 8, 200.0 * std::sqrt(2.0), 1},
        {octagon, 4, 200.0 * std::sqrt(2.0), 3},
        {lShape, 8, 20.0, 2},
        {comb, 8, 9.0 + 10.0, 9},
    };
    for (const Case& c : cases)
    {
        Output output;
        ASSERT_TRUE(Tessellate({c.contour}, kTessWindingOdd, c.polySize, output));
        EXPECT_NEAR(c.area, CoveredArea(output), 1e-3);
        EXPECT_LE(output.elements.size(), c.maximumElements);
        for (const std::vector<int>& element : output.elements)
        {
            EXPECT_GE(element.size(), 3u);
            EXPECT_TRUE(IsConvex(output, element));
        }
        // Unused slots trail the used ones.
        ASSERT_EQ(output.rawElements.size(), output.elements.size() * size_t(c.polySize));
        // Element sizes were measured up to the first -1, so this proves that no index follows it.
        for (size_t e = 0; e < output.elements.size(); ++e)
            for (size_t k = output.elements[e].size(); k < size_t(c.polySize); ++k)
                EXPECT_EQ(-1, output.rawElements[e * c.polySize + k]);
    }
}

TEST(PolygonTessellator, ContoursAreReadWithTheirStride)
{
    struct Record
    {
        float x, y, unused[6];
    };
    // The 9s are bait: reading the points as tightly packed pairs would bring them into the vertex
    // set.
    const Record records[3] = {{0, 0, {9, 9, 9, 9, 9, 9}}, {3, 0, {9, 9, 9, 9, 9, 9}}, {0, 3, {9, 9, 9, 9, 9, 9}}};
    Tess tess(tessNewTess());
    tessAddContour(tess.get(), 2, &records[0].x, sizeof(Record), 3);
    ASSERT_TRUE(tessTesselate(tess.get(), kTessWindingNonZero, kTessPolygons, 3, 2, nullptr));
    ASSERT_EQ(1, tessGetElementCount(tess.get()));
    ASSERT_EQ(3, tessGetVertexCount(tess.get()));
    std::set<std::pair<float, float>> vertices;
    for (int i = 0; i < 3; ++i)
        vertices.emplace(tessGetVertices(tess.get())[i * 2], tessGetVertices(tess.get())[i * 2 + 1]);
    EXPECT_EQ((std::set<std::pair<float, float>>{{0, 0}, {3, 0}, {0, 3}}), vertices);
}

TEST(PolygonTessellator, NothingToTessellateGivesNoElements)
{
    Output output;
    // No contours at all counts as success with an empty result, not as a refusal.
    ASSERT_TRUE(Tessellate({}, kTessWindingNonZero, 3, output));
    EXPECT_TRUE(output.elements.empty());
    EXPECT_TRUE(output.vertices.empty());
}

TEST(PolygonTessellator, RefusesUnsupportedArgumentsAndBadCoordinates)
{
    struct Case
    {
        int windingRule, elementType, polySize, vertexSize;
        const char* message;
    };
    // Each row has just one unsupported argument, so the message can only come from that one.
    const Case cases[] = {
        {2, kTessPolygons, 3, 2, "unsupported winding rule 2"},
        {kTessWindingOdd, 1, 3, 2, "unsupported element type 1"},
        {kTessWindingOdd, kTessPolygons, 2, 2, "polygon size 2 is below 3"},
        {kTessWindingOdd, kTessPolygons, 3, 3, "unsupported vertex size 3"},
    };
    const Contour square = Rectangle(0, 0, 1, 1);
    for (const Case& c : cases)
    {
        LogCapture capture;
        Tess tess(tessNewTess());
        tessAddContour(tess.get(), 2, square.data(), 8, 4);
        EXPECT_EQ(0, tessTesselate(tess.get(), c.windingRule, c.elementType, c.polySize, c.vertexSize, nullptr));
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        // After a refusal the element count must read zero.
        EXPECT_EQ(0, tessGetElementCount(tess.get()));
    }

    const Contour notANumber = {0, 0, 1, 0, std::nanf(""), 1};
    const Contour infinite = {0, 0, 1, 0, 1, INFINITY};
    for (const Contour& bad : {notANumber, infinite})
    {
        LogCapture capture;
        Tess tess(tessNewTess());
        // The valid square goes in first: one bad contour is enough to fail the whole run.
        tessAddContour(tess.get(), 2, square.data(), 8, 4);
        tessAddContour(tess.get(), 2, bad.data(), 8, 3);
        EXPECT_EQ(0, tessTesselate(tess.get(), kTessWindingOdd, kTessPolygons, 3, 2, nullptr));
        EXPECT_TRUE(capture.Contains("not a finite number"));
    }

    LogCapture capture;
    Tess tess(tessNewTess());
    // Only two coordinates per point are accepted. Two points of 12 bytes stay within the square's
    // 32 bytes. The refusal of this contour also makes the later tessTesselate call fail.
    tessAddContour(tess.get(), 3, square.data(), 12, 2);
    EXPECT_EQ(0, tessTesselate(tess.get(), kTessWindingOdd, kTessPolygons, 3, 2, nullptr));
    EXPECT_TRUE(capture.Contains("refused a contour of 3 coordinates"));
}
