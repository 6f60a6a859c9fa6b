#pragma once

#include "Platform/GLContext/GLContext.h"
#include "Platform/GLContext/GLDisplay.h"
#include "Platform/GLContext/GLRenderTarget.h"

// Everything needed to draw without a window: the surfaceless display, one OpenGL ES 2.0
// context made current, and a framebuffer object of the given size bound as the target.
class HeadlessGLContext
{
public:
    HeadlessGLContext() = default;
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Logs the failing step and returns false when any part cannot be made.
    bool Create(int width, int height);

    const GLDisplay& Display() const { return m_Display; }
    const GLContext& Context() const { return m_Context; }
    const GLRenderTarget& Target() const { return m_Target; }

private:
    GLDisplay m_Display;
    GLContext m_Context;
    GLRenderTarget m_Target;
};
