/*
 * Creates and destroys the color and depth surfaces of the device, switches drawing between them
 * and the back buffer, and resolves or copies pixels into textures. s_Active records the current
 * targets: SetRenderTargetsGLES compares against it, carries out discards waiting on the old
 * targets, binds, stores the new record and then carries out waiting clears. Framebuffer objects
 * come from a cache keyed by the first color and the depth surface. InitBackBufferSurfaces has to
 * run before the back buffer can be named as a target, since it marks the two static surfaces that
 * stand for it.
 */
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

#include <algorithm>

#include "Runtime/GfxDevice/GLES20/FramebufferCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IMainDisplaySurface> Seams::Slot<IMainDisplaySurface>{"IMainDisplaySurface", SeamNeed::kRequired};

namespace
{
// Holds plain pointers that own nothing, so a surface has to leave this record before it is
// deleted. A face of -1 means that no cube face was chosen.
struct ActiveRenderTargets
{
    int count = 1;
    RenderSurfaceGLES20* colors[kMaxSupportedRenderTargets] = {};
    RenderSurfaceGLES20* depth = nullptr;
    int mipLevel = 0;
    int face = -1;
};

RenderSurfaceGLES20 s_BackBufferColor;
RenderSurfaceGLES20 s_BackBufferDepth;
ActiveRenderTargets s_Active;
// The framebuffer that stands for the back buffer. It need not be 0: it is what was bound when
// EnsureDefaultFramebuffer looked, or the value given to SetDefaultFramebufferGLES.
GLuint s_DefaultFramebuffer = 0;
bool s_DefaultFramebufferKnown = false;
const SeamListing s_MainDisplayListing{Seams::Slot<IMainDisplaySurface>};

struct ColorStorage
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

ColorStorage ColorStorageForFormat(int format, bool sRGB)
{
    // OpenGL ES 2.0 wants the internal format equal to the format, so both are the same in each
    // row and the type carries the precision. Format 0 alone has an sRGB form; the flag has no
    // effect on the others. Zeros mean that there is no color storage for the format.
    switch (format)
    {
    case 0: return sRGB ? ColorStorage{GL_SRGB_ALPHA_EXT, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE}
                        : ColorStorage{GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
    case 2: return {GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES};
    case 4: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case 5: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case 6: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case 11: return {GL_RGBA, GL_RGBA, GL_FLOAT};
    case 12: return {GL_RG_EXT, GL_RG_EXT, GL_FLOAT};
    case 13: return {GL_RG_EXT, GL_RG_EXT, GL_HALF_FLOAT_OES};
    case 14: return {GL_RED_EXT, GL_RED_EXT, GL_FLOAT};
    case 15: return {GL_RED_EXT, GL_RED_EXT, GL_HALF_FLOAT_OES};
    case 16: return {GL_RED_EXT, GL_RED_EXT, GL_UNSIGNED_BYTE};
    default: return {0, 0, 0};
    }
}

bool IsDepthFormat(RenderTextureFormat format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

// Returns 0 for a surface without a texture, which AttachColor and AttachDepth take as the sign to
// use its renderbuffer.
GLuint GLTextureOf(const RenderSurfaceGLES20& surface)
{
    return surface.textureID.m_ID != 0 ? GetRealGLES20Device().GetNativeTextureID(surface.textureID) : 0;
}

// The capability flag alone is not enough: both functions are called through pointers, and
// multisampled storage is of use here only if it can be resolved as well.
bool HasAppleMSAA()
{
    const ExtensionEntryPoints& e = GetExtensionEntryPoints();
    return GetGraphicsCaps().hasAppleMSAA && e.RenderbufferStorageMultisampleAPPLE != nullptr &&
           e.ResolveMultisampleFramebufferAPPLE != nullptr;
}

bool CanDiscard()
{
    return GetGraphicsCaps().hasDiscardFramebuffer && GetExtensionEntryPoints().DiscardFramebufferEXT != nullptr;
}

int ClampSamples(int samples)
{
    // The outer max keeps the result at 1 or more even when the device reports 0 samples. With a
    // maximum of 4, a request for 8 gives 4 and a request for 0 gives 1.
    return std::max(1, std::min(samples, GetGraphicsCaps().maxSamples));
}

RenderSurfaceGLES20* NewSurface(TextureID texture, GLuint renderbuffer, int width, int height, int flags, int samples,
                                bool color)
{
    RenderSurfaceGLES20* const surface = TAMSO_NEW(RenderSurfaceGLES20, kMemGfxDevice)();
    surface->textureID = texture;
    surface->renderbuffer = renderbuffer;
    surface->width = width;
    surface->height = height;
    surface->flags = flags;
    surface->samples = samples;
    surface->colorSurface = color;
    return surface;
}
}

// The answer depends on what is bound at this moment, so this has to run before the first
// framebuffer bind made here. Later calls return at once and keep the first answer until
// InitBackBufferSurfaces clears the flag.
void EnsureDefaultFramebuffer()
{
    if (s_DefaultFramebufferKnown)
        return;
    s_DefaultFramebufferKnown = true;
    const GLES2Api& gl = GetGLES2Api();
    GLint bound = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    s_DefaultFramebuffer = static_cast<GLuint>(bound);
    GLint depthBits = 0;
    gl.GetIntegerv(GL_DEPTH_BITS, &depthBits);
    // 0 bits give no depth format and 16 bits the 16-bit one; other counts, such as 24 or 32, are
    // reported as 24-bit.
    GetRealGLES20Device().SetBackBufferDepthFormat(depthBits == 0 ? kDepthFormatNone : depthBits == 16 ? kDepthFormat16 : kDepthFormat24);
}

namespace
{
bool IsBackBufferActive()
{
    // A null first color is the state before InitBackBufferSurfaces and counts as the back buffer.
    // A false result therefore also tells callers that colors[0] can be dereferenced.
    return s_Active.colors[0] == nullptr || s_Active.colors[0]->backBuffer;
}

void DiscardAttachments(bool color, bool depth)
{
    if (!CanDiscard())
        return;
    // The discard extension has its own names for the buffers of framebuffer 0, while a
    // framebuffer object takes attachment names. A back buffer with a nonzero default framebuffer
    // is such an object and needs the second kind.
    const bool windowSystem = IsBackBufferActive() && s_DefaultFramebuffer == 0;
    const GLenum colorName = windowSystem ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    const GLenum depthName = windowSystem ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
    const GLenum stencilName = windowSystem ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    GLenum attachments[3];
    int count = 0;
    if (color)
        attachments[count++] = colorName;
    if (depth)
    {
        attachments[count++] = depthName;
        attachments[count++] = stencilName;
    }
    GetExtensionEntryPoints().DiscardFramebufferEXT(GL_FRAMEBUFFER, count, attachments);
}

void ClearAttachments(bool color, bool depth)
{
    // On a tile-based GPU a clear can spare loading the old contents into tile memory. Elsewhere
    // it would only be extra work, so the request is dropped.
    if (!GetGraphicsCaps().isTileBasedGPU)
        return;
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t flags = (color ? kGfxClearColor : 0) | (depth ? kGfxClearDepth | kGfxClearStencil : 0);
    GetRealGLES20Device().Clear(flags, black, 1.0f, 0);
}

// Phase 0 leaves the active targets (discards), phase 1 enters them (clears).
void ApplyPendingSurfaceActions(int phase)
{
    bool color = false;
    bool depth = false;
    if (RenderSurfaceGLES20* const surface = s_Active.colors[0])
    {
        // The reference picks the flag of this phase and lets it be reset, so a request is served
        // once, even when the discard or clear function then returns without doing anything.
        bool& flag = phase == 0 ? surface->discardPending : surface->clearPending;
        color = flag;
        flag = false;
    }
    if (RenderSurfaceGLES20* const surface = s_Active.depth)
    {
        bool& flag = phase == 0 ? surface->discardPending : surface->clearPending;
        depth = flag;
        flag = false;
    }
    if (!color && !depth)
        return;
    if (phase == 0)
        DiscardAttachments(color, depth);
    else
        ClearAttachments(color, depth);
}

void AttachColor(int index, const RenderSurfaceGLES20& surface, int mipLevel, int face, GLenum& drawBuffer)
{
    const GLES2Api& gl = GetGLES2Api();
    const GLenum attachment = GL_COLOR_ATTACHMENT0 + index;
    drawBuffer = attachment;
    const GLuint texture = GLTextureOf(surface);
    // Depth formats and surfaces without a texture go through the renderbuffer. With renderbuffer
    // 0 the call detaches what a reused framebuffer had at this index, and GL_NONE tells
    // DrawBuffersNV that nothing is drawn there.
    if (IsDepthFormat(surface.colorFormat) || texture == 0)
    {
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, surface.renderbuffer);
        if (surface.renderbuffer == 0)
            drawBuffer = GL_NONE;
    }
    else if (surface.dimension == kTexDimCUBE)
    {
        // A face of -1 becomes 0 and selects the +X face; GL numbers the six face targets
        // consecutively from there.
        const int cubeFace = std::clamp(face, 0, 5);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + cubeFace, texture, mipLevel);
    }
    else if (surface.samples > 1 && GetGraphicsCaps().hasImgMSAA &&
             GetExtensionEntryPoints().FramebufferTexture2DMultisampleIMG != nullptr)
    {
        // With this extension the driver keeps the samples while rendering and resolves them into
        // the texture itself, so no multisampled color renderbuffer is needed.
        GetExtensionEntryPoints().FramebufferTexture2DMultisampleIMG(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                                                     mipLevel, surface.samples);
    }
    else
    {
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, mipLevel);
    }
}

