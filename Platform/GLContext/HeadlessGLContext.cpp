#include "Platform/GLContext/HeadlessGLContext.h"

HeadlessGLContext::~HeadlessGLContext()
{
    // Members go in reverse order: the render target first, while its context is current.
    if (m_Context.IsCreated())
        m_Context.MakeCurrent();
}

bool HeadlessGLContext::Create(int width, int height)
{
    return m_Display.OpenSurfaceless() && m_Context.Create(m_Display) && m_Context.MakeCurrent() &&
           m_Target.Create(width, height);
}
