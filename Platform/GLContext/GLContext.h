#pragma once

#include <EGL/egl.h>

class GLDisplay;

// An OpenGL ES 2.0 context. It is made current without a window surface: rendering goes to
// framebuffer objects (GLRenderTarget). Contexts made with a share context share its objects.
// Contexts are made current through this class alone: it remembers which one is current on each
// thread, and its checks ask EGL nothing.
class GLContext
{
public:
    GLContext() = default;
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Logs the failing step and returns false when no context can be made.
    bool Create(const GLDisplay& display, const GLContext* share = nullptr);

    bool MakeCurrent() const;
    bool IsCurrent() const;
    // Leaves no context current on this thread.
    void ReleaseCurrent() const;
    // The context this thread made current through this class, or null.
    static const GLContext* GetCurrent();

    bool IsCreated() const { return m_Context != EGL_NO_CONTEXT; }
    // Contexts share their objects exactly when they have the same share group; numbers are
    // never reused within the process (0 before creation).
    unsigned GetShareGroup() const { return m_ShareGroup; }
    EGLContext Handle() const { return m_Context; }

private:
    void Destroy();

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLContext m_Context = EGL_NO_CONTEXT;
    unsigned m_ShareGroup = 0;
};
