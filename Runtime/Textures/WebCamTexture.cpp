#include "Runtime/Textures/WebCamTexture.h"

#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/WebCamDevices.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Every live camera texture, in the order they were made; the per-frame updates walk this
// instead of every object.
std::vector<WebCamTexture*>& LiveWebCamTextures()
{
    static std::vector<WebCamTexture*> s_Textures;
    return s_Textures;
}

template<class Visit>
void ForEachWebCamTexture(Visit visit)
{
    for (WebCamTexture* texture : LiveWebCamTextures())
        visit(*texture);
}

// Whether the machine has the named camera; an empty name stands for the first.
bool HasCamera(const EngineString& name)
{
    const std::vector<WebCamDeviceInfo> devices = GetWebCamDevices();
    if (name.empty())
        return !devices.empty();
    return std::any_of(devices.begin(), devices.end(), [&](const WebCamDeviceInfo& device) { return device.name == name; });
}
}

WebCamTexture::WebCamTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode)
{
    LiveWebCamTextures().push_back(this);
}

WebCamTexture::~WebCamTexture()
{
    std::vector<WebCamTexture*>& live = LiveWebCamTextures();
    live.erase(std::find(live.begin(), live.end(), this));
    ReleaseDeviceTexture(true);
}

bool WebCamTexture::CopyToImage(const ImageRef& destination, int) const
{
    if (m_Image.GetImageData() == nullptr)
        return false;
    BlitImage(destination, m_Image, 1);
    return true;
}

void WebCamTexture::ReleaseDeviceTexture(bool)
{
    if (m_Uploaded)
    {
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->DeleteTexture(m_TexID);
    }
    m_Uploaded = false;
}

void WebCamTexture::RecreateDeviceTexture()
{
    UploadFrame();
}

void WebCamTexture::Play()
{
    if (!m_CaptureRunning)
    {
        if (!HasCamera(m_DeviceName))
        {
            ErrorStringObject("Could not find specified video device", this);
            return;
        }
        m_Width = m_RequestedWidth > 0 ? m_RequestedWidth : kDefaultWidth;
        m_Height = m_RequestedHeight > 0 ? m_RequestedHeight : kDefaultHeight;
        m_Image.Reinit(m_Width, m_Height, kTexFormatRGBA32, true);
        m_TexelSizeX = 1.0f / static_cast<float>(m_Width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_Height);
        m_CaptureRunning = true;
    }
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    m_IsPlaying = false;
    m_CaptureRunning = false;
}

void WebCamTexture::TakeFrame()
{
    for (int y = 0; y < m_Height; ++y)
    {
        uint8_t* row = m_Image.GetRowPtr(y);
        for (int x = 0; x < m_Width; ++x)
        {
            row[x * 4 + 0] = static_cast<uint8_t>((x + m_FrameCount) & 0xFF);
            row[x * 4 + 1] = static_cast<uint8_t>(y & 0xFF);
            row[x * 4 + 2] = static_cast<uint8_t>(m_FrameCount & 0xFF);
            row[x * 4 + 3] = 0xFF;
        }
    }
    ++m_FrameCount;
    m_DidUpdateThisFrame = true;
    UploadFrame();
}

void WebCamTexture::UploadFrame()
{
    GfxDevice* device = IsGfxDeviceAvailable() ? &GetGfxDevice() : nullptr;
    if (device == nullptr || m_Image.GetImageData() == nullptr)
        return;
    const size_t size = static_cast<size_t>(m_Image.GetRowBytes()) * static_cast<size_t>(m_Height);
    device->UploadTexture2D(m_TexID, kTexDim2D, m_Image.GetImageData(), size, m_Width, m_Height, kTexFormatRGBA32, 1,
                            m_Uploaded ? 0u : 1u, 0, 0, GetUploadColorSpace());
    if (!m_Uploaded)
        ApplySettings();
    m_Uploaded = true;
}

void WebCamTexture::UpdateVideoTextures()
{
    ForEachWebCamTexture([](WebCamTexture& texture) {
        texture.m_DidUpdateThisFrame = false;
        if (texture.m_IsPlaying && texture.m_CaptureRunning && HasCamera(texture.m_DeviceName))
            texture.TakeFrame();
    });
}

void WebCamTexture::PauseVideoTextures()
{
    ForEachWebCamTexture([](WebCamTexture& texture) { texture.Pause(); });
}

void WebCamTexture::StopVideoTextures()
{
    ForEachWebCamTexture([](WebCamTexture& texture) { texture.Stop(); });
}

void RegisterWebCamTextureClass()
{
    RegisterClassImplementation<WebCamTexture>();
}
