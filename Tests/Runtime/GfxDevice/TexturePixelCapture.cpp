#include "TexturePixelCapture.h"

#include <cstring>

namespace
{
TexturePixelCapture* s_Capture = nullptr;

size_t BytesPerPixel(GLenum format, GLenum type)
{
    if (type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_5_5_5_1)
        return 2;
    switch (format)
    {
        case GL_ALPHA:
        case GL_LUMINANCE:
            return 1;
        case GL_RGB:
            return 3;
        default:
            return 4;
    }
}
}

TexturePixelCapture::TexturePixelCapture() : m_Table(GetGLES2Api()), m_Next(&GetGLES2Api())
{
    m_Table.TexImage2D = &TexturePixelCapture::TexImage2D;
    m_Table.CompressedTexImage2D = &TexturePixelCapture::CompressedTexImage2D;
    m_Table.TexSubImage2D = &TexturePixelCapture::TexSubImage2D;
    s_Capture = this;
    SetGLES2Api(&m_Table);
}

TexturePixelCapture::~TexturePixelCapture()
{
    SetGLES2Api(m_Next);
    s_Capture = nullptr;
}

void TexturePixelCapture::Keep(GLenum target, GLint level, GLsizei width, GLsizei height, const void* pixels,
                               size_t bytes)
{
    Image image = {target, level, width, height, {}};
    if (pixels != nullptr)
        image.pixels.assign(static_cast<const uint8_t*>(pixels), static_cast<const uint8_t*>(pixels) + bytes);
    m_Images.push_back(std::move(image));
}

void GL_APIENTRY TexturePixelCapture::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                                 GLsizei height, GLint border, GLenum format, GLenum type,
                                                 const void* pixels)
{
    s_Capture->Keep(target, level, width, height, pixels, width * height * BytesPerPixel(format, type));
    s_Capture->m_Next->TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void GL_APIENTRY TexturePixelCapture::CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat,
                                                           GLsizei width, GLsizei height, GLint border,
                                                           GLsizei imageSize, const void* data)
{
    s_Capture->Keep(target, level, width, height, data, static_cast<size_t>(imageSize));
    s_Capture->m_Next->CompressedTexImage2D(target, level, internalFormat, width, height, border, imageSize, data);
}

void GL_APIENTRY TexturePixelCapture::TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                                                    GLsizei height, GLenum format, GLenum type, const void* pixels)
{
    s_Capture->Keep(target, level, width, height, pixels, width * height * BytesPerPixel(format, type));
    s_Capture->m_Next->TexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
