#pragma once

#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/EngineString.h"

// A texture showing the live image of a camera (class 158). While it plays, each video-texture
// update takes the camera's newest frame into a CPU image (32-bit RGBA, bottom row first) and
// uploads it. Cameras come from the machine's device list (WebCamDevices.h); the test pattern
// camera draws a colour ramp that moves one pixel a frame. Main thread only.
class WebCamTexture : public Texture
{
    TAMSO_OBJECT_CLASS(WebCamTexture, Texture)

public:
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;

    WebCamTexture(MemLabelId label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    int GetDimension() const override { return kTexDim2D; }
    bool CopyToImage(const ImageRef& destination, int imageIndex) const override;
    int GetPixelWidth() const override { return m_Width; }
    int GetPixelHeight() const override { return m_Height; }
    bool UsesMipMaps() const override { return false; }
    int GetMipCount() const override { return 1; }
    void ReleaseDeviceTexture(bool force) override;
    void RecreateDeviceTexture() override;

    // Starts the capture on the named camera (the first one for an empty name); a name no camera
    // has logs an error and nothing starts.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return m_IsPlaying; }
    bool IsCaptureRunning() const { return m_CaptureRunning; }
    int GetVideoRotationAngle() const { return 0; }
    bool IsVideoVerticallyMirrored() const { return false; }
    bool IsReadable() const { return m_IsReadable; }
    void SetReadable(bool readable) { m_IsReadable = readable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }

    const EngineString& GetDeviceName() const { return m_DeviceName; }
    void SetDeviceName(const char* name) { m_DeviceName = name; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }

    // The CPU image of the newest frame; empty before the first one.
    const ImageBuffer& GetImage() const { return m_Image; }

    // Clears every camera texture's update flag, then takes a frame for each playing one.
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

private:
    void TakeFrame();
    void UploadFrame();

    EngineString m_DeviceName;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    int m_Width = 16;
    int m_Height = 16;
    bool m_IsPlaying = false;
    bool m_CaptureRunning = false;
    bool m_IsReadable = true;
    bool m_DidUpdateThisFrame = false;
    bool m_Uploaded = false;
    int m_FrameCount = 0;
    ImageBuffer m_Image;
};

void RegisterWebCamTextureClass();
