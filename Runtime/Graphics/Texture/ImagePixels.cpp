/*
 * Reads, writes and clears pixels of images held in memory. Rectangle access picks one loop per
 * format through FindRectangleReader or FindRectangleWriter and then runs it without further
 * checks, so the public functions validate the rectangle or wrap the coordinates first. DXT images
 * can only be read: their blocks are decoded to RGBA32 and the wanted pixels taken from the
 * result. The functions given a bare data pointer receive no byte count, so the caller must pass
 * data that holds the whole image.
 */
#include "Runtime/Graphics/Texture/ImagePixels.h"

#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Image/SurfaceClearAndFlip.h"
#include "Runtime/Graphics/Texture/DXTDecoder.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kUnsupportedWriteFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
const char* const kUnsupportedReadFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";

// Returned by single-pixel reads when there is no data or the format cannot be read.
const ColorRGBA32 kOpaqueWhite32(255, 255, 255, 255);
const ColorRGBAf kOpaqueWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Brings a coordinate into 0 to size - 1, by clamping to the nearest edge or by repeating the
// image. An empty size gives 0.
int WrapCoordinate(int coordinate, int size, bool clamp)
{
    if (coordinate >= 0 && coordinate < size)
        return coordinate;
    if (clamp)
        return (coordinate < 0 || size <= 0) ? 0 : size - 1;
    if (size <= 0)
        return 0;
    // Negative values are lifted by enough whole sizes before the remainder, since C++ would
    // otherwise leave it negative. For size 4, -5 gains (1 + 1) * 4 and becomes 3, and -4 becomes
    // 4 and then 0. The 64-bit type keeps the sum from overflowing.
    int64_t wrapped = coordinate;
    if (wrapped < 0)
        wrapped += (1 - wrapped / size) * static_cast<int64_t>(size);
    return static_cast<int>(wrapped % size);
}

// q(v, m): 0 below 0 and for NaN, m above 1, else trunc(v * m + 0.5).
int Quantize(float value, int maximum)
{
    // Written as a negated test so that NaN, for which every comparison is false, also ends here
    // and never reaches the integer cast.
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        return maximum;
    // Adding a half rounds to nearest: 0.5 with maximum 255 gives 128.
    return static_cast<int>(value * static_cast<float>(maximum) + 0.5f);
}

uint8_t Quantize8(float value)
{
    return static_cast<uint8_t>(Quantize(value, 255));
}

// Red takes the top five bits, green the middle six and blue the low five: (1, 0.5, 0) packs to
// 31, 32 and 0, which is 0xFC00.
uint16_t PackRGB565(const ColorRGBAf& color)
{
    return static_cast<uint16_t>((Quantize(color.r, 31) << 11) | (Quantize(color.g, 63) << 5) | Quantize(color.b, 31));
}

// Assembled from bytes, low byte first, so the result depends neither on the host's byte order nor
// on the pointer's alignment. Store16 is its inverse.
uint16_t Load16(const uint8_t* pixel)
{
    return static_cast<uint16_t>(pixel[0] | (pixel[1] << 8));
}

void Store16(uint8_t* pixel, uint16_t value)
{
    pixel[0] = static_cast<uint8_t>(value);
    pixel[1] = static_cast<uint8_t>(value >> 8);
}

// Repeats the high bits at the bottom so that 31 reaches 255 rather than 248; Widen6 does the same
// for 63.
uint8_t Widen5(int value)
{
    return static_cast<uint8_t>((value << 3) | (value >> 2));
}

uint8_t Widen6(int value)
{
    return static_cast<uint8_t>((value << 2) | (value >> 4));
}

ColorRGBA32 UnpackRGB565(uint16_t pixel)
{
    return ColorRGBA32(Widen5(pixel >> 11), Widen6((pixel >> 5) & 63), Widen5(pixel & 31), 255);
}

