/*
 * Reads a texture by attaching it to a temporary framebuffer, since GLES2 has no call that reads
 * texture pixels directly.
 */
#include "TextureReadBack.h"

#include <cstddef>

std::vector<uint8_t> ReadBackTexture(GLuint texture, int width, int height)
{
    GLint previous = 0;
    // The caller's framebuffer binding is saved here and restored before the temporary one is
    // deleted.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}
