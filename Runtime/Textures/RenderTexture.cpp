/*
 * Keeps the settings and surfaces of render textures and switches the device's target between them
 * and the back buffer. Setters work only before the surfaces exist, because storage is built from
 * those settings. SetActive creates a texture on demand and hands its surfaces to
 * SetActiveBuffers, which resolves the outgoing multisampled target, binds the new one, records it
 * on the device and sets the viewport. Loaded textures are linked into one process-wide list,
 * which SetEnabled walks to release them when rendering to textures is switched off.
 */
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Serialize/Files/StoredValueWarning.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/RenderTextureServices.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

// Both services are looked up at each use and tested for null there, so the pointer should not be
// cached.
template<> constinit Seam<IRenderTextureCameras> Seams::Slot<IRenderTextureCameras>{"IRenderTextureCameras", SeamNeed::kRequired};
template<> constinit Seam<IGlobalTextureProperties> Seams::Slot<IGlobalTextureProperties>{"IGlobalTextureProperties", SeamNeed::kRequired};

namespace
{
const SeamListing s_RenderTextureSeams{Seams::Slot<IRenderTextureCameras>, Seams::Slot<IGlobalTextureProperties>};

bool s_Enabled = true;
// Head of an intrusive list; the links are m_Previous and m_Next in the textures themselves, so
// linking allocates nothing.
RenderTexture* s_First = nullptr;

bool IsLinear()
{
    return GetActiveColorSpace() == kLinearColorSpace;
}

// Counts halvings of the longer side down to 1: 256 by 64 gives 9 levels, from 256 to 1.
int FullMipChain(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

// 24-bit depth is counted as four bytes per pixel; a format other than the two named adds nothing.
int DepthBytesPerPixel(int depthFormat)
{
    return depthFormat == kDepthFormat16 ? 2 : depthFormat == kDepthFormat24 ? 4 : 0;
}

// The cameras' window rectangle wins; without one the whole screen is used, and with neither
// service the rectangle has no area.
Rectf BackBufferRect()
{
    Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
    if (IRenderTextureCameras* const cameras = Seams::Get<IRenderTextureCameras>(); cameras != nullptr && cameras->GetWindowRect(rect))
        return rect;
    const ScreenManager* const screen = Seams::Get<ScreenManager>();
    if (screen != nullptr)
        rect = Rectf(0.0f, 0.0f, static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight()));
    return rect;
}
}

RenderTexture::RenderTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_DepthTexID(NewTextureID())
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    // Surfaces go while the object is still whole, and unlinking then keeps s_First and the
    // neighbours from pointing at freed memory.
    Release();
    UnlinkFromList();
    if (m_DepthTexID.m_ID != 0)
    {
        // The table entry is erased even when the device is already gone; only handing the ID back
        // needs a device.
        TextureByIDTable::Erase(m_DepthTexID);
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->FreeTextureID(m_DepthTexID);
    }
}

// The order and names here are the stored layout, so changing them affects existing data.
// Dimension, volume depth and random write are not transferred and keep the values the object
// already has.
template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    // The bools just transferred can leave the stream off its alignment, which is restored before
    // the sampler settings.
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

void RenderTexture::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