// Both paths set depth and stencil, passing 0 where there is nothing to attach, because a cached
// framebuffer may still carry attachments from an earlier use. A null surface detaches both.
void AttachDepth(const RenderSurfaceGLES20* surface)
{
    const GLES2Api& gl = GetGLES2Api();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLuint texture = surface != nullptr ? GLTextureOf(*surface) : 0;
    if (texture != 0)
    {
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // One packed texture serves both attachment points, but the device has to support the
        // packed format and also stencil in a depth texture. The renderbuffer path below needs
        // only the first of these.
        const bool stencil = surface->hasStencil && caps.hasPackedDepthStencil && caps.hasStencilInDepthTexture;
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stencil ? texture : 0, 0);
        return;
    }
    const GLuint renderbuffer = surface != nullptr ? surface->renderbuffer : 0;
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    const bool stencil = surface != nullptr && surface->hasStencil && caps.hasPackedDepthStencil;
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil ? renderbuffer : 0);
}

void BindTargetFramebuffer(int count, RenderSurfaceGLES20* const* colors, RenderSurfaceGLES20* depth, int mipLevel,
                           int face)
{
    const GLES2Api& gl = GetGLES2Api();
    // The key holds neither the mip level, the face nor the further colors, so one framebuffer
    // serves all of them. That is why a cache hit still gets its attachments set again below. A
    // result of 0 from Find means there is no entry yet.
    const FramebufferCacheGLES20::SurfaceKey colorKey = FramebufferCacheGLES20::KeyOf(colors[0]);
    const FramebufferCacheGLES20::SurfaceKey depthKey = FramebufferCacheGLES20::KeyOf(depth);
    GLuint framebuffer = FramebufferCacheGLES20::Find(colorKey, depthKey);
    if (framebuffer == 0)
    {
        gl.GenFramebuffers(1, &framebuffer);
        FramebufferCacheGLES20::Insert(colorKey, depthKey, framebuffer);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    GLenum drawBuffers[kMaxSupportedRenderTargets];
    for (int i = 0; i < count; ++i)
        AttachColor(i, *colors[i], mipLevel, face, drawBuffers[i]);
    if (GetGraphicsCaps().hasNVDrawBuffers && GetExtensionEntryPoints().DrawBuffersNV != nullptr)
        GetExtensionEntryPoints().DrawBuffersNV(count, drawBuffers);
    AttachDepth(depth);
}

void RegenerateMipmaps(RenderSurfaceGLES20& surface)
{
    const int both = kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips;
    // Both flags are needed: the texture must have a mip chain and also ask for it to be rebuilt.
    // Without the rebuild the smaller levels would keep pixels from before the drawing.
    if ((surface.flags & both) != both || surface.backBuffer)
        return;
    GetRealGLES20Device().SetTexture(2, 0, 0, surface.textureID, surface.dimension, 0.0f);
    GetGLES2Api().GenerateMipmap(surface.dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
}

// Colors are compared only up to count. After ResetRenderTargetsToBackBuffer the stored count is
// 0, which no request clamped to 1 or more can equal, so the next switch is carried out even when
// it names the back buffer.
bool SameAsActive(int count, RenderSurfaceGLES20* const* colors, RenderSurfaceGLES20* depth, int mipLevel, int face)
{
    if (count != s_Active.count || depth != s_Active.depth || mipLevel != s_Active.mipLevel || face != s_Active.face)
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (colors[i] != s_Active.colors[i])
            return false;
    }
    return true;
}

void MakeBackBufferActive(int count)
{
    // Only the record changes; no framebuffer is bound here. The fresh record also puts the mip
    // level back to 0 and the face to -1.
    s_Active = ActiveRenderTargets();
    s_Active.count = count;
    s_Active.colors[0] = &s_BackBufferColor;
    s_Active.depth = &s_BackBufferDepth;
}

// The application layer's GL objects stay; a wrapper still among the active targets hands
// them back to the back buffer first, so no stale record is left behind.
void ForgetDisplaySurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* const surface = ToSurfaceGLES(handle);
    if (surface == nullptr || surface->backBuffer)
        return;
    // The whole array can be searched whatever the count is, because unused slots are null and
    // cannot match.
    const bool activeColor = std::find(s_Active.colors, s_Active.colors + kMaxSupportedRenderTargets, surface) !=
                             s_Active.colors + kMaxSupportedRenderTargets;
    if (activeColor || s_Active.depth == surface)
        MakeBackBufferActive(1);
    TAMSO_DELETE(surface, kMemGfxDevice);
    handle.Reset();
}