ColorRGBAf ToFloat(const ColorRGBA32& color)
{
    return ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

// The DXT block containing the pixel, decoded; block rows are ceil(width / 4) blocks apart.
ColorRGBA32 ReadDXTPixel(const uint8_t* data, int width, TextureFormat format, int x, int y)
{
    const size_t blockBytes = static_cast<size_t>(GetCompressedBlockBytes(format));
    const size_t blocksPerRow = (static_cast<size_t>(width) + 3) / 4;
    // With width 10 a row has 3 blocks, so pixel (5, 6) lies in block 1 * 3 + 1 = 4, and within it
    // at (1, 2), entry 9.
    const uint8_t* block = data + ((y / 4) * blocksPerRow + x / 4) * blockBytes;
    uint8_t pixels[16 * 4];
    // Only this one block is described to the decoder, as a 4 x 4 image. A refusal is logged there
    // and yields white here.
    if (!DecompressBlocks(format, 4, 4, block, blockBytes, 4, 4, pixels))
        return kOpaqueWhite32;
    const uint8_t* pixel = pixels + ((y % 4) * 4 + (x % 4)) * 4;
    return ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]);
}

// Expects the address of the pixel's first byte. Formats with fewer channels get 255 for what they
// lack, so an Alpha8 pixel is white with its own alpha.
ColorRGBA32 ReadPixel32(const uint8_t* pixel, TextureFormat format)
{
    switch (format)
    {
        case kTexFormatAlpha8:
            return ColorRGBA32(255, 255, 255, pixel[0]);
        case kTexFormatARGB4444:
        {
            // Nibbles in the lower half of a byte are widened by 17, those in the upper half by 16.
            const uint16_t p = Load16(pixel);
            return ColorRGBA32(((p >> 8) & 15) * 17, ((p >> 4) & 15) * 16, (p & 15) * 17, ((p >> 12) & 15) * 16);
        }
        case kTexFormatRGBA4444:
        {
            // A pixel with every bit set therefore reads as red 240, green 255, blue 240 and alpha
            // 255.
            const uint16_t p = Load16(pixel);
            return ColorRGBA32(((p >> 12) & 15) * 16, ((p >> 8) & 15) * 17, ((p >> 4) & 15) * 16, (p & 15) * 17);
        }
        case kTexFormatRGB24:
            return ColorRGBA32(pixel[0], pixel[1], pixel[2], 255);
        case kTexFormatRGBA32:
            return ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]);
        case kTexFormatARGB32:
            return ColorRGBA32(pixel[1], pixel[2], pixel[3], pixel[0]);
        case kTexFormatRGB565:
            return UnpackRGB565(Load16(pixel));
        case kTexFormatBGRA32:
            return ColorRGBA32(pixel[2], pixel[1], pixel[0], pixel[3]);
        // Reached by formats with no case above; the pixel bytes are not read then.
        default:
            ErrorString(kUnsupportedReadFormat);
            return kOpaqueWhite32;
    }
}

// Readers of one pixel as a float colour, for the formats the float reads support.
struct ReadAlpha8
{
    // The missing colour channels read as 1, matching the 255 of the 32-bit read.
    static ColorRGBAf Read(const uint8_t* p) { return ColorRGBAf(1.0f, 1.0f, 1.0f, p[0] / 255.0f); }
};
struct ReadRGB24
{
    static ColorRGBAf Read(const uint8_t* p) { return ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f); }
};
struct ReadRGBA32
{
    static ColorRGBAf Read(const uint8_t* p) { return ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f); }
};
// The format names its bytes in memory order, so alpha is byte 0 and red byte 1.
struct ReadARGB32
{
    static ColorRGBAf Read(const uint8_t* p) { return ColorRGBAf(p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, p[0] / 255.0f); }
};
struct ReadBGRA32
{
    static ColorRGBAf Read(const uint8_t* p) { return ColorRGBAf(p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f); }
};
// Goes through the 8-bit widening so that float and 32-bit reads agree: red 16 becomes 132 / 255,
// not 16 / 31.
struct ReadRGB565
{
    static ColorRGBAf Read(const uint8_t* p)
    {
        const ColorRGBA32 c = UnpackRGB565(Load16(p));
        return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    }
};

