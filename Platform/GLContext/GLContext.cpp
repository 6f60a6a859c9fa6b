/*
 * Creates surfaceless OpenGL ES contexts and tracks per thread which one is current. Create checks
 * the display and its extensions first and fills the members only after success, so a failed
 * Create leaves the object uncreated. MakeCurrent and ReleaseCurrent update t_Current along with
 * EGL's own state.
 */
#include "Platform/GLContext/GLContext.h"

#include <atomic>

#include "Platform/GLContext/EGLErrors.h"
#include "Platform/GLContext/ExtensionList.h"
#include "Platform/GLContext/GLDisplay.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Contexts are made current only through this class, so the context current on a thread is
// known without asking EGL (whose query costs a system call).
thread_local const GLContext* t_Current = nullptr;
// Incremented before use, so the first group is 1 and 0 stays free for uncreated contexts; atomic
// because threads may create contexts at once.
std::atomic<unsigned> s_ShareGroups{0};
}

GLContext::~GLContext()
{
    Destroy();
}

bool GLContext::Create(const GLDisplay& display, const GLContext* share)
{
    Destroy();
    if (!display.IsOpen())
    {
        ErrorString("EGL: cannot create a context without an open display");
        return false;
    }
    if (!ExtensionListContains(eglQueryString(display.Handle(), EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    {
        ErrorString("EGL: the display cannot make a context current without a surface (EGL_KHR_surfaceless_context)");
        return false;
    }
    // eglCreateContext makes a context for the API bound on the calling thread, so this comes
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        LogEGLError("eglBindAPI");
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLContext shareHandle = share != nullptr ? share->Handle() : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display.Handle(), display.Config(), shareHandle, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        LogEGLError("eglCreateContext");
        return false;
    }
    m_Display = display.Handle();
    m_Context = context;
    // A sharing context joins its partner's group: if share has group 3, this one gets 3 too.
    m_ShareGroup = share != nullptr ? share->m_ShareGroup : ++s_ShareGroups;
    return true;
}

bool GLContext::MakeCurrent() const
{
    if (m_Context == EGL_NO_CONTEXT)
        return false;
    if (!eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context))
    {
        LogEGLError("eglMakeCurrent");
        return false;
    }
    t_Current = this;
    return true;
}

const GLContext* GLContext::GetCurrent()
{
    return t_Current;
}

bool GLContext::IsCurrent() const
{
    return m_Context != EGL_NO_CONTEXT && t_Current == this;
}

void GLContext::ReleaseCurrent() const
{
    if (IsCurrent())
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (t_Current == this)
        t_Current = nullptr;
}

void GLContext::Destroy()
{
    if (m_Context == EGL_NO_CONTEXT)
        return;
    // EGL defers destroying a context that is still current, so it is released first, while the
    // handles are still set.
    ReleaseCurrent();
    eglDestroyContext(m_Display, m_Context);
    m_Context = EGL_NO_CONTEXT;
    m_Display = EGL_NO_DISPLAY;
    m_ShareGroup = 0;
}
