/*
 * Uploads frames into GL textures and defers their deletion. A texture that loses its last
 * reference only queues its name, and Flush deletes the queued names in a batch when a GL context
 * is current.
 */
#include "Platform/Media/VideoTextureCache.h"

#include <EGL/egl.h>

#include "Platform/GLContext/GLES2Api.h"

VideoCacheTexture::~VideoCacheTexture()
{
    m_Cache->Release(m_Name);
}

VideoTextureCacheResult VideoTextureCache::Create(std::shared_ptr<VideoTextureCache>& out)
{
    out.reset();
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        return kVideoTextureCacheNoContext;
    out = std::make_shared<VideoTextureCache>();
    return kVideoTextureCacheOK;
}

VideoTextureCache::~VideoTextureCache()
{
    // Each texture holds a reference to its cache, so all of them have queued their names by now.
    Flush();
}

VideoTextureCacheResult VideoTextureCache::CreateTextureFromImage(const PixelBufferRef& image, GLenum target,
                                                                  GLint internalFormat, int width, int height,
                                                                  GLenum format, GLenum type, VideoCacheTextureRef& out)
{
    out.reset();
    if (image == nullptr || target != GL_TEXTURE_2D || width != image->Width() ||
        height != image->Height())
        return kVideoTextureCacheBadArgument;
    const GLES2Api& gl = GetGLES2Api();
    // Clears errors left by earlier GL calls, so the check after the upload judges this texture
    // alone.
    while (gl.GetError() != GL_NO_ERROR)
    {
    }
    GLuint name = 0;
    gl.GenTextures(1, &name);
    gl.BindTexture(GL_TEXTURE_2D, name);
    {
        // Held during the upload so that a writer using the lock cannot change the pixels; GL has
        // read them when the call returns.
        std::unique_lock<std::mutex> lock = image->Lock();
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, image->BaseAddress());
    }
    gl.BindTexture(GL_TEXTURE_2D, 0);
    if (gl.GetError() != GL_NO_ERROR)
    {
        gl.DeleteTextures(1, &name);
        return kVideoTextureCacheGLError;
    }
    out = std::make_shared<VideoCacheTexture>(shared_from_this(), name);
    return kVideoTextureCacheOK;
}

void VideoTextureCache::Release(GLuint name)
{
    // No GL call is made here, so a texture may be dropped on a thread without a context.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Released.push_back(name);
}

void VideoTextureCache::Flush()
{
    std::vector<GLuint> released;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Swapping keeps the lock short and the GL call outside it.
        released.swap(m_Released);
    }
    if (!released.empty() && eglGetCurrentContext() != EGL_NO_CONTEXT)
        GetGLES2Api().DeleteTextures(static_cast<GLsizei>(released.size()), released.data());
}

size_t VideoTextureCache::PendingReleaseCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Released.size();
}
