/*
 * Drives sprites from pixels to mesh, outline, stored bytes and back. The fixture paints textures
 * and builds sprites at 100 pixels per unit, and the tests compare the resulting vertices, indices
 * and rectangles with values worked out from pixel positions. Later tests trace polygons from
 * sprites, write a sprite and read it into another, and feed in hand-made bytes whose arrays are
 * inline or in a resource file. After each read the tests call AwakeAfterLoad before they look at
 * the render data, since that step checks the indices. The last test swaps the global graphics
 * device to see which buffers a destroyed sprite gives back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/SpritePolygon.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "TextureTestFixture.h"

namespace
{
class SpriteTest : public TextureObjectTest
{
protected:
    // A texture whose pixels inside the circle are opaque white, the others clear.
    Texture2D* MakeDisc(int width, int height, float cx, float cy, float radius)
    {
        Texture2D* const texture = MakeTexture(width, height);
        std::vector<ColorRGBA32> pixels(static_cast<size_t>(width) * height, ColorRGBA32(0, 0, 0, 0));
        // Each pixel is judged by its centre. With cx = cy = 32 and radius 20, the pixel at x = 51
        // in row 32 is about 19.5 away and is painted, while x = 52 is about 20.5 away and stays
        // clear.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= radius)
                    pixels[static_cast<size_t>(y) * width + x] = ColorRGBA32(255, 255, 255, 255);
        texture->SetPixels32(0, pixels.data(), width * height);
        return texture;
    }
    // Fixes the scale at 100 pixels per unit, which the expected values in the tests rely on: a
    // 64-pixel rectangle is 0.64 units wide.
    Sprite* MakeSprite(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, SpriteMeshType type,
                       uint32_t extrude = 0)
    {
        Sprite* const sprite = Make<Sprite>();
        sprite->Initialize(texture, rect, pivot, 100.0f, extrude, type);
        return sprite;
    }
    static bool InTriangle(const Vector2f& p, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c)
    {
        // The cross product of the edge u to v with the vector u to p: its sign tells on which
        // side of the edge p lies, and zero means on the line.
        const auto side = [&p](const SpriteVertex& u, const SpriteVertex& v) {
            return (v.position[0] - u.position[0]) * (p.y - u.position[1]) -
                   (v.position[1] - u.position[1]) * (p.x - u.position[0]);
        };
        const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
        // A point is inside when it is on the same side of all three edges. Both signs are
        // accepted, so the winding of the triangle doesn't matter, and the tolerance keeps points
        // on an edge shared by two triangles from falling between them.
        return (d0 >= -1e-6f && d1 >= -1e-6f && d2 >= -1e-6f) || (d0 <= 1e-6f && d1 <= 1e-6f && d2 <= 1e-6f);
    }
    // Tries p, in sprite units, against each triangle of the mesh. The indices are used unchecked
    // to reach the vertices, so a caller has to verify their range first.
    static bool Covered(const Sprite& sprite, const Vector2f& p)
    {
        const SpriteRenderDataStore& rd = sprite.GetRenderData();
        for (size_t i = 0; i + 2 < rd.indices.size(); i += 3)
            if (InTriangle(p, rd.vertices[rd.indices[i]], rd.vertices[rd.indices[i + 1]], rd.vertices[rd.indices[i + 2]]))
                return true;
        return false;
    }
};

// The edges follow from the pivot: left is -pivot.x * 64 / 100 and right is left + 0.64. Pivot (1,
// 0.5) therefore gives -0.64 to 0 across and -0.32 to 0.32 upwards.
TEST_F(SpriteTest, AQuadCoversTheRectangleAroundThePivot)
{
    const struct
    {
        Vector2f pivot;
        float left, bottom, right, top;
    } cases[] = {
        {Vector2f(0.5f, 0.5f), -0.32f, -0.32f, 0.32f, 0.32f},
        {Vector2f(0.0f, 0.0f), 0.0f, 0.0f, 0.64f, 0.64f},
        {Vector2f(1.0f, 0.5f), -0.64f, -0.32f, 0.0f, 0.32f},
    };
    Texture2D* const texture = MakeTexture(128, 128);
    for (const auto& c : cases)
    {
        const Sprite* const sprite = MakeSprite(texture, Rectf(0, 0, 64, 64), c.pivot, kSpriteMeshTypeFullRect);
        const SpriteRenderDataStore& rd = sprite->GetRenderData();
        ASSERT_EQ(rd.vertices.size(), 4u);
        // Rows are x, y, u, v in the vertex order top left, top right, bottom left, bottom right.
        // The rectangle takes up 64 of the texture's 128 pixels each way, so its uvs end at 0.5.
        const float expected[4][4] = {{c.left, c.top, 0.0f, 0.5f},
                                      {c.right, c.top, 0.5f, 0.5f},
                                      {c.left, c.bottom, 0.0f, 0.0f},
                                      {c.right, c.bottom, 0.5f, 0.0f}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(rd.vertices[i].position[0], expected[i][0], 1e-6f) << i;
            EXPECT_NEAR(rd.vertices[i].position[1], expected[i][1], 1e-6f) << i;
            EXPECT_EQ(rd.vertices[i].position[2], 0.0f);
            EXPECT_FLOAT_EQ(rd.vertices[i].uv[0], expected[i][2]) << i;
            EXPECT_FLOAT_EQ(rd.vertices[i].uv[1], expected[i][3]) << i;
        }
        // Two triangles share the diagonal between vertices 1 and 2, and both run clockwise with y
        // pointing up.
        EXPECT_EQ(std::vector<uint16_t>(rd.indices.begin(), rd.indices.end()), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
        EXPECT_EQ(rd.textureRect, Rectf(0, 0, 64, 64));
        const AABB bounds = sprite->GetBounds();
        EXPECT_NEAR(bounds.GetCenter().x, (c.left + c.right) / 2, 1e-6f);
        EXPECT_NEAR(bounds.GetCenter().y, (c.bottom + c.top) / 2, 1e-6f);
        EXPECT_EQ(bounds.GetCenter().z, 0.0f);
        // Extents are half sizes and don't move with the pivot; only the centre does. The depth is
        // 0.1 although the vertices all have z = 0.
        EXPECT_FLOAT_EQ(bounds.GetExtent().x, 0.32f);
        EXPECT_FLOAT_EQ(bounds.GetExtent().y, 0.32f);
        EXPECT_FLOAT_EQ(bounds.GetExtent().z, 0.1f);
    }
}

TEST_F(SpriteTest, SmallRectanglesAndTexturesWithoutPixelsGetAQuadForATightRequest)
{
    // The 16 by 16 rectangle lies wholly within the disc: its corners are about 11.3 pixels from
    // the centre, against a radius of 20.
    Texture2D* const disc = MakeDisc(64, 64, 32, 32, 20);
    const Sprite* const small = MakeSprite(disc, Rectf(24, 24, 16, 16), Vector2f(0.5f, 0.5f), kSpriteMeshTypeTight);
    EXPECT_EQ(small->GetRenderData().vertices.size(), 4u);
    EXPECT_EQ(small->GetRenderData().indices.size(), 6u);

    // This texture is never given a size or pixels, so there is nothing to trace, yet the sprite
    // still gets its rectangle as a quad.
    Texture2D* const empty = Make<Texture2D>();
    const Sprite* const noPixels = MakeSprite(empty, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), kSpriteMeshTypeTight);
    EXPECT_EQ(noPixels->GetRenderData().vertices.size(), 4u);

    Sprite* const noTexture = Make<Sprite>();
    noTexture->Initialize(nullptr, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 100.0f, 0, kSpriteMeshTypeTight);
    // Without any texture there is not even a quad, unlike the case of a texture that merely has
    // no pixels.
    EXPECT_TRUE(noTexture->GetRenderData().indices.empty());
}

TEST_F(SpriteTest, ATightMeshTracedFromADiscCoversItsOpaquePixels)
{
    Texture2D* const disc = MakeDisc(64, 64, 32, 32, 20);
    const Sprite* const sprite = MakeSprite(disc, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), kSpriteMeshTypeTight);
    const SpriteRenderDataStore& rd = sprite->GetRenderData();
    // More than four vertices shows that the outline was really traced and that the sprite did not
    // fall back to a quad.
    ASSERT_GT(rd.vertices.size(), 4u);
    // These two checks have to come before Covered, which looks up vertices by these indices. They
    // are fatal so that a bad index ends the test instead of reading past the array.
    ASSERT_EQ(rd.indices.size() % 3, 0u);
    for (const uint16_t index : rd.indices)
        ASSERT_LT(index, rd.vertices.size());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x + 0.5f - 32, y + 0.5f - 32) <= 20)
            {
                // Turns a pixel centre into sprite units: subtract the pivot at pixel 32, then
                // divide by 100. Pixel x = 51 becomes 0.195.
                ASSERT_TRUE(Covered(*sprite, Vector2f((x + 0.5f - 32) / 100, (y + 0.5f - 32) / 100))) << x << "," << y;
            }
    // The corners of the rectangle are clear and stay outside.
    EXPECT_FALSE(Covered(*sprite, Vector2f(-0.31f, -0.31f)));
    // The rectangle ends at 0.32, so 0.31 is one pixel in from the corner, far outside the disc's
    // radius of 0.2.
    EXPECT_FALSE(Covered(*sprite, Vector2f(0.31f, 0.31f)));
    // Every vertex's uv names the pixel corner it sits on.
    for (const SpriteVertex& v : rd.vertices)
    {
        // Both sides are the same pixel coordinate, reached from the uv and from the position. A
        // vertex at x = 0.1 sits on pixel 42, so its u should be 42 / 64 = 0.65625.
        EXPECT_NEAR(v.uv[0] * 64, v.position[0] * 100 + 32, 1e-3f);
        EXPECT_NEAR(v.uv[1] * 64, v.position[1] * 100 + 32, 1e-3f);
    }
    // The covered rectangle is inside the sprite's and tighter than it.
    EXPECT_GE(rd.textureRect.x, 0.0f);
    EXPECT_LE(rd.textureRect.GetXMax(), 64.0f);
    EXPECT_LT(rd.textureRect.width, 64.0f);
    // The offset is measured from the sprite's own rectangle. That starts at (0, 0) here, so the
    // two origins agree.
    EXPECT_EQ(rd.textureRectOffset.x, rd.textureRect.x);
    EXPECT_EQ(rd.textureRectOffset.y, rd.textureRect.y);
}

TEST_F(SpriteTest, ExtrudeIsKeptBetweenOneAnd32)
{
    // A small dot in a large texture leaves room to grow: 64 + 6 + 32 = 102 is well short of 128,
    // so the rectangle's edge doesn't hide the effect of the largest extrude.
    Texture2D* const dot = MakeDisc(128, 128, 64, 64, 6);
    const auto bounds = [dot](uint32_t extrude) {
        Rectf rect(0, 0, 0, 0);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // can't be used in a lambda that returns a rectangle.
        EXPECT_TRUE(GenerateSpriteShape(
            {.texture = dot, .rect = Rectf(0, 0, 128, 128), .detail = 0.0f, .extrude = extrude}, {.bounds = &rect}));
        return rect;
    };
    // Values beyond the limits act like the limits themselves: 100 as 32, and 0 as 1.
    EXPECT_EQ(bounds(100), bounds(32));
    EXPECT_EQ(bounds(0), bounds(1));
    // Going from 1 to 32 adds 31 pixels on each side, 62 in all. Asking for more than 40 leaves
    // slack for how the outline is simplified.
    EXPECT_GT(bounds(32).width, bounds(1).width + 40);
}

TEST_F(SpriteTest, APaddedTextureTracesUnshearedAndANegativeOriginIsClamped)
{
    // Set before the texture is made, so that its 48-pixel width is padded to 64 on the device.
    // The check on the device width makes sure the test really runs on a padded texture.
    caps().npotSupport = kNPOTNone;
    Texture2D* const texture = MakeTexture(48, 40);
    ASSERT_EQ(texture->GetDeviceWidth(), 64);
    std::vector<ColorRGBA32> pixels(48 * 40, ColorRGBA32(0, 0, 0, 0));
    for (int y = 10; y < 30; ++y)
        for (int x = 8; x < 20; ++x)
            pixels[static_cast<size_t>(y) * 48 + x] = ColorRGBA32(255, 0, 0, 255);
    texture->SetPixels32(0, pixels.data(), 48 * 40);
    // Expected positions are relative to the rectangle's origin after clamping. Origin (4, 2)
    // moves the block from (8, 10) to (4, 8). The rectangle from (-6, -4) ends at (48, 40), so
    // clamping turns it into the whole texture and the block stays at (8, 10); unclamped it would
    // be at (14, 14).
    const struct
    {
        Rectf rect;
        Rectf expected;
    } cases[] = {
        {Rectf(0, 0, 48, 40), Rectf(8, 10, 12, 20)},
        {Rectf(-6, -4, 54, 44), Rectf(8, 10, 12, 20)},
        {Rectf(4, 2, 40, 36), Rectf(4, 8, 12, 20)},
    };
    for (const auto& c : cases)
    {
        Rectf bounds(0, 0, 0, 0);
        dynamic_array<SpriteVertex> vertices(kMemTempAlloc);
        // One pixel per unit, so the results can be compared with pixel values directly.
        ASSERT_TRUE(GenerateSpriteShape({.texture = texture, .pixelsToUnits = 1.0f, .rect = c.rect, .detail = 0.0f},
                                        {.vertices = &vertices, .bounds = &bounds}));
        // Extrude 1 and the outline offset of 1 put the outline two pixels outside the block,
        // as upright as the block.
        EXPECT_NEAR(bounds.x, c.expected.x - 2, 0.1f) << c.rect.x;
        // In the first case this is 10 - 2 = 8, and the height becomes 20 + 4 = 24, two more
        // pixels at each end.
        EXPECT_NEAR(bounds.y, c.expected.y - 2, 0.1f) << c.rect.x;
        EXPECT_NEAR(bounds.width, c.expected.width + 4, 0.1f) << c.rect.x;
        EXPECT_NEAR(bounds.height, c.expected.height + 4, 0.1f) << c.rect.x;
        // Without this the uv loop would pass on an empty mesh without checking anything.
        ASSERT_FALSE(vertices.empty());
        // The uvs are relative to the padded width of 64, so the image's own 48 pixels end at u =
        // 0.75.
        for (const SpriteVertex& v : vertices)
            EXPECT_LE(v.uv[0], 48.0f / 64.0f);
    }
}

TEST_F(SpriteTest, TheOutlineIsInSpriteUnitsAroundThePivot)
{
    Texture2D* const texture = MakeTexture(32, 32);
    std::vector<ColorRGBA32> pixels(32 * 32, ColorRGBA32(255, 255, 255, 255));
    texture->SetPixels32(0, pixels.data(), 32 * 32);
    Sprite* const sprite = MakeSprite(texture, Rectf(0, 0, 32, 32), Vector2f(0, 0), kSpriteMeshTypeFullRect, 0);
    Polygon2D polygon;
    // The last argument is the extrude to trace with; 0 is given here, and the trace still uses
    // its minimum of one.
    ASSERT_TRUE(sprite->GenerateOutline(0.0f, 0, true, polygon, 0));
    ASSERT_EQ(polygon.GetPathCount(), 1);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vector2f& p : polygon.GetPath(0))
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // The whole 32-pixel square, grown by the minimum extrude of one pixel, clipped to the rectangle.
    EXPECT_NEAR(minX, 0.0f, 0.011f);
    // The 32 pixels make 0.32 units from the pivot in the lower left corner. The tolerance is just
    // over one pixel, which is 0.01 units.
    EXPECT_NEAR(maxX, 0.32f, 0.011f);
}

// The points of every path, in order.
std::vector<std::vector<Vector2f>> PathPoints(const Polygon2D& polygon, const Vector2f& shift = Vector2f(0, 0))
{
    // Copies into plain nested vectors, so that one comparison covers the number of paths, their
    // lengths and the order of the points. The shift is added to each point, which lets a trace
    // stand in for a moved polygon.
    std::vector<std::vector<Vector2f>> paths;
    for (const Polygon2D::Path& path : polygon.GetPaths())
    {
        paths.emplace_back();
        for (const Vector2f& p : path)
            paths.back().push_back(Vector2f(p.x + shift.x, p.y + shift.y));
    }
    return paths;
}

TEST_F(SpriteTest, APolygonFromTheSpriteIsItsOutlineWithoutItsExtrudeMovedByTheOffset)
{
    Texture2D* const disc = MakeDisc(64, 64, 32, 32, 20);
    // The extrude of 6 is there only to be ignored: it makes an outline traced with the sprite's
    // own value differ from one traced with 0.
    Sprite* const sprite = MakeSprite(disc, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), kSpriteMeshTypeFullRect, 6);
    Polygon2D traced;
    ASSERT_TRUE(sprite->GenerateOutline(0.25f, 200, true, traced, 0));
    Polygon2D ownExtrude;
    // An extrude of -1 stands for the sprite's own, here 6.
    ASSERT_TRUE(sprite->GenerateOutline(0.25f, 200, true, ownExtrude, -1));
    // If both traces were equal, the comparison below couldn't tell which extrude the polygon was
    // made with.
    ASSERT_NE(PathPoints(traced), PathPoints(ownExtrude));

    const Vector2f offset(0.5f, -0.25f);
    for (const Vector2f& shift : {offset, Vector2f(0, 0)})
    {
        Polygon2D polygon;
        // Starts with three stale paths, so the count of one afterwards shows that the old paths
        // are replaced and not added to.
        polygon.SetPathCount(3);
        ASSERT_TRUE(GeneratePolygonFromSprite(polygon, *sprite, shift, 0.25f, 200, true));
        ASSERT_EQ(polygon.GetPathCount(), 1);
        EXPECT_EQ(PathPoints(polygon), PathPoints(traced, shift));
    }
}

TEST_F(SpriteTest, APolygonFromASpriteWithoutPixelsHasNoPaths)
{
    Texture2D* const clear = MakeTexture(32, 32);
    // White but with zero alpha: the trace has to go by alpha, as the colour alone would make the
    // whole square solid.
    const std::vector<ColorRGBA32> pixels(32 * 32, ColorRGBA32(255, 255, 255, 0));
    clear->SetPixels32(0, pixels.data(), 32 * 32);
    const Sprite* const sprite = MakeSprite(clear, Rectf(0, 0, 32, 32), Vector2f(0.5f, 0.5f), kSpriteMeshTypeFullRect);
    Polygon2D polygon;
    // Finding nothing to trace counts as success with an empty result; a sprite that was never
    // initialized, as below, returns false.
    EXPECT_TRUE(GeneratePolygonFromSprite(polygon, *sprite, Vector2f(1, 1), 0.0f, 0, true));
    EXPECT_EQ(polygon.GetPathCount(), 0);

    Sprite* const empty = Make<Sprite>();
    Polygon2D untouched;
    EXPECT_FALSE(GeneratePolygonFromSprite(untouched, *empty, Vector2f(1, 1), 0.0f, 0, true));
    EXPECT_EQ(untouched.GetPathCount(), 0);
}

// A C-shaped sprite traces ten corners. Even at full detail the removal takes the cheapest one
// off before it looks at the count; lower details stop at the floor of four.
TEST_F(SpriteTest, APolygonFromTheSpriteLosesItsCheapestCornerEvenAtFullDetail)
{
    // The clear notch covers columns 8 to 19 and rows 8 to 15 and is open on the right. What
    // remains is a spine and two arms, each 8 pixels thick.
    Texture2D* const texture = MakeTexture(20, 24);
    std::vector<ColorRGBA32> pixels(20 * 24, ColorRGBA32(255, 255, 255, 255));
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 20; ++x)
            pixels[y * 20 + x] = ColorRGBA32(255, 255, 255, 0);
    texture->SetPixels32(0, pixels.data(), 20 * 24);
    Sprite* const sprite = MakeSprite(texture, Rectf(0, 0, 20, 24), Vector2f(0, 0), kSpriteMeshTypeFullRect, 0);
    const struct
    {
        float detail;
        size_t points;
    } cases[] = {{1.0f, 9}, {0.5f, 4}, {0.0f, 4}};
    for (const auto& c : cases)
    {
        Polygon2D polygon;
        ASSERT_TRUE(GeneratePolygonFromSprite(polygon, *sprite, Vector2f(0, 0), c.detail, 0, true));
        ASSERT_EQ(polygon.GetPathCount(), 1);
        EXPECT_EQ(polygon.GetPath(0).size(), c.points) << c.detail;
    }
}

TEST_F(SpriteTest, TheStoredFormRoundTrips)
{
    Texture2D* const disc = MakeDisc(64, 64, 32, 32, 20);
    Sprite* const sprite = MakeSprite(disc, Rectf(0, 0, 64, 64), Vector2f(0.25f, 0.75f), kSpriteMeshTypeTight, 3);
    const std::vector<uint8_t> bytes = WriteObject(*sprite);
    const SpriteRenderDataStore& rd = sprite->GetRenderData();
    // Indices take two bytes each and are padded to a multiple of four: 9 indices are 18 bytes,
    // stored as 20.
    const size_t indexBytes = (rd.indices.size() * 2 + 3) / 4 * 4;
    // In order: name length (the name is empty), rect, offset, pixels to units, extrude, texture
    // reference, vertex count, vertices of 12 + 8 bytes, index count, padded indices, texture
    // rect, its offset and the settings.
    ASSERT_EQ(bytes.size(), 4u + 16 + 8 + 4 + 4 + 8 + 4 + rd.vertices.size() * 20 + 4 + indexBytes + 16 + 8 + 4);
    float offsetX;
    std::memcpy(&offsetX, bytes.data() + 4 + 16, 4);
    // The offset is the pivot's distance from the rectangle's centre in pixels: 0.25 * 64 - 32 =
    // -16. The y of 0.75 gives +16, checked on the copy.
    EXPECT_EQ(offsetX, -16.0f);
    uint32_t extrude;
    // Byte 32, past the name length, the rect, the offset and the pixels to units.
    std::memcpy(&extrude, bytes.data() + 4 + 16 + 8 + 4, 4);
    EXPECT_EQ(extrude, 3u);

    Sprite* const copy = Make<Sprite>();
    // The read has to use up exactly what was written; a field skipped or read twice would show up
    // here.
    EXPECT_EQ(ReadObject(*copy, bytes), bytes.size());
    copy->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(copy->GetRect(), sprite->GetRect());
    EXPECT_EQ(copy->GetOffset().y, 16.0f);
    EXPECT_EQ(copy->GetExtrude(), 3u);
    const SpriteRenderDataStore& back = copy->GetRenderData();
    ASSERT_EQ(back.vertices.size(), rd.vertices.size());
    EXPECT_EQ(std::memcmp(back.vertices.data(), rd.vertices.data(), rd.vertices.size() * sizeof(SpriteVertex)), 0);
    EXPECT_EQ(std::vector<uint16_t>(back.indices.begin(), back.indices.end()),
              std::vector<uint16_t>(rd.indices.begin(), rd.indices.end()));
    EXPECT_EQ(back.textureRect, rd.textureRect);
    // Writing the copy again also catches stored fields that the getters above don't compare.
    EXPECT_EQ(WriteObject(*copy), bytes);
}

// name, rect, offset, pixels to units, extrude, texture; the arrays are the caller's; then the
// rectangles and the settings.
std::vector<uint8_t> SpriteBytes(const std::vector<int32_t>& arrays)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 0);
    // Rect (0, 0, 2, 2), offset (0, 0) and 100 pixels per unit, each appended below as the bit
    // pattern of its float.
    const float head[] = {0, 0, 2, 2, 0, 0, 100};
    for (const float f : head)
    {
        int32_t word;
        std::memcpy(&word, &f, 4);
        AppendInt(bytes, word);
    }
    // One word for the extrude and two for the texture reference, which is left null.
    for (int i = 0; i < 3; ++i)
        AppendInt(bytes, 0);
    // The words go in as they are, so a caller can supply either inline elements or a count and
    // offset into a resource image.
    for (const int32_t word : arrays)
        AppendInt(bytes, word);
    // Four words for the texture rect, two for its offset and one for the settings.
    for (int i = 0; i < 7; ++i)
        AppendInt(bytes, 0);
    return bytes;
}

TEST_F(SpriteTest, TheTypeTreeNamesTheStoredFieldsAndTheirTypes)
{
    Sprite* const sprite = Make<Sprite>();
    TypeTree tree;
    BuildObjectTypeTree(*sprite, tree);
    EXPECT_STREQ("Sprite", tree.m_Type.c_str());
    EXPECT_EQ((std::vector<std::string>{"m_Name", "m_Rect", "m_Offset", "m_PixelsToUnits", "m_Extrude", "m_RD"}),
              ChildNames(tree));
    // Dots lead from parent to child. An array's elements are described once, under Array.data.
    EXPECT_TRUE(HasTypes(tree, {{"m_Rect", "Rectf"},
                                {"m_Offset", "Vector2f"},
                                {"m_PixelsToUnits", "float"},
                                {"m_Extrude", "unsigned int"},
                                {"m_RD", "SpriteRenderData"},
                                {"m_RD.texture", "PPtr<Texture2D>"},
                                {"m_RD.vertices", "vector"},
                                {"m_RD.vertices.Array.data", "SpriteVertex"},
                                {"m_RD.vertices.Array.data.pos", "Vector3f"},
                                {"m_RD.vertices.Array.data.uv", "Vector2f"},
                                {"m_RD.indices", "vector"},
                                {"m_RD.indices.Array.data", "UInt16"},
                                {"m_RD.textureRect", "Rectf"},
                                {"m_RD.textureRectOffset", "Vector2f"},
                                {"m_RD.settingsRaw", "unsigned int"}}));
    // Finding no m_RD would check nothing here, but the list of top-level names above already
    // requires it.
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name == "m_RD")
            EXPECT_EQ((std::vector<std::string>{"texture", "vertices", "indices", "textureRect", "textureRectOffset",
                                                "settingsRaw"}),
                      ChildNames(child));
}

TEST_F(SpriteTest, ArraysInTheResourceImageAreTakenFromIt)
{
    const std::string path = testing::TempDir() + "sprite_test.resS";
    const SpriteVertex vertices[3] = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 1, 0}, {0, 1}}};
    // Only the first three are used, since the stored count is 3. The fourth fills the file up to
    // a multiple of four bytes.
    const uint16_t indices[4] = {0, 1, 2, 0};
    {
        // The inner scope closes the stream, so the data is in the file before the image opens it.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(vertices), sizeof(vertices));
        file.write(reinterpret_cast<const char*>(indices), sizeof(indices));
    }
    ResourceImage image(path.c_str(), false);
    // {count, offset} for the vertices, then for the indices.
    const std::vector<uint8_t> bytes = SpriteBytes({3, 0, 3, 60});
    Sprite* const sprite = Make<Sprite>();
    EXPECT_EQ(ReadBytesWith(bytes,
                            [&](StreamedBinaryRead& transfer) {
                                // The image has to be registered and made active before
                                // TransferRead, because the arrays are fetched through the reader
                                // during the transfer.
                                ResourceImageGroup group;
                                group.images[kResourceImageStreamed] = &image;
                                transfer.GetCachedReader().SetResourceImageGroup(group);
                                transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
                                sprite->TransferRead(transfer);
                            }),
              bytes.size());
    sprite->AwakeAfterLoad(kDefaultAwakeFromLoad);
    const SpriteRenderDataStore& rd = sprite->GetRenderData();
    ASSERT_EQ(rd.vertices.size(), 3u);
    EXPECT_EQ(rd.vertices[2].uv[1], 1.0f);
    ASSERT_EQ(rd.indices.size(), 3u);
    EXPECT_EQ(rd.indices[2], 2);
    // The device copy is looked at after the awake step and must match the three indices loaded.
    EXPECT_EQ(sprite->GetDeviceRenderData().IndexCount(), 3);
    std::remove(path.c_str());
}

TEST_F(SpriteTest, IndicesNamingMissingVerticesAreRefusedAtLoad)
{
    // One vertex, three indices of which one names vertex 4.
    std::vector<int32_t> arrays = {1, 0, 0, 0, 0, 0, 3};
    // Each word holds two 16-bit indices, low half first: this one gives 0 and 0, the next gives 4
    // and a zero of padding.
    arrays.push_back(0);
    arrays.push_back(4);
    const std::vector<uint8_t> bytes = SpriteBytes(arrays);
    Sprite* const sprite = Make<Sprite>();
    // Reading itself succeeds and uses all the bytes; the indices are rejected only when the
    // sprite awakes.
    ASSERT_EQ(ReadObject(*sprite, bytes), bytes.size());
    // Named after the read, which would otherwise replace the name with the empty one in the
    // bytes. The expected message contains it.
    sprite->SetName("Broken");
    const LogCapture log;
    sprite->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Contains("Sprite 'Broken' has indices that name vertices it does not have")) << log.Text();
    // Both arrays are emptied, not just the offending indices, so nothing is left that could be
    // drawn.
    EXPECT_TRUE(sprite->GetRenderData().indices.empty());
    EXPECT_TRUE(sprite->GetRenderData().vertices.empty());
}
}

namespace
{
// Keeps the buffers the sprites hand back.
class BufferReleasingDevice : public GfxDeviceGLES20
{
public:
    // Keeps the tokens in call order, duplicates included, so a buffer released twice would show.
    void BufferHook119(uint32_t token) override { released.push_back(token); }
    std::vector<uint32_t> released;
};

TEST_F(SpriteTest, AnAttachedDeviceBufferIsReleasedWithTheSprite)
{
    GfxDevice* const previous = GetUncheckedGfxDevice();
    std::unique_ptr<BufferReleasingDevice> recording;
    {
        LogCapture quiet;
        recording = std::make_unique<BufferReleasingDevice>();
    }
    // Installed before either sprite is destroyed, since the release has to reach this device to
    // be recorded.
    SetGfxDevice(recording.get());
    // The first sprite never gets a buffer. Destroying it must release nothing, or the recorded
    // list would hold more than 42.
    Sprite* const without = static_cast<Sprite*>(Object::Produce(ClassID(Sprite), 0, kMemBaseObject, kCreateObjectDefault));
    DestroyAndDeleteObject(without);
    Sprite* const with = static_cast<Sprite*>(Object::Produce(ClassID(Sprite), 0, kMemBaseObject, kCreateObjectDefault));
    with->AttachDeviceBuffer(42);
    EXPECT_TRUE(with->HasDeviceBuffer());
    DestroyAndDeleteObject(with);
    // The global device has to be put back before the recording one is destroyed at the end of the
    // test, or it would point to a dead object.
    SetGfxDevice(previous);
    EXPECT_EQ(recording->released, std::vector<uint32_t>{42u});
}
}
