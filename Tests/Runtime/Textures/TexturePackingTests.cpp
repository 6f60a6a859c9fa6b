/*
 * Packs small solid textures into an atlas and checks its size and format, the rectangles returned
 * and the bytes copied. Solid makes the sources, PackTextures fills the atlas and the rects array,
 * and PixelAt turns a rectangle back into a pixel to see whether the right source landed there.
 * The fixture sets a device limit of 2048 first, below the 4096 most calls ask for, and one test
 * lowers it further. Upload behaviour is read from the recorded GL calls, which are cleared just
 * before the step under test.
 */
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturePacking.h"
#include "TextureTestFixture.h"

namespace
{
class TexturePackingTests : public TextureObjectTest
{
protected:
    TexturePackingTests() { caps().maxTextureSize = 2048; }

    Texture2D* Solid(int size, uint8_t value, int format = kTexFormatRGBA32)
    {
        Texture2D* const texture = MakeTexture(size, size, format);
        // One value fills every byte, compressed blocks included, so a pixel reads the same in
        // RGBA and ARGB order and the tests need not care about channel order.
        std::memset(texture->GetRawImageData(), value, static_cast<size_t>(texture->GetCompleteImageSize()));
        return texture;
    }

    // The ARGB32 atlas pixel at the rectangle's lower-left corner.
    static std::vector<int> PixelAt(Texture2D& atlas, const Rectf& rect)
    {
        // The rectangle is in fractions of the atlas: x = 0.5 in an atlas 128 wide is column 64.
        // Rows follow each other without padding, 4 bytes a pixel, so the atlas must be ARGB32 and
        // still have its pixels.
        const int x = static_cast<int>(rect.x * atlas.GetPixelWidth());
        const int y = static_cast<int>(rect.y * atlas.GetPixelHeight());
        const uint8_t* pixel = atlas.GetRawImageData() + (y * atlas.GetPixelWidth() + x) * 4;
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
};

TEST_F(TexturePackingTests, FourSquaresFillTheQuartersOfTheAtlas)
{
    Texture2D* const atlas = Make<Texture2D>();
    Texture2D* textures[4];
    // The sources hold 40, 80, 120 and 160, so a rectangle that points at another source's square
    // is noticed.
    for (int i = 0; i < 4; ++i)
        textures[i] = Solid(64, static_cast<uint8_t>(40 * (i + 1)));
    Rectf rects[4];
    // Four squares of 64 fit exactly into 128 x 128, which leaves no gap in the atlas.
    ASSERT_TRUE(PackTextures(*atlas, {.textures = textures, .rects = rects, .count = 4, .maxAtlasSize = 4096}));
    EXPECT_EQ(128, atlas->GetPixelWidth());
    EXPECT_EQ(128, atlas->GetPixelHeight());
    EXPECT_EQ(kTexFormatARGB32, atlas->GetTextureFormat());
    // A set ignores which texture went to which quarter. The packer may place them in any order as
    // long as the four corners are used once each.
    std::set<std::pair<float, float>> corners;
    for (int i = 0; i < 4; ++i)
    {
        corners.insert({rects[i].x, rects[i].y});
        const int value = 40 * (i + 1);
        EXPECT_EQ((std::vector<int>{value, value, value, value}), PixelAt(*atlas, rects[i])) << i;
    }
    EXPECT_EQ((std::set<std::pair<float, float>>{{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}}), corners);
}

TEST_F(TexturePackingTests, NullAndRepeatedInputs)
{
    Texture2D* const atlas = Make<Texture2D>();
    Texture2D* const texture = Solid(16, 7);
    // The null sits between two uses of one texture, so a packer that skipped it without keeping
    // the index would give the third entry's rectangle to the second.
    Texture2D* textures[] = {texture, nullptr, texture};
    Rectf rects[3];
    ASSERT_TRUE(PackTextures(*atlas, {.textures = textures, .rects = rects, .count = 3, .maxAtlasSize = 4096}));
    EXPECT_EQ(0.0f, rects[1].x);
    EXPECT_EQ(0.0f, rects[1].width);
    EXPECT_EQ(0.0f, rects[1].height);
    EXPECT_EQ(rects[0].width, rects[2].width);
    // The repeated texture is stored once: the atlas is 16 wide, the size of a single copy, and
    // that copy spans its full width.
    EXPECT_EQ(1.0f, rects[0].width);
    EXPECT_EQ(16, atlas->GetPixelWidth());
}

TEST_F(TexturePackingTests, OnlyApplyRebuildsAndUploads)
{
    Texture2D* const atlas = Make<Texture2D>();
    Texture2D* textures[] = {Solid(8, 1)};
    Rectf rect;
    // Creating the textures may have made GL calls of its own; the counts below are for packing
    // alone.
    gl.ClearCalls();
    ASSERT_TRUE(PackTextures(*atlas, {.textures = textures, .rects = &rect, .count = 1, .maxAtlasSize = 4096}));
    // Without apply the packed pixels stay in memory, readable, and nothing reaches the device.
    EXPECT_TRUE(gl.CallsStartingWith("glTexImage2D").empty());
    EXPECT_TRUE(atlas->IsReadable());

    ASSERT_TRUE(PackTextures(*atlas, {.textures = textures,
                                      .rects = &rect,
                                      .count = 1,
                                      .maxAtlasSize = 4096,
                                      .apply = true,
                                      .makeNoLongerReadable = true}));
    // One upload for the atlas, and none for the source texture. The pixels are dropped after it,
    // as the two checks below show.
    EXPECT_EQ(1u, gl.CallsStartingWith("glTexImage2D").size());
    EXPECT_FALSE(atlas->IsReadable());
    EXPECT_EQ(nullptr, atlas->GetRawImageData());
}

// Its pixels are gone after the upload, so a release of device textures must not drop it: there
// would be nothing to upload it again from. Texture2D::Apply marks a texture the same way.
TEST_F(TexturePackingTests, AnAtlasThatDropsItsPixelsIsKeptOnTheDevice)
{
    Texture2D* const atlas = Make<Texture2D>();
    Texture2D* textures[] = {Solid(8, 1)};
    Rectf rect;
    ASSERT_TRUE(PackTextures(*atlas, {.textures = textures,
                                      .rects = &rect,
                                      .count = 1,
                                      .maxAtlasSize = 4096,
                                      .apply = true,
                                      .makeNoLongerReadable = true}));
    EXPECT_TRUE(atlas->IsUnreloadable());
    gl.ClearCalls();
    // The release must leave the device texture alone, so no delete call may be recorded.
    atlas->ReleaseDeviceTexture(false);
    EXPECT_TRUE(gl.CallsStartingWith("glDeleteTextures").empty());
}

TEST_F(TexturePackingTests, DXT1BlocksInADXT5AtlasGetOpaqueAlpha)
{
    Texture2D* const atlas = Make<Texture2D>();
    // A DXT5 source next to a DXT1 one gives a DXT5 atlas, so the DXT1 blocks have to be widened
    // from 8 to 16 bytes.
    Texture2D* textures[] = {Solid(8, 0x33, kTexFormatDXT5), Solid(8, 0x44, kTexFormatDXT1)};
    Rectf rects[2];
    ASSERT_TRUE(PackTextures(*atlas, {.textures = textures, .rects = rects, .count = 2, .maxAtlasSize = 4096}));
    ASSERT_EQ(kTexFormatDXT5, atlas->GetTextureFormat());
    const int rowBlocks = atlas->GetPixelWidth() / 4;
    const int blockX = static_cast<int>(rects[1].x * atlas->GetPixelWidth()) / 4;
    const int blockY = static_cast<int>(rects[1].y * atlas->GetPixelHeight()) / 4;
    // The blocks cover 4 x 4 pixels and are stored row by row, 16 bytes each in DXT5. A rectangle
    // starting at pixel 8 begins at block 2 of its row.
    const uint8_t* block = atlas->GetRawImageData() + (blockY * rowBlocks + blockX) * 16;
    // A DXT5 block is 8 bytes of alpha followed by 8 of colour. With all alpha bytes 0xFF both end
    // points are 255 and every index is 7, which also decodes to 255, so the block is opaque. The
    // colour half is the DXT1 block unchanged.
    std::vector<uint8_t> expected(8, 0xFF);
    expected.resize(16, 0x44);
    EXPECT_EQ(expected, std::vector<uint8_t>(block, block + 16));
}

TEST_F(TexturePackingTests, AnUncompressedSourceMakesAnARGB32Atlas)
{
    Texture2D* const atlas = Make<Texture2D>();
    // One uncompressed source is enough: the two compressed ones would otherwise have given DXT5
    // as in the test before.
    Texture2D* textures[] = {Solid(8, 0x33, kTexFormatDXT5), Solid(8, 0x44, kTexFormatDXT1), Solid(8, 9)};
    Rectf rects[3];
    ASSERT_TRUE(PackTextures(*atlas, {.textures = textures, .rects = rects, .count = 3, .maxAtlasSize = 4096}));
    EXPECT_EQ(kTexFormatARGB32, atlas->GetTextureFormat());
    EXPECT_EQ((std::vector<int>{9, 9, 9, 9}), PixelAt(*atlas, rects[2]));
}

TEST_F(TexturePackingTests, TheDeviceLimitCapsTheAtlas)
{
    // Overrides the 2048 of the fixture. The 16 x 16 source no longer fits and has to shrink to 8
    // x 8, although the call allows 4096; averaging equal pixels leaves the value 5 as it was.
    caps().maxTextureSize = 8;
    Texture2D* const atlas = Make<Texture2D>();
    Texture2D* textures[] = {Solid(16, 5)};
    Rectf rect;
    ASSERT_TRUE(PackTextures(*atlas, {.textures = textures, .rects = &rect, .count = 1, .maxAtlasSize = 4096}));
    EXPECT_EQ(8, atlas->GetPixelWidth());
    EXPECT_EQ((std::vector<int>{5, 5, 5, 5}), PixelAt(*atlas, rect));
}
}
