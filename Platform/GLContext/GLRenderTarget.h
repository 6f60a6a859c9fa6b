#pragma once

#include <GLES2/gl2.h>
#include <cstdint>

// A framebuffer object with its own 8-bit RGBA colour renderbuffer and a depth (with stencil
// where the GPU packs them) renderbuffer: the render target of a context that has no window.
// Create, Bind and the destructor need the owning context current.
class GLRenderTarget
{
public:
    GLRenderTarget() = default;
    ~GLRenderTarget();
    GLRenderTarget(const GLRenderTarget&) = delete;
    GLRenderTarget& operator=(const GLRenderTarget&) = delete;

    // Builds the framebuffer and binds it; logs and returns false when it is incomplete.
    bool Create(int width, int height);
    void Bind() const;

    // Reads a rectangle of the colour buffer as RGBA bytes, rows from the bottom up.
    void ReadPixels(int x, int y, int width, int height, uint8_t* rgba) const;

    GLuint Framebuffer() const { return m_Framebuffer; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool HasStencil() const { return m_HasStencil; }

private:
    void Destroy();

    GLuint m_Framebuffer = 0;
    GLuint m_ColorBuffer = 0;
    GLuint m_DepthBuffer = 0;
    int m_Width = 0;
    int m_Height = 0;
    bool m_HasStencil = false;
};
