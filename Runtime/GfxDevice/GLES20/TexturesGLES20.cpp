/*
 * Creates and updates GL textures from engine mip chains. Each upload validates its description,
 * resolves a format the GPU takes, binds the texture, passes the levels through LevelPreparation
 * and hands them to GL; full uploads go through SendLevel, rectangle updates call GL directly.
 * Full uploads also replace the texture's entry in the memory tracker, which rectangle updates
 * leave alone. Null pixel data is allowed in full uploads and reaches GL as null, which allocates
 * storage without filling it.
 */
#include "Runtime/GfxDevice/GLES20/TexturesGLES20.h"

#include <algorithm>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/TextureFormatsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Texture/CompressedLevelDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The ID is only dressed up as a pointer to serve as a key; the result must not be dereferenced.
const void* TrackingKey(TextureID texture)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(texture.m_ID));
}

int LevelSide(int side, int level)
{
    // Sides halve per level but stay at least 1: a side of 100 gives 12 at level 3 and 1 at level
    // 7. The shift is capped at 31 because shifting a 32-bit int by 32 or more is undefined.
    return std::max(1, side >> std::min(level, 31));
}

// Turns source levels into what GL is given: the source itself, a conversion into the upload
// format or CPU-decoded RGBA32, in one work block reused for every level.
class LevelPreparation
{
public:
    LevelPreparation(TextureFormat sourceFormat, const TextureUploadFormat& upload)
        : m_SourceFormat(sourceFormat), m_Upload(upload)
    {
    }

    // The result is either the caller's own pointer or the shared work block, whose contents last
    // only until the next call. It must therefore be given to GL before another level is prepared.
    const uint8_t* Prepare(const uint8_t* source, int width, int height)
    {
        if (source == nullptr || (!m_Upload.decompress && m_Upload.format == m_SourceFormat))
            return source;
        const size_t sourceSize = static_cast<size_t>(CalculateImageSize(width, height, m_SourceFormat));
        const size_t bytes = static_cast<size_t>(CalculateImageSize(width, height, m_Upload.format));
        // The block never shrinks, so in a mip chain the first converted level, the largest, sets
        // its size and later ones reuse it. Its size may exceed that of the current level, hence
        // the separate byte count.
        m_Block.resize_uninitialized(std::max(bytes, m_Block.size()));
        if (m_Upload.decompress)
        {
            // After a refused level the rest of the chain stays transparent black.
            if (m_DecodeFailed || !DecodeCompressedLevel(m_SourceFormat, width, height, source, sourceSize, m_Block.data()))
            {
                m_DecodeFailed = true;
                std::fill(m_Block.begin(), m_Block.begin() + bytes, uint8_t(0));
            }
            return m_Block.data();
        }
        // The const_cast only satisfies the ImageRef constructor; this image is the source of the
        // blit.
        const ImageRef from(m_SourceFormat, width, height, GetRowBytesFromWidthAndFormat(width, m_SourceFormat),
                            const_cast<uint8_t*>(source));
        const ImageRef to(m_Upload.format, width, height, GetRowBytesFromWidthAndFormat(width, m_Upload.format),
                          m_Block.data());
        BlitImage(to, from, 0);
        return m_Block.data();
    }

private:
    TextureFormat m_SourceFormat;
    TextureUploadFormat m_Upload;
    dynamic_array<uint8_t> m_Block{kMemTempAlloc};
    bool m_DecodeFailed = false;
};

// One GL image; false when GL has no format for it (with the error when asked to report).
bool SendLevel(GLenum target, int level, const TextureUploadFormat& upload, bool srgb, int width, int height,
               const uint8_t* pixels, bool reportUnsupported)
{
    const GLES2Api& gl = GetGLES2Api();
    if (upload.compressed)
    {
        const CompressedUploadFormat compressed = GetCompressedUploadFormat(upload.format, srgb, width, height);
        // Zero covers formats without a GL entry as well as compressed families that have no sRGB
        // variant.
        if (compressed.internalFormat == 0)
        {
            if (reportUnsupported)
                ErrorString(FormatString("Format not supported: %u!", static_cast<unsigned>(upload.format)).c_str());
            return false;
        }
        gl.CompressedTexImage2D(target, level, compressed.internalFormat, width, height, 0, compressed.imageSize, pixels);
        return true;
    }
    const TextureFormatGLES20& row = GetTextureFormatGLES20(upload.format);
    const GLenum format = srgb ? row.srgbFormat : row.linearFormat;
    if (format == 0)
    {
        if (reportUnsupported)
            ErrorString(FormatString("Format not supported: %u!", static_cast<unsigned>(upload.format)).c_str());
        return false;
    }
    // GLES2 wants internal and external format to be equal, so one table value serves as both.
    // BGRA32 is the exception: its storage is declared as RGBA while the pixels are described as
    // BGRA.
    const GLenum internalFormat = upload.format == kTexFormatBGRA32 ? GL_RGBA : format;
    gl.TexImage2D(target, level, static_cast<GLint>(internalFormat), width, height, 0, format, row.type, pixels);
    return true;
}

