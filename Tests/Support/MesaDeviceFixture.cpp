/*
 * Sets up a GLES2 device on a headless context for each test and supplies the helpers that draw
 * and check pixels. SetUp makes the context before the device and TearDown undoes this while the
 * context can still be used. The free functions read, compare and print single pixels, and the
 * quad copies a texture to the current target.
 */
#include "Support/MesaDeviceFixture.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "LogCapture.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"
#include "Runtime/GfxDevice/GLES20/FramebufferCacheGLES20.h"

// The channels are cast to int because a uint8_t would print as a character. GoogleTest calls this
// for failed comparisons.
void PrintTo(const Pixel& pixel, std::ostream* out)
{
    *out << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", " << int(pixel.a) << ")";
}

bool Near(const Pixel& pixel, int r, int g, int b, int tolerance)
{
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance && std::abs(pixel.b - b) <= tolerance;
}

Pixel ReadBoundPixel(int x, int y)
{
    Pixel pixel;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL writes four bytes from r onwards, so the channels must stay adjacent and in this order.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel.r);
    return pixel;
}

namespace
{
GLuint CompileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}
}

TexturedQuad::TexturedQuad()
{
    // The corners run from -1 to 1, and uv maps them to 0 to 1.
    const char* vertex = "attribute vec2 position; varying vec2 uv;\n"
                         "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
    const char* fragment = "precision mediump float; uniform sampler2D tex; varying vec2 uv;\n"
                           "void main() { gl_FragColor = texture2D(tex, uv); }\n";
    m_Program = glCreateProgram();
    glAttachShader(m_Program, CompileShader(GL_VERTEX_SHADER, vertex));
    glAttachShader(m_Program, CompileShader(GL_FRAGMENT_SHADER, fragment));
    // Attribute bindings take effect at linking, so this must come before glLinkProgram.
    glBindAttribLocation(m_Program, 0, "position");
    glLinkProgram(m_Program);
}

void TexturedQuad::Draw(GfxDeviceGLES20& device) const
{
    static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    device.UseGLProgramCached(m_Program);
    glUniform1i(glGetUniformLocation(m_Program, "tex"), 0);
    // With no buffer bound, the pointer below is read as an address in client memory rather than
    // an offset into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
}

void MesaDeviceFixture::SetUp()
{
    // Saved before the device is created, since that overwrites the record.
    m_SavedCaps = GetGraphicsCaps();
    // Programs and framebuffers made on another context (or on the recording GL) are forgotten.
    ReleaseFixedFunctionProgramCaches();
    FramebufferCacheGLES20::Clear();
    ASSERT_TRUE(m_Context.Create(m_Size, m_Size));
    const LogCapture quiet;
    device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
    SetGfxDevice(device.get());
    device->SetViewport(0, 0, m_Size, m_Size);
}

void MesaDeviceFixture::TearDown()
{
    ReleaseFixedFunctionProgramCaches();
    // Checked after the program caches are released, so errors from that are caught as well.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    // The global pointer is cleared first so that it never refers to a destroyed device.
    SetGfxDevice(nullptr);
    device.reset();
    FramebufferCacheGLES20::Clear();
    GetGraphicsCaps() = m_SavedCaps;
}

Pixel MesaDeviceFixture::Read(int x, int y) const
{
    Pixel pixel;
    m_Context.Target().ReadPixels(x, y, 1, 1, &pixel.r);
    return pixel;
}

void MesaDeviceFixture::ClearTo(float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    // A stencil value is passed, but without a stencil flag.
    device->Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
}
