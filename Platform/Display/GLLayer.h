#pragma once

#include <GLES2/gl2.h>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

class View;

enum DrawableColorFormat
{
    kDrawableColorRGBA8 = 0,
    kDrawableColorRGB565 = 1
};

// A presented frame: RGBA32 pixels in tightly packed rows, row 0 at the bottom.
struct DrawableFrame
{
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;

    size_t GetRowBytes() const { return static_cast<size_t>(width) * 4; }
    const uint8_t* GetRow(int row) const { return pixels + static_cast<size_t>(row) * GetRowBytes(); }
};

// Receives presented frames.
class FrameSink
{
public:
    virtual ~FrameSink() = default;
    // Frames are read back from the GPU only while some sink wants them.
    virtual bool WantsFrame() const = 0;
    virtual void ReceiveFrame(const DrawableFrame& frame) = 0;
};

// Where a presented frame can be read: a framebuffer and the size of its colour.
struct PresentedFramebuffer
{
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
};

// Shows a layer's frames on a screen without reading them back: each frame is copied on the GPU
// into the screen's back buffer, which is then shown.
class DrawablePresenter
{
public:
    virtual ~DrawablePresenter() = default;
    // The context that owns the framebuffer is current. Copies the framebuffer's colour into the
    // back buffer and tells where the copy can be read; false when nothing was copied.
    virtual bool CopyToBackBuffer(const PresentedFramebuffer& frame, PresentedFramebuffer& backBuffer) = 0;
    // Shows the back buffer filled by the last copy.
    virtual void ShowBackBuffer() = 0;
};

// The drawable of a GL view. Its storage is a renderbuffer of our own, sized by the view's
// bounds times its scale. Presenting copies the frame into its presenter's back buffer, when it
// has one, and hands the pixels to the frame sinks that want them (read from the back buffer
// after a copy, so that they see what the screen shows; from the renderbuffer otherwise), then
// shows the back buffer. GL calls need the context that owns the renderbuffer current.
class GLLayer
{
public:
    explicit GLLayer(const View& view) : m_View(view) {}

    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    void SetDrawableProperties(bool retainedBacking, DrawableColorFormat format);
    bool GetRetainedBacking() const { return m_RetainedBacking; }
    DrawableColorFormat GetColorFormat() const { return m_ColorFormat; }

    int GetDrawableWidth() const;
    int GetDrawableHeight() const;

    // Gives the renderbuffer bound to GL_RENDERBUFFER the drawable's storage.
    bool AllocateStorage();
    // Detaches the storage from the bound renderbuffer.
    void ReleaseStorage();

    // Shows the colour of the framebuffer: the frame sinks that want it get its pixels.
    void Present(GLuint framebuffer);
    int GetPresentCount() const { return m_PresentCount; }

    // Whether some frame sink waits for a frame.
    bool WantsFrame() const;
    void AddFrameSink(FrameSink* sink);
    void RemoveFrameSink(FrameSink* sink);
    // Null for none; not owned.
    void SetPresenter(DrawablePresenter* presenter) { m_Presenter = presenter; }
    DrawablePresenter* GetPresenter() const { return m_Presenter; }

private:
    void SendToSinks(const PresentedFramebuffer& frame);

    const View& m_View;
    bool m_Opaque = false;
    bool m_RetainedBacking = false;
    DrawableColorFormat m_ColorFormat = kDrawableColorRGBA8;
    int m_PresentCount = 0;
    int m_StorageWidth = 0;
    int m_StorageHeight = 0;
    std::vector<uint8_t, stl_allocator<uint8_t, kMemDefault>> m_Pixels;
    std::vector<FrameSink*, stl_allocator<FrameSink*, kMemDefault>> m_Sinks;
    DrawablePresenter* m_Presenter = nullptr;
};
