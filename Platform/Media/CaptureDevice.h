#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/Y4MReader.h"

enum CaptureDevicePosition
{
    kCaptureDevicePositionUnspecified = 0,
    kCaptureDevicePositionBack = 1,
    kCaptureDevicePositionFront = 2
};

// The capture presets by the names sessions know them.
enum CaptureSessionPreset
{
    kCapturePresetLow,        // 192 x 144
    kCapturePresetMedium,     // 480 x 360
    kCapturePreset640x480,
    kCapturePreset1280x720
};

struct CapturePresetSize
{
    int width;
    int height;
};
CapturePresetSize GetCapturePresetSize(CaptureSessionPreset preset);

enum CaptureSource
{
    kCaptureSourcePattern,  // colour bars of the preset's size
    kCaptureSourceFile      // the frames of a ".y4m" file, over and over, at the file's size
};

// One camera of the machine's configuration.
struct CaptureDeviceConfig
{
    std::string name = "Camera";
    CaptureDevicePosition position = kCaptureDevicePositionBack;
    CaptureSource source = kCaptureSourcePattern;
    std::string filePath;
    std::vector<CaptureSessionPreset> presets = {kCapturePresetLow, kCapturePresetMedium, kCapturePreset640x480,
                                                 kCapturePreset1280x720};
};

// The colours of the pattern's four vertical bars, left to right, as BGRA.
extern const uint8_t kCapturePatternBars[4][4];

class CaptureDevice
{
public:
    explicit CaptureDevice(CaptureDeviceConfig config) : m_Config(std::move(config)) {}

    const std::string& LocalizedName() const { return m_Config.name; }
    CaptureDevicePosition Position() const { return m_Config.position; }
    bool SupportsPreset(CaptureSessionPreset preset) const;

    // Frame `index` of the device's picture at the preset's size (a file camera keeps the
    // file's size); null when the file cannot be read.
    PixelBufferRef MakeFrame(int index, CaptureSessionPreset preset);

private:
    CaptureDeviceConfig m_Config;
    // Sessions of several textures may read the same camera's file.
    std::mutex m_FileLock;
    Y4MReader m_File;
    bool m_FileOpened = false;
};

typedef std::shared_ptr<CaptureDevice> CaptureDeviceRef;

// The machine's cameras, in configuration order. There are none until a configuration is set.
void SetCaptureDeviceConfiguration(const std::vector<CaptureDeviceConfig>& devices);
std::vector<CaptureDeviceRef> GetVideoCaptureDevices();