// glResolveMultisampleFramebufferAPPLE of the renderbuffer into level 0 of the texture.
void ResolveMultisampleIntoTexture(GLuint texture, GLuint renderbuffer, GLuint drawFramebuffer, GLuint readFramebuffer)
{
    if (!HasAppleMSAA())
        return;
    const GLES2Api& gl = GetGLES2Api();
    GLint bound = 0;
    // Binding to GL_FRAMEBUFFER sets the draw and the read binding together, so the single bind at
    // the end replaces both binds made in between.
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, drawFramebuffer);
    // The texture stays attached after the function returns. GrabIntoRenderTextureGLES relies on
    // this when it binds drawFramebuffer and copies from it.
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Depth and stencil are detached so that leftovers of another size cannot make the framebuffer
    // incomplete.
    gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER_APPLE, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER_APPLE, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    ClearAttachments(true, false);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, readFramebuffer);
    gl.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    GetExtensionEntryPoints().ResolveMultisampleFramebufferAPPLE();
    // The samples are of no use once they are resolved, and discarding them spares writing them
    // back to memory. This has to come before the renderbuffer is detached below.
    if (CanDiscard())
    {
        const GLenum color = GL_COLOR_ATTACHMENT0;
        GetExtensionEntryPoints().DiscardFramebufferEXT(GL_READ_FRAMEBUFFER_APPLE, 1, &color);
    }
    gl.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

