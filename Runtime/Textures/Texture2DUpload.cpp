// The device side of a 2D texture: the size it takes on the device, the scaled and padded
// copies for a device that cannot take the stored size, the upload, and the upload queue the
// loading thread fills.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/CompressedBlockCopy.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Above this many queued bytes the queue stays locked until the batch is on the device.
const int64_t kHoldQueueLockAboveBytes = 0x80000;
const double kQueueSleepSeconds = 0.001;

// The next power of two of a side of at least 1, stopping at 2^30: a damaged shape can be as
// wide as an int holds, and the power past it does not fit.
int DevicePowerOfTwo(int side)
{
    return NextPowerOfTwo(std::clamp(side, 1, 1 << 30));
}

int RoundUpToBlocks(int value, int edge)
{
    const int64_t rounded = (static_cast<int64_t>(value) + edge - 1) / edge * edge;
    return static_cast<int>(std::min<int64_t>(rounded, std::numeric_limits<int>::max() / edge * edge));
}

// Copies a width x height block of pixels into the top-left of a larger image and fills the
// rest by repeating the last column to the right and the last row downwards.
void CopyPadded(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth,
                int destinationHeight, int bytesPerPixel)
{
    const size_t sourceRow = static_cast<size_t>(width) * bytesPerPixel;
    const size_t destinationRow = static_cast<size_t>(destinationWidth) * bytesPerPixel;
    for (int y = 0; y < height; ++y)
    {
        uint8_t* const row = destination + y * destinationRow;
        std::memcpy(row, source + y * sourceRow, sourceRow);
        const uint8_t* const last = row + sourceRow - bytesPerPixel;
        for (int x = width; x < destinationWidth; ++x)
            std::memcpy(row + static_cast<size_t>(x) * bytesPerPixel, last, bytesPerPixel);
    }
    const uint8_t* const lastRow = destination + (height - 1) * destinationRow;
    for (int y = height; y < destinationHeight; ++y)
        std::memcpy(destination + y * destinationRow, lastRow, destinationRow);
}

// Images of the device size, each with the given number of levels, in one format.
class DeviceImageSet
{
public:
    DeviceImageSet(int width, int height, TextureFormat format, int levels, int imageCount)
        : m_Width(width), m_Height(height), m_Format(format), m_Levels(levels),
          m_ImageSize(CalculateMipChainSize(width, height, format, levels)),
          m_Data(static_cast<size_t>(m_ImageSize) * imageCount, kMemTempAlloc)
    {
        std::fill(m_Data.begin(), m_Data.end(), 0);
    }

    uint8_t* Level(int image, int level)
    {
        return m_Data.data() + static_cast<size_t>(image) * m_ImageSize +
               CalculateMipChainSize(m_Width, m_Height, m_Format, level);
    }
    const uint8_t* Data() const { return m_Data.data(); }
    size_t Size() const { return m_Data.size(); }
    TextureFormat Format() const { return m_Format; }
    int Levels() const { return m_Levels; }

private:
    int m_Width;
    int m_Height;
    TextureFormat m_Format;
    int m_Levels;
    int32_t m_ImageSize;
    dynamic_array<uint8_t> m_Data;
};

Mutex& UploadQueueMutex()
{
    static Mutex mutex;
    return mutex;
}

dynamic_array<Texture2D*>& UploadQueue()
{
    static dynamic_array<Texture2D*> queue(kMemTexture);
    return queue;
}
}

