/*
 * Runs the GLES2 device on a real Mesa context and judges it by the pixels and GL state that
 * result. A typical test clears the framebuffer, hands state objects to the device, draws quads
 * with a small program of its own and reads a pixel back. The quad's program is switched through
 * the device, while its uniforms and vertices go straight to GL. It can only be built once the
 * context exists, so the fixture creates it after the base set-up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
const int kDeviceSide = 16;

// A program that fills a full-screen quad with one colour at one depth.
class SolidQuad
{
public:
    SolidQuad()
    {
        const char* vertex = "attribute vec2 position; uniform float depth;\n"
                             "void main() { gl_Position = vec4(position, depth, 1.0); }\n";
        const char* fragment = "precision mediump float; uniform vec4 color;\n"
                               "void main() { gl_FragColor = color; }\n";
        m_Program = glCreateProgram();
        glAttachShader(m_Program, Compile(GL_VERTEX_SHADER, vertex));
        glAttachShader(m_Program, Compile(GL_FRAGMENT_SHADER, fragment));
        // Attribute locations take effect at link time, so this must precede glLinkProgram. Draw
        // relies on it by feeding attribute 0 without a query.
        glBindAttribLocation(m_Program, 0, "position");
        glLinkProgram(m_Program);
        GLint linked = 0;
        glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(GL_TRUE, linked);
    }

    void Draw(GfxDeviceGLES20& device, float r, float g, float b, float a, float depth = 0.0f)
    {
        static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // Going through the device keeps its record of the current program in step with GL. It
        // must come first, as glUniform writes to whichever program is current.
        device.UseGLProgramCached(m_Program);
        glUniform4f(glGetUniformLocation(m_Program, "color"), r, g, b, a);
        glUniform1f(glGetUniformLocation(m_Program, "depth"), depth);
        // With no buffer bound, corners is read as an address in memory and not as an offset into
        // a buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
    }

private:
    static GLuint Compile(GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(GL_TRUE, compiled);
        return shader;
    }

    GLuint m_Program = 0;
};

// The device on a real Mesa context, drawing into a 16 x 16 framebuffer object.
class MesaDeviceTest : public MesaDeviceFixture
{
protected:
    MesaDeviceTest() : MesaDeviceFixture(kDeviceSide) {}

    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the quad issues GL calls.
        if (!HasFatalFailure())
            quad = std::make_unique<SolidQuad>();
    }
    void TearDown() override
    {
        quad.reset();
        MesaDeviceFixture::TearDown();
    }

    static GfxBlendState Blend(int src, int dst, int mask = 15)
    {
        GfxBlendState state;
        // Fields not set below are then zero and not left uninitialised.
        std::memset(&state, 0, sizeof(state));
        state.srcBlend = state.srcBlendAlpha = src;
        state.dstBlend = state.dstBlendAlpha = dst;
        state.renderTargetWriteMask = mask;
        return state;
    }

    static GfxDepthState Depth(int write, int func)
    {
        GfxDepthState state;
        std::memset(&state, 0, sizeof(state));
        state.depthWrite = write;
        state.depthFunc = func;
        return state;
    }

    std::unique_ptr<SolidQuad> quad;
};

TEST_F(MesaDeviceTest, ClearReachesTheFramebuffer)
{
    ClearTo(1.0f, 0.0f, 1.0f);
    const Pixel pixel = Read(3, 7);
    EXPECT_EQ(255, pixel.r);
    EXPECT_EQ(0, pixel.g);
    EXPECT_EQ(255, pixel.b);
}

TEST_F(MesaDeviceTest, AdditiveBlendingAddsAndTheColourMaskProtectsChannels)
{
    ClearTo(0.0f, 0.0f, 0.0f);
    device->SetDepthState(device->CreateDepthState(Depth(0, kFuncAlways)));
    device->SetBlendState(device->CreateBlendState(Blend(kBlendOne, kBlendOne)), 0.0f);
    quad->Draw(*device, 0.0f, 0.25f, 0.0f, 1.0f);
    quad->Draw(*device, 0.0f, 0.25f, 0.0f, 1.0f);
    // Two draws are needed to show adding: 0.25 + 0.25 = 0.5, about 128 of 255, where plain
    // replacement would leave 64. The depth function always passes and nothing is written, so the
    // second quad at the same depth is not rejected.
    EXPECT_NEAR(128, Read(8, 8).g, 2);

    device->SetBlendState(device->CreateBlendState(Blend(kBlendOne, kBlendZero, 8)), 0.0f);  // red only
    quad->Draw(*device, 1.0f, 1.0f, 1.0f, 1.0f);
    const Pixel pixel = Read(8, 8);
    EXPECT_EQ(255, pixel.r);
    EXPECT_NEAR(128, pixel.g, 2);
    EXPECT_EQ(0, pixel.b);
}

TEST_F(MesaDeviceTest, DepthTestKeepsTheNearerQuad)
{
    ClearTo(0.0f, 0.0f, 0.0f);
    device->SetBlendState(device->CreateBlendState(Blend(kBlendOne, kBlendZero)), 0.0f);
    device->SetDepthState(device->CreateDepthState(Depth(1, kFuncLess)));
    quad->Draw(*device, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // With the default depth range, clip depths 0 and 0.5 become 0.5 and 0.75, and 0.75 is not
    // less than the stored 0.5.
    quad->Draw(*device, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);  // farther: rejected
    EXPECT_EQ(255, Read(4, 4).r);
    EXPECT_EQ(0, Read(4, 4).b);

    device->SetDepthState(device->CreateDepthState(Depth(1, kFuncNever)));  // "never" turns the test off
    quad->Draw(*device, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_EQ(255, Read(4, 4).b);
}

TEST_F(MesaDeviceTest, ScissoredClearTouchesOnlyTheRectangle)
{
    ClearTo(0.0f, 0.0f, 0.0f);
    device->SetScissorRect(0, 0, 4, 4);
    ClearTo(0.0f, 1.0f, 0.0f);
    device->DisableScissor();
    EXPECT_EQ(255, Read(2, 2).g);
    EXPECT_EQ(0, Read(10, 10).g);
}

// Something outside the device changes GL state; after InvalidateState the same state
// objects must reach GL again.
TEST_F(MesaDeviceTest, StateSetAfterInvalidateReachesGLAgain)
{
    const DeviceBlendState* additive = device->CreateBlendState(Blend(kBlendOne, kBlendOne));
    const DeviceDepthState* always = device->CreateDepthState(Depth(0, kFuncAlways));
    ClearTo(0.0f, 0.0f, 0.0f);
    device->SetBlendState(additive, 0.0f);
    device->SetDepthState(always);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // If the device still trusted its record and skipped the equal states set below, GL_NEVER
    // would reject both quads and red would stay 0; with blending alone missing it would be 64 and
    // not 128.
    glDepthFunc(GL_NEVER);
    device->InvalidateState();
    device->SetViewport(0, 0, kDeviceSide, kDeviceSide);

    device->SetBlendState(additive, 0.0f);
    device->SetDepthState(always);
    quad->Draw(*device, 0.25f, 0.0f, 0.0f, 1.0f);
    quad->Draw(*device, 0.25f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(128, Read(8, 8).r, 2);
}

TEST_F(MesaDeviceTest, TextureParamsMakeAndBindARealTexture)
{
    const TextureID texture(5000);  // IDs from AllocateTextureID are checked elsewhere
    device->SetTextureParams({.texture = texture, .wrap = kTexWrapClamp});
    const GLuint name = device->GetNativeTexture(texture);
    ASSERT_NE(0u, name);
    EXPECT_EQ(GL_TRUE, glIsTexture(name));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(name), bound);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    // GL's own default filter needs mipmaps, so GL_LINEAR shows that the device set it. The query
    // reads the bound texture, which is why the binding is checked first.
    EXPECT_EQ(GL_LINEAR, minFilter);
    device->DeleteTexture(texture);
    EXPECT_EQ(GL_FALSE, glIsTexture(name));
}
}
