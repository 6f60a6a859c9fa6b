#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

// The base of every texture whose pixels change while it plays. It owns the CPU copy of the
// frames (readable textures only), the GPU texture sized to them, and the play state; every
// live video texture is on one list that the per-frame update walks. Main thread only.
class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemLabelId label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    int GetDimension() const override { return kTexDim2D; }
    bool CopyToImage(const ImageRef& destination, int imageIndex) const override;
    int GetPixelWidth() const override { return m_VideoWidth; }
    int GetPixelHeight() const override { return m_VideoHeight; }
    bool UsesMipMaps() const override { return false; }
    int GetMipCount() const override { return 1; }
    void ReleaseDeviceTexture(bool) override {}
    void RecreateDeviceTexture() override {}
    int GetRuntimeMemorySize() const override { return m_TextureWidth * m_TextureHeight * 4; }

    // Called every frame while playing.
    virtual void Update() = 0;
    virtual bool Play();
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    // The engine format of the CPU copy.
    virtual TextureFormat GetBufferTextureFormat() const;
    virtual bool CanSetReadable(bool readable) const { return readable; }

    bool IsReadable() const { return m_IsReadable; }
    void SetReadable(bool readable);
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    // The CPU copy, row 0 the bottom of the picture, rows padded-width pixels apart; null
    // unless the texture is readable and has seen a frame.
    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    // The CPU copy at the video size.
    bool ExtractImage(const ImageRef& destination) const;

    static void UpdateAllVideoTextures();
    static void PauseAllVideoTextures();
    static void StopAllVideoTextures();

protected:
    // Sizes the texture for frames of w x h, with the CPU copy when readable.
    void InitVideoMemory(int width, int height);
    void FreeVideoMemory();
    // Hands the padded CPU copy to the device, repeating the last row and column into the padding.
    void UploadFrame();

    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;

private:
    void CreateGfxTexture(bool uploadNow);
    void UploadTexture(const uint8_t* data);

    uint32_t* m_ImageBuffer = nullptr;
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_TextureWidth = 16;
    int m_TextureHeight = 16;
    int m_PaddedWidth = 0;
    int m_PaddedHeight = 0;
    bool m_IsReadable = true;
};
