/*
 * Checks the life of textures made from movie frames on a real headless GL context: creation,
 * contents, delayed deletion and refusal of bad input. Pixels are read back through a framebuffer,
 * so the upload itself is tested.
 */
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "TextureReadBack.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Platform/Media/VideoTextureCache.h"

TEST(VideoTextureCacheTests, MakesATexturePerFrameAndDeletesItAtTheFlush)
{
    // The cache can be created only with a context, and declaring the context first makes it
    // outlive the cache and its texture.
    HeadlessGLContext gl;
    ASSERT_TRUE(gl.Create(4, 4));
    std::shared_ptr<VideoTextureCache> cache;
    ASSERT_EQ(kVideoTextureCacheOK, VideoTextureCache::Create(cache));

    Y4MReader reader;
    ASSERT_TRUE(reader.Open(WriteFixtureMovie("cache.y4m", 4, 2, 2, 10, 1, kY4MChroma444)));
    PixelBufferRef frame = reader.ReadFrame(1);
    // Mark the first row, so the read-back shows which way up the frame went.
    frame->Row(0)[0] = 7;
    VideoCacheTextureRef texture;
    ASSERT_EQ(kVideoTextureCacheOK,
              cache->CreateTextureFromImage(frame, GL_TEXTURE_2D, GL_RGBA, 4, 2, GL_BGRA_EXT, GL_UNSIGNED_BYTE, texture));
    ASSERT_NE(nullptr, texture);
    const GLuint name = texture->Name();
    EXPECT_TRUE(texture->IsFlipped());

    const std::vector<uint8_t> pixels = ReadBackTexture(name, 4, 2);
    const FixtureColor expected = FixtureFrameColor(1);
    // Pixel 5 is row 1, column 1, clear of the marked one. The frame is BGRA but the read-back is
    // RGBA, so red comes first here and the mark in blue is found at index 2.
    EXPECT_NEAR(expected.r, pixels[4 * 5 + 0], 2);
    EXPECT_NEAR(expected.g, pixels[4 * 5 + 1], 2);
    EXPECT_NEAR(expected.b, pixels[4 * 5 + 2], 2);
    EXPECT_EQ(7, pixels[2]);  // the frame's first row is the texture's first row

    // Dropping the last reference only queues the name: GL still knows the texture until Flush
    // deletes it.
    texture.reset();
    EXPECT_EQ(GL_TRUE, glIsTexture(name));
    EXPECT_EQ(1u, cache->PendingReleaseCount());
    cache->Flush();
    EXPECT_EQ(GL_FALSE, glIsTexture(name));
}

TEST(VideoTextureCacheTests, RefusesMissingContextsAndMismatchedFrames)
{
    // Declared before the context because the first Create has to fail without one; this relies on
    // no context being current when the test starts.
    std::shared_ptr<VideoTextureCache> cache;
    EXPECT_EQ(kVideoTextureCacheNoContext, VideoTextureCache::Create(cache));
    EXPECT_EQ(nullptr, cache);

    HeadlessGLContext gl;
    ASSERT_TRUE(gl.Create(4, 4));
    ASSERT_EQ(kVideoTextureCacheOK, VideoTextureCache::Create(cache));
    VideoCacheTextureRef texture;
    EXPECT_EQ(kVideoTextureCacheBadArgument,
              cache->CreateTextureFromImage(nullptr, GL_TEXTURE_2D, GL_RGBA, 4, 2, GL_BGRA_EXT, GL_UNSIGNED_BYTE, texture));
    // The buffer is 2 x 2 while 4 x 2 is asked for; reading it at that size would run past its
    // rows.
    EXPECT_EQ(kVideoTextureCacheBadArgument, cache->CreateTextureFromImage(CreatePixelBuffer(2, 2), GL_TEXTURE_2D, GL_RGBA, 4,
                                                                           2, GL_BGRA_EXT, GL_UNSIGNED_BYTE, texture));
    EXPECT_EQ(nullptr, texture);
}
