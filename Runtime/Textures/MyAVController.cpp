/*
 * Runs a camera capture session and delivers its frames in one of two ways: copied into caller
 * memory, or wrapped as an OpenGL ES texture through a texture cache. InitCapture wires device,
 * output and delegate together, InitTexture picks the way, and Start sets the session going.
 * CaptureOutput then receives each frame, and UpdateTexture points the engine's texture ID at the
 * newest one on the cache path. Stop undoes the wiring, so capturing again needs another
 * InitCapture.
 */
#include "Runtime/Textures/MyAVController.h"

#include <GLES2/gl2ext.h>
#include <cmath>
#include <cstdlib>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Textures/VideoTextureCacheHelpers.h"

namespace
{
struct CapturePresetRow
{
    int width;
    int height;
    CaptureSessionPreset preset;
};

// Ordered by rising width, which decides ties in InitCapture.
constexpr CapturePresetRow kCapturePresets[] = {
    {192, 144, kCapturePresetLow},
    {480, 360, kCapturePresetMedium},
    {640, 480, kCapturePreset640x480},
    {1280, 720, kCapturePreset1280x720},
};
}

MyAVController::~MyAVController()
{
    Stop();
}

bool MyAVController::InitCapture(int index, int width, int, int fps, bool readable)
{
    const std::vector<CaptureDeviceRef> devices = GetVideoCaptureDevices();
    // Checked before any member changes, so a bad index leaves the controller as it was.
    if (index < 0 || index >= static_cast<int>(devices.size()))
        return false;
    const CaptureDeviceRef& device = devices[static_cast<size_t>(index)];
    m_IsFrontFacing = device->Position() == kCaptureDevicePositionFront;
    m_Output = std::make_shared<CaptureVideoDataOutput>();
    m_Output->SetAlwaysDiscardsLateVideoFrames(true);
    // One frame lasts at least 1/fps of a second; zero or a negative rate falls back to 30 frames
    // per second.
    m_Output->SetMinFrameDuration(MediaTimeMake(1, fps > 0 ? fps : 30));
    if (readable)
        m_Queue = std::make_shared<SerialQueue>("cameraQueue");
    // The delegate captures this, which is why Stop, and through it the destructor, has to remove
    // it.
    m_Output->SetSampleBufferDelegate([this](const SampleBuffer& sample) { CaptureOutput(sample); }, m_Queue);
    m_Session.AddInput(device);
    m_Session.AddOutput(m_Output);
    // Only the width takes part in the choice.
    const CapturePresetRow* chosen = nullptr;
    for (const CapturePresetRow& row : kCapturePresets)
    {
        // The nearest width among the presets the session accepts wins. Width 1000 is 360 from 640
        // and 280 from 1280, so it takes 1280 x 720. Width 560 is 80 from both 480 and 640, and
        // the strict comparison keeps the earlier 480 x 360. A refused preset is never stored, so
        // it cannot block a later one.
        const bool candidate = chosen == nullptr || std::abs(width - row.width) < std::abs(width - chosen->width);
        if (candidate && m_Session.CanSetSessionPreset(row.preset))
            chosen = &row;
    }
    // When no preset is accepted, the session keeps the one it has.
    m_HasPreset = chosen != nullptr;
    if (chosen != nullptr)
        m_Session.SetSessionPreset(chosen->preset);
    return true;
}

// True until InitTexture has set up one of the two ways, and still true if creating the cache gave
// nothing.
bool MyAVController::NeedInitTexture() const
{
    return m_Cache == nullptr && m_Destination.pixels == nullptr;
}

// Each branch clears what the other sets, so a cache and a pixel destination are never held
// together.
void MyAVController::InitTexture(const VideoImageDestination& destination)
{
    if (destination.pixels != nullptr)
    {
        m_Destination = destination;
        m_Cache.reset();
    }
    else
    {
        m_Destination = VideoImageDestination();
        m_Cache = CreateCVTextureCache();
    }
}

void MyAVController::CaptureOutput(const SampleBuffer& sample)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Lets go of the previous frame first; a new one is kept just when a cache exists to wrap it.
    m_ImageBuffer.reset();
    if (m_Cache != nullptr)
        m_ImageBuffer = sample.image;
    CopyPixelBufferToImage(*sample.image, m_Width, m_Height, m_Destination);
    // Set last, under the lock, so the flag goes up after the frame has been handled.
    m_IsUpdated = true;
}

void MyAVController::UpdateTexture(TextureID texture)
{
    if (m_Cache == nullptr)
        return;
    // The old wrapper has to be released before the flush, because the cache can recycle only
    // textures that nobody holds.
    m_CacheTexture.reset();
    FlushCVTextureCache(m_Cache);
    m_CacheTexture = CreateTextureFromCVImage(m_Cache, m_ImageBuffer, static_cast<int>(m_Width), static_cast<int>(m_Height),
                                              GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
    if (m_CacheTexture == nullptr)
        return;
    const uint32_t name = GetCVTextureName(m_CacheTexture);
    uint32_t mapped = 0;
    // The cache may return the same GL name again. The ID then already leads to it, and the
    // binding and wrap setup below can be skipped.
    if (TextureIdMap::Find(texture, mapped) && mapped == name)
        return;
    TextureIdMap::Insert(texture, name);
    // Remembered so that Stop can remove the mapping.
    m_MappedTexture = texture;
    if (!IsGfxDeviceAvailable())
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetTexture(0, 0, 0, texture, kTexDim2D, INFINITY);
    TextureParamsDesc params;
    params.texture = texture;
    // OpenGL ES 2.0 without extensions needs clamping to sample sizes that are not powers of two,
    // such as 640 x 480.
    params.wrap = kTexWrapClamp;
    device.SetTextureParams(params);
}

void MyAVController::Start()
{
    m_Session.StartRunning();
}

// Keeps the input, output and delegate attached, so Start can resume.
void MyAVController::Pause()
{
    m_Session.StopRunning();
}

void MyAVController::Stop()
{
    m_Session.StopRunning();
    // Frames still queued find no delegate; the queue's thread ends once its last reference goes.
    if (m_Output != nullptr)
        m_Output->SetSampleBufferDelegate(nullptr, nullptr);
    m_Queue.reset();
    m_Session.RemoveInput();
    m_Session.RemoveOutput();
    m_Output.reset();
    // The mapping goes before the texture it names is released, so the ID does not lead to a dead
    // GL name.
    if (m_MappedTexture.m_ID != 0)
        TextureIdMap::Erase(m_MappedTexture);
    m_MappedTexture = TextureID();
    m_CacheTexture.reset();
    FlushCVTextureCache(m_Cache);
}
