/*
 * Runs image filters as chains in which the output of one becomes the source of the next, and
 * provides the blits they draw with. Prepare takes up to two targets from the temporary buffer
 * pool; DoRender then runs the after-opaque list and later the final list, and the final stage
 * gives both targets back. The chain in progress is kept in a static state, which
 * GetTargetSurfaces reads to choose a depth surface, so a blit made inside a filter depends on the
 * chain around it. The blits set their target through that same lookup.
 */
#include "Runtime/Camera/ImageFilters.h"

#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{

// Reported once for the life of the process.
constinit bool s_ReportedUnsupported = false;

// The chain being run, read by the blits its filters make; saved and restored around each chain.
struct ChainState
{
    // True just while one filter's output is discarded and written; outside that span
    // GetTargetSurfaces gives a texture its own depth.
    bool insideFilter = false;
    // The two ends of the whole chain, not of the filter being run.
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
constinit ChainState s_Chain;

bool FiltersSupported()
{
    return RenderTexturesSupported() && GetGraphicsCaps().npotRTSupport != 0;
}

// The component's index on its game object, or -1 for null, for an object that is not a component
// and for a component without a game object. AddImageFilter sorts by it, so -1 comes first.
int ComponentPosition(const Object* object)
{
    const Tamso::Component* const component = dynamic_cast<const Tamso::Component*>(object);
    const Tamso::GameObject* const gameObject = component != nullptr ? component->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

// The flags of a filter are not compared, so a filter is recognised by its component and callback
// even if its stage or LDR flag differs.
bool SameFilter(const ImageFilter& a, const ImageFilter& b)
{
    return a.component == b.component && a.render == b.render;
}

bool IsListed(const dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    for (const ImageFilter& listed : list)
    {
        if (SameFilter(listed, filter))
            return true;
    }
    return false;
}

// Compacts the list in place and keeps the order of the rest. Duplicates go too: removing A from
// A, B, A leaves B with kept at 1. The final resize just shrinks, so no uninitialized entry
// appears.
void RemoveFrom(dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (!SameFilter(list[i], filter))
            list[kept++] = list[i];
    }
    list.resize_uninitialized(kept);
}
}

ImageFilters::~ImageFilters()
{
    ReleaseIntermediate(m_FirstTarget);
    ReleaseIntermediate(m_SecondTarget);
}

// Keeps the list in component order by inserting behind the last entry whose position is not
// greater. With positions 0, 2, 5 and a new 2, insertAt ends at 2, between the old 2 and the 5;
// equals therefore stay in the order they were added.
void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& list = filter.afterOpaque ? m_OpaqueFilters : m_FinalFilters;
    const int position = ComponentPosition(filter.component);
    size_t insertAt = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (ComponentPosition(list[i].component) <= position)
            insertAt = i + 1;
    }
    list.insert(list.begin() + insertAt, filter);
}

// Looks in both lists, so the caller need not know the stage the filter was added to.
void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    RemoveFrom(m_OpaqueFilters, filter);
    RemoveFrom(m_FinalFilters, filter);
}

RenderTexture* ImageFilters::TakeTarget(bool depth, bool hdr, int antiAliasing) const
{
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    // Callers have to cope with null, which also comes back when the pool has no texture to give.
    if (pool == nullptr || !IsGfxDeviceAvailable())
        return nullptr;
    const GfxDevice& device = GetGfxDevice();
    const RenderTextureFormat format = hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    // sRGB conversion is for low-range targets in linear colour space; HDR targets hold linear
    // values.
    const RenderTextureReadWrite readWrite = GetActiveColorSpace() == kLinearColorSpace && !hdr ? kRTReadWriteSRGB : kRTReadWriteLinear;
    RenderTexture* const texture = pool->GetTempBuffer(-1, -1, depth ? kDepthFormat24 : kDepthFormatNone, format,
                                                       0, readWrite, antiAliasing);
    if (texture != nullptr)
        texture->CorrectVerticalTexelSize(true);
    return texture;
}

