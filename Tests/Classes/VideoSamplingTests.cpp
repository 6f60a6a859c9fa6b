#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include "Classes/Movies/CMVideoSampling.h"
#include "LogCapture.h"
#include "Platform/Media/TextureReadBack.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Platform/Media/MovieFixtures.h"
#include "Runtime/Textures/VideoTextureCacheHelpers.h"

namespace
{
class VideoSamplingTests : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_GL.Create(4, 4)); }
    void TearDown() override { SetVideoTextureCacheSupported(true); }

    SampleBuffer Frame(int index)
    {
        if (m_Reader.FrameCount() == 0)
        {
            EXPECT_TRUE(m_Reader.Open(WriteFixtureMovie("sampling.y4m", 6, 4, 3, 10, 1, kY4MChroma420)));
        }
        SampleBuffer sample;
        sample.image = m_Reader.ReadFrame(index);
        sample.presentationTime = MediaTimeMake(index, 10);
        return sample;
    }

    static void ExpectTextureShows(GLuint texture, int frame)
    {
        const std::vector<uint8_t> pixels = ReadBackTexture(texture, 6, 4);
        const FixtureColor expected = FixtureFrameColor(frame);
        for (size_t at = 0; at < pixels.size(); at += 4)
        {
            ASSERT_NEAR(expected.r, pixels[at + 0], 2) << at;
            ASSERT_NEAR(expected.g, pixels[at + 1], 2) << at;
            ASSERT_NEAR(expected.b, pixels[at + 2], 2) << at;
        }
    }

    static void ExpectLinearAndClamped(GLuint texture)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        const GLenum names[] = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
        const GLint expected[] = {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
        for (int i = 0; i < 4; ++i)
        {
            GLint value = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, names[i], &value);
            EXPECT_EQ(expected[i], value) << i;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    HeadlessGLContext m_GL;
    Y4MReader m_Reader;
};
}

TEST_F(VideoSamplingTests, TwoFramesLandInTwoTexturesOnEitherPath)
{
    for (bool cache : {false, true})
    {
        SCOPED_TRACE(cache ? "texture cache" : "uploads");
        SetVideoTextureCacheSupported(cache);
        CMVideoSampling sampling;
        CMVideoSampling_Initialize(&sampling);
        EXPECT_EQ(cache, sampling.cvTextureCache != nullptr);
        EXPECT_EQ(cache, sampling.glTex[0] == 0);

        const GLuint first = CMVideoSampling_SampleBuffer(&sampling, Frame(0), 6, 4);
        ASSERT_NE(0u, first);
        EXPECT_EQ(first, CMVideoSampling_LastSampledTexture(&sampling));
        ExpectTextureShows(first, 0);
        const GLuint second = CMVideoSampling_SampleBuffer(&sampling, Frame(2), 6, 4);
        ASSERT_NE(0u, second);
        EXPECT_EQ(second, CMVideoSampling_LastSampledTexture(&sampling));
        ExpectTextureShows(second, 2);
        ExpectLinearAndClamped(second);
        if (cache)
            EXPECT_EQ(second, sampling.cvTextureCacheTexture->Name());
        else
        {
            EXPECT_NE(first, second);
            EXPECT_EQ(second, sampling.glTex[0]);
            ExpectTextureShows(first, 0);
        }
        CMVideoSampling_Uninitialize(&sampling);
        EXPECT_EQ(0u, CMVideoSampling_LastSampledTexture(&sampling));
        EXPECT_EQ(GL_FALSE, glIsTexture(second));
    }
}

TEST_F(VideoSamplingTests, ACacheThatCannotBeMadeGivesTextureZero)
{
    m_GL.Context().ReleaseCurrent();
    LogCapture capture;
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    EXPECT_TRUE(capture.Contains("Error at CVOpenGLESTextureCacheCreate: -6660")) << capture.Text();
    EXPECT_EQ(0u, CMVideoSampling_SampleBuffer(&sampling, Frame(0), 6, 4));
    EXPECT_EQ(0u, CMVideoSampling_LastSampledTexture(&sampling));
    CMVideoSampling_Uninitialize(&sampling);
}

TEST_F(VideoSamplingTests, TextureCacheHelpersGiveNothingWhileTheCacheIsOff)
{
    std::shared_ptr<VideoTextureCache> cache = CreateCVTextureCache();
    ASSERT_NE(nullptr, cache);
    PixelBufferRef pixels;
    VideoCacheTextureRef texture = CreateCVTextureOfSize(cache, 8, 2, pixels);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(8, pixels->Width());
    EXPECT_NE(0u, GetCVTextureName(texture));

    SetVideoTextureCacheSupported(false);
    PixelBufferRef none;
    EXPECT_EQ(nullptr, CreateCVTextureCache());
    EXPECT_EQ(nullptr, CreateCVTextureOfSize(cache, 8, 2, none));
    EXPECT_EQ(nullptr, CreateTextureFromCVImage(cache, pixels, 8, 2, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE));
    EXPECT_EQ(0u, GetCVTextureName(nullptr));
    // The pixel buffer is made either way.
    EXPECT_NE(nullptr, CreateCVPixelBuffer(4, 4));
}
