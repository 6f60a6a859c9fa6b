/*
 * Passes the device's render surface calls to the GLES helper functions and keeps a small cached
 * description of the active target. SetRenderTargets and DestroyRenderSurface finish with
 * RefreshActiveTarget, since either can change what m_ActiveTarget has to describe. Resolving and
 * grabbing share one pair of framebuffers that is created on first use.
 */
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(const RenderColorSurfaceDesc& desc)
{
    if (!desc.IsValid())
        return RenderSurfaceHandle();
    return CreateRenderColorSurfaceGLES(desc, 0);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(const RenderDepthSurfaceDesc& desc)
{
    if (!desc.IsValid())
        return RenderSurfaceHandle();
    return CreateRenderDepthSurfaceGLES(desc, 0);
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (!surface.IsValid())
        return;
    // The surface is destroyed first; the state reset and the target refresh that follow must see
    // GL without it.
    DestroyRenderSurfaceGLES(surface);
    InvalidateState();
    RefreshActiveTarget();
}

void GfxDeviceGLES20::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int mipLevel, int face)
{
    // A zero result skips the rest, so the cached blend state and target description stay as they
    // were.
    if (SetRenderTargetsGLES(count, colors, depth, mipLevel, face) == 0)
        return;
    // The colour mask depends on the target: the next blend set must reach GL.
    m_CurrentBlendState = nullptr;
    RefreshActiveTarget();
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    GLuint draw = 0, read = 0;
    GetAuxiliaryFramebuffers(draw, read);
    ResolveColorSurfaceGLES(source, destination, draw, read);
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle surface)
{
    DiscardSurfaceContents(surface);
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface()
{
    return GetActiveColorSurface();
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface()
{
    return GetActiveDepthSurface();
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y, int width,
                                            int height)
{
    GLuint draw = 0, read = 0;
    GetAuxiliaryFramebuffers(draw, read);
    GrabIntoRenderTextureGLES(color, x, y, width, height, draw, read);
}

void GfxDeviceGLES20::FinishRendering()
{
    // Finish blocks the calling thread until GL has completed the commands issued so far.
    GetGLES2Api().Finish();
}

void GfxDeviceGLES20::RefreshActiveTarget()
{
    m_ActiveTarget.hasColor = ActiveTargetHasColor();
    m_ActiveTarget.multisampled = IsActiveTargetMultisampled();
    m_ActiveTarget.colorFormat = GetActiveColorFormat();
}

void GfxDeviceGLES20::GetAuxiliaryFramebuffers(GLuint& draw, GLuint& read)
{
    // Both names come from one call, so testing the first is enough. Without hasRenderToTexture
    // none are generated, and callers get 0 for both as long as the array still holds zeros.
    if (m_AuxiliaryFramebuffers[0] == 0 && GetGraphicsCaps().hasRenderToTexture)
        GetGLES2Api().GenFramebuffers(2, m_AuxiliaryFramebuffers);
    draw = m_AuxiliaryFramebuffers[0];
    read = m_AuxiliaryFramebuffers[1];
}
