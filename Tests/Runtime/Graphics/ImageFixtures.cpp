/*
 * Builds PNG and JPEG files in memory and reads PNG files back independently of the code under
 * test. PNGBuilder writes the signature and IHDR in its constructor, then appends each further
 * chunk in call order, and End() closes the file and returns it. It checks nothing, which lets
 * tests leave out chunks or choose odd headers. The free functions drive libjpeg, libpng and
 * libpng's simplified read API directly.
 */
#include "ImageFixtures.h"

#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace
{
// PNG numbers are big-endian, so the high byte goes first: 0x00000102 is stored as 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Write callback for libpng. The io pointer is the vector passed to png_set_write_fn, which must
// outlive the writing.
void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
} // namespace

PNGBuilder::PNGBuilder(uint32_t width, uint32_t height, int bitDepth, int colorType, int interlace)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    m_Bytes.assign(signature, signature + 8);
    std::vector<uint8_t> header;
    Put32(header, width);
    Put32(header, height);
    header.push_back(static_cast<uint8_t>(bitDepth));
    header.push_back(static_cast<uint8_t>(colorType));
    // Compression method and filter method; 0 is the one value the PNG standard defines for
    // either.
    header.push_back(0);
    header.push_back(0);
    header.push_back(static_cast<uint8_t>(interlace));
    Chunk("IHDR", header);
}

// The length field counts the data alone, while the checksum covers type and data but not the
// length. That is why both are joined in body first. The type must have at least four characters.
PNGBuilder& PNGBuilder::Chunk(const char* type, const std::vector<uint8_t>& data)
{
    Put32(m_Bytes, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    m_Bytes.insert(m_Bytes.end(), body.begin(), body.end());
    Put32(m_Bytes, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    return *this;
}

// Puts the whole image into one IDAT chunk. Call it once per file: a second call would append a
// separate zlib stream, whereas PNG expects its IDAT chunks to form a single one.
PNGBuilder& PNGBuilder::Rows(const std::vector<std::vector<uint8_t>>& rows)
{
    std::vector<uint8_t> raw;
    for (const std::vector<uint8_t>& row : rows)
    {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // compressBound gives the worst-case size; compress then overwrites size with the real length,
    // and the vector is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    return Chunk("IDAT", packed);
}

std::vector<uint8_t> PNGBuilder::End()
{
    Chunk("IEND", {});
    return m_Bytes;
}

std::vector<uint8_t> EncodeTestJPEG(int width, int height, int components, const std::vector<uint8_t>& pixels, int quality)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    // The input colour space has to be set before jpeg_set_defaults, which derives the file's
    // colour space from it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // libjpeg advances next_scanline with each row written, which both ends the loop and
        // selects the next source row. The cast is needed because the API takes non-const rows,
        // though it just reads them.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The memory destination may replace its buffer as it grows, so pointer and size are final
    // only after jpeg_finish_compress. The caller owns that buffer and must free it; destroying
    // the compressor does not.
    std::vector<uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return file;
}

std::vector<uint8_t> EncodeInterlacedTestPNG(int width, int height, const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, &AppendToVector, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // libpng keeps these row pointers instead of copying the pixels, so rows and rgba must stay
    // alive until png_write_png returns.
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

bool ReadPNGAsRGBA(const std::vector<uint8_t>& file, int& width, int& height, std::vector<uint8_t>& rgba)
{
    png_image image;
    // The simplified API requires a zeroed structure with its version set before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return false;
    // The format must be set after the header is read, which fills in the file's own format, and
    // before PNG_IMAGE_SIZE, which depends on it. With RGBA the size is width * height * 4.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}
