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
    // Opens the X11 platform on the default X display ($DISPLAY): contexts render into framebuffer
    // objects as on the surfaceless platform, and can also draw into X windows of the visual
    // NativeVisualID gives. Logs the failing step and returns false when EGL cannot provide it.
    bool OpenX11();

    bool IsOpen() const { return m_Display != EGL_NO_DISPLAY; }
    bool CanDrawIntoX11Windows() const { return m_Platform == kPlatformX11; }
    EGLDisplay Handle() const { return m_Display; }
    // A configuration that renders OpenGL ES 2.0 (valid once open); on X11, opaque 8-bit RGB
    // windows too.
    EGLConfig Config() const { return m_Config; }
    // The X visual that windows drawn with the configuration must have; 0 off X11.
    EGLint NativeVisualID() const;

private:
    enum Platform
    {
        kPlatformNone,
        kPlatformSurfaceless,
        kPlatformX11
    };

    bool Open(EGLenum platform, const char* description, const char* extension, Platform kind);
    bool ChooseWindowConfig();
    void Close();

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLConfig m_Config = nullptr;
    Platform m_Platform = kPlatformNone;
};