// Defines level 0 of whichever texture is bound, so the caller has to bind it first. The null
// pixels reserve storage and leave the contents undefined.
void DefineColorTexture(const RenderSurfaceGLES20& surface)
{
    const GLES2Api& gl = GetGLES2Api();
    const ColorStorage storage = ColorStorageForFormat(surface.colorFormat, (surface.flags & kSurfaceCreateSRGB) != 0);
    if (surface.dimension == kTexDimCUBE)
    {
        for (int face = 0; face < 6; ++face)
            gl.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, static_cast<GLint>(storage.internalFormat),
                          surface.width, surface.height, 0, storage.format, storage.type, nullptr);
        return;
    }
    // GL's default minification filter reads mipmaps, which would leave a texture with only level
    // 0 incomplete. Clamping is what core OpenGL ES 2.0 demands for sizes that are not powers of
    // two.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(storage.internalFormat), surface.width, surface.height, 0,
                  storage.format, storage.type, nullptr);
}

void CreateColorRenderbuffer(RenderSurfaceGLES20& surface)
{
    const GLES2Api& gl = GetGLES2Api();
    const GLenum storage = surface.colorFormat == kRTFormatARGB32  ? GL_RGBA8_OES
                           : surface.colorFormat == kRTFormatRGB565 ? GL_RGB565
                                                                    : 0;
    gl.GenRenderbuffers(1, &surface.renderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, surface.renderbuffer);
    if (surface.samples > 1 && HasAppleMSAA())
        GetExtensionEntryPoints().RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, surface.samples, storage,
                                                                      surface.width, surface.height);
    else
        gl.RenderbufferStorage(GL_RENDERBUFFER, storage, surface.width, surface.height);
}
}

