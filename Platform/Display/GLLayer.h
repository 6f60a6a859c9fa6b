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

// The drawable of a GL view. Its storage is a renderbuffer of our own, sized by the view's
// bounds times its scale; presenting hands the pixels to the frame sinks (the window, the
// screenshot writer). GL calls need the context that owns the renderbuffer current.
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

    void AddFrameSink(FrameSink* sink);
    void RemoveFrameSink(FrameSink* sink);

private:
    const View& m_View;
    bool m_Opaque = false;
    bool m_RetainedBacking = false;
    DrawableColorFormat m_ColorFormat = kDrawableColorRGBA8;
    int m_PresentCount = 0;
    int m_StorageWidth = 0;
    int m_StorageHeight = 0;
    std::vector<uint8_t, stl_allocator<uint8_t, kMemDefault>> m_Pixels;
    std::vector<FrameSink*, stl_allocator<FrameSink*, kMemDefault>> m_Sinks;
};
