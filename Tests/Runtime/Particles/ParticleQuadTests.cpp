/*
 * Checks the quad vertices, sort orders and float conversions behind particle drawing, without
 * running a particle system. QuadFixture owns a few particles with simple values, and its Generate
 * first computes the quad parameters and then writes four vertices for each particle. SortFixture
 * builds on it with scrambled depths and ages, which the sort tests reorder in place and then
 * compare neighbour by neighbour. The matrices passed in are identity, so a particle's position is
 * also its place relative to the view, with depth along -z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Particles/ParticleConversions.h"
#include "Runtime/Particles/Rendering/ParticleDraw.h"
#include "Runtime/Particles/Rendering/ParticleQuads.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/Data/ParticleArrays.h"

namespace
{
// Particles at the given positions with size 1, rotation 0, white, no velocity.
struct QuadFixture
{
    // The arrays are filled before renderData takes raw pointers into colors and sizes. Tests may
    // change elements afterwards, but resizing either vector would leave those pointers dangling,
    // and a copied fixture would still point into the one it was copied from.
    explicit QuadFixture(const std::vector<Vector3f>& positions)
    {
        const size_t n = positions.size();
        particles.resize(n);
        colors.assign(n, ColorRGBA32(255, 255, 255, 255));
        sizes.assign(n, 1.0f);
        frames.assign(n, 0.0f);
        for (size_t i = 0; i < n; ++i)
        {
            particles.position[i] = positions[i];
            particles.velocity[i] = Vector3f::zero;
            particles.moduleVelocity[i] = Vector3f::zero;
            particles.rotation[i] = 0.0f;
            particles.size[i] = 1.0f;
            particles.color[i] = colors[i];
            particles.seed[i] = static_cast<uint32_t>(i);
            particles.lifetime[i] = 1.0f;
            particles.startLifetime[i] = 1.0f;
        }
        renderData.color = colors.data();
        renderData.size = sizes.data();
        renderData.count = n;
    }

    // The quads with the view at the origin looking down -z and the given settings.
    std::vector<ParticleQuadVertex> Generate(const ParticleQuadSettings& settings, const ParticleViewInfo& view, int tilesX = 1,
                                             int tilesY = 1, bool withFrames = false)
    {
        // The sheet frames are handed over only on request, and the same flag goes to
        // ComputeQuadParams, so the parameters and the render data agree on whether a sheet is
        // used.
        renderData.sheetFrame = withFrames ? frames.data() : nullptr;
        Matrix4x4f identity;
        identity.SetIdentity();
        const ParticleQuadParams params = ComputeQuadParams(settings, identity, identity, view, tilesX, tilesY, withFrames);
        // Particle i owns vertices 4i to 4i + 3, which is why the tests find the second particle
        // at index 4.
        std::vector<ParticleQuadVertex> out(4 * particles.count());
        GenerateParticleQuads(params, particles, renderData, 0, particles.count(), out.data());
        return out;
    }

    ParticleArrays particles;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    std::vector<float> frames;
    ParticleRenderData renderData;
};

// A wide view: no size limit reached at the depths used.
ParticleViewInfo WideView()
{
    ParticleViewInfo view;
    // Judging by the size limit test, the width applies at the far clip: at depth 5 this view is
    // 1000 x 5 / 100 = 50 wide, against particles of size 1.
    view.viewWidth = 1000.0f;
    view.farClip = 100.0f;
    return view;
}

// Compares each component on its own with an absolute tolerance, so a failure names the axis that
// is off.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// With size 1 the corners lie half a unit from the centre (1, 2): x runs from 0.5 to 1.5 and y
// from 1.5 to 2.5. The order top left, top right, bottom right, bottom left is what the other
// tests index by.
TEST(ParticleQuadTest, ABillboardIsTheSquareAroundItsCentreFromTopLeftClockwise)
{
    QuadFixture fixture({Vector3f(1, 2, -5)});
    const std::vector<ParticleQuadVertex> quad = fixture.Generate(ParticleQuadSettings(), WideView());
    ExpectNear(Vector3f(0.5f, 2.5f, -5), quad[0].position);
    ExpectNear(Vector3f(1.5f, 2.5f, -5), quad[1].position);
    ExpectNear(Vector3f(1.5f, 1.5f, -5), quad[2].position);
    ExpectNear(Vector3f(0.5f, 1.5f, -5), quad[3].position);
    // Without a sheet the whole texture, the size in the tangent's third component.
    EXPECT_EQ(0.0f, quad[0].uv.x);
    EXPECT_EQ(1.0f, quad[0].uv.y);
    EXPECT_EQ(1.0f, quad[2].uv.x);
    EXPECT_EQ(0.0f, quad[2].uv.y);
    // This component changes its meaning with the sheet: without one it is the particle's size,
    // with one it is the blend towards the next frame.
    EXPECT_EQ(1.0f, quad[0].tangent.z);
    EXPECT_EQ(0.0f, quad[0].tangent.w);
}

TEST(ParticleQuadTest, ARotatedBillboardTurnsClockwiseAsSeen)
{
    QuadFixture fixture({Vector3f(0, 0, -5)});
    // The angle is in radians; this is a quarter turn.
    fixture.particles.rotation[0] = 1.5707964f;
    const std::vector<ParticleQuadVertex> quad = fixture.Generate(ParticleQuadSettings(), WideView());
    // A quarter turn clockwise brings the top-left corner to the top right.
    ExpectNear(Vector3f(0.5f, 0.5f, -5), quad[0].position);
}

// A blend of 1 gives all four vertices the direction back to the camera, +z here. A blend of 0
// gives each vertex the unit direction from the centre to its corner, so opposite corners have
// opposite normals.
TEST(ParticleQuadTest, NormalsFaceTheCameraAtFullBlendAndFollowTheCornersAtNone)
{
    QuadFixture fixture({Vector3f(0, 0, -5)});
    ParticleQuadSettings settings;
    settings.normalDirection = 1.0f;
    for (const ParticleQuadVertex& vertex : fixture.Generate(settings, WideView()))
        ExpectNear(Vector3f(0, 0, 1), vertex.normal);
    settings.normalDirection = 0.0f;
    const std::vector<ParticleQuadVertex> quad = fixture.Generate(settings, WideView());
    ExpectNear(Vector3f(-0.70710677f, 0.70710677f, 0), quad[0].normal);
    ExpectNear(Vector3f(0.70710677f, -0.70710677f, 0), quad[2].normal);
}

// A frame is a fraction of the whole sheet: 0.5 of 4 x 2 tiles is 0.5 x 8 = 4. Tiles count from
// the top left while v grows upwards, so row 1 of two rows covers v from 0 to 0.5.
TEST(ParticleQuadTest, SheetFramesPickTheirTileAndTheNextFrameDoesNotWrap)
{
    const struct
    {
        int tilesX, tilesY;
        float frame;
        float uMin, uMax, vMin, vMax;
        // For a single tile, frame 0.999 is tile 0 with 0.999 left as blend. The next tile is
        // number 1, in row 1, whose lower edge is at v = -1 because nothing wraps it back to the
        // top.
        float nextVMin, blend;
    } cases[] = {
        // Frame 4 of a 4 x 2 sheet: row 1, column 0.
        {4, 2, 0.5f, 0.0f, 0.25f, 0.0f, 0.5f, 0.0f, 0.0f},
        // The only frame of 1 x 1; the next frame lies below the sheet.
        {1, 1, 0.999f, 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 0.999f},
        // Frame 0 is the top-left tile.
        {2, 2, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        QuadFixture fixture({Vector3f(0, 0, -5)});
        fixture.frames[0] = c.frame;
        const std::vector<ParticleQuadVertex> quad = fixture.Generate(ParticleQuadSettings(), WideView(), c.tilesX, c.tilesY, true);
        EXPECT_FLOAT_EQ(c.uMin, quad[0].uv.x) << c.frame;
        EXPECT_FLOAT_EQ(c.vMax, quad[0].uv.y) << c.frame;
        EXPECT_FLOAT_EQ(c.uMax, quad[2].uv.x) << c.frame;
        EXPECT_FLOAT_EQ(c.vMin, quad[2].uv.y) << c.frame;
        // The first two tangent components carry the texture coordinates of the next frame, corner
        // for corner like uv.
        EXPECT_FLOAT_EQ(c.nextVMin, quad[2].tangent.y) << c.frame;
        EXPECT_NEAR(c.blend, quad[0].tangent.z, 1e-4f) << c.frame;
    }
}

TEST(ParticleQuadTest, TheSizeLimitIsAShareOfTheViewWidthAtTheParticlesDepth)
{
    QuadFixture fixture({Vector3f(0, 0, -10), Vector3f(0, 0, -40)});
    // Only the render data's sizes change while particles.size stays 1. The widths expected below
    // therefore also show that the quads take their size from the render data.
    fixture.sizes[0] = fixture.sizes[1] = 1000.0f;
    ParticleViewInfo view;
    view.viewWidth = 200.0f;
    view.farClip = 100.0f;
    ParticleQuadSettings settings;
    settings.maxParticleSize = 0.5f;
    std::vector<ParticleQuadVertex> quads = fixture.Generate(settings, view);
    // The view is 20 wide at depth 10 and 80 at depth 40.
    EXPECT_FLOAT_EQ(10.0f, quads[1].position.x - quads[0].position.x);
    EXPECT_FLOAT_EQ(40.0f, quads[5].position.x - quads[4].position.x);

    // An orthographic view is equally wide at every depth, so both particles get the same limit,
    // 200 x 0.5 = 100.
    view.orthographic = true;
    quads = fixture.Generate(settings, view);
    EXPECT_FLOAT_EQ(100.0f, quads[1].position.x - quads[0].position.x);
    EXPECT_FLOAT_EQ(100.0f, quads[5].position.x - quads[4].position.x);
}

// Here the edge from vertex 0 to vertex 1 runs along the velocity and the edge from 0 to 3 across
// it. Without velocity there is no direction to stretch in, so the length is zero even though the
// length scale is 2.
TEST(ParticleQuadTest, AStretchedParticleReachesBackAlongItsVelocityAndVanishesAtRest)
{
    QuadFixture fixture({Vector3f(0, 0, -5)});
    ParticleQuadSettings settings;
    settings.renderMode = kParticleRenderStretched;
    settings.lengthScale = 2.0f;
    settings.velocityScale = 0.5f;
    std::vector<ParticleQuadVertex> quad = fixture.Generate(settings, WideView());
    ExpectNear(quad[0].position, quad[1].position);
    ExpectNear(quad[3].position, quad[2].position);

    fixture.particles.velocity[0] = Vector3f(0, 2, 0);
    quad = fixture.Generate(settings, WideView());
    // Length: speed 2 x 0.5 + size 1 x 2 = 3, from the head down to the tail.
    EXPECT_NEAR(3.0f, Magnitude(quad[0].position - quad[1].position), 1e-5f);
    // The velocity points up, so a negative difference shows that vertex 0 is the head and the
    // quad trails behind it.
    EXPECT_NEAR(-3.0f, quad[1].position.y - quad[0].position.y, 1e-5f);
    EXPECT_NEAR(1.0f, Magnitude(quad[0].position - quad[3].position), 1e-5f);

    // A camera moving with the particle leaves it unstretched.
    settings.cameraVelocityScale = 1.0f;
    // The camera's scaled velocity is subtracted first: 2 - 1 x 2 = 0, the same as a particle at
    // rest.
    ParticleViewInfo moving = WideView();
    moving.velocity = Vector3f(0, 2, 0);
    quad = fixture.Generate(settings, moving);
    ExpectNear(quad[0].position, quad[1].position);
}

TEST(ParticleQuadTest, HorizontalQuadsLieInTheWorldsGroundPlane)
{
    QuadFixture fixture({Vector3f(0, 0, -5)});
    ParticleQuadSettings settings;
    settings.renderMode = kParticleRenderHorizontal;
    const std::vector<ParticleQuadVertex> quad = fixture.Generate(settings, WideView());
    for (const ParticleQuadVertex& vertex : quad)
    {
        EXPECT_NEAR(0.0f, vertex.position.y, 1e-6f);
        // The corners are 0.5 from the centre, so the side is about 0.707 for size 1, smaller than
        // a billboard's, whose corners are 0.707 away.
        EXPECT_NEAR(0.5f, Magnitude(vertex.position - Vector3f(0, 0, -5)), 1e-5f);
    }
}

// Converting a float outside the target's range, or NaN, with a plain cast is undefined in C++.
// The products here are 2.4e9 in magnitude, beyond an int. Values in range are cut towards zero,
// so -3.9 gives -3.
TEST(ParticleConversionTest, FloatsSaturateAtTheIntegerLimitsAndNaNGivesZero)
{
    EXPECT_EQ(0, SaturatingTruncate<int>(NAN));
    EXPECT_EQ(2147483647, SaturatingTruncate<int>(60000.0f * 40000.0f));
    EXPECT_EQ(-2147483647 - 1, SaturatingTruncate<int>(-60000.0f * 40000.0f));
    EXPECT_EQ(-3, SaturatingTruncate<int>(-3.9f));
    EXPECT_EQ(0u, SaturatingTruncate<uint32_t>(-1.0f));
    EXPECT_EQ(4u, SaturatingTruncate<uint32_t>(4.5f));
}

// Particles along -z at depths 1..n with ages from the given lifetimes.
struct SortFixture : QuadFixture
{
    // The steps 7 and 13 share no factor with the counts used, so each age and each depth occurs
    // once and the sorts have no ties. For n = 5 the depths are 1, 4, 2, 5, 3.
    explicit SortFixture(size_t n) : QuadFixture(Positions(n))
    {
        for (size_t i = 0; i < n; ++i)
            particles.lifetime[i] = 0.5f + 0.001f * static_cast<float>((i * 7) % n);
    }
    // Static because it runs to supply the base constructor's argument, before any part of the
    // fixture exists.
    static std::vector<Vector3f> Positions(size_t n)
    {
        std::vector<Vector3f> positions;
        for (size_t i = 0; i < n; ++i)
            positions.emplace_back(0.0f, 0.0f, -1.0f - static_cast<float>((i * 13) % n));
        return positions;
    }
    // The lifetime is the time remaining, so what has been used up of the start lifetime is the
    // age.
    float Age(size_t i) const { return particles.startLifetime[i] - particles.lifetime[i]; }
};

// The farthest particle has the smallest z, so depth order means rising z. Each mode gets a fresh
// fixture because sorting changes the arrays and would hand the next mode ordered input.
TEST(ParticleSortTest, EachModeOrdersTheArraysInPlace)
{
    Matrix4x4f view;
    view.SetIdentity();
    for (const size_t n : {size_t(5), size_t(248), size_t(600)})
    {
        SortFixture depth(n);
        SortParticles(view, depth.particles, kParticleSortByDepth, nullptr);
        for (size_t i = 1; i < n; ++i)
            ASSERT_LE(depth.particles.position[i - 1].z, depth.particles.position[i].z) << n << " farthest first";

        SortFixture oldest(n);
        SortParticles(view, oldest.particles, kParticleSortOldestLast, nullptr);
        for (size_t i = 1; i < n; ++i)
            ASSERT_LE(oldest.Age(i - 1), oldest.Age(i)) << n << " oldest last";

        SortFixture youngest(n);
        SortParticles(view, youngest.particles, kParticleSortYoungestLast, nullptr);
        for (size_t i = 1; i < n; ++i)
            ASSERT_GE(youngest.Age(i - 1), youngest.Age(i)) << n << " youngest last";
    }
}

TEST(ParticleSortTest, NoneAndUnknownModesKeepTheOrderAndRenderDataMovesAlong)
{
    Matrix4x4f view;
    view.SetIdentity();
    for (const ParticleSortMode mode : {kParticleSortNone, static_cast<ParticleSortMode>(4), static_cast<ParticleSortMode>(-1)})
    {
        SortFixture fixture(10);
        const std::vector<Vector3f> before(fixture.particles.position.begin(), fixture.particles.position.end());
        SortParticles(view, fixture.particles, mode, nullptr);
        EXPECT_EQ(before, std::vector<Vector3f>(fixture.particles.position.begin(), fixture.particles.position.end())) << mode;
    }
    // Each size is set to its particle's z as a mark. If the sort moved the particles but not the
    // render data, the marks would no longer match; equality is exact because values are moved,
    // not computed.
    SortFixture fixture(300);
    for (size_t i = 0; i < 300; ++i)
        fixture.sizes[i] = fixture.particles.position[i].z;
    SortParticles(view, fixture.particles, kParticleSortByDepth, &fixture.renderData);
    for (size_t i = 0; i < 300; ++i)
        ASSERT_EQ(fixture.particles.position[i].z, fixture.sizes[i]);
}
}