void Texture2D::UpdateDeviceSize()
{
    m_IsPowerOfTwo = ::IsPowerOfTwo(m_Width) && ::IsPowerOfTwo(m_Height);
    const int edge = TextureFormatBlockEdge(GetTextureFormat());
    m_DeviceWidth = RoundUpToBlocks(m_Width, edge);
    m_DeviceHeight = RoundUpToBlocks(m_Height, edge);
    if (!NPOTTexturesAllowed(m_MipMap))
    {
        m_DeviceWidth = DevicePowerOfTwo(m_DeviceWidth);
        m_DeviceHeight = DevicePowerOfTwo(m_DeviceHeight);
    }
    m_TexelSizeX = m_DeviceWidth > 0 ? 1.0f / static_cast<float>(m_DeviceWidth) : 1.0f;
    m_TexelSizeY = m_DeviceHeight > 0 ? 1.0f / static_cast<float>(m_DeviceHeight) : 1.0f;
    // A restricted device repeats only power-of-two images without mip maps.
    if (!m_IsPowerOfTwo && !m_MipMap && GetGraphicsCaps().npotSupport == kNPOTRestricted)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

void Texture2D::UploadTexture(bool forceFullUpload)
{
    if (m_ImageData == nullptr)
    {
        ErrorStringWithID("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0)
        return;
    // Without a device (tools, or a player between devices) the image stays in memory and goes up
    // when a device recreates its textures.
    if (!IsGfxDeviceAvailable())
        return;

    const int edge = TextureFormatBlockEdge(GetTextureFormat());
    const bool wholeBlocks = m_Width % edge == 0 && m_Height % edge == 0;
    const bool storedFits = wholeBlocks && (m_IsPowerOfTwo || NPOTTexturesAllowed(m_MipMap));
    const int levels = GetMipCount();
    const bool compressed = TextureFormatIsCompressed(GetTextureFormat());
    const bool scalable = IsImageRefFormat(GetTextureFormat());
    if (storedFits)
    {
        m_TexelSizeX = 1.0f / static_cast<float>(m_Width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_Height);
        UploadImages(m_TexID, m_ImageData, m_ImageDataSize, m_Width, m_Height, GetTextureFormat(),
                     forceFullUpload || !m_IsUploaded);
        m_IsUploaded = true;
    }
    else
    {
        // The scaled copy: compressed sources are decoded, the rest keeps its format.
        DeviceImageSet scaled(m_DeviceWidth, m_DeviceHeight, scalable ? GetTextureFormat() : kTexFormatRGBA32, levels,
                              m_ImageCount);
        DeviceImageSet padded(m_DeviceWidth, m_DeviceHeight, GetTextureFormat(), levels, m_ImageCount);
        const int storedLevels = CountMipmaps();
        for (int image = 0; image < m_ImageCount; ++image)
        {
            const uint8_t* const stored = ImageData(image);
            for (int level = 0; level < levels; ++level)
            {
                const int width = CalculateMipLevelSide(m_DeviceWidth, level);
                const int height = CalculateMipLevelSide(m_DeviceHeight, level);
                const ImageRef destination(scaled.Format(), width, height,
                                           GetRowBytesFromWidthAndFormat(width, scaled.Format()),
                                           scaled.Level(image, level));
                CopyToImage(destination, image);

                const int storedLevel = std::min(level, storedLevels - 1);
                const int storedWidth = CalculateMipLevelSide(m_Width, storedLevel);
                const int storedHeight = CalculateMipLevelSide(m_Height, storedLevel);
                const uint8_t* const source =
                    stored + CalculateMipChainSize(m_Width, m_Height, GetTextureFormat(), storedLevel);
                if (!compressed)
                    CopyPadded(source, storedWidth, storedHeight, padded.Level(image, level), width, height,
                               TextureFormatBytesPerPixel(GetTextureFormat()));
                else if (edge == 4)
                    CopyCompressedBlocks(GetTextureFormat(), source, storedWidth, storedHeight,
                                         padded.Level(image, level), width, height, true);
            }
        }
        UploadImages(m_TexID, scaled.Data(), scaled.Size(), m_DeviceWidth, m_DeviceHeight, static_cast<TextureFormat>(scaled.Format()),
                     forceFullUpload || !m_IsUploaded);
        m_IsUploaded = true;
        if (m_Width != m_DeviceWidth || m_Height != m_DeviceHeight)
        {
            const bool newPadded = forceFullUpload || !m_PaddedCopyUploaded;
            m_PaddedCopyUploaded = true;
            UploadImages(m_PaddedTexID, padded.Data(), padded.Size(), m_DeviceWidth, m_DeviceHeight,
                         GetTextureFormat(), newPadded);
        }
    }
    if (!m_IsReadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::UploadImages(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height,
                             TextureFormat format, bool newTexture)
{
    const int mipCount = GetMipCount();
    const int baseLevel = std::min(GetMasterTextureLimit(), mipCount - 1);
    const uint32_t uploadFlags = (newTexture ? 1u : 0u) | ((m_InitFlags & kUploadHint) != 0 ? 2u : 0u);
    TextureUpload2DDesc upload;
    upload.texture = texture;
    upload.dimension = m_TextureDimension == kTexDimDeprecated1D ? kTexDim2D : static_cast<TextureDimension>(GetDimension());
    upload.data = data;
    upload.dataSize = dataSize;
    upload.width = width;
    upload.height = height;
    upload.format = format;
    upload.mipCount = mipCount;
    upload.uploadFlags = uploadFlags;
    upload.baseMipLevel = baseLevel;
    upload.usageMode = m_LightmapFormat;
    upload.colorSpace = GetUploadColorSpace();
    GetGfxDevice().UploadTexture2D(upload);
    TextureByIDTable::Insert(texture, this);
    ApplySettingsTo(texture);
}

void Texture2D::QueueForUpload(Texture2D* texture)
{
    {
        Mutex::AutoLock lock(UploadQueueMutex());
        UploadQueue().push_back(texture);
    }
    Thread::Sleep(kQueueSleepSeconds);
}

void Texture2D::UploadQueuedTextures()
{
    Mutex& mutex = UploadQueueMutex();
    mutex.Lock();
    dynamic_array<Texture2D*> batch(kMemTempAlloc);
    batch.assign(UploadQueue().begin(), UploadQueue().end());
    UploadQueue().clear();
    int64_t bytes = 0;
    for (const Texture2D* texture : batch)
        bytes += texture->m_CompleteImageSize;
    // A large batch keeps the loading thread from queueing more until it is on the device.
    const bool holdLock = bytes > kHoldQueueLockAboveBytes;
    if (!holdLock)
        mutex.Unlock();
    for (Texture2D* texture : batch)
    {
        if (texture->m_ImageData != nullptr)
            texture->UploadTexture(false);
    }
    if (holdLock)
        mutex.Unlock();
}

void Texture2D::RemoveFromUploadQueue(const Texture2D* texture)
{
    Mutex::AutoLock lock(UploadQueueMutex());
    dynamic_array<Texture2D*>& queue = UploadQueue();
    queue.erase(std::remove(queue.begin(), queue.end(), texture), queue.end());
}
