#pragma once

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/GfxDeviceDescs.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Utilities/Seam.h"

// The record behind every render-surface handle of the GLES2 device.
struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    GLuint renderbuffer = 0;  // pixels without a texture, or a multisampled buffer
    RenderTextureFormat colorFormat = kRTFormatARGB32;  // colour surfaces
    DepthBufferFormat depthFormat = kDepthFormatNone;  // depth surfaces
    TextureDimension dimension = kTexDimNone;          // colour: kTexDim2D or kTexDimCUBE
    bool hasStencil = false;  // depth: the buffer carries 8 stencil bits
};

inline RenderSurfaceGLES20* ToSurfaceGLES(RenderSurfaceHandle handle)
{
    return static_cast<RenderSurfaceGLES20*>(handle.object);
}

// Colour and depth surfaces, over the renderbuffer when it is not 0; null when render textures
// or the format are not supported.
RenderSurfaceHandle CreateRenderColorSurfaceGLES(const RenderColorSurfaceDesc& desc, GLuint renderbuffer);
RenderSurfaceHandle CreateRenderDepthSurfaceGLES(const RenderDepthSurfaceDesc& desc, GLuint renderbuffer);
// Frees the GL objects and the record and clears the handle; back-buffer surfaces stay.
void DestroyRenderSurfaceGLES(RenderSurfaceHandle& surface);

// Binds the targets; 1 when they changed, 0 when they were already active.
int SetRenderTargetsGLES(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                         int face);
void ResolveColorSurfaceGLES(RenderSurfaceHandle source, RenderSurfaceHandle destination, GLuint drawFramebuffer,
                             GLuint readFramebuffer);
void GrabIntoRenderTextureGLES(RenderSurfaceHandle destination, int x, int y, int width, int height,
                               GLuint drawFramebuffer, GLuint readFramebuffer);
// Marks what happens to the surface's contents when its target is left or next bound.
void DiscardSurfaceContents(RenderSurfaceHandle surface);

RenderSurfaceHandle GetActiveColorSurface();
RenderSurfaceHandle GetActiveDepthSurface();
bool ActiveTargetHasColor();
bool IsActiveTargetMultisampled();
// The active colour surface's format; for the back buffer, its format by the GL bit depths.
RenderTextureFormat GetActiveColorFormat();

// The back-buffer records, made the active targets again; the default framebuffer will be
// read from GL at the next target change or clear.
void InitBackBufferSurfaces(RenderSurfaceHandle& color, RenderSurfaceHandle& depth);
// On first use only: the bound framebuffer becomes the default one, and its depth bits give the
// device's back-buffer depth format.
void EnsureDefaultFramebuffer();
// Begin-frame step of tile-based GPUs: back buffer active with count 0, default framebuffer bound.
void ResetRenderTargetsToBackBuffer();

// Wrap GL buffers that the application layer made; no GL objects are created or deleted.
RenderSurfaceHandle CreateDisplayColorSurface(RenderSurfaceHandle surface, GLuint texture, GLuint renderbuffer,
                                              int width, int height, bool use32bitColor);
RenderSurfaceHandle CreateDisplayDepthSurface(RenderSurfaceHandle surface, GLuint texture, GLuint renderbuffer,
                                              int width, int height, bool use24bitDepth);
void DestroyDisplayColorSurface(RenderSurfaceHandle& surface);
void DestroyDisplayDepthSurface(RenderSurfaceHandle& surface);

// The framebuffer bound when the back buffer is the target; the application layer writes it
// whenever it binds its main framebuffer.
GLuint GetDefaultFramebufferGLES();
void SetDefaultFramebufferGLES(GLuint framebuffer);

// What the application layer answers about the main display, registered when it makes the
// device; while none is registered the display is not multisampled and has no colour surface.
class IMainDisplaySurface
{
public:
    virtual bool UsesMSAA() = 0;
    virtual RenderSurfaceHandle GetColorBuffer() = 0;

protected:
    ~IMainDisplaySurface() = default;
};
template<> Seam<IMainDisplaySurface> Seams::Slot<IMainDisplaySurface>;
