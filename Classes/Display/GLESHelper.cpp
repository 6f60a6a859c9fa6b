/*
 * Builds, rebuilds and tears down the GL objects behind a display, and prepares a finished frame
 * to be shown. UpdateRenderingSurface drives the building: it compares new parameters with the
 * surface's fields, then remakes the drawable's framebuffer, the target and multisample
 * framebuffers, the depth buffer and the engine's handles, in that order. Rendering goes to the
 * framebuffer BindMainFramebuffer picks, and PreparePresentRenderingSurface brings the image down
 * to the drawable. The extension flags are shared by these steps, so InitGLES probes them before
 * it has the main surface built. CreatePlatformGfxDevice makes the main context and the device on
 * top of it.
 */
#include "Classes/Display/GLESHelper.h"

#include <GLES2/gl2ext.h>

#include "Classes/Display/AppEngineServices.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Display/LowerResBlit.h"
#include "Classes/Display/RenderPluginDelegate.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Platform/Display/GLLayer.h"
#include "Platform/Display/Window.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/GLContext/GLDisplay.h"
#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/QueryGLExtension.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// These three stay false until ProbeGLESExtensions has run. A surface updated before that gets no
// multisample framebuffer and no packed stencil, whatever its parameters ask for.
bool s_DiscardFramebufferSupported = false;
bool s_MSAASupported = false;
bool s_PackedDepthStencilSupported = false;
bool s_GLESReady = false;

const GLES2Api& GL()
{
    return GetGLES2Api();
}

// Allocates storage for the renderbuffer bound at the time, so the caller binds it first. Without
// the entry point nothing is called.
void MultisampleStorage(GLsizei samples, GLenum format, GLsizei width, GLsizei height)
{
    const ExtensionEntryPoints& e = GetExtensionEntryPoints();
    if (e.RenderbufferStorageMultisampleAPPLE != nullptr)
        GLESCHK(e.RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, samples, format, width, height));
}

// Tells the driver that the attachments of the bound framebuffer need not be kept. It is a hint
// that saves memory traffic, so skipping it where the entry point is missing changes no visible
// pixel.
void Discard(GLenum target, int count, const GLenum* attachments)
{
    if (GetExtensionEntryPoints().DiscardFramebufferEXT != nullptr)
        GLESCHK(GetExtensionEntryPoints().DiscardFramebufferEXT(target, count, attachments));
}

// The framebuffer that holds the single-sample image of the frame: the target when there is one,
// otherwise the drawable's own. Multisample rendering is resolved into it and screenshots are
// taken from it.
GLuint ResolveFramebuffer(const TamsoRenderingSurface* surface)
{
    return surface->targetFB != 0 ? surface->targetFB : surface->systemFB;
}

// Zeroes the name after deleting, because a name of 0 means "not made" throughout the surface. A
// second call then does nothing, which lets the destroy functions run before the first build and
// more than once.
void DeleteRenderbuffer(GLuint& name)
{
    if (name == 0)
        return;
    GLESCHK(GL().DeleteRenderbuffers(1, &name));
    name = 0;
}

void DeleteFramebuffer(GLuint& name)
{
    if (name == 0)
        return;
    GLESCHK(GL().DeleteFramebuffers(1, &name));
    name = 0;
}

// Asks for the manager without creating it, so a query about the main display that comes early
// gets null instead of setting up the displays as a side effect.
TamsoRenderingSurface* MainSurface()
{
    DisplayManager* const manager = DisplayManager::GetInstanceIfCreated();
    DisplayConnection* const main = manager != nullptr ? manager->GetMainDisplay() : nullptr;
    return main != nullptr ? &main->GetSurface() : nullptr;
}
}

// GetError returns a recorded error and clears it, so a message can also stem from an earlier call
// that was not checked. The error is printed and execution goes on.
void CheckGLESError(const char* file, int line)
{
    const GLenum error = GL().GetError();
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}

GLDisplay& GetAppGLDisplay()
{
    static GLDisplay display;
    return display;
}

// The release in the failure branch also sets the local pointer to null, so a context that could
// not be created is freed and the caller receives null.
GLContext* CreateGLContext(const GLContext* share)
{
    GLDisplay& display = GetAppGLDisplay();
    if (!display.IsOpen())
        display.OpenSurfaceless();
    GLContext* context = TAMSO_NEW(GLContext, kMemDefault)();
    if (!context->Create(display, share))
        ReleaseGLContext(context);
    return context;
}