// Returns an invalid handle when the device cannot render to textures or not in this format. A
// renderbuffer passed in is taken over: none is created, and DestroyRenderSurfaceGLES later
// deletes it like one made here.
RenderSurfaceHandle CreateRenderColorSurfaceGLES(const RenderColorSurfaceDesc& desc, GLuint renderbuffer)
{
    const TextureID texture = desc.texture;
    const TextureDimension dimension = desc.dimension;
    const int flags = desc.createFlags;
    const RenderTextureFormat format = desc.format;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || !caps.SupportsRenderTextureFormat(format))
        return RenderSurfaceHandle();
    RenderSurfaceGLES20* const surface =
        NewSurface(texture, renderbuffer, desc.width, desc.height, flags, ClampSamples(desc.samples), true);
    surface->colorFormat = format;
    surface->dimension = dimension;
    if (texture.m_ID != 0 && renderbuffer == 0)
        GetRealGLES20Device().EnsureGLTextureName(texture);
    // A color surface with a depth format gets no storage. It carries the size and format of the
    // target, and AttachColor leaves its slot empty unless a renderbuffer was given.
    if (IsDepthFormat(format))
        return surface;

    if (texture.m_ID == 0)
    {
        if (surface->renderbuffer == 0)
            CreateColorRenderbuffer(*surface);
        return surface;
    }
    GetRealGLES20Device().SetTexture(2, 0, 0, texture, dimension, 0.0f);
    DefineColorTexture(*surface);
    // Generating once now defines the smaller levels, so the chain exists before anything is
    // drawn; the pixels are still undefined.
    if ((flags & kSurfaceCreateMipmap) != 0)
        GetGLES2Api().GenerateMipmap(dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    return surface;
}

RenderSurfaceHandle CreateRenderDepthSurfaceGLES(const RenderDepthSurfaceDesc& desc, GLuint renderbuffer)
{
    const TextureID texture = desc.texture;
    const int width = desc.width;
    const int height = desc.height;
    const int flags = desc.createFlags;
    const DepthBufferFormat depthFormat = desc.depthFormat;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture)
        return RenderSurfaceHandle();
    RenderSurfaceGLES20* const surface =
        NewSurface(texture, renderbuffer, width, height, flags, ClampSamples(desc.samples), false);
    surface->depthFormat = depthFormat;
    if (texture.m_ID != 0 && renderbuffer == 0)
        GetRealGLES20Device().EnsureGLTextureName(texture);

    // Starts from 16-bit depth and raises it by what the device offers. A 24-bit request becomes
    // packed 24-bit depth with 8-bit stencil if possible, else plain 24-bit, and otherwise stays
    // at 16 bits. Renderbuffer and texture formats are chosen side by side, as the kind of storage
    // is decided only afterwards.
    GLenum renderbufferFormat = caps.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
    GLenum textureFormat = GL_DEPTH_COMPONENT;
    GLenum textureType = GL_UNSIGNED_SHORT;
    if (depthFormat == kDepthFormat24 && caps.hasPackedDepthStencil)
    {
        surface->hasStencil = true;
        renderbufferFormat = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        textureType = GL_UNSIGNED_INT_24_8_OES;
    }
    else if (depthFormat == kDepthFormat24 && caps.hasDepth24)
    {
        renderbufferFormat = GL_DEPTH_COMPONENT24_OES;
        textureType = GL_UNSIGNED_INT;
    }

    const GLES2Api& gl = GetGLES2Api();
    // A renderbuffer passed in takes precedence over the texture, so the texture gets no storage
    // in that case.
    if (GLTextureOf(*surface) != 0 && renderbuffer == 0)
    {
        GetRealGLES20Device().SetTexture(2, 0, 0, texture, kTexDim2D, 0.0f);
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(textureFormat), width, height, 0, textureFormat,
                      textureType, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if ((flags & kSurfaceCreateShadowmap) != 0)
        {
            // With the compare mode set, a lookup gives the result of testing the reference value
            // against the stored depth, here less or equal, instead of the depth itself.
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        return surface;
    }
    if (depthFormat == kDepthFormatNone || surface->renderbuffer != 0)
        return surface;
    gl.GenRenderbuffers(1, &surface->renderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
    const ExtensionEntryPoints& e = GetExtensionEntryPoints();
    // The sample count was clamped to 1 or more, so below 2 means plain storage. The APPLE
    // function is tried before the IMG one, and when neither can be used the surface gets
    // single-sampled storage.
    if (surface->samples < 2)
        gl.RenderbufferStorage(GL_RENDERBUFFER, renderbufferFormat, width, height);
    else if (HasAppleMSAA())
        e.RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, surface->samples, renderbufferFormat, width, height);
    else if (caps.hasImgMSAA && e.RenderbufferStorageMultisampleIMG != nullptr)
        e.RenderbufferStorageMultisampleIMG(GL_RENDERBUFFER, surface->samples, renderbufferFormat, width, height);
    else
        gl.RenderbufferStorage(GL_RENDERBUFFER, renderbufferFormat, width, height);
    return surface;
}

