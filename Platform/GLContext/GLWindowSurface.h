#pragma once

#include <EGL/egl.h>
#include <GLES2/gl2.h>

class GLDisplay;

// The back buffer of an X window as an EGL window surface. Frames drawn into framebuffer objects
// are copied into it on the GPU, scaled to the window, and shown by swapping: nothing is read
// back. A copy binds the surface to the context current on the calling thread; a later
// MakeCurrent of that context without the surface unbinds it, and the next copy binds it again.
class GLWindowSurface
{
public:
    GLWindowSurface() = default;
    ~GLWindowSurface();
    GLWindowSurface(const GLWindowSurface&) = delete;
    GLWindowSurface& operator=(const GLWindowSurface&) = delete;

    // The window must have the display's native visual. Logs the failing step and returns false
    // when the display cannot draw into it.
    bool Create(const GLDisplay& display, unsigned long x11Window);
    bool IsCreated() const { return m_Surface != EGL_NO_SURFACE; }
    int Width() const;
    int Height() const;

    // With a context of the surface's display current: copies the colour of the framebuffer
    // (width x height pixels) into the back buffer, scaled to the window. Bindings and the scissor
    // test are left as they were. False, logged, when no context of the display is current or
    // it cannot copy between framebuffers (an OpenGL ES 2.0 context without a framebuffer blit).
    bool CopyFramebuffer(GLuint framebuffer, int width, int height);
    // Shows the back buffer; its content is undefined afterwards.
    bool SwapBuffers();

    void Destroy();

private:
    typedef void (*BlitFunction)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);

    bool BindToCurrentContext();
    BlitFunction FindBlit();

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    BlitFunction m_Blit = nullptr;
    bool m_BlitLookedUp = false;
};