// Takes the pointer by reference so that the caller's copy becomes null together with the
// deletion.
void ReleaseGLContext(GLContext*& context)
{
    TAMSO_DELETE(context, kMemDefault);
    context = nullptr;
}

// A null context, or one that is current already, makes the whole scope a no-op. Functions here
// can therefore open a scope of their own and call each other without extra context switches.
ScopedCurrentContext::ScopedCurrentContext(const GLContext* context)
    : m_Previous(GLContext::GetCurrent()), m_Context(context)
{
    if (m_Context != nullptr && m_Context != m_Previous)
        m_Context->MakeCurrent();
}

ScopedCurrentContext::~ScopedCurrentContext()
{
    if (m_Context == nullptr || m_Context == m_Previous)
        return;
    // When nothing was current before, the context is released rather than left bound to the
    // thread.
    if (m_Previous != nullptr)
        m_Previous->MakeCurrent();
    else
        m_Context->ReleaseCurrent();
}

bool GLESExtensionSupported(const char* name)
{
    return QueryGLExtension(name);
}

void ProbeGLESExtensions()
{
    s_DiscardFramebufferSupported = GLESExtensionSupported("GL_EXT_discard_framebuffer");
    s_MSAASupported = GLESExtensionSupported("GL_APPLE_framebuffer_multisample");
    s_PackedDepthStencilSupported = GLESExtensionSupported("GL_OES_packed_depth_stencil");
}

bool IsGLESDiscardSupported() { return s_DiscardFramebufferSupported; }
bool IsGLESMSAASupported() { return s_MSAASupported; }
bool IsGLESPackedDepthStencilSupported() { return s_PackedDepthStencilSupported; }
bool IsGLESReady() { return s_GLESReady; }

// The context plays no part in the allocation. A surface without a layer yields false.
bool AllocateDrawableStorage(GLContext*, GLLayer* layer)
{
    return layer != nullptr && layer->AllocateStorage();
}

void ReleaseDrawableStorage(GLContext*, GLLayer* layer)
{
    if (layer != nullptr)
        layer->ReleaseStorage();
}

