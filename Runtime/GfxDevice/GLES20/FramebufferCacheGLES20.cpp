/*
 * Keeps a sorted map from a colour and depth surface pair to the GL framebuffer built for it. A
 * caller turns its surfaces into keys, looks the pair up and, on a miss, creates the framebuffer
 * itself and inserts it. Before a surface goes away, its key is used to drop the framebuffers that
 * refer to it.
 */
#include "Runtime/GfxDevice/GLES20/FramebufferCacheGLES20.h"

#include <map>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Allocator/STLAllocator.h"

namespace FramebufferCacheGLES20
{
namespace
{
struct PairKey
{
    SurfaceKey color;
    SurfaceKey depth;
};

// Kind decides first and value only breaks ties, so texture 12 sorts before renderbuffer 5.
bool Less(const SurfaceKey& a, const SurfaceKey& b)
{
    return a.kind != b.kind ? a.kind < b.kind : a.value < b.value;
}

struct PairLess
{
    bool operator()(const PairKey& a, const PairKey& b) const
    {
        // Depth counts only when the colours are equal, which keeps this the strict ordering
        // std::map needs.
        if (!(a.color == b.color))
            return Less(a.color, b.color);
        return Less(a.depth, b.depth);
    }
};

typedef std::map<PairKey, GLuint, PairLess, stl_allocator<std::pair<const PairKey, GLuint>, kMemGfxDevice>> Cache;

Cache& GetCache()
{
    static Cache cache;
    return cache;
}
}

SurfaceKey KeyOf(const RenderSurfaceGLES20* surface)
{
    SurfaceKey key;
    if (surface == nullptr)
        return key;
    // A surface with both names is keyed by its texture; one with neither gets the same empty key
    // as null.
    if (surface->textureID.m_ID != 0)
    {
        key.kind = SurfaceKey::kTexture;
        key.value = static_cast<unsigned>(surface->textureID.m_ID);
    }
    else if (surface->renderbuffer != 0)
    {
        key.kind = SurfaceKey::kRenderbuffer;
        key.value = surface->renderbuffer;
    }
    return key;
}

GLuint Find(const SurfaceKey& color, const SurfaceKey& depth)
{
    const Cache& cache = GetCache();
    const Cache::const_iterator found = cache.find(PairKey{color, depth});
    return found != cache.end() ? found->second : 0;
}

void Insert(const SurfaceKey& color, const SurfaceKey& depth, GLuint framebuffer)
{
    GetCache()[PairKey{color, depth}] = framebuffer;
}

void RemoveSurface(const SurfaceKey& key)
{
    // The empty key marks an absent side, so without this return it would match the entries that
    // have no colour or no depth surface.
    if (key.kind == SurfaceKey::kNone)
        return;
    const GLES2Api& gl = GetGLES2Api();
    GLint bound = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    Cache& cache = GetCache();
    for (Cache::iterator it = cache.begin(); it != cache.end();)
    {
        if (!(it->first.color == key) && !(it->first.depth == key))
        {
            ++it;
            continue;
        }
        GLuint framebuffer = it->second;
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Renderbuffer 0 detaches whatever the attachment point holds, a texture included.
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        gl.DeleteFramebuffers(1, &framebuffer);
        // erase returns the following entry, so the loop steps forward by itself only for entries
        // it keeps.
        it = cache.erase(it);
    }
}

void Clear()
{
    GetCache().clear();
}

int Count()
{
    return static_cast<int>(GetCache().size());
}
}