// Writers of one pixel from a float colour.
struct WriteAlpha8
{
    // Red, green and blue are dropped, as alpha is in the RGB24 and RGB565 writers.
    static void Write(uint8_t* p, const ColorRGBAf& c) { p[0] = Quantize8(c.a); }
};
struct WriteRGB24
{
    static void Write(uint8_t* p, const ColorRGBAf& c)
    {
        p[0] = Quantize8(c.r);
        p[1] = Quantize8(c.g);
        p[2] = Quantize8(c.b);
    }
};
struct WriteRGBA32
{
    static void Write(uint8_t* p, const ColorRGBAf& c)
    {
        p[0] = Quantize8(c.r);
        p[1] = Quantize8(c.g);
        p[2] = Quantize8(c.b);
        p[3] = Quantize8(c.a);
    }
};
struct WriteARGB32
{
    static void Write(uint8_t* p, const ColorRGBAf& c)
    {
        p[0] = Quantize8(c.a);
        p[1] = Quantize8(c.r);
        p[2] = Quantize8(c.g);
        p[3] = Quantize8(c.b);
    }
};
struct WriteRGB565
{
    static void Write(uint8_t* p, const ColorRGBAf& c) { Store16(p, PackRGB565(c)); }
};

// One loop per format over the rectangle's rows and pixels.
template<class Reader, int Bytes>
void ReadRectangle(const uint8_t* data, int rowBytes, int x, int y, int blockWidth, int blockHeight, ColorRGBAf* colors)
{
    for (int row = 0; row < blockHeight; ++row)
    {
        // The row offset is computed at pointer width, since row times rowBytes can exceed an int
        // in a large image. The rectangle must already lie inside the image.
        const uint8_t* pixel = data + static_cast<intptr_t>(y + row) * rowBytes + x * Bytes;
        // The colours are packed without gaps, blockWidth per row, whatever the image's own row
        // size.
        for (int column = 0; column < blockWidth; ++column, pixel += Bytes)
            *colors++ = Reader::Read(pixel);
    }
}

// Mirror of ReadRectangle with the same preconditions; colors must hold blockWidth * blockHeight
// entries.
template<class Writer, int Bytes>
void WriteRectangle(uint8_t* data, int rowBytes, int x, int y, int blockWidth, int blockHeight, const ColorRGBAf* colors)
{
    for (int row = 0; row < blockHeight; ++row)
    {
        uint8_t* pixel = data + static_cast<intptr_t>(y + row) * rowBytes + x * Bytes;
        for (int column = 0; column < blockWidth; ++column, pixel += Bytes)
            Writer::Write(pixel, *colors++);
    }
}

// Choosing the function once per rectangle keeps the format switch out of the pixel loops.
typedef void (*RectangleReader)(const uint8_t* data, int rowBytes, int x, int y, int blockWidth, int blockHeight,
                                ColorRGBAf* colors);
typedef void (*RectangleWriter)(uint8_t* data, int rowBytes, int x, int y, int blockWidth, int blockHeight,
                                const ColorRGBAf* colors);

// The uncompressed formats the float reads support; null for the others.
RectangleReader FindRectangleReader(TextureFormat format)
{
    switch (format)
    {
        case kTexFormatAlpha8:
            return &ReadRectangle<ReadAlpha8, 1>;
        case kTexFormatRGB24:
            return &ReadRectangle<ReadRGB24, 3>;
        case kTexFormatRGBA32:
            return &ReadRectangle<ReadRGBA32, 4>;
        case kTexFormatARGB32:
            return &ReadRectangle<ReadARGB32, 4>;
        case kTexFormatBGRA32:
            return &ReadRectangle<ReadBGRA32, 4>;
        case kTexFormatRGB565:
            return &ReadRectangle<ReadRGB565, 2>;
        default:
            return nullptr;
    }
}

