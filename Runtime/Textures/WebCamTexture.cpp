/*
 * Shows a camera's frames in a texture by driving a capture controller. Play creates the
 * controller on first use, Update moves a new frame into the texture, and Stop destroys the
 * controller and frees the video memory. The controller exists just while the capture is
 * initialised, so a null check on it and the flag tell the same thing. Its lock guards the frame
 * data that Update and CopyToImage share with the capture.
 */
#include "Runtime/Textures/WebCamTexture.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/VideoTextureCacheHelpers.h"
#include "Runtime/Textures/WebCamDevices.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

WebCamTexture::WebCamTexture(MemLabelId label, ObjectCreationMode mode) : BaseVideoTexture(label, mode)
{
}

WebCamTexture::~WebCamTexture()
{
    ReleaseCapture();
}

bool WebCamTexture::InitCapture()
{
    const int index = FindWebCamDevice(m_DeviceName);
    if (index == -1)
        return false;
    m_Controller = std::make_unique<MyAVController>();
    // The controller learns the readable state here, at the start of the capture. The frame rate
    // loses its fraction: 29.97 is requested as 29.
    if (!m_Controller->InitCapture(index, m_RequestedWidth, m_RequestedHeight, static_cast<int>(m_RequestedFPS), IsReadable()))
    {
        // Dropping the failed controller lets the next Play try again from the start.
        m_Controller.reset();
        return false;
    }
    m_CaptureInitialized = true;
    return true;
}

void WebCamTexture::ReleaseCapture()
{
    // Stopped before it is destroyed; a second call finds null and does nothing.
    if (m_Controller != nullptr)
        m_Controller->Stop();
    m_Controller.reset();
    m_CaptureInitialized = false;
}

bool WebCamTexture::Play()
{
    if (m_CaptureInitialized)
        m_Controller->Start();
    else if (InitCapture())
        m_Controller->Start();
    m_IsPlaying = true;
    return true;
}

void WebCamTexture::Pause()
{
    // Pausing keeps the controller, so the next Play restarts it without looking up the device
    // again.
    if (m_CaptureInitialized)
        m_Controller->Pause();
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    if (m_CaptureInitialized)
    {
        ReleaseCapture();
        FreeVideoMemory();
    }
    m_IsPlaying = false;
}

bool WebCamTexture::CopyToImage(const ImageRef& destination, int imageIndex) const
{
    if (m_Controller == nullptr)
        return Super::CopyToImage(destination, imageIndex);
    const std::unique_lock<std::mutex> lock = m_Controller->Lock();
    return Super::CopyToImage(destination, imageIndex);
}

void WebCamTexture::Update()
{
    if (m_Controller == nullptr)
        return;
    // Held until the function returns, so the size, the pixels and the updated flag all belong to
    // the same frame.
    std::unique_lock<std::mutex> lock = m_Controller->Lock();
    if (!m_Controller->IsUpdated())
        return;
    const int width = static_cast<int>(m_Controller->Width());
    const int height = static_cast<int>(m_Controller->Height());
    // A frame of another size than the CPU copy's sets the texture up anew.
    const bool resized = IsReadable() && GetImageBuffer() != nullptr && (width != GetPixelWidth() || height != GetPixelHeight());
    if (m_Controller->NeedInitTexture() || resized)
    {
        // Comes before the destination is filled in, so that the pointer and padded sizes describe
        // the storage for the new frame size.
        InitVideoMemory(width, height);
        VideoImageDestination destination;
        destination.pixels = GetImageBuffer();
        destination.rowLength = GetPaddedWidth();
        destination.rows = GetPaddedHeight();
        m_Controller->InitTexture(destination);
    }
    m_Controller->UpdateTexture(GetTextureID());
    UploadFrame();
    // Cleared last and still under the lock; until a newer frame sets it again, Update returns
    // early.
    m_Controller->ClearUpdated();
}

int WebCamTexture::GetVideoRotationAngle() const
{
    // Only orientations 3 and 4 depend on the camera's side: at 3 a front camera gives 180 and a
    // back one 0, and at 4 they swap. Without a screen manager the angle is 0.
    const bool front = m_Controller != nullptr && m_Controller->IsFrontFacing();
    const ScreenManager* screen = Seams::Get<ScreenManager>();
    switch (screen != nullptr ? screen->GetScreenOrientation() : 0)
    {
    case 1: return 90;
    case 2: return 270;
    case 3: return front ? 180 : 0;
    case 4: return front ? 0 : 180;
    default: return 0;
    }
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    return m_Controller != nullptr && m_Controller->IsCacheTextureFlipped();
}

TextureFormat WebCamTexture::GetBufferTextureFormat() const
{
    return kTexFormatBGRA32;
}

bool WebCamTexture::CanSetReadable(bool readable) const
{
    if (IsPlaying())
    {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    // Making the texture readable is allowed whenever it is not playing; making it unreadable also
    // needs the texture cache.
    if (readable || IsVideoTextureCacheSupported())
        return true;
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}

void RegisterWebCamTextureClass()
{
    RegisterClassImplementation<WebCamTexture>();
}
