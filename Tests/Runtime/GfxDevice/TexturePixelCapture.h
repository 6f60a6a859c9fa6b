#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/GLContext/GLES2Api.h"

// Layered over the GL table in use (a recording GL): keeps a copy of the pixels of every
// texture image call, then passes the call on. While it lives it is the engine's GL table.
class TexturePixelCapture
{
public:
    struct Image
    {
        GLenum target;
        GLint level;
        GLsizei width, height;
        std::vector<uint8_t> pixels;
    };

    TexturePixelCapture();
    ~TexturePixelCapture();
    TexturePixelCapture(const TexturePixelCapture&) = delete;
    TexturePixelCapture& operator=(const TexturePixelCapture&) = delete;

    const std::vector<Image>& Images() const { return m_Images; }

private:
    static void GL_APIENTRY TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                                       GLint border, GLenum format, GLenum type, const void* pixels);
    static void GL_APIENTRY CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                                 GLsizei height, GLint border, GLsizei imageSize, const void* data);
    static void GL_APIENTRY TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                          GLenum format, GLenum type, const void* pixels);
    void Keep(GLenum target, GLint level, GLsizei width, GLsizei height, const void* pixels, size_t bytes);

    GLES2Api m_Table;
    const GLES2Api* m_Next;
    std::vector<Image> m_Images;
};
