/*
 * Decodes a JPEG through libjpeg, one scanline at a time, into the RGB24 image the target
 * provides. DecodeJPEGIntoImage holds the libjpeg state and the recovery point, and Decompress
 * does the work. A fatal libjpeg error is logged and jumps back to that point, so success and
 * failure meet at the same destroy call.
 */
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Image/JPEGMemorySource.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct JPEGErrorManager
{
    // Has to stay the first member: libjpeg knows only this part, and HandleJPEGError casts its
    // address to the whole struct to reach the jump buffer.
    jpeg_error_mgr manager;
    jmp_buf recovery;
};

void LogJPEGMessage(j_common_ptr info, bool error)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    if (error)
        ErrorString(FormatString("Could not decode JPEG image: %s", text).c_str());
    else
        WarningString(FormatString("JPEG decoding: %s", text).c_str());
}

void HandleJPEGError(j_common_ptr info)
{
    LogJPEGMessage(info, true);
    // libjpeg requires that error_exit does not return. The jump runs no destructors, so
    // Decompress must not hold an owning object across a libjpeg call.
    longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->recovery, 1);
}

void HandleJPEGMessage(j_common_ptr info)
{
    LogJPEGMessage(info, false);
}

bool StartsWithJPEGMarker(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return data != nullptr && size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// Everything between the recovery point and the end; only plain locals live here.
bool Decompress(jpeg_decompress_struct& info, ImageDecodeTarget& target, const void* data, size_t size)
{
    jpeg_create_decompress(&info);
    SetJpegMemorySource(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Makes the output size and component count known before decompression starts, so that the
    // target can still refuse the picture.
    jpeg_calc_output_dimensions(&info);

    const int components = info.output_components;
    if (components != 1 && components != 3)
    {
        ErrorString(FormatString("Could not decode JPEG image: %d colour components are not supported", components).c_str());
        return false;
    }
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    JDIMENSION rowStride;
    if (__builtin_mul_overflow(info.output_width, static_cast<JDIMENSION>(components), &rowStride))
        return false;
    ImageRef image;
    if (!target.PrepareImage(width, height, kTexFormatRGB24, image))
        return false;

    jpeg_start_decompress(&info);
    // The row belongs to libjpeg's image pool, so the destroy call frees it even after a jump.
    JSAMPARRAY scanline = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowStride, 1);
    while (info.output_scanline < info.output_height)
    {
        // Scanlines arrive top first while row 0 is the bottom: with height 4, scanline 0 goes to
        // row 3.
        const int row = height - 1 - static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, scanline, 1) != 1)
            break;
        uint8_t* out = image.GetRowPtr(row);
        const JSAMPLE* in = scanline[0];
        if (components == 3)
            std::memcpy(out, in, static_cast<size_t>(width) * 3);
        else
        {
            for (int x = 0; x < width; ++x, out += 3)
                out[0] = out[1] = out[2] = in[x];
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}
} // namespace

bool DecodeJPEGIntoImage(ImageDecodeTarget& target, const void* data, size_t size)
{
    if (!StartsWithJPEGMarker(data, size))
        return false;
    jpeg_decompress_struct info;
    // The destroy call also runs when creation fails, and must then find a null memory manager.
    std::memset(&info, 0, sizeof(info));
    JPEGErrorManager errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &HandleJPEGError;
    errors.manager.output_message = &HandleJPEGMessage;

    bool decoded = false;
    // decoded is assigned only when Decompress returns, so after a jump it is still false.
    if (setjmp(errors.recovery) == 0)
        decoded = Decompress(info, target, data, size);
    jpeg_destroy_decompress(&info);
    return decoded;
}
