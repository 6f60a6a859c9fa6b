#pragma once

#include <GLES2/gl2.h>
#include <memory>

#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/VideoTextureCache.h"

// Turns decoded frames into GL textures: through the texture cache when it is supported, else by
// uploading each frame into one of two GL textures in turn, the first of which always holds the
// newest. Main thread only; GL errors are checked as "Classes/Tamso/CMVideoSampling".
struct CMVideoSampling
{
    std::shared_ptr<VideoTextureCache> cvTextureCache;
    VideoCacheTextureRef cvTextureCacheTexture;
    GLuint glTex[2] = {0, 0};
};

void CMVideoSampling_Initialize(CMVideoSampling* sampling);
void CMVideoSampling_Uninitialize(CMVideoSampling* sampling);
// The GL texture now holding the frame (0 when the cache made none); linear filtering, clamped.
GLuint CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, const SampleBuffer& buffer, int width, int height);
GLuint CMVideoSampling_LastSampledTexture(const CMVideoSampling* sampling);
