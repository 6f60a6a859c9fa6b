/*
 * Finds out which formats GL can render into by building a tiny texture of the format, attaching
 * it to a scratch framebuffer and asking for completeness. Create must run first and leaves the
 * scratch framebuffer bound; the test attaches to whatever framebuffer is current, so that binding
 * has to last until Destroy. Destroy then puts the saved bindings back.
 */
#include "Runtime/GfxDevice/GLES20/FormatTestTarget.h"

#include "Platform/GLContext/GLES2Api.h"

void FormatTestTarget::Create()
{
    const GLES2Api& gl = GetGLES2Api();
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    gl.GetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderbuffer);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.GenRenderbuffers(1, &depthRenderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gl.GenTextures(1, &texture);
}

void FormatTestTarget::Destroy()
{
    const GLES2Api& gl = GetGLES2Api();
    // Attachment calls act on the bound framebuffer, so both are detached before the saved binding
    // returns.
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(savedRenderbuffer));
    gl.DeleteRenderbuffers(1, &depthRenderbuffer);
    gl.DeleteTextures(1, &texture);
    framebuffer = depthRenderbuffer = texture = 0;
}

bool TestRenderTextureFormat(const FormatTestTarget& target, GLenum internalFormat, GLenum format, GLenum type)
{
    const GLES2Api& gl = GetGLES2Api();
    gl.BindTexture(GL_TEXTURE_2D, target.texture);
    // The default minification filter expects mipmaps, and only level 0 is created here.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Respecifies the same texture name, so one texture serves a whole series of formats; null
    // data allocates storage without an upload.
    gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 8, 8, 0, format, type, nullptr);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthRenderbuffer);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The texture binding ends as 0, not as the caller had it.
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return complete;
}
