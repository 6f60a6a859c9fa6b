// Creating a render texture's surfaces on the device from its settings.
#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Surface creation flags besides those the device names.
constexpr int kColorFlagRandomWrite = 0x10;
constexpr int kColorFlagNoTexture = 0x40;
constexpr int kDepthFlagSurfaceFlag = 0x20;
constexpr int kDiscardOnReuseSurfaceFlag = 2;
}

// Needs two answers from the device: that it can texture from the depth format, and that the
// format works as a render texture. Colour formats give false. CreateSurfaces treats a depth
// format that fails here like a colour one.
bool RenderTexture::IsNativeDepthFormat(int format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (format == kRTFormatDepth)
        return caps.hasNativeDepthTexture && caps.supportsRenderTextureFormat[kRTFormatDepth];
    if (format == kRTFormatShadowMap)
        return caps.hasNativeShadowMap && caps.supportsRenderTextureFormat[kRTFormatShadowMap];
    return false;
}

// The general capability gates the narrower ones: a cube needs both hasRenderTextureMipMaps and
// hasRenderToCubemapMipMaps, a 2D texture just the first.
bool RenderTexture::DeviceHasMipMaps(int dimension)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderTextureMipMaps)
        return false;
    if (dimension == kRTDimensionVolume)
        return caps.hasRenderTo3DMipMaps;
    if (dimension == kRTDimensionCube)
        return caps.hasRenderToCubemapMipMaps;
    return true;
}

// Without render texture support this returns quietly and leaves the old state alone. Past that
// point the old surfaces are gone, so a failed call leaves none behind, and the failure is logged
// with the instance ID.
bool RenderTexture::Create()
{
    if (!RenderTexturesSupported())
        return false;
    DestroySurfaces();
    const auto fail = [this](const char* message) {
        TAMSO_LOG_ENTRY(message, kError, GetInstanceID());
        return false;
    };
    if (const char* failure = FitCreateRequest())
        return fail(failure);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Only 2D textures are multisampled, and at most 8 times: a setting of 16 becomes 8, and a
    // cube set to 4 gets 1.
    const int samples = m_Dimension == kRTDimension2D && caps.hasMultiSample ? std::min(m_AntiAliasing, 8) : 1;
    CreateSurfaces(samples);
    if (!IsCreated())
    {
        DestroySurfaces();
        return fail("RenderTexture.Create failed");
    }
    SetUpCreatedSurfaces();
    return true;
}

// Returns the reason for a refusal, or null when the request can go ahead. An oversized
// power-of-two request is shrunk in place rather than refused, so this has to run before the
// surfaces are made, and the later checks see the new size.
const char* RenderTexture::FitCreateRequest()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GfxDevice& device = GetGfxDevice();
    if (m_Width < 1 || m_Height < 1)
        return "RenderTexture.Create failed: width & height must be larger than 0";
    if (IsCube() && (m_Width != m_Height || !IsPowerOfTwo(m_Width)))
        return "RenderTexture.Create failed: cube maps must be power of two and width must match height";
    if (!device.SupportsRenderTargetSize(m_Width, m_Height))
    {
        if (!IsPowerOfTwoSize())
            return "RenderTexture.Create failed: requested size is too large.";
        // The halving below never goes under 4, so a limit of 3 or less could not be met.
        if (caps.maxRenderTextureSize <= 3)
            return "RenderTexture.Create failed: maxRenderTextureSize is too small";
        // Halves both sides until the device accepts: with a limit of 1024 per side, 4096 x 1024
        // goes to 2048 x 512, then 1024 x 256. A side that reaches 4 stays there while the other
        // goes on, so 4096 x 8 ends as 1024 x 4 and the proportions change.
        do
        {
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        } while (!device.SupportsRenderTargetSize(m_Width, m_Height) && (m_Width > 4 || m_Height > 4));
    }
    if (!caps.SupportsRenderTextureFormat(m_ColorFormat))
        return "RenderTexture.Create failed: format unsupported.";
    if (!IsPowerOfTwoSize() && caps.npotRTSupport == 0)
        return "RenderTexture.Create failed: non-power-of-two sizes not supported.";
    if (IsCube() && (!caps.hasRenderToCubemap || RTFormatIsDepth(m_ColorFormat)))
        return "RenderTexture.Create failed: cubemap not supported.";
    if (IsVolume() && (!caps.has3DTexture || !caps.hasRenderTo3D))
        return "RenderTexture.Create failed: volume texture not supported.";
    return nullptr;
}

