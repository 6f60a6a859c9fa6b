#pragma once

#include <GLES2/gl2.h>
#include <memory>

#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/VideoTextureCache.h"

// The texture cache that wraps video frames as GL textures. It is supported on every system
// this engine runs on; tests switch it off to take the upload path instead. Each helper does
// nothing and gives null or 0 while it is off.
bool IsVideoTextureCacheSupported();
void SetVideoTextureCacheSupported(bool supported);

// A cache for the current GL context; prints "Error at CVOpenGLESTextureCacheCreate: %d" and
// gives null when none can be made.
std::shared_ptr<VideoTextureCache> CreateCVTextureCache();
void FlushCVTextureCache(const std::shared_ptr<VideoTextureCache>& cache);
// Prints "Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d" and gives null on failure.
VideoCacheTextureRef CreateTextureFromCVImage(const std::shared_ptr<VideoTextureCache>& cache, const PixelBufferRef& image,
                                              int width, int height, GLenum format, GLint internalFormat, GLenum type);
GLuint GetCVTextureName(const VideoCacheTextureRef& texture);
// A BGRA frame of the size, made whether or not the cache is supported.
PixelBufferRef CreateCVPixelBuffer(int width, int height);
// A new BGRA frame in `pixelBuffer` and its cache texture.
VideoCacheTextureRef CreateCVTextureOfSize(const std::shared_ptr<VideoTextureCache>& cache, int width, int height,
                                           PixelBufferRef& pixelBuffer);