// The formats the writes support; null for the others.
RectangleWriter FindRectangleWriter(TextureFormat format)
{
    // BGRA32 can be read but has no writer, so writing to it ends in the callers' error path.
    switch (format)
    {
        case kTexFormatAlpha8:
            return &WriteRectangle<WriteAlpha8, 1>;
        case kTexFormatRGB24:
            return &WriteRectangle<WriteRGB24, 3>;
        case kTexFormatRGBA32:
            return &WriteRectangle<WriteRGBA32, 4>;
        case kTexFormatARGB32:
            return &WriteRectangle<WriteARGB32, 4>;
        case kTexFormatRGB565:
            return &WriteRectangle<WriteRGB565, 2>;
        default:
            return nullptr;
    }
}

// A scratch block for decoded DXT regions: on the stack when small.
class DecodeBuffer
{
public:
    explicit DecodeBuffer(size_t size)
    {
        // Sizes up to 1984 bytes stay on the stack, which is 31 decoded blocks of 64 bytes; 32
        // blocks take the heap. The contents start uninitialised either way.
        if (size + 15 < sizeof(m_Stack))
            m_Data = m_Stack;
        else
            m_Data = m_Heap = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemTempAlloc, size, 16));
    }
    // Frees through m_Heap, not m_Data, because m_Data may point at the stack array; m_Heap stays
    // null in that case.
    ~DecodeBuffer() { TAMSO_FREE(kMemTempAlloc, m_Heap); }
    // A copy would point into the other object's stack array or free its heap block a second time.
    DecodeBuffer(const DecodeBuffer&) = delete;
    DecodeBuffer& operator=(const DecodeBuffer&) = delete;
    uint8_t* Data() { return m_Data; }

private:
    alignas(16) uint8_t m_Stack[2000];
    uint8_t* m_Heap = nullptr;
    uint8_t* m_Data;
};

// Decodes the whole blocks around the rectangle, a row of blocks at a time.
bool ReadDXTRectangle(const uint8_t* data, int width, TextureFormat format, int x, int y, int blockWidth,
                      int blockHeight, ColorRGBAf* colors)
{
    // The rectangle is widened to block borders on all sides. For x = 5 and blockWidth = 6, left
    // is 4 and the right border (5 + 6 + 3) & ~3 = 12, so regionWidth is 8. At the image's edge
    // the region may reach past width, which is fine because the last block is stored whole.
    const int left = x & ~3;
    const int top = y & ~3;
    const int regionWidth = ((x + blockWidth + 3) & ~3) - left;
    const int regionHeight = ((y + blockHeight + 3) & ~3) - top;
    const size_t blockBytes = static_cast<size_t>(GetCompressedBlockBytes(format));
    const size_t blocksPerRow = (static_cast<size_t>(width) + 3) / 4;
    const size_t regionRowBytes = static_cast<size_t>(regionWidth) * 4;
    DecodeBuffer buffer(regionRowBytes * regionHeight);
    // One call per block row is needed because DecompressBlocks expects the region's blocks back
    // to back, while in the image the rows are blocksPerRow apart.
    for (int blockRow = 0; blockRow < regionHeight / 4; ++blockRow)
    {
        const uint8_t* blocks = data + ((top / 4 + blockRow) * blocksPerRow + left / 4) * blockBytes;
        // Failure can leave earlier block rows decoded, but only in the scratch buffer; colors is
        // still untouched.
        if (!DecompressBlocks(format, regionWidth, 4, blocks, regionWidth / 4 * blockBytes, regionWidth, 4,
                              buffer.Data() + blockRow * 4 * regionRowBytes))
            return false;
    }
    // The buffer starts at image pixel (left, top), so the rectangle begins 0 to 3 pixels into it.
    ReadRectangle<ReadRGBA32, 4>(buffer.Data(), static_cast<int>(regionRowBytes), x - left, y - top, blockWidth,
                                 blockHeight, colors);
    return true;
}

} // namespace