// Leaves null handles and the back buffer alone; the two back buffer surfaces are static objects
// and must not reach TAMSO_DELETE.
void DestroyRenderSurfaceGLES(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* const surface = ToSurfaceGLES(handle);
    if (surface == nullptr || surface->backBuffer)
        return;
    if (surface->textureID.m_ID != 0)
        GetRealGLES20Device().DeleteTexture(surface->textureID);

    const bool activeColor = std::find(s_Active.colors, s_Active.colors + s_Active.count, surface) !=
                             s_Active.colors + s_Active.count;
    if (activeColor || s_Active.depth == surface)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        RenderSurfaceHandle backBuffer(&s_BackBufferColor);
        // The switch has to happen while the surface still exists, because SetRenderTargetsGLES
        // reads the old targets from s_Active and resets their flags. Afterwards nothing in the
        // record points to it.
        SetRenderTargetsGLES(1, &backBuffer, RenderSurfaceHandle(&s_BackBufferDepth), 0, -1);
    }
    // The key is taken from the surface, so its cached framebuffers have to be removed before the
    // surface is deleted.
    FramebufferCacheGLES20::RemoveSurface(FramebufferCacheGLES20::KeyOf(surface));
    if (surface->renderbuffer != 0)
        GetGLES2Api().DeleteRenderbuffers(1, &surface->renderbuffer);
    TAMSO_DELETE(surface, kMemGfxDevice);
    handle.Reset();
}

// Returns 1 when the targets changed and 0 when nothing was done, either because the first color
// is null or because the request repeats the active targets. Only the first color is checked for
// null. Unless it is the back buffer, BindTargetFramebuffer dereferences all count entries, so
// each of them has to be valid.
int SetRenderTargetsGLES(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face)
{
    count = std::clamp(count, 1, static_cast<int>(kMaxSupportedRenderTargets));
    RenderSurfaceGLES20* newColors[kMaxSupportedRenderTargets] = {};
    for (int i = 0; i < count; ++i)
        newColors[i] = ToSurfaceGLES(colors[i]);
    RenderSurfaceGLES20* const newDepth = ToSurfaceGLES(depth);
    if (newColors[0] == nullptr)
        return 0;
    if (SameAsActive(count, newColors, newDepth, mipLevel, face))
        return 0;

    // Both steps need the old binding: the first may have to read it as the default framebuffer,
    // and the discards act on the framebuffer being left. They have to stay ahead of the bind
    // below.
    EnsureDefaultFramebuffer();
    ApplyPendingSurfaceActions(0);
    ++GetRealGLES20Device().GetFrameStats().counters.renderTargetChanges;

    // The first color alone decides. With the back buffer there, the other colors and the depth
    // surface are recorded but not attached.
    if (newColors[0]->backBuffer)
        GetGLES2Api().BindFramebuffer(GL_FRAMEBUFFER, s_DefaultFramebuffer);
    else
        BindTargetFramebuffer(count, newColors, newDepth, mipLevel, face);

    // Runs once drawing to the previous framebuffer is over, and before s_Active is overwritten,
    // since the old color is found there.
    if (RenderSurfaceGLES20* const previous = s_Active.colors[0])
        RegenerateMipmaps(*previous);

    s_Active.count = count;
    // All slots are copied, including the nulls past count, so no pointer from an earlier, larger
    // set remains.
    std::copy(newColors, newColors + kMaxSupportedRenderTargets, s_Active.colors);
    s_Active.depth = newDepth;
    s_Active.mipLevel = mipLevel;
    s_Active.face = face;
    // The clears act on the framebuffer bound now and find their flags through s_Active, so they
    // need both the bind and the new record.
    ApplyPendingSurfaceActions(1);
    return 1;
}

