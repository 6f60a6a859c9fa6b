/*
 * Checks how a polygon collider turns its paths into Box2D fixtures. The paths are decomposed into
 * convex pieces; the tests then count these, sum their areas and probe points, since the exact cut
 * is not laid down. Further tests cover fitting to a sprite, outlines that give no fixture, and
 * the serialized form.
 */
#include "Physics2DFixture.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <vector>

#include "Runtime/Filters/SpriteRenderer.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
class PolygonCollider2DTest : public Physics2DFixture
{
protected:
    // The scale is set before the collider is added, so its first fixtures are already made with
    // it. A scale of 0 on one axis gives a flattened outline.
    PolygonCollider2D& MakePolygon(const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
    {
        Tamso::GameObject& object = MakeGameObject("Polygon");
        TransformOf(object).SetLocalScale(scale);
        return AddComponent<PolygonCollider2D>(object);
    }
    // The cast holds only for polygon fixtures, and index has to be below the shape count; neither
    // is checked.
    static const b2PolygonShape& Piece(const Collider2D& collider, int index)
    {
        return *static_cast<const b2PolygonShape*>(collider.GetFixtures()[index]->GetShape());
    }
    // Adds up each piece's area by the shoelace formula. The modulo joins the last corner to the
    // first. Box2D keeps a polygon's corners counter-clockwise, so each piece counts as positive:
    // the unit square's cross products are 0, 1, 1 and 0, and half their sum is 1. Overlapping
    // pieces would make the total too large, gaps too small.
    static float TotalArea(const Collider2D& collider)
    {
        float total = 0.0f;
        for (int i = 0; i < static_cast<int>(collider.GetFixtures().size()); ++i)
        {
            const b2PolygonShape& shape = Piece(collider, i);
            for (int v = 0; v < shape.m_count; ++v)
            {
                const b2Vec2& a = shape.m_vertices[v];
                const b2Vec2& b = shape.m_vertices[(v + 1) % shape.m_count];
                total += 0.5f * (a.x * b.y - a.y * b.x);
            }
        }
        return total;
    }
};

TEST_F(PolygonCollider2DTest, ANewPolygonIsTheUnitPentagon)
{
    PolygonCollider2D& polygon = MakePolygon();
    ASSERT_EQ(polygon.GetPolygon().GetPathCount(), 1);
    const Polygon2D::Path& path = polygon.GetPolygon().GetPath(0);
    // Five points on the unit circle, starting at the top and going clockwise by 72 degrees: sin
    // 72° = 0.951 and cos 72° = 0.309 give the second one.
    const Vector2f expected[] = {Vector2f(0.0f, 1.0f), Vector2f(0.9510565f, 0.309017f), Vector2f(0.5877853f, -0.809017f),
                                 Vector2f(-0.5877853f, -0.809017f), Vector2f(-0.9510565f, 0.309017f)};
    ASSERT_EQ(path.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(path[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(path[i].y, expected[i].y, 1e-6f) << i;
    }
    EXPECT_EQ(polygon.GetShapeCount(), 1);
}

// Fitting traces the sprite of the object's sprite renderer; a sprite with nothing to trace falls
// back to the pentagon fitted to the bounds.
TEST_F(PolygonCollider2DTest, FittingTakesTheSpritesOutlineBeforeThePentagon)
{
    struct Case
    {
        uint8_t alpha;
        bool traced;
    };
    for (const Case c : {Case{255, true}, Case{0, false}})
    {
        Texture2D* const texture = &MakeObject<Texture2D>();
        texture->AllocateImage(64, 64, kTexFormatRGBA32, 0, 1);
        std::vector<ColorRGBA32> pixels(64 * 64, ColorRGBA32(0, 0, 0, 0));
        // Texels 16 to 47 on both axes form a centred square of 32 by 32. With alpha 0 it is as
        // transparent as the rest, which leaves nothing to trace.
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x)
                pixels[static_cast<size_t>(y) * 64 + x] = ColorRGBA32(255, 255, 255, c.alpha);
        texture->SetPixels32(0, pixels.data(), 64 * 64);
        Sprite& sprite = MakeObject<Sprite>();
        // At 64 pixels per unit with the pivot in the middle, texel edge 16 lies at 16/64 - 0.5 =
        // -0.25 and edge 48 at 0.25.
        sprite.Initialize(texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 64.0f, 0, kSpriteMeshTypeFullRect);
        Tamso::GameObject& object = MakeGameObject("Sprite");
        // The renderer needs its sprite before ResetFromContext, which looks for it on the same
        // object.
        AddComponent<SpriteRenderer>(object).SetSprite(PPtr<Sprite>(&sprite));
        PolygonCollider2D& polygon = AddComponent<PolygonCollider2D>(object);
        polygon.ResetFromContext();
        ASSERT_GE(polygon.GetPolygon().GetPathCount(), 1) << int(c.alpha);
        const Polygon2D::Path& path = polygon.GetPolygon().GetPath(0);
        if (!c.traced)
        {
            EXPECT_EQ(path.size(), 5u);
            continue;
        }
        // The opaque square spans -0.25 .. 0.25 in sprite units.
        for (const Vector2f& point : path)
        {
            // The margin of 0.05 is about three texels, room for an outline that runs slightly
            // outside the square. A pentagon fitted to the whole one-unit sprite would go beyond
            // it.
            EXPECT_LE(std::fabs(point.x), 0.3f);
            EXPECT_LE(std::fabs(point.y), 0.3f);
        }
    }
}

TEST_F(PolygonCollider2DTest, ASquareWithASquareHoleCoversOnlyTheRing)
{
    PolygonCollider2D& polygon = MakePolygon();
    const Vector2f outer[] = {Vector2f(-2.0f, -2.0f), Vector2f(2.0f, -2.0f), Vector2f(2.0f, 2.0f), Vector2f(-2.0f, 2.0f)};
    const Vector2f inner[] = {Vector2f(-1.0f, -1.0f), Vector2f(1.0f, -1.0f), Vector2f(1.0f, 1.0f), Vector2f(-1.0f, 1.0f)};
    // The count comes first, so that path 1 exists when it is set.
    polygon.SetPathCount(2);
    polygon.SetPath(0, outer, 4);
    polygon.SetPath(1, inner, 4);
    ASSERT_GT(polygon.GetShapeCount(), 1);
    // The outer square covers 4 * 4 and the hole 2 * 2, which leaves 12. Both paths wind the same
    // way, so the hole follows from the nesting and not from the direction.
    EXPECT_NEAR(TotalArea(polygon), 16.0f - 4.0f, 1e-3f);
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(0.0f, 0.0f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(1.5f, 0.0f)));
}

TEST_F(PolygonCollider2DTest, AConcaveOutlineBecomesSeveralSmallConvexPieces)
{
    PolygonCollider2D& polygon = MakePolygon();
    // A plus sign: twelve corners, area 5.
    const Vector2f plus[] = {Vector2f(-0.5f, 1.5f), Vector2f(0.5f, 1.5f),   Vector2f(0.5f, 0.5f),   Vector2f(1.5f, 0.5f),
                             Vector2f(1.5f, -0.5f), Vector2f(0.5f, -0.5f),  Vector2f(0.5f, -1.5f),  Vector2f(-0.5f, -1.5f),
                             Vector2f(-0.5f, -0.5f), Vector2f(-1.5f, -0.5f), Vector2f(-1.5f, 0.5f), Vector2f(-0.5f, 0.5f)};
    polygon.SetPoints(plus, 12);
    ASSERT_GT(polygon.GetShapeCount(), 1);
    // Box2D polygons hold at most 8 corners by default, so the decomposition has to keep each
    // piece within that.
    for (int i = 0; i < polygon.GetShapeCount(); ++i)
        EXPECT_LE(Piece(polygon, i).m_count, 8);
    EXPECT_NEAR(TotalArea(polygon), 5.0f, 1e-4f);
    // The decomposition works on the side: the collider still holds the twelve points it was
    // given.
    EXPECT_EQ(polygon.GetPolygon().GetTotalPointCount(), 12);
}

TEST_F(PolygonCollider2DTest, OnlyTheFirstPathIsTestedBeforeDecomposition)
{
    PolygonCollider2D& polygon = MakePolygon();
    // Two points enclose nothing, while the second path is a regular ten-sided outline of radius
    // 3. The count of 0 shows that a first path that is too short stops the whole collider.
    const Vector2f two[] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f)};
    Vector2f ten[10];
    for (int i = 0; i < 10; ++i)
        ten[i] = Vector2f(std::sin(i * 0.6283185f) * 3.0f, std::cos(i * 0.6283185f) * 3.0f);
    polygon.SetPathCount(2);
    polygon.SetPath(0, two, 2);
    polygon.SetPath(1, ten, 10);
    EXPECT_EQ(polygon.GetShapeCount(), 0);
}

