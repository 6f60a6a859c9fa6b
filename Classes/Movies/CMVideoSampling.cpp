/*
 * Turns video sample buffers into GL textures in one of two ways. With a texture cache each image
 * is wrapped as a texture; otherwise its pixels are uploaded into two textures used in turn.
 * Initialize comes first and Uninitialize last, and all of them need the GL context that owns the
 * textures.
 */
#include "Classes/Movies/CMVideoSampling.h"

#include <GLES2/gl2ext.h>
#include <utility>

#include "Classes/Display/GLESHelper.h"
#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Textures/VideoTextureCacheHelpers.h"

namespace
{
constexpr const char kSourceFile[] = "Classes/Tamso/CMVideoSampling";
}

// The assignment would lose texture names already in glTex, so a used object goes through
// Uninitialize first.
void CMVideoSampling_Initialize(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling();
    if (IsVideoTextureCacheSupported())
        sampling->cvTextureCache = CreateCVTextureCache();
    else
    {
        GetGLES2Api().GenTextures(2, sampling->glTex);
        CheckGLESError(kSourceFile, 16);
    }
}

void CMVideoSampling_Uninitialize(CMVideoSampling* sampling)
{
    // The texture goes before the flush, which can only reclaim textures no longer in use, and the
    // cache goes last.
    sampling->cvTextureCacheTexture.reset();
    if (sampling->cvTextureCache != nullptr)
        sampling->cvTextureCache->Flush();
    sampling->cvTextureCache.reset();
    if (sampling->glTex[0] != 0)
    {
        GetGLES2Api().DeleteTextures(2, sampling->glTex);
        CheckGLESError(kSourceFile, 33);
        // Zeroed names make a second call skip the deletion.
        sampling->glTex[0] = sampling->glTex[1] = 0;
    }
}

GLuint CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, const SampleBuffer& buffer, int width, int height)
{
    const GLES2Api& gl = GetGLES2Api();
    const PixelBufferRef& image = buffer.image;
    GLuint result = 0;
    if (IsVideoTextureCacheSupported())
    {
        // The previous image is let go before the next is wrapped, so the cache can recycle it.
        // The name returned by the last call must not be used after this.
        if (sampling->cvTextureCacheTexture != nullptr)
        {
            sampling->cvTextureCacheTexture.reset();
            FlushCVTextureCache(sampling->cvTextureCache);
        }
        sampling->cvTextureCacheTexture = CreateTextureFromCVImage(sampling->cvTextureCache, image, width, height, GL_BGRA_EXT,
                                                                   GL_RGBA, GL_UNSIGNED_BYTE);
        result = GetCVTextureName(sampling->cvTextureCacheTexture);
    }
    else
    {
        // Writes the older texture, then the swap moves it to glTex[0], where LastSampledTexture
        // looks. With names 5 and 6, the first call fills 6 and the second 5, so the previous
        // frame survives one more call.
        result = sampling->glTex[1];
        if (image != nullptr && image->Width() == width && image->Height() == height)
        {
            // Held across TexImage2D, which reads the pixels from the base address before it
            // returns.
            std::unique_lock<std::mutex> lock = image->Lock();
            gl.BindTexture(GL_TEXTURE_2D, result);
            CheckGLESError(kSourceFile, 62);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, image->BaseAddress());
            CheckGLESError(kSourceFile, 63);
        }
        std::swap(sampling->glTex[0], sampling->glTex[1]);
    }
    // Nothing to set up when the cache yields no texture.
    if (result == 0)
        return 0;
    // Video sizes are often not powers of two, and OpenGL ES 2 then requires clamping and a filter
    // without mipmaps. The default minifying filter expects mipmaps, which are not made here, and
    // the texture would sample as black.
    gl.BindTexture(GL_TEXTURE_2D, result);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CheckGLESError(kSourceFile, 75);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    CheckGLESError(kSourceFile, 76);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    CheckGLESError(kSourceFile, 78);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CheckGLESError(kSourceFile, 79);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    CheckGLESError(kSourceFile, 80);
    return result;
}

GLuint CMVideoSampling_LastSampledTexture(const CMVideoSampling* sampling)
{
    if (sampling->cvTextureCacheTexture != nullptr)
        return sampling->cvTextureCacheTexture->Name();
    return sampling->glTex[0];
}
