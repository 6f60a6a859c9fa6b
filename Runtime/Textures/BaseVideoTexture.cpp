/*
 * Keeps a CPU image of a video frame and moves it to a device texture, and drives all live video
 * textures from one list. InitVideoMemory works out three sizes (video, padded, texture),
 * allocates the image if the texture is readable and calls CreateGfxTexture. UploadFrame then
 * sends each new frame with its edges repeated into the padding. Constructors and destructors
 * maintain the list that the static update, pause and stop methods walk.
 */
#include "Runtime/Textures/BaseVideoTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Utilities/Log.h"

namespace
{
std::vector<BaseVideoTexture*>& LiveVideoTextures()
{
    static std::vector<BaseVideoTexture*> s_Textures;
    return s_Textures;
}

// At least 1: a texture of no pixels still gets a one-pixel side.
int TextureSide(int value)
{
    return std::max(1, NextPowerOfTwo(value));
}

// Counted in pixels: a 16 by 16 texture (256) fits the stack array, a 32 by 16 one (512) goes to
// the heap.
constexpr size_t kStackImagePixels = 500;
}

BaseVideoTexture::BaseVideoTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode)
{
    LiveVideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    FreeVideoMemory();
    std::vector<BaseVideoTexture*>& live = LiveVideoTextures();
    live.erase(std::find(live.begin(), live.end(), this));
    // The device may already be gone at this point, hence the lookup that can give null.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TexID);
}

bool BaseVideoTexture::Play()
{
    // Only sets the flag that lets UpdateAllVideoTextures call Update on this texture.
    m_IsPlaying = true;
    return true;
}

TextureFormat BaseVideoTexture::GetBufferTextureFormat() const
{
    // The size and stride calculations here use 4 bytes per pixel, so a different format must have
    // that size too.
    return kTexFormatARGB32;
}

void BaseVideoTexture::SetReadable(bool readable)
{
    // Changes the flag alone. The image buffer is allocated in InitVideoMemory, so a texture made
    // readable has none until that runs again.
    if (CanSetReadable(readable))
        m_IsReadable = readable;
}

void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    // Must come before the sizes change, because freeing needs the old m_PaddedWidth to find the
    // start of the allocation.
    FreeVideoMemory();
    m_VideoWidth = width;
    m_VideoHeight = height;
    const bool npot = NPOTTexturesAllowed(false);
    m_TextureWidth = npot ? width : TextureSide(width);
    m_TextureHeight = npot ? height : TextureSide(height);
    // Where the texture has room, one extra column and row are kept for repeated edge pixels. A
    // 640 by 480 video in a 1024 by 512 texture is padded to 641 by 481; when the texture is
    // exactly 640 by 480 there is no padding.
    m_PaddedWidth = std::min(width + 1, m_TextureWidth);
    m_PaddedHeight = std::min(height + 1, m_TextureHeight);
    if (m_IsReadable)
    {
        // One row more than the image is allocated, and m_ImageBuffer points past that first row.
        // For 641 by 481 this is 641 * 482 = 308962 pixels. The product is taken in 64 bits, and
        // counts from 2^30 are refused because their byte size would reach 2^32; the buffer then
        // stays null and no texture is created.
        const uint64_t count = static_cast<uint64_t>(m_PaddedWidth) * static_cast<uint64_t>(m_PaddedHeight + 1);
        if (count >= (uint64_t(1) << 30))
        {
            ErrorString("integer overflow in multiplication");
            return;
        }
        uint32_t* block = static_cast<uint32_t*>(TAMSO_MALLOC(GetMemoryLabel(), count * 4));
        m_ImageBuffer = block + m_PaddedWidth;
        // Gives every pixel, padding included, a defined value before the first frame arrives.
        std::fill(m_ImageBuffer, m_ImageBuffer + static_cast<size_t>(m_PaddedWidth) * m_PaddedHeight, 255u);
    }
    CreateGfxTexture(false);
}

