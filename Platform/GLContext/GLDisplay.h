#pragma once

#include <EGL/egl.h>

// An initialized EGL display that OpenGL ES 2.0 contexts are made on.
class GLDisplay
{
public:
    GLDisplay() = default;
    ~GLDisplay();
    GLDisplay(const GLDisplay&) = delete;
    GLDisplay& operator=(const GLDisplay&) = delete;

    // Opens Mesa's surfaceless platform: no window system, rendering into framebuffer objects.
    // Logs the failing step and returns false when EGL cannot provide it.
    bool OpenSurfaceless();

    bool IsOpen() const { return m_Display != EGL_NO_DISPLAY; }
    EGLDisplay Handle() const { return m_Display; }
    // A configuration that renders OpenGL ES 2.0 (valid once open).
    EGLConfig Config() const { return m_Config; }

private:
    void Close();

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLConfig m_Config = nullptr;
};
