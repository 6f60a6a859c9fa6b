/*
 * Turns video frames held in pixel buffers into GL textures through a texture cache, behind one
 * process-wide switch. A caller makes a cache once, passes it in with each frame, and reads the GL
 * name from the texture it gets back. Failures come back as null, and the later helpers accept
 * null, so a chain of calls needs only one check at its end.
 */
#include "Runtime/Textures/VideoTextureCacheHelpers.h"

#include <GLES2/gl2ext.h>
#include <atomic>

#include "Runtime/Utilities/Log.h"

namespace
{
// Atomic, so the switch can be read and set from different threads without a lock.
std::atomic<bool> s_CacheSupported{true};
}

bool IsVideoTextureCacheSupported()
{
    return s_CacheSupported.load();
}

void SetVideoTextureCacheSupported(bool supported)
{
    s_CacheSupported = supported;
}

std::shared_ptr<VideoTextureCache> CreateCVTextureCache()
{
    if (!IsVideoTextureCacheSupported())
        return nullptr;
    std::shared_ptr<VideoTextureCache> cache;
    const VideoTextureCacheResult result = VideoTextureCache::Create(cache);
    if (result != kVideoTextureCacheOK)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d\n", static_cast<int>(result));
        return nullptr;
    }
    return cache;
}

void FlushCVTextureCache(const std::shared_ptr<VideoTextureCache>& cache)
{
    // With the switch off, even a cache made earlier is not flushed.
    if (IsVideoTextureCacheSupported() && cache != nullptr)
        cache->Flush();
}

VideoCacheTextureRef CreateTextureFromCVImage(const std::shared_ptr<VideoTextureCache>& cache, const PixelBufferRef& image,
                                              int width, int height, GLenum format, GLint internalFormat, GLenum type)
{
    if (!IsVideoTextureCacheSupported() || cache == nullptr || image == nullptr)
        return nullptr;
    VideoCacheTextureRef texture;
    const VideoTextureCacheResult result =
        cache->CreateTextureFromImage(image, GL_TEXTURE_2D, internalFormat, width, height, format, type, texture);
    if (result != kVideoTextureCacheOK)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", static_cast<int>(result));
        return nullptr;
    }
    return texture;
}

GLuint GetCVTextureName(const VideoCacheTextureRef& texture)
{
    // 0 is the name GL reserves for no texture, so a null reference can be bound without a check.
    return texture != nullptr ? texture->Name() : 0;
}

PixelBufferRef CreateCVPixelBuffer(int width, int height)
{
    return CreatePixelBuffer(width, height);
}

VideoCacheTextureRef CreateCVTextureOfSize(const std::shared_ptr<VideoTextureCache>& cache, int width, int height,
                                           PixelBufferRef& pixelBuffer)
{
    // Returning here leaves the caller's `pixelBuffer` as it was. Past this point it is replaced,
    // even when the texture then fails and null is returned.
    if (!IsVideoTextureCacheSupported())
        return nullptr;
    pixelBuffer = CreateCVPixelBuffer(width, height);
    return CreateTextureFromCVImage(cache, pixelBuffer, width, height, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
}