void BaseVideoTexture::FreeVideoMemory()
{
    // Steps back over the spare row to the address that was allocated. Setting the pointer to null
    // makes a second call harmless.
    if (m_ImageBuffer != nullptr)
        TAMSO_FREE(GetMemoryLabel(), m_ImageBuffer - m_PaddedWidth);
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::CreateGfxTexture(bool uploadNow)
{
    if (!IsGfxDeviceAvailable())
        return;
    if (m_IsReadable)
    {
        // If the padded image has exactly the texture's size it can be uploaded directly.
        // Otherwise a filled image of the full texture size goes first, since UploadFrame covers
        // only the padded part, and the frame follows if uploadNow asks for it.
        if (m_PaddedWidth == m_TextureWidth && m_PaddedHeight == m_TextureHeight && m_ImageBuffer != nullptr)
            UploadTexture(reinterpret_cast<const uint8_t*>(m_ImageBuffer));
        else
        {
            const size_t pixels = static_cast<size_t>(m_TextureWidth) * m_TextureHeight;
            uint32_t stackImage[kStackImagePixels];
            std::vector<uint32_t> heapImage;
            uint32_t* image = stackImage;
            if (pixels >= kStackImagePixels)
            {
                heapImage.resize(pixels);
                image = heapImage.data();
            }
            std::fill(image, image + pixels, 255u);
            UploadTexture(reinterpret_cast<const uint8_t*>(image));
            if (uploadNow)
                UploadFrame();
        }
        m_DidUpdateThisFrame = true;
    }
    TextureParamsDesc params;
    params.texture = m_TexID;
    params.wrap = kTexWrapClamp;
    params.colorSpace = GetUploadColorSpace();
    GetGfxDevice().SetTextureParams(params);
    // The scale maps 0..1 onto the part of the texture that holds video: 640 / 1024 = 0.625 and
    // 480 / 512 = 0.9375. The texel size is taken from the video size, not the texture size. All
    // four values are set before the notification goes out.
    m_UVScaleX = static_cast<float>(m_VideoWidth) / static_cast<float>(m_TextureWidth);
    m_UVScaleY = static_cast<float>(m_VideoHeight) / static_cast<float>(m_TextureHeight);
    m_TexelSizeX = 1.0f / static_cast<float>(m_VideoWidth);
    m_TexelSizeY = 1.0f / static_cast<float>(m_VideoHeight);
    NotifyUVScaleChanged();
}

void BaseVideoTexture::UploadTexture(const uint8_t* data)
{
    // The data must cover the whole texture, not just the padded image.
    const size_t size = static_cast<size_t>(m_TextureWidth) * m_TextureHeight * 4;
    TextureUpload2DDesc upload;
    upload.texture = m_TexID;
    upload.data = data;
    upload.dataSize = size;
    upload.width = m_TextureWidth;
    upload.height = m_TextureHeight;
    upload.format = GetBufferTextureFormat();
    upload.uploadFlags = 1u;
    upload.colorSpace = GetUploadColorSpace();
    GetGfxDevice().UploadTexture2D(upload);
    TextureByIDTable::Insert(m_TexID, this);
}

void BaseVideoTexture::UploadFrame()
{
    if (m_ImageBuffer != nullptr)
    {
        // Repeats the last video row and then the last column into the padding, so that filtering
        // at the video's edge does not blend in unrelated pixels. For 640 by 480, row 480 copies
        // row 479 and column 640 copies column 639. The tests for a padded size above 1 also keep
        // a video of height or width 0 from reading index -1.
        if (m_VideoHeight < m_PaddedHeight && m_PaddedHeight > 1)
            std::memcpy(m_ImageBuffer + static_cast<size_t>(m_VideoHeight) * m_PaddedWidth,
                        m_ImageBuffer + static_cast<size_t>(m_VideoHeight - 1) * m_PaddedWidth, static_cast<size_t>(m_PaddedWidth) * 4);
        if (m_VideoWidth < m_PaddedWidth && m_PaddedWidth > 1)
        {
            // Runs over the padded height, so the row just repeated is included and the corner
            // pixel gets filled.
            for (int y = 0; y < m_PaddedHeight; ++y)
            {
                uint32_t* row = m_ImageBuffer + static_cast<size_t>(y) * m_PaddedWidth;
                row[m_VideoWidth] = row[m_VideoWidth - 1];
            }
        }
        if (IsGfxDeviceAvailable())
        {
            TextureSubUpload2DDesc upload;
            upload.texture = m_TexID;
            upload.data = reinterpret_cast<const uint8_t*>(m_ImageBuffer);
            upload.dataSize = static_cast<size_t>(m_PaddedWidth) * m_PaddedHeight * 4;
            upload.width = m_PaddedWidth;
            upload.height = m_PaddedHeight;
            upload.format = GetBufferTextureFormat();
            upload.colorSpace = GetUploadColorSpace();
            GetGfxDevice().UploadTextureSubData2D(upload);
        }
        m_DidUpdateThisFrame = true;
    }
    else
        m_DidUpdateThisFrame = !m_IsReadable;
}

bool BaseVideoTexture::ExtractImage(const ImageRef& destination) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The source has the video's size but the padded stride, so the padding is stepped over and
    // does not reach the destination.
    const ImageRef source(GetBufferTextureFormat(), m_VideoWidth, m_VideoHeight, m_PaddedWidth * 4, m_ImageBuffer);
    BlitImage(destination, source, 0);
    return true;
}

bool BaseVideoTexture::CopyToImage(const ImageRef& destination, int) const
{
    return ExtractImage(destination);
}

void BaseVideoTexture::UpdateAllVideoTextures()
{
    // A copy is walked because an Update that creates a video texture would grow the live list and
    // invalidate the iteration. The new texture is first updated on the next call.
    const std::vector<BaseVideoTexture*> live = LiveVideoTextures();
    for (BaseVideoTexture* texture : live)
    {
        // Cleared before Update, so a flag set by UploadFrame during this pass remains readable
        // afterwards. Textures that are not playing are left with false.
        texture->m_DidUpdateThisFrame = false;
        if (texture->m_IsPlaying)
            texture->Update();
    }
}

void BaseVideoTexture::PauseAllVideoTextures()
{
    const std::vector<BaseVideoTexture*> live = LiveVideoTextures();
    for (BaseVideoTexture* texture : live)
        texture->Pause();
}

void BaseVideoTexture::StopAllVideoTextures()
{
    const std::vector<BaseVideoTexture*> live = LiveVideoTextures();
    for (BaseVideoTexture* texture : live)
    {
        // Playback stops before the device texture is replaced, and the release must precede the
        // recreation or the new texture would be the one released.
        texture->Stop();
        texture->ReleaseDeviceTexture(false);
        texture->RecreateDeviceTexture();
    }
}
