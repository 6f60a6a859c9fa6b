/*
 * Traces outlines round the solid pixels of small images, turns them into triangles and checks
 * that the result covers those pixels. Images come from rows of text or from a seeded generator;
 * Generate leaves its paths in the generator, from which Triangulate builds a mesh. Two
 * independent coverage checks are used, one on the mesh's triangles and one on the winding of the
 * paths. The later tests add shared vertices, the automatic choice of detail and a run over many
 * random images.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "OutlineTestImages.h"
#include "Runtime/Geometry/OutlineGenerator.h"
#include "Runtime/Geometry/OutlineMesh.h"

namespace
{
struct Mesh
{
    dynamic_array<Vector2f> vertices{kMemTempAlloc};
    dynamic_array<int> indices{kMemTempAlloc};
};

Mesh Triangulate(const OutlineGenerator& generator)
{
    Mesh mesh;
    TessellateOutlines(generator.GetPaths(), mesh.vertices, mesh.indices);
    return mesh;
}

// t is the position of the triangle's first index, not its number, so callers step by three. The
// result is signed by the winding: (0, 0), (4, 0), (0, 4) gives 8 and the reverse order -8.
double TriangleArea(const Mesh& mesh, size_t t)
{
    const Vector2f& a = mesh.vertices[mesh.indices[t]];
    const Vector2f& b = mesh.vertices[mesh.indices[t + 1]];
    const Vector2f& c = mesh.vertices[mesh.indices[t + 2]];
    return 0.5 * (double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x));
}

// Adds absolute areas, so the winding does not matter, but triangles that overlap count twice.
// Comparing this with the expected area therefore also reveals overlaps.
double MeshArea(const Mesh& mesh)
{
    double area = 0.0;
    // Written as t + 2 < size because size - 2 would wrap round for an empty mesh.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        area += std::fabs(TriangleArea(mesh, t));
    return area;
}

bool MeshCovers(const Mesh& mesh, float x, float y)
{
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        const Vector2f* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                &mesh.vertices[mesh.indices[t + 2]]};
        // The point is inside when it lies on the same side of all three edges, whichever way the
        // triangle winds. A cross product of zero counts for both sides, so points on an edge are
        // covered.
        int positive = 0, negative = 0;
        for (int i = 0; i < 3; ++i)
        {
            const Vector2f& a = *v[i];
            const Vector2f& b = *v[(i + 1) % 3];
            const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            positive += cross >= 0.0f;
            negative += cross <= 0.0f;
        }
        if (positive == 3 || negative == 3)
            return true;
    }
    return false;
}

// Solid discs and rings plus scattered single pixels, clipped to the image. All choices are drawn
// from the caller's engine, so adding or reordering draws changes the images of every later round.
OutlineTestImage RandomBlobs(std::mt19937& random, int width, int height)
{
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    std::uniform_int_distribution<int> blobCount(1, 5);
    const int blobs = blobCount(random);
    for (int b = 0; b < blobs; ++b)
    {
        const float cx = std::uniform_real_distribution<float>(0.0f, float(width))(random);
        const float cy = std::uniform_real_distribution<float>(0.0f, float(height))(random);
        const float r = std::uniform_real_distribution<float>(1.0f, float(width) / 3.0f)(random);
        const bool ring = std::bernoulli_distribution(0.3)(random);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Measured from the pixel's centre. A ring leaves out everything nearer than half
                // the radius.
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
                if (d <= r && !(ring && d < r * 0.5f))
                    rows[y][x] = '#';
            }
    }
    // Some noise.
    for (int i = 0; i < width * height / 20; ++i)
        rows[random() % height][random() % width] = '#';
    return OutlineTestImage(rows);
}

// Whether any of the paths winds round the point.
bool PathsCover(const OutlinePaths& paths, float x, float y)
{
    for (const OutlinePath& path : paths)
    {
        const OutlineVertices& v = path.GetVertices();
        // Counts for each path by itself how often its edges pass the point, upward as +1 and
        // downward as -1. For a counterclockwise square from (0, 0) to (4, 4) and the point (2,
        // 2), the right edge rises with the point on its left and adds 1; the left edge falls but
        // has the point on the same side and adds nothing.
        int winding = 0;
        for (size_t i = 0; i < v.size(); ++i)
        {
            const OutlineVertex& a = v[i];
            const OutlineVertex& b = v[(i + 1) % v.size()];
            const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            // One end of each edge is included and the other is not, so a vertex at exactly this
            // height is counted once and horizontal edges are left out.
            if (a.y <= y && y < b.y && cross > 0.0f)
                ++winding;
            else if (b.y <= y && y < a.y && cross < 0.0f)
                --winding;
        }
        // Either direction counts, so a hole's path would cover its inside as well. The random
        // test, which uses this, asks for no holes.
        if (winding != 0)
            return true;
    }
    return false;
}

// A pixel with no other solid pixel within two pixels traces alone, too small to keep.
bool Isolated(const OutlineTestImage& image, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            // Neighbours off the image count as empty, and the range is tested before the pixel is
            // looked up.
            const int nx = x + dx, ny = y + dy;
            if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && nx < image.width && ny < image.height && image.Solid(nx, ny))
                return false;
        }
    return true;
}

// A 16 x 16 block with a 6 x 6 hole: the hole's 5 x 5 corner cells enclose a doubled area of 32.
const OutlineTestImage kFrame({
    "################",
    "################",
    "################",
    "################",
    "################",
    "#####......#####",
    "#####......#####",
    "#####......#####",
    "#####......#####",
    "#####......#####",
    "#####......#####",
    "################",
    "################",
    "################",
    "################",
    "################",
});
}

TEST(OutlineGenerator, TransparentImageGivesNoOutline)
{
    const OutlineTestImage image({"....", "...."});
    OutlineGenerator generator;
    generator.Generate(image.pixels.data(), image.width, image.height, 0.5f, 0, 1, 1, 1.0f, 1);
    EXPECT_TRUE(generator.GetPaths().empty());

    Mesh mesh;
    // Something is put in first to show that tessellating no paths leaves the caller's arrays as
    // they were.
    mesh.vertices.push_back(Vector2f(7, 7));
    mesh.indices.push_back(3);
    TessellateOutlines(generator.GetPaths(), mesh.vertices, mesh.indices);
    EXPECT_EQ(1u, mesh.vertices.size());
    EXPECT_EQ(3, mesh.indices[0]);
    // Values that the failed call must not touch.
    Rectf bounds(1, 2, 3, 4);
    EXPECT_FALSE(GetOutlinesBounds(generator.GetPaths(), bounds));
    EXPECT_EQ(Rectf(1, 2, 3, 4), bounds);
}

TEST(OutlineGenerator, HolesStayOnlyWhenAsked)
{
    struct Case
    {
        int keepHoles;
        float detail;
        size_t pathCount;
    };
    // With automatic detail the hole is too small: a quarter of the image is 64.
    const Case cases[] = {{0, 0.0f, 1}, {1, 0.0f, 2}, {2, 0.0f, 1}, {1, -1.0f, 1}};
    // Only the value 1 keeps holes; 2 acts like 0 here. The last case drops the hole because its
    // doubled area of 32 is below 16 · 16 / 4 = 64.
    for (const Case& c : cases)
    {
        OutlineGenerator generator;
        generator.Generate(kFrame.pixels.data(), kFrame.width, kFrame.height, c.detail, 0, c.keepHoles, 0, 1.0f, 1);
        ASSERT_EQ(c.pathCount, generator.GetPaths().size()) << c.keepHoles << " " << c.detail;
        // The outer outline comes first and is marked '+', the hole after it '-'.
        EXPECT_EQ('+', generator.GetPaths()[0].GetSign());
        if (c.pathCount == 2)
        {
            EXPECT_EQ('-', generator.GetPaths()[1].GetSign());
        }
    }

    // With automatic detail a hole of at least a quarter of the image stays.
    const OutlineTestImage wide({
        "##########",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "##########",
    }); // hole cells: 7 x 5, doubled area 48 of 80 / 4
    OutlineGenerator generator;
    generator.Generate(wide.pixels.data(), wide.width, wide.height, -1.0f, 0, 1, 0, 1.0f, 1);
    EXPECT_EQ(2u, generator.GetPaths().size());
}

TEST(OutlineGenerator, OutlineCoversTheSolidPixelsWithWholeCoordinatesOnTheImage)
{
    OutlineGenerator generator;
    generator.Generate(kFrame.pixels.data(), kFrame.width, kFrame.height, 0.0f, 0, 1, 0, 1.0f, 1);
    ASSERT_EQ(2u, generator.GetPaths().size());
    for (const OutlinePath& path : generator.GetPaths())
    {
        for (const OutlineVertex& v : path.GetVertices())
        {
            // Vertices end on pixel corners even after the outline has been pushed and simplified.
            EXPECT_EQ(std::floor(v.x), v.x);
            EXPECT_EQ(std::floor(v.y), v.y);
            EXPECT_GE(v.x, 0.0f);
            EXPECT_LE(v.x, 16.0f);
        }
    }

    // The outer outline is pushed off the image and clipped back to it; the hole's corner cells
    // span 6..10 and its outline is pushed 1 into the hole, which leaves 2 x 2 open.
    const Mesh mesh = Triangulate(generator);
    EXPECT_NEAR(256.0 - 4.0, MeshArea(mesh), 1e-3);
    for (int y = 0; y < kFrame.height; ++y)
        for (int x = 0; x < kFrame.width; ++x)
        {
            // Transparent pixels are not tested: an outline may take in some of them, but it must
            // not lose a solid one.
            if (kFrame.Solid(x, y))
            {
                EXPECT_TRUE(MeshCovers(mesh, float(x) + 0.5f, float(y) + 0.5f)) << x << ", " << y;
            }
        }
    // The middle of the 2 x 2 opening, which spans 7 to 9 on both axes.
    EXPECT_FALSE(MeshCovers(mesh, 8.0f, 8.0f));

    Rectf bounds;
    ASSERT_TRUE(GetOutlinesBounds(generator.GetPaths(), bounds));
    EXPECT_EQ(Rectf(0, 0, 16, 16), bounds);
}

TEST(OutlineGenerator, TessellatedVerticesAreShared)
{
    // Two blocks whose outlines, pushed out by 1, meet along x = 5.
    const OutlineTestImage image({
        "####..####",
        "####..####",
        "####..####",
        "####..####",
    });
    OutlineGenerator generator;
    generator.Generate(image.pixels.data(), image.width, image.height, 0.0f, 0, 1, 0, 1.0f, 1);
    ASSERT_EQ(2u, generator.GetPaths().size());
    const Mesh mesh = Triangulate(generator);
    // A set of positions is smaller than the vertex list as soon as one position occurs twice.
    std::set<std::pair<float, float>> distinct;
    for (const Vector2f& v : mesh.vertices)
        distinct.emplace(v.x, v.y);
    EXPECT_EQ(distinct.size(), mesh.vertices.size());
    // Both outlines have corners at (5, 0) and (5, 4), and each must appear in the mesh a single
    // time.
    EXPECT_EQ(1u, distinct.count({5.0f, 0.0f}));
    EXPECT_EQ(1u, distinct.count({5.0f, 4.0f}));
    for (const int index : mesh.indices)
    {
        ASSERT_LT(size_t(index), mesh.vertices.size());
    }
    // The blocks grow from 4 to 5 wide on their inner sides and are clipped on the others: two
    // rectangles of 5 x 4.
    EXPECT_NEAR(40.0, MeshArea(mesh), 1e-3);
}

TEST(OutlineGenerator, AutomaticDetailComesFromAreaPerTriangle)
{
    OutlineGenerator generator;
    generator.Generate(kFrame.pixels.data(), kFrame.width, kFrame.height, 0.0f, 0, 1, 0, 1.0f, 1);
    const OutlinePaths& paths = generator.GetPaths();
    ASSERT_EQ(2u, paths.size());
    const float triangles = float(paths[0].GetVertices().size() - 2 + 2);
    // Detail is one minus the product of the two numbers divided by the triangle count; with four
    // triangles it would be 1 - 0.1 / 4 = 0.975.
    EXPECT_FLOAT_EQ(1.0f - 0.001f * 100.0f / triangles, CalculateAutoDetail(paths, 0.001f, 100.0f));
    // The result is held to 0..1, which the two huge values test from either side. Without paths
    // there are no triangles to divide by, and the answer is 0.
    EXPECT_EQ(0.0f, CalculateAutoDetail(paths, 1.0f, 1e6f));
    EXPECT_EQ(1.0f, CalculateAutoDetail(paths, 1.0f, -1e6f));
    EXPECT_EQ(0.0f, CalculateAutoDetail(OutlinePaths(), 1.0f, 0.0f));
}

TEST(OutlineGenerator, RandomImagesGiveOutlinesThatCoverEverySolidPixel)
{
    // A fixed seed repeats the run. The distributions in RandomBlobs may still turn the same
    // engine values into different images with another standard library.
    std::mt19937 random(1234);
    for (int round = 0; round < 60; ++round)
    {
        const int width = 8 + int(random() % 40), height = 8 + int(random() % 40);
        const OutlineTestImage image = RandomBlobs(random, width, height);
        // Every third round uses automatic detail, the others a step of 0.01 between 0 and 1.
        // Extrusion is on in every fourth, so both meet in every twelfth.
        const float detail = round % 3 == 0 ? -1.0f : float(random() % 101) / 100.0f;
        const int extrude = round % 4 == 0 ? 1 + int(random() % 3) : 0;
        OutlineGenerator generator;
        generator.Generate(image.pixels.data(), width, height, detail, 0, 0, extrude, 1.0f, 1);
        for (const OutlinePath& path : generator.GetPaths())
        {
            // Holes are turned off in the call above, so every path is an outer one.
            EXPECT_EQ('+', path.GetSign());
            EXPECT_GE(path.GetVertices().size(), 3u);
            for (const OutlineVertex& v : path.GetVertices())
            {
                EXPECT_GE(v.x, 0.0f);
                EXPECT_LE(v.x, float(width));
                EXPECT_GE(v.y, 0.0f);
                EXPECT_LE(v.y, float(height));
            }
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Without extrusion an isolated pixel may be dropped and is excused; with it,
                // every solid pixel has to be covered.
                if (image.Solid(x, y) && (extrude != 0 || !Isolated(image, x, y)))
                {
                    ASSERT_TRUE(PathsCover(generator.GetPaths(), float(x) + 0.5f, float(y) + 0.5f))
                        << "round " << round << " pixel " << x << ", " << y;
                }
            }

        // The mesh has whole-number vertices and valid triangles.
        const Mesh mesh = Triangulate(generator);
        EXPECT_EQ(0u, mesh.indices.size() % 3);
        // Triangles must be present exactly when there are paths.
        EXPECT_EQ(generator.GetPaths().empty(), mesh.indices.empty());
        for (const int index : mesh.indices)
        {
            ASSERT_LT(size_t(index), mesh.vertices.size());
        }
        for (const Vector2f& v : mesh.vertices)
        {
            // Also holds where paths touch or overlap and the tessellator has to add vertices of
            // its own.
            EXPECT_EQ(std::floor(v.x), v.x);
            EXPECT_EQ(std::floor(v.y), v.y);
        }
    }
}
