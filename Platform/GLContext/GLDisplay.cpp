/*
 * Opens an EGL display on one of two platforms and picks the configuration its contexts use. Both
 * public openers go through Open, which closes any earlier display, checks the client extension
 * and initializes EGL. Each then chooses a configuration in its own way and closes the display
 * again if none fits, so a failed opener leaves the object closed.
 */
#include "Platform/GLContext/GLDisplay.h"

#include <EGL/eglext.h>
#include "Platform/GLContext/EGLErrors.h"
#include "Platform/GLContext/ExtensionList.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"

GLDisplay::~GLDisplay()
{
    Close();
}

bool GLDisplay::OpenSurfaceless()
{
    if (!Open(EGL_PLATFORM_SURFACELESS_MESA, "the surfaceless platform (EGL_MESA_platform_surfaceless)",
              "EGL_MESA_platform_surfaceless", kPlatformSurfaceless))
        return false;
    // Any surface type: the surfaceless platform offers pbuffer configurations only.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is tested too.
    if (!eglChooseConfig(m_Display, attributes, &m_Config, 1, &count) || count < 1)
    {
        LogEGLError("eglChooseConfig");
        Close();
        return false;
    }
    return true;
}

bool GLDisplay::OpenX11()
{
    if (!Open(EGL_PLATFORM_X11_KHR, "the X11 platform (EGL_KHR_platform_x11)", "EGL_KHR_platform_x11", kPlatformX11))
        return false;
    if (!ChooseWindowConfig())
    {
        Close();
        return false;
    }
    return true;
}

EGLint GLDisplay::NativeVisualID() const
{
    EGLint visual = 0;
    if (m_Platform != kPlatformX11 || !eglGetConfigAttrib(m_Display, m_Config, EGL_NATIVE_VISUAL_ID, &visual))
        return 0;
    return visual;
}

bool GLDisplay::Open(EGLenum platform, const char* description, const char* extension, Platform kind)
{
    Close();
    // Client extensions are queried without a display; where EGL cannot answer, the null string
    // counts as the extension missing.
    if (!ExtensionListContains(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), extension))
    {
        ErrorString((EngineString("EGL: ") + description + " is not available").c_str());
        return false;
    }
    EGLDisplay display = eglGetPlatformDisplay(platform, EGL_DEFAULT_DISPLAY, nullptr);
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
    // Set only after eglInitialize succeeds, so the earlier failures leave the object closed.
    m_Display = display;
    m_Platform = kind;
    return true;
}

bool GLDisplay::ChooseWindowConfig()
{
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_WINDOW_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    // With no output array this call only counts the matches; the second one fills an array of
    // that size.
    if (!eglChooseConfig(m_Display, attributes, nullptr, 0, &count) || count < 1)
    {
        LogEGLError("eglChooseConfig");
        return false;
    }
    dynamic_array<EGLConfig> configs(static_cast<size_t>(count), kMemDefault);
    eglChooseConfig(m_Display, attributes, configs.data(), count, &count);
    // An opaque window needs no alpha; its copies of the frame need no depth either.
    int best = -1;
    int bestCost = 0;
    for (int i = 0; i < count; ++i)
    {
        EGLint alpha = 0, depth = 0, stencil = 0, visual = 0;
        eglGetConfigAttrib(m_Display, configs[i], EGL_ALPHA_SIZE, &alpha);
        eglGetConfigAttrib(m_Display, configs[i], EGL_DEPTH_SIZE, &depth);
        eglGetConfigAttrib(m_Display, configs[i], EGL_STENCIL_SIZE, &stencil);
        eglGetConfigAttrib(m_Display, configs[i], EGL_NATIVE_VISUAL_ID, &visual);
        // eglChooseConfig takes an alpha size as a minimum and cannot demand zero, so it is
        // checked here; a zero visual means no X visual goes with the configuration.
        if (alpha != 0 || visual == 0)
            continue;
        const int cost = depth + stencil;
        // Depth 24 with stencil 8 costs 32 and loses to depth 16 without stencil, which costs 16;
        // on a tie the earlier configuration stays.
        if (best < 0 || cost < bestCost)
        {
            best = i;
            bestCost = cost;
        }
    }
    if (best < 0)
    {
        ErrorString("EGL: the X11 display has no opaque 8-bit RGB window configuration for OpenGL ES 2.0");
        return false;
    }
    m_Config = configs[static_cast<size_t>(best)];
    return true;
}

void GLDisplay::Close()
{
    if (m_Display == EGL_NO_DISPLAY)
        return;
    // This also marks the display's contexts for deletion, so contexts made on it should be
    // destroyed beforehand.
    eglTerminate(m_Display);
    m_Display = EGL_NO_DISPLAY;
    m_Config = nullptr;
    m_Platform = kPlatformNone;
}