// Writes a 1 x 1 rectangle. Coordinates outside the image are wrapped or clamped rather than
// refused, an image without data is ignored silently, and a format without a writer is logged.
void SetPixelInImage(const ImageRef& image, int x, int y, bool clamp, const ColorRGBAf& color)
{
    if (image.GetImageData() == nullptr)
        return;
    const RectangleWriter write = FindRectangleWriter(image.GetFormat());
    if (write == nullptr)
    {
        ErrorString(kUnsupportedWriteFormat);
        return;
    }
    write(image.GetImageData(), image.GetRowBytes(), WrapCoordinate(x, image.GetWidth(), clamp),
          WrapCoordinate(y, image.GetHeight(), clamp), 1, 1, &color);
}

ColorRGBA32 GetPixel32FromImage(const uint8_t* data, int width, int height, TextureFormat format, bool clamp, int x,
                                int y)
{
    if (data == nullptr)
        return kOpaqueWhite32;
    x = WrapCoordinate(x, width, clamp);
    y = WrapCoordinate(y, height, clamp);
    if (IsDXTFormat(format))
        return ReadDXTPixel(data, width, format, x, y);
    // These have to be turned away before the address calculation below, which only works when
    // each pixel has its own bytes.
    if (IsOtherCompressedFormat(format))
    {
        ErrorString(kUnsupportedReadFormat);
        return kOpaqueWhite32;
    }
    const int bytes = TextureFormatBytesPerPixel(format);
    return ReadPixel32(data + static_cast<intptr_t>(y) * GetRowBytesFromWidthAndFormat(width, format) + x * bytes, format);
}

// Blends the four pixels around (u * width, v * height). There is no half-pixel shift: with width
// 4, u = 0.5 gives pixel 2 alone and u = 0.375 gives equal parts of pixels 1 and 2.
ColorRGBAf GetPixelBilinearFromImage(const uint8_t* data, int width, int height, TextureFormat format, bool clamp,
                                     float u, float v)
{
    if (data == nullptr)
        return kOpaqueWhite;
    float fx = u * static_cast<float>(width);
    // Floor, not a cast, keeps the fraction within 0 to 1 for negative u: position -0.5 gives
    // pixel -1 and fraction 0.5, where a cast would give 0 and -0.5.
    const int x0 = static_cast<int>(std::floor(fx));
    fx -= static_cast<float>(x0);
    float fy = v * static_cast<float>(height);
    const int y0 = static_cast<int>(std::floor(fy));
    fy -= static_cast<float>(y0);

    // Upper pair first, then lower pair, the same order in which a 2 x 2 rectangle read fills
    // samples.
    const int xs[4] = {x0, x0 + 1, x0, x0 + 1};
    const int ys[4] = {y0, y0, y0 + 1, y0 + 1};
    ColorRGBAf samples[4];
    if (IsDXTFormat(format))
    {
        // When all four pixels are inside, one rectangle read decodes each block involved once.
        // Otherwise every pixel needs its own wrapping and is fetched, and its block decoded,
        // separately.
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height)
            GetPixelsFromImage(data, width, height, format, x0, y0, 2, 2, samples);
        else
        {
            for (int i = 0; i < 4; ++i)
                samples[i] = ToFloat(GetPixel32FromImage(data, width, height, format, clamp, xs[i], ys[i]));
        }
    }
    else
    {
        // RGB565 is turned away here although it has a reader and GetPixelsFromImage accepts it.
        const RectangleReader read = format == kTexFormatRGB565 ? nullptr : FindRectangleReader(format);
        if (read == nullptr)
        {
            ErrorString(kUnsupportedReadFormat);
            return kOpaqueWhite;
        }
        const int rowBytes = GetRowBytesFromWidthAndFormat(width, format);
        // Wrapping is applied per sample, so at the right edge x0 + 1 becomes column 0 when
        // repeating and stays on the last column when clamping.
        for (int i = 0; i < 4; ++i)
            read(data, rowBytes, WrapCoordinate(xs[i], width, clamp), WrapCoordinate(ys[i], height, clamp), 1, 1, &samples[i]);
    }
    // fx weighs the right pixels and fy the lower ones: fx = 0.25 with fy = 0 gives a quarter of
    // sample 1 and three quarters of sample 0.
    return fy * (fx * samples[3] + (1.0f - fx) * samples[2]) + (1.0f - fy) * (fx * samples[1] + (1.0f - fx) * samples[0]);
}

