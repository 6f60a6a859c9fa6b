#pragma once

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

// The GL framebuffer made for one pair of attachments, cached for the process. A key names a
// surface by its texture ID or, when it has none, by its renderbuffer; the kind is part of the
// key, so texture ID 12 and renderbuffer 12 never share a framebuffer.
namespace FramebufferCacheGLES20
{
struct SurfaceKey
{
    enum Kind
    {
        kNone = 0,
        kTexture = 1,
        kRenderbuffer = 2
    };
    int kind = kNone;
    unsigned value = 0;

    bool operator==(const SurfaceKey& other) const { return kind == other.kind && value == other.value; }
};

SurfaceKey KeyOf(const RenderSurfaceGLES20* surface);

// The framebuffer of the pair, 0 when there is none yet.
GLuint Find(const SurfaceKey& color, const SurfaceKey& depth);
void Insert(const SurfaceKey& color, const SurfaceKey& depth, GLuint framebuffer);

// Deletes every framebuffer that uses the key on either side, detaching its attachments
// first, and keeps the current framebuffer binding.
void RemoveSurface(const SurfaceKey& key);

// Forgets every entry without touching GL (the context that owned them is gone).
void Clear();
int Count();
}
