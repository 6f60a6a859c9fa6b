/*
 * Gives a view's renderbuffer its storage and passes finished frames to a presenter and to frame
 * sinks. AllocateStorage records the pixel size that Present relies on later, so a resized view
 * needs a new allocation before its frames change size. Pixels are read back from the GPU only
 * when a sink asks for them.
 */
#include "Platform/Display/GLLayer.h"

#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cmath>

#include "Platform/Display/View.h"
#include "Platform/GLContext/GLES2Api.h"

void GLLayer::SetDrawableProperties(bool retainedBacking, DrawableColorFormat format)
{
    m_RetainedBacking = retainedBacking;
    m_ColorFormat = format;
}

int GLLayer::GetDrawableWidth() const
{
    // Rounds to the nearest pixel: 33.5 points at scale 1.5 is 50.25, so 50 pixels.
    return static_cast<int>(std::lround(m_View.GetBounds().width * m_View.GetContentScaleFactor()));
}

int GLLayer::GetDrawableHeight() const
{
    return static_cast<int>(std::lround(m_View.GetBounds().height * m_View.GetContentScaleFactor()));
}

bool GLLayer::AllocateStorage()
{
    m_StorageWidth = GetDrawableWidth();
    m_StorageHeight = GetDrawableHeight();
    // The empty size stays recorded, which makes Present skip the frame.
    if (m_StorageWidth <= 0 || m_StorageHeight <= 0)
        return false;
    const GLenum format = m_ColorFormat == kDrawableColorRGBA8 ? GL_RGBA8_OES : GL_RGB565;
    GetGLES2Api().RenderbufferStorage(GL_RENDERBUFFER, format, m_StorageWidth, m_StorageHeight);
    return true;
}

void GLLayer::ReleaseStorage()
{
    // A size of zero by zero drops the storage while the renderbuffer object itself stays.
    GetGLES2Api().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 0, 0);
    m_StorageWidth = m_StorageHeight = 0;
}

void GLLayer::Present(GLuint framebuffer)
{
    // Counts calls, including those without storage that show nothing.
    ++m_PresentCount;
    if (m_StorageWidth <= 0 || m_StorageHeight <= 0)
        return;
    const PresentedFramebuffer frame{framebuffer, m_StorageWidth, m_StorageHeight};
    PresentedFramebuffer backBuffer;
    const bool copied = m_Presenter != nullptr && m_Presenter->CopyToBackBuffer(frame, backBuffer);
    // Sinks read before the back buffer is shown, because its contents may be undefined after a
    // swap.
    SendToSinks(copied ? backBuffer : frame);
    if (copied)
        m_Presenter->ShowBackBuffer();
}

bool GLLayer::WantsFrame() const
{
    return std::any_of(m_Sinks.begin(), m_Sinks.end(), [](const FrameSink* s) { return s->WantsFrame(); });
}

void GLLayer::SendToSinks(const PresentedFramebuffer& frame)
{
    if (!WantsFrame() || frame.width <= 0 || frame.height <= 0)
        return;
    const GLES2Api& gl = GetGLES2Api();
    GLint bound = 0;
    // The caller's framebuffer binding is saved here and restored after the read.
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    m_Pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
    gl.BindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    const DrawableFrame pixels{frame.width, frame.height, m_Pixels.data()};
    // Uses a copy, so a sink may remove itself while receiving. The pixels belong to the layer and
    // are overwritten by the next readback, so a sink that needs them longer must copy them.
    const std::vector<FrameSink*, stl_allocator<FrameSink*, kMemDefault>> sinks = m_Sinks;
    for (FrameSink* sink : sinks)
    {
        // One willing sink causes the readback for the whole list, so each is asked again.
        if (sink->WantsFrame())
            sink->ReceiveFrame(pixels);
    }
}

void GLLayer::AddFrameSink(FrameSink* sink)
{
    if (std::find(m_Sinks.begin(), m_Sinks.end(), sink) == m_Sinks.end())
        m_Sinks.push_back(sink);
}

void GLLayer::RemoveFrameSink(FrameSink* sink)
{
    m_Sinks.erase(std::remove(m_Sinks.begin(), m_Sinks.end(), sink), m_Sinks.end());
}
