#pragma once

#include <memory>

#include "Runtime/Textures/BaseVideoTexture.h"
#include "Runtime/Textures/MyAVController.h"
#include "Runtime/Utilities/EngineString.h"

// A video texture showing a camera (class 158). The capture starts at the first Play, on the
// named camera (the first for an empty name); each update takes the newest frame. Main thread.
class WebCamTexture : public BaseVideoTexture
{
    TAMSO_OBJECT_CLASS(WebCamTexture, BaseVideoTexture)

public:
    WebCamTexture(MemLabelId label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    void Update() override;
    bool Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    TextureFormat GetBufferTextureFormat() const override;
    bool CanSetReadable(bool readable) const override;
    // Under the capture's lock: the capture thread writes the CPU copy of each frame.
    bool CopyToImage(const ImageRef& destination, int imageIndex) const override;

    bool IsCaptureRunning() const { return m_CaptureInitialized; }
    const MyAVController* GetController() const { return m_Controller.get(); }

    const EngineString& GetDeviceName() const { return m_DeviceName; }
    void SetDeviceName(const char* name) { m_DeviceName = name; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }

private:
    bool InitCapture();
    void ReleaseCapture();

    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    EngineString m_DeviceName;
    bool m_CaptureInitialized = false;
    std::unique_ptr<MyAVController> m_Controller;
};

void RegisterWebCamTextureClass();
