/*
 * Encodes an image as an 8-bit RGB or RGBA PNG, into a byte array or on to a file.
 * EncodeImageToPNG turns away images it cannot convert, brings the pixels into the file's layout
 * where needed and passes them to PNGWriter, which feeds libpng row by row while AppendToOutput
 * collects the result. A libpng error is logged and jumps back into Write, after which the output
 * is cut to its earlier length.
 */
#include "Runtime/Graphics/Image/PNGEncoding.h"

#include <csetjmp>
#include <png.h>
#include <zlib.h>

#include "Runtime/Files/File.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/PixelFormat.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
void LogPNGWriteError(const char* message)
{
    ErrorString(FormatString("Could not encode PNG image: %s", message).c_str());
}

void HandlePNGWriteError(png_structp png, png_const_charp message)
{
    LogPNGWriteError(message);
    png_longjmp(png, 1);
}

void HandlePNGWriteWarning(png_structp, png_const_charp message)
{
    WarningString(FormatString("PNG encoding: %s", message).c_str());
}

void AppendToOutput(png_structp png, png_bytep data, png_size_t length)
{
    // libpng delivers the file in many pieces, so each is added behind the one before. The io
    // pointer is the output array given to png_set_write_fn.
    static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png))->append(data, length);
}

// Has to be passed although it is empty: given null, libpng falls back to its stdio flush and
// would take the array for a FILE.
void FlushNothing(png_structp)
{
}

// The libpng write structures of one encode.
class PNGWriter
{
public:
    PNGWriter()
    {
        m_Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &HandlePNGWriteError, &HandlePNGWriteWarning);
        if (m_Png != nullptr)
            m_Info = png_create_info_struct(m_Png);
    }
    ~PNGWriter() { png_destroy_write_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr); }
    // A copy would destroy the same libpng structures twice.
    PNGWriter(const PNGWriter&) = delete;
    PNGWriter& operator=(const PNGWriter&) = delete;

    bool IsValid() const { return m_Png != nullptr && m_Info != nullptr; }

    // Writes the whole file; false after a libpng error.
    bool Write(const ImageRef& pixels, int colorType, dynamic_array<uint8_t>& output)
    {
        // Errors in the calls below land here. This frame holds only plain locals, so the jump
        // skips no destructor.
        if (setjmp(png_jmpbuf(m_Png)))
            return false;
        png_set_write_fn(m_Png, &output, &AppendToOutput, &FlushNothing);
        // One fixed filter and run-length compression of the filtered rows: an adaptive filter
        // search and string matching cost a screenshot several frames.
        png_set_compression_level(m_Png, 1);
        png_set_compression_strategy(m_Png, Z_RLE);
        png_set_compression_buffer_size(m_Png, 64 * 1024);
        // The Sub filter stores each byte as its difference from the same channel of the pixel to
        // the left. Flat areas thus become runs of zeros, which Z_RLE shortens well.
        png_set_filter(m_Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(m_Png, m_Info, pixels.GetWidth(), pixels.GetHeight(), 8, colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(m_Png, m_Info);
        // PNG wants the top row first, and that is the image's last row.
        for (int row = pixels.GetHeight() - 1; row >= 0; --row)
            png_write_row(m_Png, pixels.GetRowPtr(row));
        png_write_end(m_Png, m_Info);
        return true;
    }

private:
    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;
};
} // namespace

bool EncodeImageToPNG(const ImageRef& image, dynamic_array<uint8_t>& output)
{
    if (image.GetImageData() == nullptr)
    {
        LogPNGWriteError("the image has no pixel data");
        return false;
    }
    PixelFormat sourceFormat;
    PixelFormatForTextureFormat(sourceFormat, image.GetFormat());
    if (!IsIntegerFormat(sourceFormat))
    {
        LogPNGWriteError("float pixels cannot be converted to 8 bits per channel");
        return false;
    }
    PNGWriter writer;
    if (!writer.IsValid())
        return false;
    output.reserve(4096);

    // These two formats are written with three channels, the others with four. RGB565 still needs
    // the conversion, as its pixels are not in RGB24 layout.
    const bool rgb = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGB565;
    const TextureFormat pngFormat = rgb ? kTexFormatRGB24 : kTexFormatRGBA32;
    // Pixels already in the file's layout are written as they are.
    ImageBuffer converted;
    // Points at either the caller's image or converted, which is declared outside the branch
    // because it has to live until Write is done.
    const ImageRef* pixels = &image;
    if (image.GetFormat() != pngFormat)
    {
        converted.Reinit(image.GetWidth(), image.GetHeight(), pngFormat, false);
        BlitImage(converted, image, kBlitNoScaling);
        pixels = &converted;
    }
    // The array may already hold bytes of the caller: if it had 100, a failed write leaves those
    // 100.
    const size_t start = output.size();
    if (!writer.Write(*pixels, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, output))
    {
        output.resize_uninitialized(start); // no partial file
        return false;
    }
    return !output.empty();
}

bool EncodeImageToPNGFile(const ImageRef& image, std::string_view path)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    // The file is encoded in memory first, so an encoding error leaves the path untouched.
    if (!EncodeImageToPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
