#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

// Stored as int, so other numbers pass and are kept.
enum RenderTextureDimension : int
{
    kRTDimension2D = 2,
    kRTDimensionVolume = 3,
    kRTDimensionCube = 4
};

// Flags of RenderTexture::SetActive and SetActiveBuffers.
enum RenderTextureActivationFlags
{
    kRTActivateNoViewport = 1,    // only the surface hint, no viewport
    kRTActivateForceResolve = 2,  // resolve the previous target even when the colour surface stays
    kRTActivateNoRestoreColor = 4,  // hints: the colour contents need not be kept
    kRTActivateNoRestoreDepth = 8,  // and the depth contents
};

// A texture the device renders into: a colour surface (with a resolve surface when it is
// multisampled and the device does not resolve by itself) and a depth surface, each rendering
// into a device texture or a plain buffer. The surfaces are made on first use and kept until
// released; the settings cannot change while they exist. Every render texture is on one list,
// newest loaded first. Main thread only.
class RenderTexture : public Texture
{
    TAMSO_OBJECT_CLASS(RenderTexture, Texture)
    DECLARE_OBJECT_SERIALIZE()

public:
    RenderTexture(MemLabelId label, ObjectCreationMode mode);
    ~RenderTexture() override;

    void Reset() override;
    // Sizes and samples into range, cube height, clamp for sizes that are not powers of two and
    // depth formats, point filtering where the device cannot filter the format; joins the front
    // of the list.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // The memory estimate times the samples.
    int GetRuntimeMemorySize() const override;

    int GetDimension() const override { return m_Dimension; }
    bool CopyToImage(const ImageRef&, int) const override { return false; }
    int GetPixelWidth() const override { return m_Width; }
    int GetPixelHeight() const override { return m_Height; }
    bool UsesMipMaps() const override { return m_MipMap; }
    int GetMipCount() const override { return 1; }
    void ApplySettings() override;
    // The default sampler settings with clamp wrapping, applied.
    void ResetSamplerSettings();
    void ReleaseDeviceTexture(bool) override {}
    void RecreateDeviceTexture() override {}