void FlushOnAdreno()
{
    if (GetGraphicsCaps().isAdrenoGPU)
        GetGLES2Api().Flush();
}

void SetMaxLevel(GLenum target, int levels)
{
    // GL expects the index of the last level, not a count: five levels give 4. A count of zero is
    // held at 0.
    if (GetGraphicsCaps().hasMipMaxLevel)
        GetGLES2Api().TexParameteri(target, GL_TEXTURE_MAX_LEVEL_APPLE, std::max(levels - 1, 0));
}

// The offset is where the chain starts within the data. Null data passes, since there is nothing
// to read past; too little data is logged and refused before GL could read beyond its end.
bool DataHoldsChain(const uint8_t* data, size_t dataSize, size_t offset, int width, int height, TextureFormat format,
                    int mipCount)
{
    const size_t needed = offset + static_cast<size_t>(CalculateMipChainSize(width, height, format, mipCount));
    if (data == nullptr || dataSize >= needed)
        return true;
    ErrorString(FormatString("Texture data of %zu bytes is smaller than the %zu bytes of its images", dataSize, needed)
                    .c_str());
    return false;
}
}

void UploadTexture2DGLES(GfxDeviceGLES20& device, const TextureUpload2DDesc& desc)
{
    if (desc.dimension != kTexDim2D)
    {
        ErrorString(
            FormatString("Incorrect texture dimension! (dimension = %d)", static_cast<int>(desc.dimension)).c_str());
        return;
    }
    const TextureID texture = desc.texture;
    const uint8_t* const data = desc.data;
    const int width = desc.width;
    const int height = desc.height;
    const TextureFormat format = desc.format;
    // A count of zero or less is treated as a single level.
    const int mipCount = std::max(desc.mipCount, 1);
    if (!desc.IsValid() || !DataHoldsChain(data, desc.dataSize, 0, width, height, format, mipCount))
        return;
    const TextureUploadFormat upload = ResolveUploadFormat(format);
    // The ID may have been uploaded before, so its old tracker entry goes before a new one is
    // registered below.
    UnregisterAllocation(TrackingKey(texture));
    device.BindTextureForUpload(texture, kTexDim2D);
    const GLES2Api& gl = GetGLES2Api();
    // GL is told that rows have no padding; its default alignment of 4 would misread a three-pixel
    // RGB24 row of 9 bytes.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Clamping keeps the last level as a candidate: with four levels, a base level of 10 becomes
    // 3.
    const int skip = std::clamp(desc.baseMipLevel, 0, mipCount - 1);
    const int maxSize = GetGraphicsCaps().maxTextureSize;
    int uploadedLevels = 0;
    // This count must use the same conditions as the upload loop, or the maximum level would not
    // match the levels sent. With a limit of 2048, a 4096x4096 chain of 13 levels loses level 0;
    // source level 1 becomes GL level 0, and 12 levels are counted.
    for (int level = skip; level < mipCount; ++level)
    {
        if (LevelSide(width, level) <= maxSize && LevelSide(height, level) <= maxSize)
            ++uploadedLevels;
    }
    SetMaxLevel(GL_TEXTURE_2D, uploadedLevels);

    const bool srgb = UsesSRGBColumn(desc.colorSpace);
    LevelPreparation preparation(format, upload);
    size_t sourceBytes = 0;
    int glLevel = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const int w = LevelSide(width, level);
        const int h = LevelSide(height, level);
        const uint8_t* const source = data != nullptr ? data + sourceBytes : nullptr;
        // The offset advances before the skip test, because skipped levels still occupy their
        // bytes in the source.
        sourceBytes += static_cast<size_t>(CalculateImageSize(w, h, format));
        if (level < skip || w > maxSize || h > maxSize)
            continue;
        // The format is the same for the whole chain, so a refusal at one level would repeat at
        // the others; stopping also logs it just once.
        if (!SendLevel(GL_TEXTURE_2D, glLevel, upload, srgb, w, h, preparation.Prepare(source, w, h), true))
            break;
        ++glLevel;
        FlushOnAdreno();
    }
    // The tracked size is computed from the source format and the whole chain, including levels
    // that were skipped, and is registered even if the loop stopped early.
    RegisterAllocation(TrackingKey(texture), static_cast<size_t>(CalculateMipChainSize(width, height, format, mipCount)),
                       nullptr, __FILE__, __LINE__);
}

