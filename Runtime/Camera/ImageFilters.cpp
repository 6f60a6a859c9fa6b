#include "Runtime/Camera/ImageFilters.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kTempDepthNone = 0;
constexpr int kTempDepthWithBuffer = 2;
constexpr int kLinearColorSpaceValue = 1;

// Reported once for the life of the process.
constinit bool s_ReportedUnsupported = false;

bool FiltersSupported()
{
    return RenderTexturesSupported() && GetGraphicsCaps().npotRTSupport != 0;
}

int ComponentPosition(const Object* object)
{
    const Tamso::Component* const component = dynamic_cast<const Tamso::Component*>(object);
    const Tamso::GameObject* const gameObject = component != nullptr ? component->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

bool SameFilter(const ImageFilter& a, const ImageFilter& b)
{
    return a.component == b.component && a.render == b.render;
}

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

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    RemoveFrom(m_OpaqueFilters, filter);
    RemoveFrom(m_FinalFilters, filter);
}

RenderTexture* ImageFilters::TakeTarget(bool depth, bool hdr, int antiAliasing) const
{
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    if (pool == nullptr || !IsGfxDeviceAvailable())
        return nullptr;
    const GfxDevice& device = GetGfxDevice();
    const int format = hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    const int readWrite = GetActiveColorSpace() == kLinearColorSpaceValue && !hdr ? kRTReadWriteSRGB : kRTReadWriteLinear;
    RenderTexture* const texture = pool->GetTempBuffer(-1, -1, depth ? kTempDepthWithBuffer : kTempDepthNone, format,
                                                       0, readWrite, antiAliasing);
    if (texture != nullptr)
        texture->CorrectVerticalTexelSize(true);
    return texture;
}

void ImageFilters::ReleaseIntermediate(RenderTexture* texture) const
{
    if (texture != nullptr && GetTempBufferManagerPtr() != nullptr)
        GetTempBufferManager().ReleaseTempBuffer(texture);
}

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
    m_FirstTarget = TakeTarget(true, hdr, antiAliasing);
    bool secondHDR = hdr;
    for (const ImageFilter& filter : m_OpaqueFilters)
        secondHDR = secondHDR && !filter.transformsToLDR;
    m_SecondTarget = TakeTarget(false, secondHDR, antiAliasing);
}

RenderTexture* ImageFilters::GetTargetBeforeFilters(bool forceIntermediate, bool grabbed) const
{
    if (!m_OpaqueFilters.empty() && (!m_FinalFilters.empty() || forceIntermediate) && (forceIntermediate || !grabbed))
        return m_SecondTarget;
    return m_FirstTarget;
}

bool ImageFilters::DoRender(RenderTexture* finalTarget, bool forceIntermediate, bool afterOpaque, bool grabbed, bool hdr)
{
    if (!FiltersSupported())
        return false;
    m_CurrentTarget = RenderTexture::GetActive();
    RenderTexture* source = nullptr;
    RenderTexture* destination = finalTarget;
    if (afterOpaque)
    {
        source = m_FirstTarget;
        if ((!m_FinalFilters.empty() && !grabbed) || forceIntermediate)
            destination = m_SecondTarget;
    }
    else
    {
        source = GetTargetBeforeFilters(forceIntermediate, grabbed);
    }
    const dynamic_array<ImageFilter>& list = afterOpaque ? m_OpaqueFilters : m_FinalFilters;
    // A filter's source is reused as a later filter's destination, so a chain takes at most
    // two textures of its own; both go back to the pool when it ends.
    RenderTexture* spare = nullptr;
    RenderTexture* taken[2] = {nullptr, nullptr};
    int takenCount = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        RenderTexture* output = destination;
        if (i + 1 < list.size())
        {
            output = spare;
            spare = nullptr;
            if (output == nullptr && takenCount < 2)
                output = taken[takenCount++] = TakeTarget(false, hdr, 1);
        }
        list[i].render(list[i].component, source, output);
        spare = source;
        source = output;
    }
    if (!list.empty())
        m_CurrentTarget = destination;
    for (int i = 0; i < takenCount; ++i)
        ReleaseIntermediate(taken[i]);
    if (!afterOpaque)
    {
        if (m_CurrentTarget == m_SecondTarget)
            m_CurrentTarget = nullptr;
        ReleaseIntermediate(m_FirstTarget);
        ReleaseIntermediate(m_SecondTarget);
        m_FirstTarget = nullptr;
        m_SecondTarget = nullptr;
    }
    if (IsGfxDeviceAvailable())
        GetGfxDevice().SetSRGBWrite(false);
    return !list.empty();
}
