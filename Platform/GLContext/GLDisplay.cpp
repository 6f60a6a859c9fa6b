#include "Platform/GLContext/GLDisplay.h"

#include <EGL/eglext.h>
#include "Platform/GLContext/EGLErrors.h"
#include "Platform/GLContext/ExtensionList.h"
#include "Runtime/Utilities/Log.h"

GLDisplay::~GLDisplay()
{
    Close();
}

bool GLDisplay::OpenSurfaceless()
{
    Close();
    if (!ExtensionListContains(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
    {
        ErrorString("EGL: the surfaceless platform (EGL_MESA_platform_surfaceless) is not available");
        return false;
    }
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
    {
        LogEGLError("eglGetPlatformDisplay");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
    {
        LogEGLError("eglInitialize");
        return false;
    }
    m_Display = display;

    // Any surface type: the surfaceless platform offers pbuffer configurations only.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(m_Display, attributes, &m_Config, 1, &count) || count < 1)
    {
        LogEGLError("eglChooseConfig");
        Close();
        return false;
    }
    return true;
}

void GLDisplay::Close()
{
    if (m_Display == EGL_NO_DISPLAY)
        return;
    eglTerminate(m_Display);
    m_Display = EGL_NO_DISPLAY;
    m_Config = nullptr;
}