void UploadTextureSubData2DGLES(GfxDeviceGLES20& device, const TextureSubUpload2DDesc& desc)
{
    const int width = desc.width;
    const int height = desc.height;
    const TextureFormat format = desc.format;
    uint32_t glName = 0;
    // An unknown texture returns silently. The data has to hold just the rectangle itself, hence a
    // chain of one level.
    if (!TextureIdMap::Find(desc.texture, glName) || !desc.IsValid() ||
        !DataHoldsChain(desc.data, desc.dataSize, 0, width, height, format, 1))
        return;
    const TextureUploadFormat upload = ResolveUploadFormat(format);
    const TextureFormatGLES20& row = GetTextureFormatGLES20(upload.format);
    const GLenum glFormat = UsesSRGBColumn(desc.colorSpace) ? row.srgbFormat : row.linearFormat;
    // Blocks are refused whether the GPU takes them or they would need decoding. Plain formats
    // that merely need conversion, such as ARGB32 to RGBA32, go on.
    if (upload.compressed || upload.decompress || glFormat == 0)
    {
        ErrorString(FormatString("Format not supported: %u!", static_cast<unsigned>(format)).c_str());
        return;
    }
    device.BindTextureForUpload(desc.texture, kTexDim2D);
    const GLES2Api& gl = GetGLES2Api();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelPreparation preparation(format, upload);
    gl.TexSubImage2D(GL_TEXTURE_2D, desc.mipLevel, desc.x, desc.y, width, height, glFormat, row.type,
                     preparation.Prepare(desc.data, width, height));
    FlushOnAdreno();
}

void UploadTextureCubeGLES(GfxDeviceGLES20& device, const TextureUploadCubeDesc& desc)
{
    const TextureID texture = desc.texture;
    const uint8_t* const data = desc.data;
    const size_t bytesPerFace = desc.faceDataSize;
    const int faceSize = desc.faceSize;
    const TextureFormat format = desc.format;
    const int mipCount = std::max(desc.mipCount, 1);
    // Faces start at multiples of faceDataSize, so checking a full chain from the start of the
    // sixth face, at 5 * bytesPerFace, covers the end of the data.
    if (!desc.IsValid() || !DataHoldsChain(data, desc.dataSize, 5 * bytesPerFace, faceSize, faceSize, format, mipCount))
        return;
    const TextureUploadFormat upload = ResolveUploadFormat(format);
    UnregisterAllocation(TrackingKey(texture));
    device.BindTextureForUpload(texture, kTexDimCUBE);
    const GLES2Api& gl = GetGLES2Api();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Cube uploads drop no levels, neither for a base level nor for the size limit, so the count
    // is the full chain and source and GL levels agree.
    SetMaxLevel(GL_TEXTURE_CUBE_MAP, mipCount);

    const bool srgb = UsesSRGBColumn(desc.colorSpace);
    LevelPreparation preparation(format, upload);
    for (int face = 0; face < 6; ++face)
    {
        // Each face starts afresh from its own offset, so a face whose loop ended early does not
        // shift the next one.
        const uint8_t* source = data != nullptr ? data + face * bytesPerFace : nullptr;
        for (int level = 0; level < mipCount; ++level)
        {
            const int size = LevelSide(faceSize, level);
            // The GL face targets are consecutive, so adding the face index selects one. A refused
            // format is not logged here, and the break leaves only the current face.
            if (!SendLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, upload, srgb, size, size,
                           preparation.Prepare(source, size, size), false))
                break;
            if (source != nullptr)
                source += CalculateImageSize(size, size, format);
            FlushOnAdreno();
        }
    }
    RegisterAllocation(TrackingKey(texture),
                       6 * static_cast<size_t>(CalculateMipChainSize(faceSize, faceSize, format, mipCount)), nullptr,
                       __FILE__, __LINE__);
}
