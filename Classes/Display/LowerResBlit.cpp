/*
 * Draws a texture held under a plain GL name across a viewport, mainly to stretch a
 * lower-resolution target over the whole screen. BlitLowerResTarget wraps the GL name in one
 * reused texture object, switches the window rectangle and viewport to screen size, hands the
 * drawing to the engine services and then puts the rectangle back. The drawing functions meet in
 * DrawTextureInViewport, which uses a small cached shader program. A context must be current by
 * then, because the program belongs to that context's share group.
 */
#include "Classes/Display/LowerResBlit.h"

#include <cmath>

#include "Classes/Display/AppEngineServices.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
const int kBaseObjectLabel = 35;

// Rounds the edges and takes the size as their difference, so rectangles that share an edge still
// touch after rounding. With x = 0.4 and width = 10.2 the left edge becomes 0 and the right edge
// floor(11.1) = 11, giving width 11, where rounding the width by itself would give 10.
void RoundRect(const Rectf& rect, int out[4])
{
    const int x = static_cast<int>(std::floor(rect.x + 0.5f));
    const int y = static_cast<int>(std::floor(rect.y + 0.5f));
    out[0] = x;
    out[1] = y;
    out[2] = static_cast<int>(std::floor(rect.x + rect.width + 0.5f)) - x;
    out[3] = static_cast<int>(std::floor(rect.y + rect.height + 0.5f)) - y;
}

// The copy program of one share group, made on first use there.
struct CopyProgram
{
    unsigned shareGroup = 0;
    GLuint program = 0;
    GLint textureLocation = -1;
    GLint flipRowsLocation = -1;
};

// The null length array tells GL that the source is null-terminated.
GLuint CompileShader(GLenum kind, const char* source)
{
    const GLES2Api& gl = GetGLES2Api();
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    return shader;
}

const CopyProgram& GetCopyProgram()
{
    static CopyProgram copy;
    const GLContext* const current = GLContext::GetCurrent();
    const unsigned group = current != nullptr ? current->GetShareGroup() : 0;
    // Program names mean something only within their share group, so a change of group builds the
    // program and looks up its locations again. One group is remembered at a time.
    if (copy.program != 0 && copy.shareGroup == group)
        return copy;
    // Corners run from -1 to 1 and become texture coordinates from 0 to 1: -1 * 0.5 + 0.5 = 0.
    // With flipRows at 1, mix picks 1 - uv.y, so the bottom corner reads row coordinate 1 instead
    // of 0.
    const char* vertex = "attribute vec2 corner;\n"
                         "uniform float flipRows;\n"
                         "varying vec2 uv;\n"
                         "void main() { uv = corner * 0.5 + 0.5; uv.y = mix(uv.y, 1.0 - uv.y, flipRows);\n"
                         "    gl_Position = vec4(corner, 0.0, 1.0); }\n";
    const char* fragment = "precision mediump float;\n"
                           "uniform sampler2D source;\n"
                           "varying vec2 uv;\n"
                           "void main() { gl_FragColor = texture2D(source, uv); }\n";
    const GLES2Api& gl = GetGLES2Api();
    const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, vertex);
    const GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, fragment);
    copy.program = gl.CreateProgram();
    gl.AttachShader(copy.program, vertexShader);
    gl.AttachShader(copy.program, fragmentShader);
    // Must come before the link, which is when the binding takes effect. Index 0 is the one
    // DrawTextureInViewport feeds.
    gl.BindAttribLocation(copy.program, 0, "corner");
    gl.LinkProgram(copy.program);
    // The shaders stay attached, so GL only marks them here and frees them together with the
    // program.
    gl.DeleteShader(vertexShader);
    gl.DeleteShader(fragmentShader);
    copy.textureLocation = gl.GetUniformLocation(copy.program, "source");
    copy.flipRowsLocation = gl.GetUniformLocation(copy.program, "flipRows");
    copy.shareGroup = group;
    return copy;
}
}