// Destroys the previous objects first, so it serves both for the first build and for a rebuild. It
// also sets colorFormat, which CreateRenderingSurface reads for the multisample storage, so it has
// to run before that function when the colour depth changes.
void CreateSystemRenderingSurface(TamsoRenderingSurface* surface)
{
    ScopedCurrentContext scope(surface->context);
    DestroySystemRenderingSurface(surface);
    if (surface->layer != nullptr)
    {
        // The layer learns its colour format before storage is allocated below. The choice follows
        // the same flag as colorFormat, so drawable and multisample buffer agree: RGBA8 for 32-bit
        // colour, RGB565 otherwise.
        surface->layer->SetOpaque(true);
        surface->layer->SetDrawableProperties(false, surface->use32bitColor ? kDrawableColorRGBA8 : kDrawableColorRGB565);
    }
    surface->colorFormat = surface->use32bitColor ? GL_RGBA8_OES : GL_RGB565;
    GLESCHK(GL().GenRenderbuffers(1, &surface->systemColorRB));
    GLESCHK(GL().BindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    AllocateDrawableStorage(surface->context, surface->layer);
    GLESCHK(GL().GenFramebuffers(1, &surface->systemFB));
    GLESCHK(GL().BindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    GLESCHK(GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRB));
}

void DestroySystemRenderingSurface(TamsoRenderingSurface* surface)
{
    ScopedCurrentContext scope(surface->context);
    GLESCHK(GL().BindRenderbuffer(GL_RENDERBUFFER, 0));
    GLESCHK(GL().BindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRB != 0)
    {
        // The colour renderbuffer is bound again while the layer gives up its storage, and unbound
        // before its name is deleted.
        GLESCHK(GL().BindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
        ReleaseDrawableStorage(surface->context, surface->layer);
        GLESCHK(GL().BindRenderbuffer(GL_RENDERBUFFER, 0));
        DeleteRenderbuffer(surface->systemColorRB);
    }
    // The depth buffer hangs on the system framebuffer when there is no other.
    if (surface->depthRB != 0 && surface->targetFB == 0 && surface->msaaFB == 0)
        DeleteRenderbuffer(surface->depthRB);
    DeleteFramebuffer(surface->systemFB);
}

// Makes up to two framebuffers, depending on the surface. With equal target and system sizes, no
// texture cache and at most one sample it makes neither, and rendering goes straight to systemFB.
void CreateRenderingSurface(TamsoRenderingSurface* surface)
{
    ScopedCurrentContext scope(surface->context);
    DestroyRenderingSurface(surface);
    const GLES2Api& gl = GL();
    if (surface->targetW != surface->systemW || surface->targetH != surface->systemH || surface->useCVTextureCache)
    {
        GLESCHK(gl.GenTextures(1, &surface->targetColorRT));
        GLESCHK(gl.BindTexture(GL_TEXTURE_2D, surface->targetColorRT));
        // No mipmaps are made and the size need not be a power of two. OpenGL ES 2 then requires a
        // minifying filter without mipmaps and clamping at the edges, or the texture samples as
        // black. Linear filtering smooths the picture when it is stretched.
        GLESCHK(gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLESCHK(gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLESCHK(gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLESCHK(gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // OpenGL ES 2 wants the internal format to equal the format, so the unsized GL_RGBA or
        // GL_RGB is passed twice and the type decides the bits per pixel.
        const GLenum format = surface->use32bitColor ? GL_RGBA : GL_RGB;
        const GLenum type = surface->use32bitColor ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5;
        GLESCHK(gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(surface->targetW),
                              static_cast<GLsizei>(surface->targetH), 0, format, type, nullptr));
        GLESCHK(gl.GenFramebuffers(1, &surface->targetFB));
        GLESCHK(gl.BindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
        GLESCHK(gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorRT, 0));
        GLESCHK(gl.BindTexture(GL_TEXTURE_2D, 0));
    }
    // Uses the target size, not the system size, since the samples are resolved into the target
    // framebuffer when there is one. A count of 0 or 1 means no multisampling.
    if (s_MSAASupported && surface->msaaSamples > 1)
    {
        GLESCHK(gl.GenRenderbuffers(1, &surface->msaaColorRB));
        GLESCHK(gl.BindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        GLESCHK(gl.GenFramebuffers(1, &surface->msaaFB));
        GLESCHK(gl.BindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
        MultisampleStorage(surface->msaaSamples, surface->colorFormat, static_cast<GLsizei>(surface->targetW),
                           static_cast<GLsizei>(surface->targetH));
        GLESCHK(gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRB));
    }
}

void DestroyRenderingSurface(TamsoRenderingSurface* surface)
{
    ScopedCurrentContext scope(surface->context);
    if (surface->targetColorRT != 0 && surface->cvTextureCache == nullptr)
    {
        GLESCHK(GL().DeleteTextures(1, &surface->targetColorRT));
        surface->targetColorRT = 0;
    }
    surface->cvTextureCacheTexture = surface->cvPixelBuffer = surface->cvTextureCache = nullptr;
    DeleteFramebuffer(surface->targetFB);
    DeleteRenderbuffer(surface->msaaColorRB);
    DeleteFramebuffer(surface->msaaFB);
}

// Needs the framebuffers to exist already, because the new buffer is attached to the one
// BindMainFramebuffer selects. Attached before a framebuffer rebuild, it would hang on an object
// about to be deleted.
void CreateSharedDepthbuffer(TamsoRenderingSurface* surface)
{
    ScopedCurrentContext scope(surface->context);
    DestroySharedDepthbuffer(surface);
    if (!surface->use24bitDepth)
        surface->depthFormat = GL_DEPTH_COMPONENT16;
    else
        surface->depthFormat = s_PackedDepthStencilSupported ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT24_OES;
    const GLsizei width = static_cast<GLsizei>(surface->targetW);
    const GLsizei height = static_cast<GLsizei>(surface->targetH);
    GLESCHK(GL().GenRenderbuffers(1, &surface->depthRB));
    GLESCHK(GL().BindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    // Attachments of one framebuffer must have the same sample count, so the depth buffer is
    // multisampled under the same condition as the colour buffer: 4 samples take the second
    // branch, 0 or 1 the first.
    if (surface->msaaSamples < 2)
        GLESCHK(GL().RenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, width, height));
    else
        MultisampleStorage(surface->msaaSamples, surface->depthFormat, width, height);
    BindMainFramebuffer(surface);
    GLESCHK(GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    // The packed format keeps depth and stencil in one renderbuffer, which is attached at both
    // points. With 16-bit depth, or without the extension, the surface has no stencil.
    if (s_PackedDepthStencilSupported && surface->use24bitDepth)
        GLESCHK(GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
}

void DestroySharedDepthbuffer(TamsoRenderingSurface* surface)
{
    ScopedCurrentContext scope(surface->context);
    DeleteRenderbuffer(surface->depthRB);
}

// Opens no scope of its own: the surface's context must be current. The multisample framebuffer
// comes first because drawing has to land in the samples, which reach the other framebuffers
// through the resolve at present time.
void BindMainFramebuffer(TamsoRenderingSurface* surface)
{
    const GLuint framebuffer =
        surface->msaaFB != 0 ? surface->msaaFB : surface->targetFB != 0 ? surface->targetFB : surface->systemFB;
    SetDefaultFramebufferGLES(framebuffer);
    GLESCHK(GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer));
}

// Describes to the engine the same colour buffer that BindMainFramebuffer would bind, as either a
// texture or a renderbuffer, with 0 for the other. The existing handles are passed in as the old
// ones. It has to run again after a rebuild, since the GL names it hands over may have changed.
void CreateEngineRenderBuffers(TamsoRenderingSurface* surface)
{
    const int api = 2;
    GLuint texture = 0;
    GLuint renderbuffer = surface->systemColorRB;
    if (surface->msaaFB != 0)
    {
        renderbuffer = surface->msaaColorRB;
    }
    else if (surface->targetFB != 0)
    {
        texture = surface->targetColorRT;
        renderbuffer = 0;
    }
    surface->tamsoColorBuffer = CreateEngineColorSurface(api, surface->tamsoColorBuffer, texture, renderbuffer,
                                                         surface->targetW, surface->targetH, surface->use32bitColor);
    surface->tamsoDepthBuffer = CreateEngineDepthSurface(api, surface->tamsoDepthBuffer, 0, surface->depthRB,
                                                         surface->targetW, surface->targetH, surface->use24bitDepth);
}

void DestroyEngineRenderBuffers(TamsoRenderingSurface* surface)
{
    ScopedCurrentContext scope(surface->context);
    if (surface->tamsoColorBuffer.IsValid())
        DestroyEngineColorSurface(2, surface->tamsoColorBuffer);
    if (surface->tamsoDepthBuffer.IsValid())
        DestroyEngineDepthSurface(2, surface->tamsoDepthBuffer);
}

// Example: a surface at 1024x768 with no render size set gets 512x384. The system size is
// unchanged, so the drawable stays. The target size differs, so a target texture and framebuffer
// are made, then a 512x384 depth buffer, then the engine's handles.
void UpdateRenderingSurface(TamsoRenderingSurface* surface, const RenderingSurfaceParams& params, unsigned systemW,
                            unsigned systemH)
{
    // The change flags compare the new values with the old fields, so they must all be computed
    // before the assignments below overwrite those fields.
    const bool systemSizeChanged =
        static_cast<float>(systemW) != static_cast<float>(surface->systemW) ||
        static_cast<float>(systemH) != static_cast<float>(surface->systemH);
    // Without support the stored count is 0. A request for 4 samples would then differ on each
    // call and force a rebuild, which the support test prevents.
    const bool msaaChanged = surface->msaaSamples != params.msaaSampleCount && s_MSAASupported;
    // A render size of 0 or less means "follow the system size", so a target that was smaller than
    // the screen counts as changed when the request returns to that default.
    const bool targetSizeChanged =
        (params.renderW > 0 && surface->targetW != static_cast<uint32_t>(params.renderW)) ||
        (params.renderH > 0 && surface->targetH != static_cast<uint32_t>(params.renderH)) ||
        (params.renderW <= 0 && surface->targetW != surface->systemW) ||
        (params.renderH <= 0 && surface->targetH != surface->systemH);
    const bool colorChanged = surface->use32bitColor != params.use32bitColor;
    const bool depthChanged = surface->use24bitDepth != params.use24bitDepth;
    const bool cacheChanged = surface->useCVTextureCache != params.useCVTextureCache;
    surface->use32bitColor = params.use32bitColor;
    surface->use24bitDepth = params.use24bitDepth;
    surface->useCVTextureCache = params.useCVTextureCache;

    surface->systemW = systemW;
    surface->systemH = systemH;
    surface->targetW = params.renderW > 0 ? static_cast<uint32_t>(params.renderW) : systemW;
    surface->targetH = params.renderH > 0 ? static_cast<uint32_t>(params.renderH) : systemH;
    surface->msaaSamples = s_MSAASupported ? params.msaaSampleCount : 0;

    // A framebuffer name of 0 marks the first build. A colour change also counts, because the
    // drawable's storage has a fixed pixel format.
    const bool systemRebuilt = surface->systemFB == 0 || systemSizeChanged || colorChanged;
    if (systemRebuilt)
        CreateSystemRenderingSurface(surface);
    const bool targetRebuilt = systemSizeChanged || targetSizeChanged || msaaChanged || colorChanged || cacheChanged;
    if (targetRebuilt)
        CreateRenderingSurface(surface);
    // A colour change rebuilds the framebuffer that carries the depth buffer (and deletes a depth
    // buffer hanging on the system framebuffer): the depth buffer is made and attached anew.
    ScopedCurrentContext scope(surface->context);
    if (systemSizeChanged || targetSizeChanged || msaaChanged || depthChanged || colorChanged)
    {
        CreateSharedDepthbuffer(surface);
        CreateEngineRenderBuffers(surface);
    }
    else if (systemRebuilt || targetRebuilt)
    {
        CreateEngineRenderBuffers(surface);
    }
}

// The order matters: samples are resolved before the screenshot and the blit read the image, and
// contents are discarded once nothing reads them any more.
void PreparePresentRenderingSurface(TamsoRenderingSurface* surface, const GLContext* mainContext)
{
    const GLuint resolveFB = ResolveFramebuffer(surface);
    {
        ScopedCurrentContext scope(surface->context);
        if (surface->msaaSamples > 1 && s_MSAASupported &&
            GetExtensionEntryPoints().ResolveMultisampleFramebufferAPPLE != nullptr)
        {
            // The resolve copies from the framebuffer bound for reading to the one bound for
            // drawing, so both bindings are set just before it.
            GLESCHK(GL().BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, surface->msaaFB));
            GLESCHK(GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, resolveFB));
            GLESCHK(GetExtensionEntryPoints().ResolveMultisampleFramebufferAPPLE());
        }
        if (surface->allowScreenshot && GetAppEngineServices().IsScreenshotRequested())
        {
            GLESCHK(GL().BindFramebuffer(GL_FRAMEBUFFER, resolveFB));
            GetAppEngineServices().CaptureRequestedScreenshot();
        }
    }
    NotifyRenderDelegate(&RenderPluginDelegate::OnFrameResolved);
    // With a target texture the picture is not on the drawable yet, so it is drawn across it, for
    // example 512x384 onto 1024x768. Without one, rendering or the resolve has already put it into
    // systemFB.
    if (surface->targetColorRT != 0)
    {
        ScopedCurrentContext scope(mainContext);
        SetDefaultFramebufferGLES(surface->systemFB);
        GLESCHK(GL().BindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        BlitLowerResTarget(surface->targetColorRT, surface->targetW, surface->targetH, surface->systemW, surface->systemH);
    }
    if (s_DiscardFramebufferSupported)
    {
        ScopedCurrentContext scope(surface->context);
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFB != 0)
        {
            GLESCHK(GL().BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, surface->msaaFB));
            Discard(GL_READ_FRAMEBUFFER_APPLE, 3, all);
        }
        if (surface->targetFB != 0)
        {
            GLESCHK(GL().BindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
            Discard(GL_FRAMEBUFFER, 3, all);
        }
        GLESCHK(GL().BindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        // Starts at the second entry and takes two, depth and stencil. The drawable's colour is
        // left out because it is about to be shown.
        Discard(GL_FRAMEBUFFER, 2, all + 1);
    }
}

// Marks GLES as ready even when there is no main display, in which case nothing is built.
// Otherwise the render delegate gets the surface before the view rebuilds it, and the framebuffer
// and viewport are set last because they depend on the rebuilt objects and the final target size.
void InitGLES()
{
    ProbeGLESExtensions();
    s_GLESReady = true;
    AppEngineServices& services = GetAppEngineServices();
    services.ShouldAttachRenderDelegate();
    DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
    if (main == nullptr)
        return;
    if (RenderPluginDelegate* const delegate = services.GetRenderDelegate())
        delegate->MainDisplayInited(&main->GetSurface());
    if (TamsoView* const view = main->GetTamsoView())
        view->RecreateGLESSurface();
    main->GetSurface().allowScreenshot = true;
    BindMainFramebuffer(&main->GetSurface());
    GLESCHK(GL().Viewport(0, 0, static_cast<GLsizei>(main->GetSurface().targetW),
                          static_cast<GLsizei>(main->GetSurface().targetH)));
}

// The result is 1 even when no context could be made. The caller finds that out by testing the
// surface's context.
int CreateMainContextForDevice(int* width, int* height, int* api)
{
    DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
    main->CreateContext(nullptr);
    *width = main->GetScreenWidth();
    *height = main->GetScreenHeight();
    *api = 2;
    if (main->GetSurface().context != nullptr)
        main->GetSurface().context->MakeCurrent();
    return 1;
}

// The stored sample count is tested along with support, so a count of 1 is not multisampling.
bool MainDisplayUsesMSAA()
{
    const TamsoRenderingSurface* const surface = MainSurface();
    return surface != nullptr && surface->msaaSamples >= 2 && s_MSAASupported;
}

RenderSurfaceHandle MainDisplayColorBuffer()
{
    const TamsoRenderingSurface* const surface = MainSurface();
    return surface != nullptr ? surface->tamsoColorBuffer : RenderSurfaceHandle();
}

void FinishRendering()
{
    if (IsGfxDeviceAvailable())
        GetGfxDevice().FinishRendering();
}

// The API number is accepted but not used, and the sizes are converted to the signed type the
// device functions take.
RenderSurfaceHandle CreateEngineColorSurface(int, RenderSurfaceHandle old, GLuint texture, GLuint renderbuffer,
                                             unsigned width, unsigned height, bool use32bitColor)
{
    return CreateDisplayColorSurface(old, texture, renderbuffer, static_cast<int>(width), static_cast<int>(height),
                                     use32bitColor);
}

RenderSurfaceHandle CreateEngineDepthSurface(int, RenderSurfaceHandle old, GLuint texture, GLuint renderbuffer,
                                             unsigned width, unsigned height, bool use24bitDepth)
{
    return CreateDisplayDepthSurface(old, texture, renderbuffer, static_cast<int>(width), static_cast<int>(height),
                                     use24bitDepth);
}

void DestroyEngineColorSurface(int, RenderSurfaceHandle& surface)
{
    DestroyDisplayColorSurface(surface);
}

void DestroyEngineDepthSurface(int, RenderSurfaceHandle& surface)
{
    DestroyDisplayDepthSurface(surface);
}

bool IsGLES2Api(int api)
{
    return api == 2;
}

namespace
{
// Lets the device ask about the main display without knowing the display classes. The answers are
// looked up at each call, so they follow a rebuild of the surface.
class MainDisplaySurface final : public IMainDisplaySurface
{
public:
    bool UsesMSAA() override { return MainDisplayUsesMSAA(); }
    RenderSurfaceHandle GetColorBuffer() override { return MainDisplayColorBuffer(); }
};

MainDisplaySurface s_MainDisplaySurface;
}

// Returns null when the main display has no context, after the window and the resolution have
// already been reported. The registered s_MainDisplaySurface is a static object, so its pointer
// outlives this call.
GfxDevice* CreatePlatformGfxDevice()
{
    int width = 0, height = 0, api = 0;
    CreateMainContextForDevice(&width, &height, &api);
    DisplayConnection* const main = DisplayManager::Instance().GetMainDisplay();
    GetAppEngineServices().SetInputRootView(main->GetWindow());
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->SetNativeResolution(width, height);
    GetAppEngineServices().SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    if (!IsGLES2Api(api) || main->GetSurface().context == nullptr)
        return nullptr;
    Seams::Set<IMainDisplaySurface>(&s_MainDisplaySurface);
    // The device stays the engine's current device for the rest of the process.
    return CreateGLES20GfxDevice(GLES2HostInfo(), &GetMainDisplayPresenter()).release();
}
