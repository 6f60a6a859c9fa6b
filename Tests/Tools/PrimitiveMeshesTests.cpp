/*
 * Checks the shapes the data builder makes: their counts, winding, normals, tangents and sizes,
 * and how the light volumes fit the space they stand for. One parameterized test runs over a table
 * that pairs each maker function with its expected counts, and plain tests cover what holds only
 * for certain shapes. Each test calls the makers itself, so no geometry is shared between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "Tools/DataBuilder/PrimitiveMeshes.h"

namespace
{
struct Primitive
{
    const char* name;
    PrimitiveGeometry (*make)();
    size_t vertices;
    // Counts triangles, not indices: the Cube's 12 stand for 36 entries in the index list.
    size_t triangles;
};

// Parameters print as their names, so test names stay the same from run to run.
void PrintTo(const Primitive& value, std::ostream* out)
{
    *out << value.name;
}

class PrimitiveMeshes : public testing::TestWithParam<Primitive>
{
};

TEST_P(PrimitiveMeshes, HaveTheStatedCountsAndOutwardFacingTriangles)
{
    const PrimitiveGeometry geometry = GetParam().make();
    ASSERT_EQ(geometry.positions.size(), GetParam().vertices);
    ASSERT_EQ(geometry.normals.size(), GetParam().vertices);
    ASSERT_EQ(geometry.uv.size(), GetParam().vertices);
    ASSERT_EQ(geometry.triangles.size(), GetParam().triangles * 3);
    for (size_t t = 0; t < geometry.triangles.size(); t += 3)
    {
        const uint32_t a = geometry.triangles[t];
        const uint32_t b = geometry.triangles[t + 1];
        const uint32_t c = geometry.triangles[t + 2];
        // This has to stop the test on failure, because the next lines use the three indices to
        // read positions and normals.
        ASSERT_LT(std::max({a, b, c}), geometry.positions.size());
        // The cross product is zero when corners coincide or lie on one line. Its direction
        // follows the order a, b, c, so swapping two corners turns it round.
        const Vector3f face = Cross(geometry.positions[b] - geometry.positions[a], geometry.positions[c] - geometry.positions[a]);
        ASSERT_GT(SqrMagnitude(face), 0.0f) << "triangle " << t / 3 << " is degenerate";
        // The summed corner normals stand for the outward direction, which also works for flat
        // shapes with no inside. Only the sign of the dot product counts, so nothing is
        // normalized.
        const Vector3f normals = geometry.normals[a] + geometry.normals[b] + geometry.normals[c];
        EXPECT_GT(Dot(face, normals), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
    const std::vector<Vector4f> tangents = ComputeTangents(geometry);
    ASSERT_EQ(tangents.size(), geometry.positions.size());
    for (size_t v = 0; v < tangents.size(); ++v)
    {
        const Vector3f tangent(tangents[v].x, tangents[v].y, tangents[v].z);
        EXPECT_NEAR(Magnitude(geometry.normals[v]), 1.0f, 1e-5f) << v;
        EXPECT_NEAR(Magnitude(tangent), 1.0f, 1e-5f) << v;
        EXPECT_NEAR(Dot(tangent, geometry.normals[v]), 0.0f, 1e-5f) << v;
        // The w part carries just a sign, 1 or -1, so it is compared exactly while the lengths
        // above get a tolerance.
        EXPECT_EQ(std::fabs(tangents[v].w), 1.0f) << v;
    }
}

// The counts show how far corners are shared. The Icosahedron has 60 vertices for 20 triangles,
// three for each, while the Icosphere's 162 serve 320 triangles and so must be shared. The names
// at the end become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(DataBuilder, PrimitiveMeshes,
                         testing::Values(Primitive{"Cube", &MakeCube, 24, 12}, Primitive{"Sphere", &MakeSphere, 425, 720},
                                         Primitive{"Capsule", &MakeCapsule, 450, 768},
                                         Primitive{"Cylinder", &MakeCylinder, 84, 80},
                                         Primitive{"Plane", &MakePlane, 121, 200}, Primitive{"Quad", &MakeQuad, 4, 2},
                                         Primitive{"Icosahedron", &MakeIcosahedron, 60, 20},
                                         Primitive{"Icosphere", &MakeIcosphere, 162, 320},
                                         Primitive{"Pyramid", &MakePyramid, 16, 6}),
                         [](const testing::TestParamInfo<Primitive>& info) { return std::string(info.param.name); });

TEST(PrimitiveMeshes, ShapesHaveTheirStatedSizes)
{
    const auto extent = [](const PrimitiveGeometry& geometry) {
        // The bounds start inside out, so the first vertex replaces both.
        Vector3f low(1e9f, 1e9f, 1e9f);
        Vector3f high(-1e9f, -1e9f, -1e9f);
        for (const Vector3f& p : geometry.positions)
        {
            low = Min(low, p);
            high = Max(high, p);
        }
        return high - low;
    };
    // The limit is on the squared distance: 1e-8 allows a distance of 1e-4.
    const auto near = [](const Vector3f& a, const Vector3f& b) { return SqrMagnitude(a - b) < 1e-8f; };
    EXPECT_TRUE(near(extent(MakeCube()), Vector3f(1, 1, 1)));
    EXPECT_TRUE(near(extent(MakeSphere()), Vector3f(1, 1, 1)));
    EXPECT_TRUE(near(extent(MakeCapsule()), Vector3f(1, 2, 1)));
    EXPECT_TRUE(near(extent(MakeCylinder()), Vector3f(1, 2, 1)));
    EXPECT_TRUE(near(extent(MakePlane()), Vector3f(10, 0, 10)));
    EXPECT_TRUE(near(extent(MakeQuad()), Vector3f(1, 1, 0)));
    EXPECT_TRUE(near(extent(MakePyramid()), Vector3f(2, 2, 1)));
}

// Every face plane of a light volume lies at distance 1 or more from the origin, so the volume
// scaled by a light's range covers the light's sphere, and the faces nearest the sphere touch it.
TEST(PrimitiveMeshes, SphereLightVolumesEncloseTheUnitSphere)
{
    for (const auto make : {&MakeIcosahedron, &MakeIcosphere})
    {
        const PrimitiveGeometry geometry = make();
        float nearest = 1e9f;
        for (size_t t = 0; t < geometry.triangles.size(); t += 3)
        {
            const Vector3f& a = geometry.positions[geometry.triangles[t]];
            const Vector3f& b = geometry.positions[geometry.triangles[t + 1]];
            const Vector3f& c = geometry.positions[geometry.triangles[t + 2]];
            // The unit normal dotted with any corner of the face gives the distance of its plane
            // from the origin, so a serves as well as b or c. The distance is signed: a face in
            // the plane x = 1 gives 1 when wound outwards and -1 when wound inwards, which would
            // fail the check below.
            nearest = std::min(nearest, Dot(Normalize(Cross(b - a, c - a)), a));
        }
        EXPECT_NEAR(nearest, 1.0f, 1e-4f);
    }
}

TEST(PrimitiveMeshes, ThePyramidIsASpotConeFromTheOriginAlongZ)
{
    const PrimitiveGeometry pyramid = MakePyramid();
    Vector3f low(1e9f, 1e9f, 1e9f);
    Vector3f high(-1e9f, -1e9f, -1e9f);
    for (const Vector3f& p : pyramid.positions)
    {
        low = Min(low, p);
        high = Max(high, p);
        // Inside the cone |x|, |y| <= z.
        EXPECT_LE(std::fabs(p.x), p.z + 1e-6f);
        EXPECT_LE(std::fabs(p.y), p.z + 1e-6f);
    }
    // Together with the cone check these bounds fix the shape. A vertex at z = 0 can only lie at
    // the origin, and one that reaches 1 or -1 in x or y must lie at z = 1.
    EXPECT_TRUE(SqrMagnitude(low - Vector3f(-1, -1, 0)) < 1e-8f);
    EXPECT_TRUE(SqrMagnitude(high - Vector3f(1, 1, 1)) < 1e-8f);
}
}