LowerResBlitTexture* CreateLowerResBlitTexture(AwakeFromLoadMode awakeMode, MemLabelId label)
{
    LowerResBlitTexture* const texture = TAMSO_NEW(LowerResBlitTexture, label)();
    // Without a device the ID stays a default one, and the object can still be created.
    texture->textureID = IsGfxDeviceAvailable() ? GetGfxDevice().AllocateTextureID() : TextureID();
    texture->awakeMode = awakeMode;
    return texture;
}

// Can be called again on the same object to point it at another GL name. Both sizes must be
// nonzero because their reciprocals are stored.
void BindExternalTexture(LowerResBlitTexture& texture, GLuint glName, int width, int height)
{
    TextureIdMap::Insert(texture.textureID, glName);
    texture.width = width;
    texture.height = height;
    texture.texelWidth = 1.0f / static_cast<float>(width);
    texture.texelHeight = 1.0f / static_cast<float>(height);
}

void BlitLowerResTarget(GLuint glTexture, unsigned targetW, unsigned targetH, unsigned systemW, unsigned systemH)
{
    if (!IsGfxDeviceAvailable())
        return;
    AppEngineServices& services = GetAppEngineServices();
    // Kept because the blit needs the window rectangle to be the full screen for its duration.
    const Rectf remembered = services.GetWindowRect();
    const Rectf screen(0.0f, 0.0f, static_cast<float>(systemW), static_cast<float>(systemH));
    services.SetWindowRect(screen);
    int viewport[4];
    RoundRect(screen, viewport);
    services.SetCurrentViewport(viewport);

    // Created once and reused by later calls. The GL name and size are bound anew on each call,
    // since the target may have changed in between.
    static LowerResBlitTexture* s_BlitTexture = nullptr;
    if (s_BlitTexture == nullptr)
    {
        s_BlitTexture = CreateLowerResBlitTexture(kInstantiateOrCreateFromCodeAwakeFromLoad, kBaseObjectLabel);
        s_BlitTexture->hideFlags = kHideFlagHideAndDontSave;
    }
    BindExternalTexture(*s_BlitTexture, glTexture, static_cast<int>(targetW), static_cast<int>(targetH));
    GfxDeviceGLES20& device = static_cast<GfxDeviceGLES20&>(GetGfxDevice());
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device.Clear(kGfxClearColor, transparent, 0.0f, 0);
    device.DisableDepthTestGLES20();
    services.BlitToBackBuffer(*s_BlitTexture);

    services.SetWindowRect(remembered);
    // The viewport is derived again from the remembered rectangle, not read back from before the
    // blit.
    RoundRect(remembered, viewport);
    services.SetCurrentViewport(viewport);
}

void DrawTextureOverBackBuffer(const LowerResBlitTexture& texture)
{
    DrawTextureInViewport(texture, GetAppEngineServices().GetCurrentViewport(), false);
}

void DrawTextureInViewport(const LowerResBlitTexture& texture, const int viewport[4], bool flipRows)
{
    if (!IsGfxDeviceAvailable())
        return;
    GfxDeviceGLES20& device = static_cast<GfxDeviceGLES20&>(GetGfxDevice());
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    const CopyProgram& copy = GetCopyProgram();
    // Uniform calls act on the program in use, so this has to precede them.
    device.UseGLProgramCached(copy.program);
    device.SetTexture(2, 0, 0, texture.textureID, kTexDim2D, 0.0f);
    const GLES2Api& gl = GetGLES2Api();
    gl.Uniform1i(copy.textureLocation, 0);
    gl.Uniform1f(copy.flipRowsLocation, flipRows ? 1.0f : 0.0f);
    // Strip order: bottom left, bottom right, top left, top right, which makes two triangles
    // covering the viewport.
    static const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    // With a buffer bound, GL would read the corners pointer as an offset into that buffer.
    // Binding 0 makes it a client memory address.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    gl.EnableVertexAttribArray(0);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.DisableVertexAttribArray(0);
}
