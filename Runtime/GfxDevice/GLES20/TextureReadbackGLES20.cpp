/*
 * Copies framebuffer pixels into a CPU image. ReadbackImageGLES checks the request, lets
 * ResolvedReadSource swap in a single-sampled copy when the target is multisampled, and then reads
 * either straight into the image or through a temporary RGBA32 buffer that is converted. The
 * framebuffer binding is shared GL state: the guard object changes it for the duration of the read
 * and puts it back on leaving the function.
 */
#include "Runtime/GfxDevice/GLES20/TextureReadbackGLES20.h"

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GLES20/TextureFormatsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
bool IsReadableImageFormat(TextureFormat format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatRGB565;
}

bool RectangleFits(const ImageRef& image, int width, int height, int destX, int destY)
{
    // The sums are made in 64 bits because destX + width could overflow an int and then pass as a
    // small value.
    if (destX >= 0 && destY >= 0 && width >= 0 && height >= 0 &&
        static_cast<int64_t>(destX) + width <= image.GetWidth() && static_cast<int64_t>(destY) + height <= image.GetHeight())
        return true;
    ErrorString(FormatString("Read-back rectangle %dx%d at (%d, %d) does not fit into the %dx%d image", width, height,
                             destX, destY, image.GetWidth(), image.GetHeight())
                    .c_str());
    return false;
}

// While the target is the multisampled main display, a resolved copy of the read rectangle in a
// temporary colour surface, bound as the framebuffer that is read; afterwards the framebuffer
// bound before is bound again and the surface destroyed.
class ResolvedReadSource
{
public:
    ResolvedReadSource(GfxDeviceGLES20& device, int x, int y, int width, int height) : m_Device(device)
    {
        // Returning here leaves m_Bound at -1 and the surface invalid, so the caller reads the
        // current framebuffer at its own coordinates.
        if (!GetGraphicsCaps().hasAppleMSAA || !IsActiveTargetMultisampled())
            return;
        const GLES2Api& gl = GetGLES2Api();
        // The binding is saved before the grab and the rebinding below, since afterwards the query
        // could no longer give the caller's framebuffer.
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &m_Bound);
        RenderColorSurfaceDesc color;
        color.texture = device.AllocateTextureID();
        color.width = width;
        color.height = height;
        m_Surface = device.CreateRenderColorSurface(color);
        if (!m_Surface.IsValid())
            return;
        device.GrabIntoRenderTexture(m_Surface, RenderSurfaceHandle(), x, y, width, height);
        GLuint draw = 0;
        GLuint read = 0;
        device.GetAuxiliaryFramebuffers(draw, read);
        // The resolved texture becomes colour attachment 0 of the auxiliary draw framebuffer,
        // because GLES2 reads pixels from a framebuffer and not from a texture.
        gl.BindFramebuffer(GL_FRAMEBUFFER, draw);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                device.GetNativeTextureID(ToSurfaceGLES(m_Surface)->textureID), 0);
    }
    ~ResolvedReadSource()
    {
        // Framebuffer 0 is a valid name, which is why -1 marks that nothing was saved. Rebinding
        // comes first so that the temporary surface is no longer in the bound framebuffer when it
        // is destroyed.
        if (m_Bound >= 0)
            GetGLES2Api().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_Bound));
        m_Device.DestroyRenderSurface(m_Surface);
    }
    ResolvedReadSource(const ResolvedReadSource&) = delete;
    ResolvedReadSource& operator=(const ResolvedReadSource&) = delete;

    // The copy starts at the origin of the surface.
    bool IsResolved() const { return m_Surface.IsValid(); }

private:
    GfxDeviceGLES20& m_Device;
    RenderSurfaceHandle m_Surface;
    GLint m_Bound = -1;
};
}

bool ReadbackImageGLES(GfxDeviceGLES20& device, const ImageRef& image, const ReadbackDesc& desc)
{
    int x = desc.x;
    int y = desc.y;
    const int width = desc.width;
    const int height = desc.height;
    const int destX = desc.destX;
    const int destY = desc.destY;
    const TextureFormat format = image.GetFormat();
    // Missing pixels or an unlisted format return false without a message; only the rectangle test
    // logs.
    if (image.GetImageData() == nullptr || !IsReadableImageFormat(format) ||
        !RectangleFits(image, width, height, destX, destY))
        return false;
    // An empty rectangle counts as success and makes no GL call.
    if (width == 0 || height == 0)
        return true;
    // Must live until the function ends, because its destructor unbinds the copy that ReadPixels
    // reads.
    const ResolvedReadSource resolved(device, x, y, width, height);
    if (resolved.IsResolved())
    {
        x = 0;
        y = 0;
    }
    const GLES2Api& gl = GetGLES2Api();
    // Rows are written without padding. With GL's default alignment of 4, a row of three RGB24
    // pixels would take 12 bytes instead of 9.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int bytesPerPixel = TextureFormatBytesPerPixel(format);
    GLint readFormat = 0;
    GLint readType = 0;
    // The preferred read format can depend on the bound framebuffer, so the query has to follow
    // the resolve.
    gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    const TextureFormatGLES20& row = GetTextureFormatGLES20(format);
    // A direct read needs GL's preferred format and type to match the image, and rows that lie
    // back to back in memory. The rectangle must span the full image width, which together with
    // RectangleFits forces destX to 0; its height may be smaller. ARGB32 has no GL format and so
    // takes the buffered path.
    const bool direct = row.linearFormat != 0 && static_cast<GLenum>(readFormat) == row.linearFormat &&
                        static_cast<GLenum>(readType) == row.type && width == image.GetWidth() &&
                        image.GetRowBytes() == width * bytesPerPixel;
    if (direct)
    {
        gl.ReadPixels(x, y, width, height, row.linearFormat, row.type, image.GetRowPtr(destY) + destX * bytesPerPixel);
        return true;
    }
    // GLES2 accepts RGBA with unsigned bytes for ordinary colour framebuffers, so this path needs
    // four bytes per pixel whatever the image format. The cast comes first so that the product is
    // formed in size_t.
    dynamic_array<uint8_t> pixels(static_cast<size_t>(width) * height * 4, kMemTempAlloc);
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ImageRef destination;
    // The destination is narrowed to the requested rectangle, and the blit then converts from
    // RGBA32 to the image's format.
    ClipImageRef(destination, image, destX, destY, width, height);
    BlitImage(destination, ImageRef(kTexFormatRGBA32, width, height, width * 4, pixels.data()), 0);
    return true;
}