TEST_F(PolygonCollider2DTest, DegenerateOutlinesGiveNoFixture)
{
    PolygonCollider2D& collinear = MakePolygon();
    const Vector2f line[] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(2.0f, 0.0f)};
    collinear.SetPoints(line, 3);
    EXPECT_EQ(collinear.GetShapeCount(), 0);

    // Scaled by 0 along x, the default pentagon collapses onto a vertical line and has no area.
    PolygonCollider2D& flattened = MakePolygon(Vector3f(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(flattened.GetShapeCount(), 0);
}

TEST_F(PolygonCollider2DTest, TheValidityTestFollowsBox2DsPolygonSetUp)
{
    const b2Vec2 square[] = {b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f), b2Vec2(1.0f, 1.0f), b2Vec2(0.0f, 1.0f)};
    EXPECT_TRUE(PolygonColliderBase2D::IsValidConvexPolygon(square, 4));
    EXPECT_FALSE(PolygonColliderBase2D::IsValidConvexPolygon(square, 2));
    // Box2D merges points closer than half its linear slop, 0.0025 by default. These are 0.0001
    // apart, so a single point would be left.
    const b2Vec2 tiny[] = {b2Vec2(0.0f, 0.0f), b2Vec2(1e-4f, 0.0f), b2Vec2(0.0f, 1e-4f)};
    EXPECT_FALSE(PolygonColliderBase2D::IsValidConvexPolygon(tiny, 3));
    const b2Vec2 collinear[] = {b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 1.0f), b2Vec2(2.0f, 2.0f)};
    EXPECT_FALSE(PolygonColliderBase2D::IsValidConvexPolygon(collinear, 3));
    // NaN compares false with everything, so a test that only looks for values that are too small
    // would let this corner through.
    const b2Vec2 far[] = {b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f), b2Vec2(NAN, 1.0f)};
    EXPECT_FALSE(PolygonColliderBase2D::IsValidConvexPolygon(far, 3));
}

TEST_F(PolygonCollider2DTest, TheBinaryFormRoundTripsAndReadsAHandMadeFixture)
{
    PolygonCollider2D& polygon = MakeObject<PolygonCollider2D>();
    ByteWriter bytes;
    bytes.Int(0).Int(0).Byte(1).Align().Int(0).Int(0).Bool(false).Align();
    // Two paths: the first has a count of 3 followed by three x, y pairs, the second a count of 0.
    // The empty path has to survive reading and writing.
    bytes.Int(2).Int(3).Float(0.0f).Float(0.0f).Float(1.0f).Float(0.0f).Float(0.0f).Float(1.0f).Int(0);
    ReadObject(polygon, bytes.Bytes());
    ASSERT_EQ(polygon.GetPolygon().GetPathCount(), 2);
    EXPECT_EQ(polygon.GetPolygon().GetPath(0)[2], Vector2f(0.0f, 1.0f));
    EXPECT_TRUE(polygon.GetPolygon().GetPath(1).empty());
    // Writing has to give back the same bytes, alignment padding included.
    EXPECT_EQ(WriteObject(polygon), bytes.Bytes());
}
}
