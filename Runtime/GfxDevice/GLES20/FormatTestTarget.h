#pragma once

#include <GLES2/gl2.h>

// A small framebuffer with a 16-bit depth buffer on which render-texture formats are tried.
// Create saves the framebuffer and renderbuffer bindings that Destroy restores.
struct FormatTestTarget
{
    GLint savedFramebuffer = 0;
    GLint savedRenderbuffer = 0;
    GLuint framebuffer = 0;
    GLuint depthRenderbuffer = 0;
    GLuint texture = 0;

    void Create();
    void Destroy();
};

// Whether an 8 x 8 texture of the format can be rendered into (the framebuffer is complete).
bool TestRenderTextureFormat(const FormatTestTarget& target, GLenum internalFormat, GLenum format, GLenum type);