// Accepts null and a pool that is already gone. It does not clear the members, so a caller that
// releases one of the two targets has to do that or the texture would be released twice.
void ImageFilters::ReleaseIntermediate(RenderTexture* texture) const
{
    if (texture != nullptr && GetTempBufferManagerPtr() != nullptr)
        GetTempBufferManager().ReleaseTempBuffer(texture);
}

// Both targets must have been given back before this runs, as the final stage of DoRender does,
// because the pointers are overwritten here.
void ImageFilters::Prepare(bool forceIntermediate, bool hdr, int antiAliasing)
{
    if (!HasFilters() && !forceIntermediate)
        return;
    if (!FiltersSupported())
    {
        if (!s_ReportedUnsupported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        s_ReportedUnsupported = true;
        return;
    }
    // The scene is meant for this target, so it alone gets a depth buffer; the second can borrow
    // that depth through GetTargetSurfaces.
    m_FirstTarget = TakeTarget(true, hdr, antiAliasing);
    bool secondHDR = hdr;
    // The second target receives the result of the opaque filters, so one filter that converts to
    // LDR is enough to make it LDR, wherever it stands in the list.
    for (const ImageFilter& filter : m_OpaqueFilters)
        secondHDR = secondHDR && !filter.transformsToLDR;
    m_SecondTarget = TakeTarget(false, secondHDR, antiAliasing);
}

// Has to agree with the destination DoRender picks for the after-opaque stage, since this is where
// the final stage finds the image. With opaque and final filters and nothing forced, that is the
// second target, or the first if grabbed is set; forcing gives the second in both cases.
RenderTexture* ImageFilters::GetTargetBeforeFilters(bool forceIntermediate, bool grabbed) const
{
    if (!m_OpaqueFilters.empty() && (!m_FinalFilters.empty() || forceIntermediate) && (forceIntermediate || !grabbed))
        return m_SecondTarget;
    return m_FirstTarget;
}

// Clearing the matching member keeps ReleaseStageTargets from returning the same texture again.
void ImageFilters::ReleaseTarget(RenderTexture* texture)
{
    ReleaseIntermediate(texture);
    if (texture == m_FirstTarget)
        m_FirstTarget = nullptr;
    if (texture == m_SecondTarget)
        m_SecondTarget = nullptr;
}

// Trades an unused HDR texture for an LDR one and redirects the member that held it. With no spare
// it returns null, and DoRender takes a fresh LDR texture instead.
RenderTexture* ImageFilters::SwitchToLDRTarget(RenderTexture* spare)
{
    if (spare == nullptr)
        return nullptr;
    RenderTexture* const replacement = TakeTarget(false, false, 1);
    ReleaseIntermediate(spare);
    if (spare == m_FirstTarget)
        m_FirstTarget = replacement;
    if (spare == m_SecondTarget)
        m_SecondTarget = replacement;
    return replacement;
}

namespace
{
// What a filter's output held before is not read again: its colour is discarded (not the back
// buffer's), and its depth too unless it is the source's or the back buffer's, which are
// resolved instead.
void DiscardFilterOutput(GfxDevice& device, const RenderTexture* source, RenderTexture* output)
{
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    ImageFilters::GetTargetSurfaces(output, color, depth);
    if (color.IsValid() && color != device.GetBackBufferColorSurface())
        device.DiscardContents(color);
    if (!depth.IsValid())
        return;
    const bool sourceDepth = source != nullptr && depth == source->GetDepthSurface();
    if (sourceDepth || depth == device.GetBackBufferDepthSurface())
        device.MarkSurfaceForResolve(depth);
    else
        device.DiscardContents(depth);
}
}

void ImageFilters::ReleaseStageTargets()
{
    // Forgotten before the release, so that the current target does not name a texture the pool
    // may hand out again.
    if (m_CurrentTarget == m_SecondTarget)
        m_CurrentTarget = nullptr;
    ReleaseIntermediate(m_FirstTarget);
    ReleaseIntermediate(m_SecondTarget);
    m_FirstTarget = nullptr;
    m_SecondTarget = nullptr;
}

// Runs one stage and tells whether its list held a filter. Take filters A, B, C from first target
// F to D: A writes a new texture T, B writes F again since A has already read it, and C writes D.
// T is then the unused spare and is returned before F takes its place.
bool ImageFilters::DoRender(RenderTexture* finalTarget, bool forceIntermediate, bool afterOpaque, bool grabbed, bool hdr)
{
    if (!FiltersSupported())
        return false;
    // Stands as the result if the stage draws nothing.
    m_CurrentTarget = RenderTexture::GetActive();
    RenderTexture* source = nullptr;
    RenderTexture* destination = finalTarget;
    if (afterOpaque)
    {
        source = m_FirstTarget;
        // The image goes to the second target when the final stage still has to read it, otherwise
        // straight to the caller's target.
        if ((!m_FinalFilters.empty() && !grabbed) || forceIntermediate)
            destination = m_SecondTarget;
    }
    else
    {
        source = GetTargetBeforeFilters(forceIntermediate, grabbed);
    }
    // From here to the restore at the end there must be no early return, or an enclosing chain
    // would continue with this chain's state.
    const ChainState saved = s_Chain;
    s_Chain.insideFilter = false;
    s_Chain.source = source;
    s_Chain.destination = destination;

    // A filter may take itself or another one out of the list (its script is disabled): the chain
    // walks the list as it was, and a filter gone meanwhile passes its source on unchanged.
    const dynamic_array<ImageFilter>& live = afterOpaque ? m_OpaqueFilters : m_FinalFilters;
    const dynamic_array<ImageFilter> list(live);
    GfxDevice* const device = IsGfxDeviceAvailable() ? &GetGfxDevice() : nullptr;
    // A filter's source is reused as a later filter's destination, so a chain takes at most
    // two textures of its own.
    RenderTexture* spare = nullptr;
    bool hdrState = hdr;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const ImageFilter& filter = list[i];
        RenderTexture* output = destination;
        if (i + 1 < list.size())
        {
            // Intermediate textures become LDR from this filter's output on. For the last filter
            // nothing changes, because its output is the given destination.
            if (filter.transformsToLDR && hdrState)
            {
                spare = SwitchToLDRTarget(spare);
                hdrState = false;
            }
            output = spare != nullptr ? spare : TakeTarget(false, hdrState, 1);
            spare = nullptr;
        }
        // Set before the discard, because the discard and the filter's own blit have to resolve
        // the output to the same surfaces.
        s_Chain.insideFilter = true;
        if (device != nullptr)
            DiscardFilterOutput(*device, source, output);
        if (IsListed(live, filter))
            filter.render(filter.component, source, output);
        else
            Blit(source, output);
        s_Chain.insideFilter = false;
        // After the conversion to LDR the source is still an HDR texture, so it is given back
        // instead of becoming the spare. Clearing hdr makes this happen once per chain; the next
        // intermediate filter finds no spare and takes an LDR texture.
        if (filter.transformsToLDR && hdr && !hdrState && spare == nullptr && source != output &&
            (source == m_FirstTarget || source == m_SecondTarget || i + 1 < list.size()))
        {
            ReleaseTarget(source);
            hdr = false;
        }
        else
        {
            // The last filter writes the destination and leaves the spare unused: it goes back
            // before the source takes its place.
            if (spare != nullptr && spare != m_FirstTarget && spare != m_SecondTarget)
                ReleaseIntermediate(spare);
            spare = source;
            if (spare != nullptr)
                spare->CorrectVerticalTexelSize(true);
        }
        source = output;
    }
    // With an empty final list the image still sits in the intermediate target, so it has to be
    // copied out.
    if (!afterOpaque && forceIntermediate && list.empty())
    {
        Blit(source, finalTarget);
        m_CurrentTarget = finalTarget;
    }
    else if (!list.empty())
        m_CurrentTarget = destination;

    // What the chain still holds of its own goes back; the two targets stay for the next stage.
    for (RenderTexture* const held : {source, spare})
    {
        // The destination and the final target belong to the caller or to the next stage and are
        // not returned here.
        if (held != nullptr && held != m_FirstTarget && held != m_SecondTarget && held != destination &&
            held != finalTarget)
            ReleaseIntermediate(held);
    }
    if (!afterOpaque)
        ReleaseStageTargets();
    // Blits switch sRGB writing according to their target, so it is turned off for whatever is
    // drawn next.
    if (device != nullptr)
        device->SetSRGBWrite(false);
    s_Chain = saved;
    return !list.empty();
}