    // ---- Settings: each is refused with an error once the surfaces exist ----
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(DepthBufferFormat depthFormat);
    void SetColorFormat(RenderTextureFormat format);
    void SetDimension(int dimension);
    void SetVolumeDepth(int depth);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGB(bool sRGB);
    void SetEnableRandomWrite(bool enable);
    void SetDiscardOnReuse(bool discard) { m_DiscardOnReuse = discard; }
    void SetDepthSurfaceFlag(bool flag) { m_DepthSurfaceFlag = flag; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    DepthBufferFormat GetDepthFormat() const { return static_cast<DepthBufferFormat>(m_DepthFormat); }
    RenderTextureFormat GetColorFormat() const { return static_cast<RenderTextureFormat>(m_ColorFormat); }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGB() const { return m_SRGB; }
    bool GetEnableRandomWrite() const { return m_EnableRandomWrite; }
    bool GetDiscardOnReuse() const { return m_DiscardOnReuse; }
    bool GetDepthSurfaceFlag() const { return m_DepthSurfaceFlag; }
    bool HasDepthTexture() const { return m_HasDepthTexture; }
    TextureID GetDepthTextureID() const { return m_DepthTexID; }
    int GetRegisteredBytes() const { return m_RegisteredBytes; }

    // ---- Surfaces ----
    // Makes the surfaces; false, with the reason logged and no surface left, when the device
    // cannot. A size the device refuses is halved until it fits.
    bool Create();
    bool IsCreated() const { return m_ColorSurface.IsValid() || m_DepthSurface.IsValid(); }
    // Destroys the surfaces; the active render texture is first forgotten, with an error.
    void Release();
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetResolvedSurface() const { return m_ResolvedSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }

    // Makes the texture (created when needed; null or a failure means the back buffer) the
    // target, with the viewport over it. Face -1 for anything but a cube.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, uint32_t flags = 0);
    // One to four colour surfaces and a depth surface, of a render texture or of the back buffer.
    struct ActiveBuffersDesc
    {
        int colorCount = 1;
        const RenderSurfaceHandle* colors = nullptr;  // colorCount surfaces
        RenderSurfaceHandle depth;
        RenderTexture* texture = nullptr;  // the surfaces' texture; null: the back buffer
        int mipLevel = 0;                  // into the first colour surface's mip chain
        int face = -1;                     // a cube's face; -1 for anything but a cube
        uint32_t flags = 0;                // RenderTextureActivationFlags
    };
    // Makes the surfaces the target. False when the same surfaces of the texture were already
    // active.
    static bool SetActiveBuffers(const ActiveBuffersDesc& desc);
    static RenderTexture* GetActive();

    void DiscardContents(bool color, bool depth);
    void DiscardContents() { DiscardContents(true, true); }
    void MarkRestoreExpected();
    void ResolveAntiAliasedSurface();
    // Copies a rectangle of the current frame buffer into the texture, from its lower left corner.
    void GrabPixels(int x, int y, int width, int height);
    // Makes the texel height positive or negative on devices that flip render textures.
    void CorrectVerticalTexelSize(bool shouldBePositive);
    // Publishes the texture as a global shader texture of the name with a plain environment.
    void SetGlobalShaderProperty(const char* name);

    // Off: the back buffer becomes active and every render texture is released.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // The device has stencil and the depth format (of the texture, or of the back buffer when
    // null) is 24-bit.
    static bool SupportsStencil(const RenderTexture* texture);
    // The settings a render texture's storage depends on.
    struct StorageDesc
    {
        int width = 0;   // pixels
        int height = 0;  // pixels
        DepthBufferFormat depthFormat = kDepthFormat24;
        RenderTextureFormat colorFormat = kRTFormatARGB32;
        bool mipMap = false;
        RenderTextureDimension dimension = kRTDimension2D;
        int volumeDepth = 1;             // slices of a volume texture
    };
    // The bytes of the surfaces of such a render texture (before multisampling).
    static int EstimateMemorySize(const StorageDesc& desc);

private:
    bool IsCube() const { return m_Dimension == kRTDimensionCube; }
    bool IsVolume() const { return m_Dimension == kRTDimensionVolume; }
    bool IsPowerOfTwoSize() const;
    StorageDesc GetStorageDesc() const;
    // The colour format is a depth format the device renders into a depth texture of its own.
    static bool IsNativeDepthFormat(int format);
    // The device makes mip levels for render textures of the dimension.
    static bool DeviceHasMipMaps(int dimension);
    // Logs the refusal and returns true when the surfaces exist.
    bool RefuseWhenCreated(const char* message) const;
    void DestroySurfaces();
    // The steps of Create: the request fitted to the device (the message of the first rule it
    // breaks, or null), its surfaces made, and the made surfaces registered and set up.
    const char* FitCreateRequest();
    void CreateSurfaces(int samples);
    void CreateColorSurfaces(TextureID colorTexture, TextureID resolveTexture, int samples);
    void CreateDepthSurface(TextureID depthTexture, int samples);
    void SetUpCreatedSurfaces();
    void UpdateTexelSize();
    void LinkToList();
    void UnlinkFromList();

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = kRTFormatARGB32;
    int m_DepthFormat = kDepthFormat24;
    int m_Dimension = kRTDimension2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_EnableRandomWrite = false;
    bool m_DiscardOnReuse = false;
    bool m_DepthSurfaceFlag = false;
    bool m_HasDepthTexture = false;
    TextureID m_DepthTexID;
    RenderSurfaceHandle m_ColorSurface;
    RenderSurfaceHandle m_ResolvedSurface;
    RenderSurfaceHandle m_DepthSurface;
    int m_RegisteredBytes = 0;
    RenderTexture* m_Previous = nullptr;
    RenderTexture* m_Next = nullptr;
    bool m_Linked = false;
};

// The device can render to textures and the process-wide switch is on.
bool RenderTexturesSupported();
// sRGB writes on under linear rendering for the back buffer or an sRGB texture.
void SetSRGBWriteForRenderTexture(const RenderTexture* texture);
