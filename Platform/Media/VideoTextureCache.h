#pragma once

#include <GLES2/gl2.h>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Media/PixelBuffer.h"

// Result codes of the texture cache; 0 is success.
enum VideoTextureCacheResult
{
    kVideoTextureCacheOK = 0,
    kVideoTextureCacheNoContext = -6660,
    kVideoTextureCacheBadArgument = -6661,
    kVideoTextureCacheGLError = -6683
};

class VideoTextureCache;

// A GL texture made from one frame. Its GL texture is deleted at the first flush of its cache
// after the last reference is dropped. The frame's top row is the texture's first row, so it
// shows upside down with the usual texture coordinates: such textures report themselves flipped.
class VideoCacheTexture
{
public:
    VideoCacheTexture(std::shared_ptr<VideoTextureCache> cache, GLuint name) : m_Cache(std::move(cache)), m_Name(name) {}
    ~VideoCacheTexture();
    VideoCacheTexture(const VideoCacheTexture&) = delete;
    VideoCacheTexture& operator=(const VideoCacheTexture&) = delete;

    GLenum Target() const { return GL_TEXTURE_2D; }
    GLuint Name() const { return m_Name; }
    bool IsFlipped() const { return true; }

private:
    std::shared_ptr<VideoTextureCache> m_Cache;
    GLuint m_Name;
};

typedef std::shared_ptr<VideoCacheTexture> VideoCacheTextureRef;

// Wraps frames as GL textures of the GL context current when the cache was made.
class VideoTextureCache : public std::enable_shared_from_this<VideoTextureCache>
{
public:
    // Needs a current GL context; the result code says why no cache was made.
    static VideoTextureCacheResult Create(std::shared_ptr<VideoTextureCache>& out);
    ~VideoTextureCache();

    VideoTextureCacheResult CreateTextureFromImage(const PixelBufferRef& image, GLenum target, GLint internalFormat,
                                                   int width, int height, GLenum format, GLenum type,
                                                   VideoCacheTextureRef& out);
    // Deletes the GL textures no longer referenced.
    void Flush();
    size_t PendingReleaseCount() const;

private:
    friend class VideoCacheTexture;
    void Release(GLuint name);

    mutable std::mutex m_Lock;
    std::vector<GLuint> m_Released;
};