bool CheckReadBlockInImage(int width, int height, int x, int y, int blockWidth, int blockHeight)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // Each failing test overwrites the text of the one before, so a single message is logged, that
    // of the last failure. Text left empty means the rectangle fits.
    EngineString outOfBounds;
    if (x < 0)
        outOfBounds = FormatString("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        outOfBounds = FormatString("Texture rectangle is out of bounds (%d < 0)", y);
    // Summed in 64 bits, so a huge x or blockWidth cannot wrap around and pass the test.
    if (static_cast<int64_t>(x) + blockWidth > width)
        outOfBounds = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (static_cast<int64_t>(y) + blockHeight > height)
        outOfBounds = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
    if (!outOfBounds.empty())
    {
        ErrorString(outOfBounds.c_str());
        return false;
    }
    return true;
}

bool GetPixelsFromImage(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* colors)
{
    // The rectangle is checked before the pointer, so a bad rectangle is logged even without data,
    // while missing data alone returns false silently.
    if (!CheckReadBlockInImage(width, height, x, y, blockWidth, blockHeight) || data == nullptr)
        return false;
    if (IsDXTFormat(format))
        return ReadDXTRectangle(data, width, format, x, y, blockWidth, blockHeight, colors);

    const RectangleReader read = FindRectangleReader(format);
    if (read == nullptr)
    {
        ErrorString(kUnsupportedReadFormat);
        return false;
    }
    read(data, GetRowBytesFromWidthAndFormat(width, format), x, y, blockWidth, blockHeight, colors);
    return true;
}

// Every check comes before the first write, so a false result means the image is unchanged. The
// order of the checks decides which error is logged when several apply.
bool SetPixelsInImage(uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                      int blockHeight, int arraySize, const ColorRGBAf* colors)
{
    if (TextureFormatIsCompressed(format))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The product needs 64 bits: 65536 x 65536 would not fit an int. A longer array is accepted
    // and its surplus ignored.
    if (arraySize < static_cast<int64_t>(blockWidth) * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + blockWidth > width || static_cast<int64_t>(y) + blockHeight > height)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (data == nullptr)
        return false;

    const RectangleWriter write = FindRectangleWriter(format);
    // Uncompressed formats without a writer are caught here, after the rectangle checks.
    if (write == nullptr)
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    write(data, GetRowBytesFromWidthAndFormat(width, format), x, y, blockWidth, blockHeight, colors);
    return true;
}

// Describes the image's memory as a surface and leaves the fill to ClearSurface, which also
// receives the channel flags. An image without data is left alone.
void ClearImage(const ImageRef& image, const ColorRGBA32& color, int channelFlags)
{
    if (image.GetImageData() == nullptr)
        return;
    PixelFormat format;
    PixelFormatForTextureFormat(format, image.GetFormat());
    BlitSurface surface;
    InitBlitSurface(surface, image.GetWidth(), image.GetHeight(), image.GetRowBytes(), format, image.GetImageData());
    // Alpha goes in the top byte: r 0x11, g 0x22, b 0x33 and a 0x44 pack to 0x44112233. The casts
    // matter because a byte promotes to signed int, which cannot hold a large alpha shifted by 24.
    const uint32_t argb = (uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    ClearSurface(surface, argb, channelFlags);
}
