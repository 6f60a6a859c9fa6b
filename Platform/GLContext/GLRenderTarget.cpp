/*
 * Builds an offscreen framebuffer from renderbuffers and reads its pixels back. Create picks
 * formats from the GL extensions, attaches the buffers and checks completeness; an incomplete
 * target goes through the same Destroy as the destructor. The GL calls act on the context current
 * on the calling thread.
 */
#include "Platform/GLContext/GLRenderTarget.h"

#include <GLES2/gl2ext.h>
#include <cstdio>

#include "Platform/GLContext/ExtensionList.h"
#include "Runtime/Utilities/Log.h"

namespace
{
bool HasGLExtension(const char* name)
{
    return ExtensionListContains(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}
}

GLRenderTarget::~GLRenderTarget()
{
    Destroy();
}

bool GLRenderTarget::Create(int width, int height)
{
    Destroy();
    m_Width = width;
    m_Height = height;
    m_HasStencil = HasGLExtension("GL_OES_packed_depth_stencil");
    // RGB565 needs no extension in ES 2.0; it has no alpha, so ReadPixels then gives 255 for it.
    const GLenum colorFormat = HasGLExtension("GL_OES_rgb8_rgba8") ? GL_RGBA8_OES : GL_RGB565;

    glGenRenderbuffers(1, &m_ColorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, width, height);

    glGenRenderbuffers(1, &m_DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    // With packing, one buffer holds 24-bit depth and 8-bit stencil; otherwise depth is 16-bit and
    // there is no stencil.
    glRenderbufferStorage(GL_RENDERBUFFER, m_HasStencil ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    // ES 2.0 has no combined attachment point, so the same buffer is attached twice.
    if (m_HasStencil)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);

    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "GL render target %dx%d is incomplete (0x%04X)", width, height, status);
        ErrorString(message);
        Destroy();
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

void GLRenderTarget::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

void GLRenderTarget::ReadPixels(int x, int y, int width, int height, uint8_t* rgba) const
{
    Bind();
    // Packs rows without padding: a 3x2 read spans 24 bytes, where an alignment of 8 would pad the
    // first row from 12 to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLRenderTarget::Destroy()
{
    // Zero names are skipped, so destroying a target that was never created makes no GL call.
    if (m_Framebuffer != 0)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_Framebuffer);
    }
    if (m_ColorBuffer != 0)
        glDeleteRenderbuffers(1, &m_ColorBuffer);
    if (m_DepthBuffer != 0)
        glDeleteRenderbuffers(1, &m_DepthBuffer);
    m_Framebuffer = m_ColorBuffer = m_DepthBuffer = 0;
    m_Width = m_Height = 0;
    m_HasStencil = false;
}
