/*
 * Stores a cube map as a 2D texture with six images and overrides the steps where six faces
 * matter: allocation, upload, mipmap rebuilding and edge smoothing. InitTexture enforces the
 * square, power-of-two shape on which the others rely when they use the width for both sides.
 * Rebuilding and smoothing work on the CPU pixels and do not upload, so UploadTexture has to
 * follow for the device to see the result.
 */
#include "Runtime/Textures/Cubemap.h"

#include <optional>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/MipmapGeneration.h"
#include "Runtime/Graphics/Texture/CubemapEdgeBlending.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const int kFaceCount = 6;

bool IsPowerOfTwoSide(int value)
{
    return value > 0 && IsPowerOfTwo(value);
}

// Six float buffers of size x size RGBA pixels, 16-byte aligned.
class FaceBuffers
{
public:
    explicit FaceBuffers(int size)
    {
        // Four floats per pixel, widened to size_t before multiplying. A 64 x 64 face takes 16384
        // floats, or 64 KB, and the six faces 384 KB.
        const size_t floats = static_cast<size_t>(size) * size * 4;
        for (int face = 0; face < kFaceCount; ++face)
        {
            m_Blocks[face] = TAMSO_MALLOC_OWNED(float, kMemDefault, floats, 16);
            m_Buffers[face] = m_Blocks[face].get();
        }
    }

    float* const* Get() const { return m_Buffers; }

private:
    OwnedBlock<float> m_Blocks[kFaceCount];
    // Plain pointers into m_Blocks, kept because the smoothing call takes an array of float
    // pointers; they are valid as long as this object lives.
    float* m_Buffers[kFaceCount];
};
}

Cubemap::Cubemap(MemLabelId label, ObjectCreationMode mode) : Texture2D(label, mode)
{
    // Starts with six empty references, one per face.
    m_SourceTextures.resize_initialized(kFaceCount, PPtr<Texture2D>());
}

// The order of the calls is the order of the serialized data, so the references must stay after
// the base class's fields.
template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

bool Cubemap::InitTexture(int width, int height, TextureFormat format, bool mipMaps)
{
    // A size of 0 or 48 fails here, while 64 x 32 passes and is refused by the square test below.
    // Both tests come before allocation, so a refused size leaves the existing image alone.
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height))
    {
        ErrorStringWithID("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringWithID("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::AllocateImage(width, width, format, mipMaps ? kMipmapMask : 0, kFaceCount);
}

void Cubemap::UploadTexture(bool forceFullUpload)
{
    if (GetDeviceWidth() != GetDeviceHeight() || m_ImageCount != kFaceCount)
        ErrorString("GetGLWidth() != GetGLHeight() || m_ImageCount != 6");
    // The first upload is always a full one, whatever the caller asks.
    const bool fullUpload = forceFullUpload || !m_IsUploaded;
    // A negative size becomes 0 before the cast; otherwise it would turn into a huge unsigned
    // number.
    const size_t faceBytes = static_cast<size_t>(std::max(m_CompleteImageSize, 0));
    TextureUploadCubeDesc upload;
    upload.texture = m_TexID;
    upload.data = m_ImageData;
    upload.dataSize = m_ImageDataSize;
    upload.faceDataSize = faceBytes;
    upload.faceSize = GetDeviceWidth();
    upload.format = static_cast<TextureFormat>(m_TextureFormat);
    upload.mipCount = CountMipmaps();
    upload.uploadFlags = fullUpload ? 1u : 0u;
    upload.colorSpace = GetUploadColorSpace();
    GetGfxDevice().UploadTextureCube(upload);
    TextureByIDTable::Insert(m_TexID, this);
    m_TextureSettings.m_WrapMode = 1;
    // Applied after the upload, so the clamped wrap mode set above reaches the device texture.
    ApplySettings();
    m_IsUploaded = true;
    if (!m_IsReadable)
    {
        // Must follow the upload, which reads these pixels. A texture that is not readable gives
        // up its CPU copy here.
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

// Each face gets its own chain, generated from its top level. The format test comes first because
// the generator works on pixels it can address one by one.
void Cubemap::RebuildMipMaps()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (!IsImageRefFormat(GetTextureFormat()))
    {
        ErrorStringWithID("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != kFaceCount)
    {
        ErrorStringWithID("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    for (int face = 0; face < kFaceCount; ++face)
    {
        if (uint8_t* data = ImageData(face))
            GenerateMipmaps(data, m_Width, m_Width, 1, GetTextureFormat());
    }
}

// Walks the levels from largest to smallest, passing the same width in pixels to each. If a face
// of some level cannot be opened, the work stops there and the levels already done stay smoothed.
void Cubemap::SmoothEdges(int width)
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    // Made once the top level is known to lie inside the pixel data, so a damaged size
    // allocates nothing.
    std::optional<FaceBuffers> buffers;
    const int levels = CountMipmaps();
    for (int level = 0; level < levels; ++level)
    {
        ImageRef faces[kFaceCount];
        for (int face = 0; face < kFaceCount; ++face)
        {
            if (!GetWriteImageRef(faces[face], face, level))
            {
                ErrorStringWithID("Can't draw into cubemap", GetInstanceID());
                return;
            }
        }
        // Sized for the top level and reused below it: with a 64-pixel cube map, level 1 needs
        // just a quarter of each buffer.
        if (!buffers)
            buffers.emplace(m_Width);
        SmoothCubemapFaceImages(faces, width, buffers->Get());
    }
}