void RenderTexture::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Stored values out of range are damaged data, reported once each; a script's are not.
    const StoredValueCheck check =
        (awakeMode & kDidLoadFromDisk) != 0 ? StoredValueCheck::Reporting(*this) : StoredValueCheck::Silent();
    // The ranges come first because the steps below build on them: a cube takes its height from
    // the corrected width, and the texel size divides by both.
    check.Keep(m_Width, std::max(m_Width, 1), "m_Width");
    check.Keep(m_Height, std::max(m_Height, 1), "m_Height");
    check.Keep(m_VolumeDepth, std::max(m_VolumeDepth, 1), "m_VolumeDepth");
    check.Keep(m_AntiAliasing, std::clamp(m_AntiAliasing, 1, 8), "m_AntiAliasing");
    if (RTFormatIsDepth(m_ColorFormat))
        m_MipMap = false;
    if (IsCube())
        m_Height = m_Width;
    if ((!IsPowerOfTwoSize() && m_TextureSettings.m_WrapMode == 0) || RTFormatIsDepth(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (RTFormatNeedsFilterCapability(m_ColorFormat) && !GetGraphicsCaps().hasRenderTextureFormatFiltering)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    // Linking unlinks first, so a texture that awakes again moves to the front instead of being
    // listed twice.
    LinkToList();
    m_UVScaleX = m_UVScaleY = 1.0f;
    NotifyUVScaleChanged();
    UpdateTexelSize();
}

int RenderTexture::GetRuntimeMemorySize() const
{
    return EstimateMemorySize(GetStorageDesc()) * m_AntiAliasing;
}

RenderTexture::StorageDesc RenderTexture::GetStorageDesc() const
{
    return {.width = m_Width,
            .height = m_Height,
            .depthFormat = static_cast<DepthBufferFormat>(m_DepthFormat),
            .colorFormat = static_cast<RenderTextureFormat>(m_ColorFormat),
            .mipMap = m_MipMap,
            .dimension = static_cast<RenderTextureDimension>(m_Dimension),
            .volumeDepth = m_VolumeDepth};
}

// Works in 64 bits and caps at INT32_MAX, since large volumes would overflow an int. For 256 by
// 256 with four-byte colour, mips and 24-bit depth: 262144 colour, 87381 for mips, 262144 depth,
// 611669 in all.
int RenderTexture::EstimateMemorySize(const StorageDesc& desc)
{
    // A native depth format has no separate colour storage, so only the depth term below counts
    // for it.
    const int colorBytes =
        IsNativeDepthFormat(desc.colorFormat) ? 0 : RenderTextureFormatBytesPerPixel(desc.colorFormat);
    int64_t color = int64_t(colorBytes) * desc.width * desc.height;
    if (desc.dimension == kRTDimensionCube)
        color *= 6;
    else if (desc.dimension == kRTDimensionVolume)
        color *= desc.volumeDepth;
    // Each mip level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... approaches
    // a third.
    if (desc.mipMap && GetGraphicsCaps().hasRenderTextureMipMaps)
        color += color / 3;
    const int64_t depth = int64_t(desc.width) * desc.height * DepthBytesPerPixel(desc.depthFormat);
    return static_cast<int>(std::min<int64_t>(color + depth, INT32_MAX));
}

void RenderTexture::UpdateTexelSize()
{
    // A zero size keeps the old texel size rather than dividing by zero. Both values come out
    // positive, which undoes a negative height set by CorrectVerticalTexelSize.
    if (m_Width != 0 && m_Height != 0)
    {
        m_TexelSizeX = 1.0f / static_cast<float>(m_Width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_Height);
    }
}

void RenderTexture::LinkToList()
{
    UnlinkFromList();
    m_Next = s_First;
    if (s_First != nullptr)
        s_First->m_Previous = this;
    s_First = this;
    m_Linked = true;
}

void RenderTexture::UnlinkFromList()
{
    // The flag is needed because a lone list member and an unlinked texture both have null
    // neighbours.
    if (!m_Linked)
        return;
    // Without a predecessor this texture is the head, so the head itself must move on.
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        s_First = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
}

bool RenderTexture::IsPowerOfTwoSize() const
{
    return IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
}

// The guard the setters share: true means the caller must return without storing. Setters that
// first compare with the current value stay silent when nothing changes; those for size, formats
// and sRGB log even then.
bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    TAMSO_LOG_ENTRY(message, kError, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int width)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(DepthBufferFormat depthFormat)
{
    if (RefuseWhenCreated("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = depthFormat;
}

void RenderTexture::SetColorFormat(RenderTextureFormat format)
{
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!"))
        return;
    // Without a device (a player without graphics) the default is the base device's.
    if (format == kRTFormatDefault)
        format = IsGfxDeviceAvailable() ? GetGfxDevice().GetDefaultRTFormat() : kRTFormatARGB32;
    m_ColorFormat = format;
    if (RTFormatIsDepth(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (m_Dimension == dimension)
        return;
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetVolumeDepth(int depth)
{
    if (m_VolumeDepth == depth)
        return;
    if (RefuseWhenCreated("Setting volume depth of already created render texture is not supported!"))
        return;
    m_VolumeDepth = depth;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (m_AntiAliasing == samples)
        return;
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        TAMSO_LOG_ENTRY("Invalid antiAliasing value (must be 1, 2, 4 or 8)", kError, GetInstanceID());
        return;
    }
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    // The request is cut to what the device offers before it is compared, so asking for mips it
    // lacks counts as asking for none. The answer depends on the dimension, which therefore has to
    // be set first.
    mipMap = mipMap && DeviceHasMipMaps(m_Dimension);
    if (m_MipMap == mipMap)
        return;
    if (RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = mipMap;
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (m_GenerateMips == generate)
        return;
    if (RefuseWhenCreated("Can't change mipmap generation of already created RenderTexture"))
        return;
    // Judged against the mip and depth settings of this moment, so those should be set before
    // manual generation is asked for.
    if (!generate && m_MipMap && m_DepthFormat != kDepthFormatNone)
    {
        TAMSO_LOG_ENTRY("Mipmapped RenderTextures with manual mip generation can't have depth buffer", kScriptingWarning,
                        GetInstanceID());
        return;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGB(bool sRGB)
{
    if (RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    // The flag is stored as false outside linear colour space and for the default HDR format, so
    // GetSRGB may differ from what was asked. Set the colour format first, since it is part of the
    // test.
    m_SRGB = sRGB && IsLinear() && m_ColorFormat != GetGfxDevice().GetDefaultHDRRTFormat();
}

void RenderTexture::SetEnableRandomWrite(bool enable)
{
    if (m_EnableRandomWrite == enable)
        return;
    if (RefuseWhenCreated("Can't change random write mode of already created render texture!"))
        return;
    m_EnableRandomWrite = enable;
}

void RenderTexture::ApplySettings()
{
    // Anisotropy is cleared before the settings are pushed, because the depth texture receives the
    // same ones as the colour texture.
    if (RTFormatIsDepth(m_ColorFormat) || m_HasDepthTexture)
        m_TextureSettings.m_Aniso = 0;
    ApplySettingsTo(m_TexID);
    if (m_HasDepthTexture)
        ApplySettingsTo(m_DepthTexID);
    NotifyMipBiasChanged();
}

void RenderTexture::ResetSamplerSettings()
{
    m_TextureSettings.Reset();
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
}

void RenderTexture::Release()
{
    GfxDevice* const device = GetUncheckedGfxDevice();
    // The device holds a plain pointer to the active texture; it is cleared before the surfaces
    // go, so that it cannot outlast them, notably when the destructor calls this.
    if (device != nullptr && device->GetActiveRenderTexture() == this)
    {
        TAMSO_LOG_ENTRY("Releasing render texture that is set to be RenderTexture.active!", kError, GetInstanceID());
        device->SetActiveRenderTexture(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::DestroySurfaces()
{
    GfxDevice* const device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    // Takes back the bytes counted for this texture. Zeroing the count makes a second release
    // subtract nothing.
    device->AddRenderTextureBytes(-m_RegisteredBytes);
    m_RegisteredBytes = 0;
    device->DestroyRenderSurface(m_ColorSurface);
    device->DestroyRenderSurface(m_ResolvedSurface);
    device->DestroyRenderSurface(m_DepthSurface);
}

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    if (texture != nullptr && !texture->IsCreated() && RenderTexturesSupported())
        texture->Create();
    // Reached with an uncreated texture when Create failed or support is off; the request then
    // falls through to the back buffer.
    if (texture != nullptr && (!RenderTexturesSupported() || !texture->IsCreated()))
        texture = nullptr;
    GfxDevice& device = GetGfxDevice();
    if (texture == nullptr)
    {
        // The description only points at this handle, so it has to stay alive until
        // SetActiveBuffers returns.
        const RenderSurfaceHandle color = device.GetBackBufferColorSurface();
        return SetActiveBuffers(
            {.colors = &color, .depth = device.GetBackBufferDepthSurface(), .face = face, .flags = flags});
    }
    if (!texture->m_MipMap)
        mipLevel = 0;
    return SetActiveBuffers({.colors = &texture->m_ColorSurface,
                             .depth = texture->m_DepthSurface,
                             .texture = texture,
                             .mipLevel = mipLevel,
                             .face = face,
                             .flags = flags});
}

// Binds the surfaces in a fixed order: settle the request, resolve the previous target, set the
// new one, then update the recorded texture, viewport and surface hint. The first colour handle is
// read without a check, so colors must point to at least one entry.
bool RenderTexture::SetActiveBuffers(const ActiveBuffersDesc& desc)
{
    int count = desc.colorCount;
    const RenderSurfaceHandle* colors = desc.colors;
    RenderSurfaceHandle depth = desc.depth;
    RenderTexture* texture = desc.texture;
    int mipLevel = desc.mipLevel;
    const int face = desc.face;
    const uint32_t flags = desc.flags;
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle backBuffer;
    // With render textures unsupported or switched off, the whole request is replaced by the back
    // buffer, whatever the caller passed.
    if (!RenderTexturesSupported())
    {
        backBuffer = device.GetBackBufferColorSurface();
        count = 1;
        colors = &backBuffer;
        depth = device.GetBackBufferDepthSurface();
        texture = nullptr;
    }
    const RenderSurfaceBase* const first = colors[0].object;
    // A 1024 by 512 surface has 11 levels, so the mip level is held to 0 to 10. The back buffer or
    // an empty handle has only level 0.
    const int levels = first != nullptr && !first->backBuffer ? FullMipChain(first->width, first->height) : 1;
    mipLevel = std::clamp(mipLevel, 0, levels - 1);

    // The old state is read before SetRenderTargets replaces it; both the resolve and the early
    // return compare against it.
    const RenderSurfaceHandle previousColor = device.GetActiveRenderColorSurface();
    const RenderSurfaceHandle previousDepth = device.GetActiveRenderDepthSurface();
    RenderTexture* const previous = device.GetActiveRenderTexture();
    // The outgoing texture's samples are resolved before the new target is bound, so that it can
    // be sampled afterwards. An unchanged colour surface skips this unless the caller forces it.
    if ((colors[0] != previousColor || (flags & kRTActivateForceResolve) != 0) && previous != nullptr &&
        previous->m_AntiAliasing > 1)
        previous->ResolveAntiAliasedSurface();

    device.SetRenderTargets(count, colors, depth, mipLevel, face);
    // Rebinding the same surfaces of the same texture leaves the recorded texture, viewport and
    // hint alone. A null texture, meaning the back buffer, does not leave here.
    if (texture != nullptr && previous == texture && colors[0] == previousColor && depth == previousDepth)
        return false;

    device.SetActiveRenderTexture(texture);
    // The hint is 1 only for a render texture on a device without OpenGL texture coordinates, the
    // case in which CorrectVerticalTexelSize also acts.
    const int surfaceHint = texture != nullptr && !device.UsesOpenGLTextureCoords() ? 1 : 0;
    if ((flags & kRTActivateNoViewport) == 0)
    {
        if (texture != nullptr)
        {
            // The viewport shrinks with the mip level: 256 pixels at level 2 become 64.
            device.SetViewport(0, 0, texture->m_Width >> mipLevel, texture->m_Height >> mipLevel);
        }
        else
        {
            const Rectf rect = BackBufferRect();
            int x = static_cast<int>(rect.x);
            int y = static_cast<int>(rect.y);
            const int width = static_cast<int>(rect.width);
            const int height = static_cast<int>(rect.height);
            // A device that draws the back buffer upside down counts rows from the top.
            if (!device.UsesOpenGLTextureCoords())
            {
                const ScreenManager* const screen = Seams::Get<ScreenManager>();
                // On a screen 1080 high, a rectangle at y 100 and 400 high starts at row 1080 -
                // 100 - 400 = 580 from the top.
                y = (screen != nullptr ? screen->GetHeight() : height) - y - height;
            }
            device.SetViewport(x, y, width, height);
        }
    }
    device.SetSurfaceHint(surfaceHint);
    return true;
}

RenderTexture* RenderTexture::GetActive()
{
    GfxDevice* const device = GetUncheckedGfxDevice();
    return device != nullptr ? device->GetActiveRenderTexture() : nullptr;
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!IsCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    if (color)
    {
        device.DiscardContents(m_ColorSurface);
        device.DiscardContents(m_ResolvedSurface);
    }
    if (depth)
        device.DiscardContents(m_DepthSurface);
}

void RenderTexture::MarkRestoreExpected()
{
    GfxDevice& device = GetGfxDevice();
    device.MarkSurfaceForResolve(m_ColorSurface);
    device.MarkSurfaceForResolve(m_DepthSurface);
    device.MarkSurfaceForResolve(m_ResolvedSurface);
}

void RenderTexture::ResolveAntiAliasedSurface()
{
    // No resolve surface means there is nothing to copy into, so callers need not check first.
    if (m_ResolvedSurface.IsValid())
        GetGfxDevice().ResolveColorSurface(m_ColorSurface, m_ResolvedSurface);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated())
        Create();
    // A multisampled texture receives the pixels in its resolve surface. An invalid handle, as
    // after a failed Create, ends the grab quietly.
    const RenderSurfaceHandle source = m_AntiAliasing > 1 ? m_ResolvedSurface : m_ColorSurface;
    if (!source.IsValid())
        return;
    // A start left of the frame is cut off, not shifted: x -10 with width 100 becomes x 0 with
    // width 90. The same is done for y before both sizes are capped to the texture.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(source, m_DepthSurface, x, y, width, height);
    device.CountGrab();
}

void RenderTexture::CorrectVerticalTexelSize(bool shouldBePositive)
{
    if (GetGfxDevice().UsesOpenGLTextureCoords())
        return;
    // Taking the absolute value first makes repeated calls give the same sign: a height of 256
    // yields 1/256 or -1/256, whatever came before.
    const float size = std::abs(m_TexelSizeY);
    m_TexelSizeY = shouldBePositive ? size : -size;
}

void RenderTexture::SetGlobalShaderProperty(const char* name)
{
    if (IGlobalTextureProperties* const properties = Seams::Get<IGlobalTextureProperties>())
        properties->SetGlobalTexture(name, *this);
}

void RenderTexture::SetEnabled(bool enabled)
{
    if (!enabled)
    {
        // Moving to the back buffer first keeps Release from reporting the active texture as an
        // error.
        if (IsGfxDeviceAvailable())
            SetActive(nullptr);
        // Release leaves the list links alone, so m_Next can still be followed afterwards.
        // Switching on again rebuilds nothing here; SetActive creates surfaces when they are next
        // needed.
        for (RenderTexture* texture = s_First; texture != nullptr; texture = texture->m_Next)
            texture->Release();
    }
    s_Enabled = enabled;
}

bool RenderTexture::IsEnabled()
{
    return s_Enabled;
}

bool RenderTexture::SupportsStencil(const RenderTexture* texture)
{
    if (!GetGraphicsCaps().hasRenderTargetStencil)
        return false;
    // Only the requested depth format is examined, so the texture need not be created yet.
    const int depthFormat = texture != nullptr ? texture->m_DepthFormat : GetGfxDevice().GetBackBufferDepthFormat();
    return depthFormat == kDepthFormat24;
}

bool RenderTexturesSupported()
{
    return GetGraphicsCaps().hasRenderToTexture && RenderTexture::IsEnabled();
}

void SetSRGBWriteForRenderTexture(const RenderTexture* texture)
{
    GetGfxDevice().SetSRGBWrite(IsLinear() && (texture == nullptr || texture->GetSRGB()));
}