// The texture goes to the depth surface for a native depth format, to the colour surface when it
// can be rendered into directly, else to the surface a multisampled colour resolves into. A
// depth texture of its own is kept only where the device can sample depth with stencil.
void RenderTexture::CreateSurfaces(int samples)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    TextureID colorTexture;
    TextureID resolveTexture;
    TextureID depthTexture;
    const bool nativeDepth = RTFormatIsDepth(m_ColorFormat) && IsNativeDepthFormat(m_ColorFormat);
    // Take a 2D colour texture with 4 samples and no automatic resolve: m_TexID becomes the
    // resolve target, the colour surface gets no texture, and depth is not sampled because samples
    // is not 1.
    if (nativeDepth)
        depthTexture = m_TexID;
    else if (samples == 1 || caps.hasMultiSampleAutoResolve)
        colorTexture = m_TexID;
    else
        resolveTexture = m_TexID;
    // Cleared first, since an earlier Create may have set it under other settings.
    m_HasDepthTexture = false;
    if (!nativeDepth && m_Dimension == kRTDimension2D && m_DepthFormat != kDepthFormatNone && samples == 1 &&
        caps.hasStencilInDepthTexture && !caps.forbidsSampledDepthInRenderTextures)
    {
        m_HasDepthTexture = true;
        depthTexture = m_DepthTexID;
    }
    CreateColorSurfaces(colorTexture, resolveTexture, samples);
    CreateDepthSurface(depthTexture, samples);
}

void RenderTexture::CreateColorSurfaces(TextureID colorTexture, TextureID resolveTexture, int samples)
{
    const bool mipMaps = m_MipMap && DeviceHasMipMaps(m_Dimension);
    int colorFlags = 0;
    if (mipMaps && IsPowerOfTwoSize() && samples == 1)
        colorFlags |= kSurfaceCreateMipmap;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    if (m_EnableRandomWrite)
        colorFlags |= kColorFlagRandomWrite;
    // With one sample, a missing colour texture means that native depth took m_TexID.
    if (colorTexture.m_ID == 0 && samples == 1)
        colorFlags |= kColorFlagNoTexture;
    if (m_GenerateMips)
        colorFlags |= kSurfaceCreateAutoGenMips;

    GfxDevice& device = GetGfxDevice();
    RenderColorSurfaceDesc color;
    color.texture = colorTexture;
    color.width = m_Width;
    color.height = m_Height;
    color.samples = samples;
    color.volumeDepth = m_VolumeDepth;
    color.dimension = static_cast<TextureDimension>(m_Dimension);
    color.format = static_cast<RenderTextureFormat>(m_ColorFormat);
    color.createFlags = colorFlags;
    m_ColorSurface = device.CreateRenderColorSurface(color);
    if (resolveTexture.m_ID != 0)
    {
        // The copy keeps size, format and flags equal to the multisampled surface that resolves
        // into it; only the texture and the sample count differ.
        RenderColorSurfaceDesc resolved = color;
        resolved.texture = resolveTexture;
        resolved.samples = 1;
        m_ResolvedSurface = device.CreateRenderColorSurface(resolved);
    }
}

// Runs for colour textures too, with a default texture ID when depth is neither native nor
// sampled.
void RenderTexture::CreateDepthSurface(TextureID depthTexture, int samples)
{
    int depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kSurfaceCreateShadowmap;
    if (m_DepthSurfaceFlag)
        depthFlags |= kDepthFlagSurfaceFlag;
    RenderDepthSurfaceDesc depth;
    depth.texture = depthTexture;
    depth.width = m_Width;
    depth.height = m_Height;
    depth.samples = samples;
    depth.dimension = static_cast<TextureDimension>(m_Dimension);
    depth.depthFormat = static_cast<DepthBufferFormat>(m_DepthFormat);
    depth.createFlags = depthFlags;
    m_DepthSurface = GetGfxDevice().CreateRenderDepthSurface(depth);
}

void RenderTexture::SetUpCreatedSurfaces()
{
    GfxDevice& device = GetGfxDevice();
    // The figure is kept in m_RegisteredBytes, so the amount added to the device's total stays
    // known even if the settings change later.
    m_RegisteredBytes = EstimateMemorySize(GetStorageDesc());
    device.AddRenderTextureBytes(m_RegisteredBytes);
    if (m_DiscardOnReuse)
    {
        device.SetSurfaceFlags(m_ColorSurface, kDiscardOnReuseSurfaceFlag, ~3);
        device.SetSurfaceFlags(m_DepthSurface, kDiscardOnReuseSurfaceFlag, ~3);
    }
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    UpdateTexelSize();
}
