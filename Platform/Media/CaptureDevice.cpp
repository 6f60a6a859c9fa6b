/*
 * Keeps the list of configured cameras and makes their pictures, either a drawn bar pattern or
 * frames of a movie file. The list is one shared object behind a lock, so it can be replaced and
 * read from different threads. Callers get shared references and ask a device for frames by index.
 */
#include "Platform/Media/CaptureDevice.h"

#include <algorithm>
#include <cstring>

const uint8_t kCapturePatternBars[4][4] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}};

namespace
{
struct DeviceList
{
    std::mutex lock;
    std::vector<CaptureDeviceRef> devices;
};

DeviceList& Devices()
{
    static DeviceList s_Devices;
    return s_Devices;
}
}

CapturePresetSize GetCapturePresetSize(CaptureSessionPreset preset)
{
    switch (preset)
    {
    case kCapturePresetLow: return {192, 144};
    case kCapturePresetMedium: return {480, 360};
    case kCapturePreset640x480: return {640, 480};
    case kCapturePreset1280x720: return {1280, 720};
    }
    // Reached only by a value outside the enum, which gets the low preset's size.
    return {192, 144};
}

bool CaptureDevice::SupportsPreset(CaptureSessionPreset preset) const
{
    return std::find(m_Config.presets.begin(), m_Config.presets.end(), preset) != m_Config.presets.end();
}

PixelBufferRef CaptureDevice::MakeFrame(int index, CaptureSessionPreset preset)
{
    if (m_Config.source == kCaptureSourceFile)
    {
        std::lock_guard<std::mutex> guard(m_FileLock);
        // A failed open is tried again on the next call; a successful one is kept for the device's
        // lifetime.
        if (!m_FileOpened)
            m_FileOpened = m_File.Open(m_Config.filePath);
        // An empty file must stop here, as the modulo below would divide by zero.
        if (!m_FileOpened || m_File.FrameCount() == 0)
            return nullptr;
        // The file loops: with 10 frames, index 12 reads frame 2.
        return m_File.ReadFrame(index % m_File.FrameCount());
    }
    const CapturePresetSize size = GetCapturePresetSize(preset);
    PixelBufferRef frame = CreatePixelBuffer(size.width, size.height);
    std::unique_lock<std::mutex> lock = frame->Lock();
    for (int y = 0; y < size.height; ++y)
    {
        uint8_t* row = frame->Row(y);
        // x * 4 / width picks the bar. At width 192, x 0 to 47 gives bar 0, x 48 starts bar 1 and
        // x 191 gives 764 / 192 = 3.
        for (int x = 0; x < size.width; ++x)
            std::memcpy(row + x * 4, kCapturePatternBars[x * 4 / size.width], 4);
    }
    return frame;
}

void SetCaptureDeviceConfiguration(const std::vector<CaptureDeviceConfig>& devices)
{
    DeviceList& list = Devices();
    std::lock_guard<std::mutex> lock(list.lock);
    // Devices already handed out live on with their holders; the new list holds new objects, even
    // for equal configurations.
    list.devices.clear();
    for (const CaptureDeviceConfig& config : devices)
        list.devices.push_back(std::make_shared<CaptureDevice>(config));
}

std::vector<CaptureDeviceRef> GetVideoCaptureDevices()
{
    DeviceList& list = Devices();
    std::lock_guard<std::mutex> lock(list.lock);
    return list.devices;
}
