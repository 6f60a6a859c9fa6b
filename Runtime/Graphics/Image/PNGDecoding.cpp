/*
 * Decodes a PNG with libpng into an ARGB32 image. DecodePNGIntoImage checks the signature, lets
 * PNGReader read the header and set up the pixel conversion, asks the target for an image of that
 * size, and has libpng write straight into its rows through a table of pointers. The header comes
 * first because the target's shape depends on it. A libpng error is logged and jumps back into the
 * reader step that was running, which returns false.
 */
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>

#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The bytes not yet handed to libpng.
struct PNGMemorySource
{
    const uint8_t* next;
    size_t remaining;
};

void LogPNGReadError(const char* message)
{
    ErrorString(FormatString("Could not decode PNG image: %s", message).c_str());
}

void HandlePNGReadError(png_structp png, png_const_charp message)
{
    LogPNGReadError(message);
    // libpng does not allow its error handler to return; this lands at the setjmp of the current
    // step.
    png_longjmp(png, 1);
}

void IgnorePNGWarning(png_structp, png_const_charp)
{
}

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    PNGMemorySource& source = *static_cast<PNGMemorySource*>(png_get_io_ptr(png));
    if (length > source.remaining)
        png_error(png, "the data ends inside the file"); // never hand libpng bytes that are not there
    std::memcpy(data, source.next, length);
    source.next += length;
    source.remaining -= length;
}

// The libpng read structures of one decode. The two steps that call into libpng each set
// their own recovery point and hold only plain locals.
class PNGReader
{
public:
    PNGReader(const void* data, size_t size) : m_Source{static_cast<const uint8_t*>(data), size}
    {
        m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &HandlePNGReadError, &IgnorePNGWarning);
        if (m_Png != nullptr)
            m_Info = png_create_info_struct(m_Png);
        if (IsValid())
            png_set_read_fn(m_Png, &m_Source, &ReadFromMemory);
    }
    ~PNGReader() { png_destroy_read_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr, nullptr); }
    // A copy would destroy the same libpng structures twice, and libpng holds the address of this
    // object's m_Source.
    PNGReader(const PNGReader&) = delete;
    PNGReader& operator=(const PNGReader&) = delete;

    bool IsValid() const { return m_Png != nullptr && m_Info != nullptr; }

    // Reads the header and sets up the conversion of every pixel to alpha, red, green, blue.
    bool ReadHeader(int& width, int& height)
    {
        // Set anew in each step, because a jump into a function that has already returned is
        // undefined.
        if (setjmp(png_jmpbuf(m_Png)))
            return false;
        png_read_info(m_Png, m_Info);
        png_uint_32 pngWidth, pngHeight;
        int bitDepth, colorType, interlaceType;
        png_get_IHDR(m_Png, m_Info, &pngWidth, &pngHeight, &bitDepth, &colorType, &interlaceType, nullptr, nullptr);

        // Transparency given by a tRNS chunk is turned into an alpha channel below, so such an
        // image must not get the filler as well.
        const bool transparency = png_get_valid(m_Png, m_Info, PNG_INFO_tRNS) != 0;
        png_set_strip_16(m_Png);
        png_set_packing(m_Png);
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(m_Png);
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(m_Png);
        if (transparency)
            png_set_tRNS_to_alpha(m_Png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(m_Png);
        // Moves an existing alpha in front of the colours. Images without one get 0xFF there from
        // the filler instead: 10, 20, 30 becomes 255, 10, 20, 30. Either way a pixel ends up as 4
        // bytes.
        png_set_swap_alpha(m_Png);
        if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
            png_set_filler(m_Png, 0xFF, PNG_FILLER_BEFORE);
        double gamma;
        // Only a file that states its gamma is corrected, for a display exponent of 2.0.
        if (png_get_gAMA(m_Png, m_Info, &gamma))
            png_set_gamma(m_Png, 2.0, gamma);
        png_set_interlace_handling(m_Png);
        // Applies the settings above to the info structure, so they must all be made before it;
        // the row size read next is that of the converted pixels.
        png_read_update_info(m_Png, m_Info);

        // libpng will write this many bytes into each target row, so any size other than 4 bytes
        // per pixel has to stop here. The error jumps to the setjmp above.
        if (png_get_rowbytes(m_Png, m_Info) != static_cast<size_t>(pngWidth) * 4)
            png_error(m_Png, "unexpected row layout after conversion");
        width = static_cast<int>(std::min<png_uint_32>(pngWidth, PNG_UINT_31_MAX));
        height = static_cast<int>(std::min<png_uint_32>(pngHeight, PNG_UINT_31_MAX));
        return true;
    }

    // Reads every pass of every row through the row table, then the end of the file.
    bool ReadRows(png_bytep* rows)
    {
        if (setjmp(png_jmpbuf(m_Png)))
            return false;
        png_read_image(m_Png, rows);
        // An error after the last row, while the rest of the file is read, still makes the decode
        // fail.
        png_read_end(m_Png, nullptr);
        return true;
    }

private:
    PNGMemorySource m_Source;
    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;
};
} // namespace

bool DecodePNGIntoImage(ImageDecodeTarget& target, const void* data, size_t size)
{
    // The signature is 8 bytes long, so the size is tested before they are compared.
    if (data == nullptr || size <= 7 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    PNGReader reader(data, size);
    int width, height;
    if (!reader.IsValid() || !reader.ReadHeader(width, height))
        return false;
    if (height >= (1 << 30))
    {
        LogPNGReadError("the image is too tall");
        return false;
    }
    ImageRef image;
    if (!target.PrepareImage(width, height, kTexFormatARGB32, image))
        return false;

    // PNG row r is image row height - 1 - r.
    dynamic_array<png_bytep> rows(static_cast<size_t>(height), kMemTempAlloc);
    for (int r = 0; r < height; ++r)
        rows[r] = image.GetRowPtr(height - 1 - r);
    // The row table lives in this frame and the jump ends inside ReadRows, so the table is freed
    // normally even after an error.
    return reader.ReadRows(rows.data());
}
