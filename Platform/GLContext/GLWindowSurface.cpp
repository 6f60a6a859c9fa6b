/*
 * Puts frames drawn off screen onto an X window through EGL. Create stores the display and surface
 * handles that the other methods work on; CopyFramebuffer binds the surface to the calling
 * thread's context and blits into its back buffer, and SwapBuffers presents the result. A swap
 * works only while the surface is current, so a copy normally comes before it on the same thread.
 * Destroy clears both handles, after which Create may be called again.
 */
#include "Platform/GLContext/GLWindowSurface.h"

#include <cstdlib>
#include <cstring>

#include "Platform/GLContext/EGLErrors.h"
#include "Platform/GLContext/ExtensionList.h"
#include "Platform/GLContext/GLDisplay.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// OpenGL ES 3.0 and GL_NV_framebuffer_blit share these values.
constexpr GLenum kReadFramebuffer = 0x8CA8;
constexpr GLenum kDrawFramebuffer = 0x8CA9;
constexpr GLenum kReadFramebufferBinding = 0x8CAA;

// The major version of an "OpenGL ES N.M ..." version string, 0 for anything else.
int ESMajorVersion(const char* version)
{
    const char* const prefix = "OpenGL ES ";
    if (version == nullptr || std::strncmp(version, prefix, std::strlen(prefix)) != 0)
        return 0;
    // atoi stops at the first character that is not a digit: "OpenGL ES 3.2" leaves "3.2" after
    // the prefix and gives 3.
    return std::atoi(version + std::strlen(prefix));
}
}

GLWindowSurface::~GLWindowSurface()
{
    Destroy();
}

bool GLWindowSurface::Create(const GLDisplay& display, unsigned long x11Window)
{
    // Any earlier surface goes first. The handles are stored only after success, so a failed
    // Create leaves the object without a surface.
    Destroy();
    if (!display.CanDrawIntoX11Windows())
    {
        ErrorString("EGL: the display cannot draw into X11 windows");
        return false;
    }
    EGLNativeWindowType window = static_cast<EGLNativeWindowType>(x11Window);
    const EGLSurface surface = eglCreateWindowSurface(display.Handle(), display.Config(), window, nullptr);
    if (surface == EGL_NO_SURFACE)
    {
        LogEGLError("eglCreateWindowSurface");
        return false;
    }
    m_Display = display.Handle();
    m_Surface = surface;
    return true;
}

int GLWindowSurface::Width() const
{
    EGLint width = 0;
    // 0 without a surface or when the query fails.
    return IsCreated() && eglQuerySurface(m_Display, m_Surface, EGL_WIDTH, &width) ? width : 0;
}

int GLWindowSurface::Height() const
{
    EGLint height = 0;
    return IsCreated() && eglQuerySurface(m_Display, m_Surface, EGL_HEIGHT, &height) ? height : 0;
}

bool GLWindowSurface::CopyFramebuffer(GLuint framebuffer, int width, int height)
{
    if (!IsCreated() || !BindToCurrentContext())
        return false;
    const BlitFunction blit = FindBlit();
    if (blit == nullptr)
        return false;
    GLint drawBinding = 0, readBinding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawBinding);
    // GL_FRAMEBUFFER_BINDING reports the draw binding where read and draw are separate, so the
    // read binding needs a query of its own.
    glGetIntegerv(kReadFramebufferBinding, &readBinding);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor box clips blits too and would leave part of the window without the new frame.
    if (scissor)
        glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(kReadFramebuffer, framebuffer);
    glBindFramebuffer(kDrawFramebuffer, 0);
    blit(0, 0, width, height, 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(kReadFramebuffer, static_cast<GLuint>(readBinding));
    glBindFramebuffer(kDrawFramebuffer, static_cast<GLuint>(drawBinding));
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    return true;
}

bool GLWindowSurface::SwapBuffers()
{
    // EGL swaps only a surface bound to the current context. This case returns false without a log
    // entry.
    if (!IsCreated() || eglGetCurrentSurface(EGL_DRAW) != m_Surface)
        return false;
    if (!eglSwapBuffers(m_Display, m_Surface))
    {
        LogEGLError("eglSwapBuffers");
        return false;
    }
    return true;
}

void GLWindowSurface::Destroy()
{
    if (!IsCreated())
        return;
    // EGL puts off destroying a surface that is still current, so it is unbound first. The context
    // itself stays current, without a surface.
    if (eglGetCurrentSurface(EGL_DRAW) == m_Surface)
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglGetCurrentContext());
    eglDestroySurface(m_Display, m_Surface);
    m_Surface = EGL_NO_SURFACE;
    m_Display = EGL_NO_DISPLAY;
}

bool GLWindowSurface::BindToCurrentContext()
{
    const EGLContext context = eglGetCurrentContext();
    // eglMakeCurrent needs the surface and the context to belong to the same display.
    if (context == EGL_NO_CONTEXT || eglGetCurrentDisplay() != m_Display)
    {
        ErrorString("EGL: no context of the window surface's display is current");
        return false;
    }
    if (eglGetCurrentSurface(EGL_DRAW) == m_Surface)
        return true;
    if (!eglMakeCurrent(m_Display, m_Surface, m_Surface, context))
    {
        LogEGLError("eglMakeCurrent");
        return false;
    }
    // The display link paces the frames; a swap does not wait for the screen's refresh.
    eglSwapInterval(m_Display, 0);
    return true;
}

// Looks the function up once and keeps the answer, null included, so a missing blit is logged on
// the first call only. Needs a current context, which BindToCurrentContext has checked by then.
GLWindowSurface::BlitFunction GLWindowSurface::FindBlit()
{
    if (m_BlitLookedUp)
        return m_Blit;
    m_BlitLookedUp = true;
    const char* name = nullptr;
    // The version and extensions decide, because eglGetProcAddress may return a non-null pointer
    // for a function the context does not support.
    if (ESMajorVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION))) >= 3)
        name = "glBlitFramebuffer";
    else if (ExtensionListContains(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "GL_NV_framebuffer_blit"))
        name = "glBlitFramebufferNV";
    if (name != nullptr)
        m_Blit = reinterpret_cast<BlitFunction>(eglGetProcAddress(name));
    if (m_Blit == nullptr)
        ErrorString("The GL context cannot copy frames into the window: it has no framebuffer blit");
    return m_Blit;
}