// Null stands for the back buffer. While a filter runs, the chain's destination is paired with the
// depth of the chain's source, so the last filter can test against the scene's depth.
void ImageFilters::GetTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    if (texture == nullptr)
    {
        const GfxDevice& device = GetGfxDevice();
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        return;
    }
    // Creation comes first, since the surface handles are read right below.
    if (!texture->IsCreated())
        texture->Create();
    RenderTexture* const source = s_Chain.source;
    // Colour and depth bound together need equal sizes: a 960x540 destination for a 1920x1080
    // source keeps its own depth.
    if (s_Chain.insideFilter && texture == s_Chain.destination && source != nullptr &&
        texture->GetWidth() == source->GetWidth() && texture->GetHeight() == source->GetHeight())
    {
        if (!source->IsCreated())
            source->Create();
        color = texture->GetColorSurface();
        depth = source->GetDepthSurface();
        return;
    }
    color = texture->GetColorSurface();
    depth = texture->GetDepthSurface();
}

namespace
{
void SetBlitTarget(RenderTexture* destination, uint32_t flags)
{
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    ImageFilters::GetTargetSurfaces(destination, color, depth);
    RenderTexture::SetActiveBuffers({.colors = &color, .depth = depth, .texture = destination, .flags = flags});
    SetSRGBWriteForRenderTexture(destination);
}

bool ActiveTargetIsMultisampled()
{
    const RenderTexture* const active = RenderTexture::GetActive();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

int MainTexName()
{
    static FastPropertyName s_Name;
    if (!s_Name.IsValid())
        s_Name.Init("_MainTex");
    return s_Name.index;
}

// A negative vertical texel size marks a source stored upside down; the blits then mirror v.
bool IsFlipped(const Texture* source)
{
    return source != nullptr && source->GetTexelSizeY() < 0.0f;
}

// Made on first use and kept. If the mapper or the shader was not there, the pointer stays null
// and the next call tries again; a material that has since been destroyed is made anew in the same
// way.
Tamso::Material* BlitCopyMaterial()
{
    static PPtr<Tamso::Material> s_Material;
    if (static_cast<Tamso::Material*>(s_Material) == nullptr)
    {
        const ScriptMapper* const mapper = GetScriptMapperPtr();
        if (Shader* const shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr)
            s_Material = Tamso::Material::CreateMaterial(*shader, kHideFlagHideAndDontSave);
    }
    return s_Material;
}

// Positions in the unit square, which serve as texture coordinates as well.
const float kQuadCorners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
}

// Draws with the material's full set of passes. Without the copy material nothing is drawn and the
// destination keeps what it held.
void ImageFilters::Blit(Texture* source, RenderTexture* destination)
{
    if (Tamso::Material* const material = BlitCopyMaterial())
        BlitWithMaterial(source, destination, *material, -1, true);
}

void ImageFilters::BlitWithMaterial(Texture* source, RenderTexture* destination, Tamso::Material& material, int pass,
                                    bool setTarget)
{
    GfxDevice& device = GetGfxDevice();
    // Asked before the target changes, because it concerns the target active until now. A
    // multisampled one forces the target to be set even when the caller did not ask for it.
    const bool multisampled = ActiveTargetIsMultisampled();
    if (multisampled || setTarget)
        SetBlitTarget(destination, multisampled ? 2u : 0u);
    const bool setsMainTex = source != nullptr && material.HasProperty(MainTexName());
    if (setsMainTex)
        material.SetTexture(MainTexName(), source);
    const bool flip = IsFlipped(source);
    {
        // Lives until the end of this block and then restores the matrices, also after an invalid
        // pass.
        const DeviceMVPMatricesState saved(device);
        LoadOrthoMatrix(device, -1.0f, 100.0f, false);
        const int count = material.GetPassCount();
        // With two passes, -1, 0 and 1 are accepted: -1 runs both, 1 runs just the second.
        if (pass < -1 || pass >= count)
            ErrorString("Invalid pass number for Graphics.Blit");
        else
        {
            for (int p = pass == -1 ? 0 : pass; p < (pass == -1 ? count : pass + 1); ++p)
            {
                material.SetPass(p);
                device.ImmediateBegin(kPrimitiveQuads);
                device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
                for (const auto& corner : kQuadCorners)
                {
                    device.ImmediateTexCoordAll(corner[0], flip ? 1.0f - corner[1] : corner[1], 0.0f);
                    device.ImmediateVertex(corner[0], corner[1], 0.1f);
                }
                device.ImmediateEnd();
            }
        }
    }
    // The material outlives the blit, so it must not keep pointing at a source that may go back to
    // the pool.
    if (setsMainTex)
        material.SetTexture(MainTexName(), nullptr);
}

// Draws one quad per pass, with texture coordinate set k shifted by offset k, so a shader can
// sample several places at once. Offsets count in source texels: 2 on a source 256 wide moves u by
// 0.0078125. Without a source the texel size stays 0 and the sets coincide.
void ImageFilters::BlitMultiTap(Texture* source, RenderTexture* destination, Tamso::Material& material, int offsetCount,
                                const Vector2f* offsets)
{
    GfxDevice& device = GetGfxDevice();
    SetBlitTarget(destination, ActiveTargetIsMultisampled() ? 2u : 0u);
    const bool setsMainTex = source != nullptr && material.HasProperty(MainTexName());
    if (setsMainTex)
        material.SetTexture(MainTexName(), source);
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    if (source != nullptr)
    {
        texelWidth = 1.0f / static_cast<float>(source->GetPixelWidth());
        texelHeight = 1.0f / static_cast<float>(source->GetPixelHeight());
    }
    const bool flip = IsFlipped(source);
    // Mirroring v reverses its direction, so the vertical offsets change sign with it.
    const float sign = flip ? -1.0f : 1.0f;
    {
        const DeviceMVPMatricesState saved(device);
        LoadOrthoMatrix(device, -1.0f, 100.0f, false);
        static FastPropertyName s_Offsets;
        if (!s_Offsets.IsValid())
            s_Offsets.Init("_BlurOffsets");
        const int count = material.GetPassCount();
        for (int p = 0; p < count; ++p)
        {
            const Vector2f first = offsetCount > 0 ? offsets[0] : Vector2f(0.0f, 0.0f);
            // Carries the first offset and, in the last component, 1 for a flipped source. It is
            // set before SetPass so that the pass is bound with it.
            material.SetColor(s_Offsets.index, ColorRGBAf(first.x, first.y, 0.0f, flip ? 1.0f : 0.0f));
            material.SetPass(p);
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& corner : kQuadCorners)
            {
                const float v = flip ? 1.0f - corner[1] : corner[1];
                for (int k = 0; k < offsetCount; ++k)
                    device.ImmediateTexCoord(k, corner[0] + offsets[k].x * texelWidth,
                                             v + sign * offsets[k].y * texelHeight, 0.0f);
                device.ImmediateVertex(corner[0], corner[1], 0.1f);
            }
            device.ImmediateEnd();
        }
    }
    if (setsMainTex)
        material.SetTexture(MainTexName(), nullptr);
}
