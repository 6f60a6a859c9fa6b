#pragma once

#include <memory>
#include <mutex>

#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/VideoTextureCache.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/PixelBufferCopy.h"

// The capture of one camera for one camera texture. Frames of a readable texture arrive on the
// "cameraQueue" thread and are copied into the texture's CPU copy under the controller's lock,
// which the main thread's update holds while it uploads; frames of a non-readable texture
// arrive on the media main queue and reach the GPU through the texture cache.
class MyAVController
{
public:
    MyAVController() = default;
    ~MyAVController();
    MyAVController(const MyAVController&) = delete;
    MyAVController& operator=(const MyAVController&) = delete;

    // Device `index` of the camera list; the preset is the one nearest the requested width
    // among those the device accepts. False when there is no such device.
    bool InitCapture(int index, int width, int height, int fps, bool readable);
    // Neither a texture cache nor a destination yet.
    bool NeedInitTexture() const;
    // With pixels, frames are copied there; without, a texture cache is made.
    void InitTexture(const VideoImageDestination& destination);
    // Main thread: the newest frame as a cache texture mapped to the texture ID.
    void UpdateTexture(TextureID texture);

    void Start();
    void Pause();
    void Stop();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_Lock); }
    // Read and cleared under the lock.
    bool IsUpdated() const { return m_IsUpdated; }
    void ClearUpdated() { m_IsUpdated = false; }
    unsigned Width() const { return m_Width; }
    unsigned Height() const { return m_Height; }
    bool IsFrontFacing() const { return m_IsFrontFacing; }
    bool HasCacheTexture() const { return m_CacheTexture != nullptr; }
    bool IsCacheTextureFlipped() const { return m_CacheTexture != nullptr && m_CacheTexture->IsFlipped(); }
    CaptureSessionPreset Preset() const { return m_Session.SessionPreset(); }
    bool HasPreset() const { return m_HasPreset; }

private:
    void CaptureOutput(const SampleBuffer& sample);

    CaptureSession m_Session;
    std::shared_ptr<CaptureVideoDataOutput> m_Output;
    std::shared_ptr<SerialQueue> m_Queue;
    std::mutex m_Lock;
    VideoImageDestination m_Destination;
    std::shared_ptr<VideoTextureCache> m_Cache;
    VideoCacheTextureRef m_CacheTexture;
    PixelBufferRef m_ImageBuffer;
    TextureID m_MappedTexture;
    unsigned m_Width = 0;
    unsigned m_Height = 0;
    bool m_IsUpdated = false;
    bool m_IsFrontFacing = false;
    bool m_HasPreset = false;
};