void ResolveColorSurfaceGLES(RenderSurfaceHandle source, RenderSurfaceHandle destination, GLuint drawFramebuffer,
                             GLuint readFramebuffer)
{
    const RenderSurfaceGLES20* const src = ToSurfaceGLES(source);
    const RenderSurfaceGLES20* const dst = ToSurfaceGLES(destination);
    if (src == nullptr || dst == nullptr || !src->colorSurface || !dst->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const GLuint texture = GLTextureOf(*dst);
    // The source has to be a renderbuffer and the destination a texture. A source whose pixels are
    // held only in a texture ends here too.
    if (src->renderbuffer == 0 || texture == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    ResolveMultisampleIntoTexture(texture, src->renderbuffer, drawFramebuffer, readFramebuffer);
}

// A multisampled framebuffer cannot be read by glCopyTexSubImage2D. When the whole display is
// wanted, it is therefore resolved straight into the destination; for a part of it, it is resolved
// into a temporary texture of display size and the rectangle is copied from there. Otherwise the
// bound framebuffer is copied directly.
void GrabIntoRenderTextureGLES(RenderSurfaceHandle destination, int x, int y, int width, int height,
                               GLuint drawFramebuffer, GLuint readFramebuffer)
{
    RenderSurfaceGLES20* const dst = ToSurfaceGLES(destination);
    if (dst == nullptr || dst->backBuffer)
        return;
    const GLES2Api& gl = GetGLES2Api();
    RenderSurfaceHandle temporary;
    // -1 means that no binding was saved; 0 would not do, as it is a valid framebuffer name.
    GLint bound = -1;
    IMainDisplaySurface* const mainSurface = Seams::Get<IMainDisplaySurface>();
    const RenderSurfaceGLES20* const display = mainSurface != nullptr ? ToSurfaceGLES(mainSurface->GetColorBuffer()) : nullptr;
    if (IsActiveTargetMultisampled() && HasAppleMSAA() && display != nullptr)
    {
        if (x == 0 && y == 0 && width == display->width && height == display->height)
        {
            ResolveMultisampleIntoTexture(GLTextureOf(*dst), display->renderbuffer, drawFramebuffer, readFramebuffer);
            return;
        }
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        RenderColorSurfaceDesc resolved;
        resolved.texture = GetRealGLES20Device().AllocateTextureID();
        resolved.width = display->width;
        resolved.height = display->height;
        resolved.format = dst->colorFormat;
        temporary = CreateRenderColorSurfaceGLES(resolved, 0);
        if (temporary.IsValid())
        {
            ResolveMultisampleIntoTexture(GLTextureOf(*ToSurfaceGLES(temporary)), display->renderbuffer,
                                          drawFramebuffer, readFramebuffer);
            // The resolve has put the old binding back, so the framebuffer that holds the resolved
            // texture is bound here as the source of the copy below.
            gl.BindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
        }
    }
    GetRealGLES20Device().SetTexture(2, 0, 0, dst->textureID, kTexDim2D, 0.0f);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // x and y choose only the source: a grab at (100, 50) lands at (0, 0) of the texture.
    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    // The temporary texture is the source of the copy, so it can go only now.
    if (temporary.IsValid())
        DestroyRenderSurfaceGLES(temporary);
    if (bound >= 0)
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

// Makes no GL call itself. The flags wait for ApplyPendingSurfaceActions, which serves a discard
// when the targets are left and a clear when the surface is next entered as the first color or the
// depth target.
void DiscardSurfaceContents(RenderSurfaceHandle handle)
{
    RenderSurfaceGLES20* const surface = ToSurfaceGLES(handle);
    if (surface == nullptr)
        return;
    surface->discardPending = CanDiscard() && surface == s_Active.colors[0];
    surface->clearPending = GetGraphicsCaps().isTileBasedGPU;
}

RenderSurfaceHandle GetActiveColorSurface()
{
    return RenderSurfaceHandle(s_Active.colors[0]);
}

RenderSurfaceHandle GetActiveDepthSurface()
{
    return RenderSurfaceHandle(s_Active.depth);
}

bool ActiveTargetHasColor()
{
    const RenderSurfaceGLES20* const color = s_Active.colors[0];
    // Only a surface with a depth format in the first color slot gives false; a null color counts
    // as the back buffer.
    return color == nullptr || color->backBuffer || !IsDepthFormat(color->colorFormat);
}

bool IsActiveTargetMultisampled()
{
    if (IsBackBufferActive())
    {
        // The static back buffer surface is not given a sample count, so the display surface is
        // asked instead. Without one the answer is false.
        IMainDisplaySurface* const mainSurface = Seams::Get<IMainDisplaySurface>();
        return mainSurface != nullptr && mainSurface->UsesMSAA();
    }
    return s_Active.colors[0]->samples > 1;
}

RenderTextureFormat GetActiveColorFormat()
{
    if (!IsBackBufferActive())
        return s_Active.colors[0]->colorFormat;
    // The back buffer surface is given no format, so it is derived from the bit counts of the
    // bound framebuffer. 5, 6, 5, 0 gives RGB565 and 5, 5, 5, 1 gives ARGB1555; a combination not
    // listed, such as 8, 8, 8, 0, gives ARGB32.
    const GLES2Api& gl = GetGLES2Api();
    GLint r = 0, g = 0, b = 0, a = 0;
    gl.GetIntegerv(GL_RED_BITS, &r);
    gl.GetIntegerv(GL_GREEN_BITS, &g);
    gl.GetIntegerv(GL_BLUE_BITS, &b);
    gl.GetIntegerv(GL_ALPHA_BITS, &a);
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return kRTFormatARGB4444;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return kRTFormatARGB1555;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return kRTFormatRGB565;
    return kRTFormatARGB32;
}

void InitBackBufferSurfaces(RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    s_BackBufferColor = RenderSurfaceGLES20();
    s_BackBufferColor.colorSurface = true;
    s_BackBufferColor.backBuffer = true;
    s_BackBufferDepth = RenderSurfaceGLES20();
    s_BackBufferDepth.backBuffer = true;
    MakeBackBufferActive(1);
    // Makes the next EnsureDefaultFramebuffer read the binding and the depth bits again, so the
    // right framebuffer has to be bound at that time.
    s_DefaultFramebufferKnown = false;
    color = RenderSurfaceHandle(&s_BackBufferColor);
    depth = RenderSurfaceHandle(&s_BackBufferDepth);
}

void ResetRenderTargetsToBackBuffer()
{
    MakeBackBufferActive(0);
    // Has to come before the bind, because on first use it takes the current binding as the
    // default.
    EnsureDefaultFramebuffer();
    GetGLES2Api().BindFramebuffer(GL_FRAMEBUFFER, s_DefaultFramebuffer);
}

namespace
{
// The record of a display surface, refreshed in place when one exists; its texture ID maps
// to the given GL texture name.
RenderSurfaceGLES20* WrapDisplayBuffers(RenderSurfaceHandle handle, GLuint texture, GLuint renderbuffer, int width,
                                        int height)
{
    RenderSurfaceGLES20* surface = ToSurfaceGLES(handle);
    // An existing record keeps its address and texture ID, so handles to it still work while the
    // GL names behind it change. The ID is read here because the record is reset to defaults
    // below.
    const TextureID id = surface != nullptr ? surface->textureID : GetRealGLES20Device().AllocateTextureID();
    if (surface == nullptr)
        surface = TAMSO_NEW(RenderSurfaceGLES20, kMemGfxDevice)();
    GetRealGLES20Device().RegisterNativeTexture(id, texture);
    *surface = RenderSurfaceGLES20();
    surface->textureID = id;
    surface->renderbuffer = renderbuffer;
    surface->width = width;
    surface->height = height;
    return surface;
}
}

RenderSurfaceHandle CreateDisplayColorSurface(RenderSurfaceHandle handle, GLuint texture, GLuint renderbuffer,
                                              int width, int height, bool use32bitColor)
{
    RenderSurfaceGLES20* const surface = WrapDisplayBuffers(handle, texture, renderbuffer, width, height);
    surface->colorSurface = true;
    surface->dimension = kTexDim2D;
    surface->colorFormat = use32bitColor ? kRTFormatARGB32 : kRTFormatRGB565;
    return surface;
}

RenderSurfaceHandle CreateDisplayDepthSurface(RenderSurfaceHandle handle, GLuint texture, GLuint renderbuffer,
                                              int width, int height, bool use24bitDepth)
{
    RenderSurfaceGLES20* const surface = WrapDisplayBuffers(handle, texture, renderbuffer, width, height);
    surface->depthFormat = use24bitDepth ? kDepthFormat24 : kDepthFormat16;
    // AttachDepth attaches the buffer as stencil too when this is set, which is right only for
    // packed depth and stencil; 16-bit depth has none.
    surface->hasStencil = use24bitDepth && GetGraphicsCaps().hasPackedDepthStencil;
    return surface;
}

void DestroyDisplayColorSurface(RenderSurfaceHandle& handle)
{
    ForgetDisplaySurface(handle);
}

void DestroyDisplayDepthSurface(RenderSurfaceHandle& handle)
{
    ForgetDisplaySurface(handle);
}

// Gives 0 until EnsureDefaultFramebuffer has run or a value has been set.
GLuint GetDefaultFramebufferGLES()
{
    return s_DefaultFramebuffer;
}

// Only stores the name. It is bound the next time the back buffer is made the target.
void SetDefaultFramebufferGLES(GLuint framebuffer)
{
    s_DefaultFramebuffer = framebuffer;
}

