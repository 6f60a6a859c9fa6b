/*
 * Lends out render textures and keeps returned ones for reuse. A request is normalized, then
 * matched against the free list, and a new texture is made only when nothing fits. A lent
 * texture's instance ID sits in the taken set until ReleaseTempBuffer moves it to the free list,
 * stamped with the current frame number. ExpireUnused advances that number and destroys free
 * textures that have waited too long. Because textures are held by ID, one destroyed elsewhere is
 * noticed at lookup.
 */
#include "Runtime/Textures/TempBufferManager.h"

#include <cmath>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureServices.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
OwnedPtr<TempBufferManager, kMemTexture> s_Manager;

RenderTexture* FindTexture(int instanceID)
{
    return dynamic_cast<RenderTexture*>(Object::IDToPointer(instanceID));
}

void DestroyTexture(int instanceID)
{
    if (RenderTexture* const texture = FindTexture(instanceID))
        DestroyObjectWithChecks(texture);
}

bool ValidSampleCount(int samples)
{
    return samples >= 1 && samples <= 8 && IsPowerOfTwo(samples);
}
}

// The node pools must be built before the containers, whose allocators draw from them.
TempBufferManager::TempBufferManager()
    : m_FreeNodes("TempBuffer free list"),
      m_TakenNodes("TempBuffer taken set"),
      m_Free(PoolNodeAllocator<FreeEntry>(m_FreeNodes)),
      m_Taken(std::less<int>(), PoolNodeAllocator<int>(m_TakenNodes))
{
}

TempBufferManager::~TempBufferManager() = default;

RenderTexture* TempBufferManager::GetTempBuffer(int width, int height, DepthBufferFormat depthFormat,
                                                RenderTextureFormat colorFormat, uint32_t flags, RenderTextureReadWrite readWrite,
                                                int antiAliasing)
{
    TempBufferRequest request;
    request.width = width;
    request.height = height;
    request.depthFormat = depthFormat;
    request.colorFormat = colorFormat;
    request.flags = flags;
    request.readWrite = readWrite;
    request.antiAliasing = antiAliasing;
    return GetTempBuffer(request);
}

RenderTexture* TempBufferManager::GetTempBuffer(const TempBufferRequest& original)
{
    TempBufferRequest request = original;
    const GfxDevice& device = GetGfxDevice();
    // Defaults become concrete formats before matching, because free textures are compared by
    // their actual format.
    if (request.colorFormat == kRTFormatDefault)
        request.colorFormat = device.GetDefaultRTFormat();
    else if (request.colorFormat == kRTFormatDefaultHDR)
        request.colorFormat = device.GetDefaultHDRRTFormat();
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    const bool wantsSRGB = request.readWrite == kRTReadWriteSRGB || (request.readWrite == kRTReadWriteDefault && linear);
    // Matched against what the texture's sRGB setter keeps, which is off outside linear
    // rendering: a request for sRGB under gamma rendering still finds its free buffers.
    const bool sRGB = wantsSRGB && linear && request.colorFormat != device.GetDefaultHDRRTFormat();
    const bool cube = (request.flags & kTempBufferCubemap) != 0;

    // One missing side replaces both: 0 x 512 becomes the current camera's size. A cube has no
    // such fallback and is refused.
    if (request.width < 1 || request.height <= 0)
    {
        IRenderTextureCameras* const cameras = Seams::Get<IRenderTextureCameras>();
        if (cube || cameras == nullptr || !cameras->GetCurrentCameraPixelSize(request.width, request.height))
            return nullptr;
    }
    if (cube && (!IsPowerOfTwo(request.width) || request.width != request.height))
        return nullptr;
    if (!ValidSampleCount(request.antiAliasing))
        return nullptr;
    const int dimension = cube ? kRTDimensionCube : kRTDimension2D;

    if (RenderTexture* const reused = TakeMatchingFree(request, dimension, sRGB))
        return reused;
    return CreateBuffer(request, dimension, sRGB);
}

RenderTexture* TempBufferManager::TakeMatchingFree(const TempBufferRequest& request, int dimension, bool sRGB)
{
    const bool depthSurfaceFlag = (request.flags & kTempBufferDepthSurfaceFlag) != 0;
    // Releases append, so the first match is the one that has waited longest. Size, formats and
    // the other compared settings must match exactly, since they are not set again on reuse.
    // Entries whose object is gone are passed over and stay listed until they expire.
    for (FreeList::iterator it = m_Free.begin(); it != m_Free.end(); ++it)
    {
        RenderTexture* const texture = FindTexture(it->instanceID);
        if (texture == nullptr || texture->GetDepthFormat() != request.depthFormat ||
            texture->GetColorFormat() != request.colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGB() != sRGB || texture->GetAntiAliasing() != request.antiAliasing ||
            texture->GetDepthSurfaceFlag() != depthSurfaceFlag || texture->GetWidth() != request.width ||
            texture->GetHeight() != request.height)
            continue;
        m_Taken.insert(it->instanceID);
        m_Free.erase(it);
        // The last borrower may have changed the sampling. The discard setting is likewise written
        // either way, so that an earlier request's choice does not carry over.
        texture->ResetSamplerSettings();
        const bool discard = (request.flags & kTempBufferDiscardOnReuse) != 0;
        texture->SetDiscardOnReuse(discard);
        if (discard)
            texture->DiscardContents(true, true);
        return texture;
    }
    return nullptr;
}

RenderTexture* TempBufferManager::CreateBuffer(const TempBufferRequest& request, int dimension, bool sRGB)
{
    ++m_CreatedCount;
    RenderTexture* const texture = static_cast<RenderTexture*>(
        Object::Produce(ClassID(RenderTexture), 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->SetHideFlags(kHideFlagDontSave);
    texture->SetName(FormatString("TempBuffer %d", m_CreatedCount).c_str());
    texture->SetWidth(request.width);
    texture->SetHeight(request.height);
    texture->SetColorFormat(request.colorFormat);
    texture->SetDepthFormat(request.depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGB(sRGB);
    texture->SetAntiAliasing(request.antiAliasing);
    texture->SetDepthSurfaceFlag((request.flags & kTempBufferDepthSurfaceFlag) != 0);
    // Comes after the setters so that the texture wakes with its requested settings.
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void TempBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const TakenSet::iterator taken = m_Taken.find(texture->GetInstanceID());
    // Also catches a second release, since the first one took the ID out of the set. Listing a
    // texture twice as free would let two borrowers share it.
    if (taken == m_Taken.end())
    {
        TAMSO_LOG_ENTRY("Attempting to release RenderTexture that were not gotten as a temp buffer", kError,
                        texture->GetInstanceID());
        return;
    }
    m_Taken.erase(taken);
    m_Free.push_back(FreeEntry{m_Frame, texture->GetInstanceID()});
}

// One call counts as one frame. With maxAge 2, a texture released at frame 10 survives 11 and 12
// and is destroyed at 13. Taken textures do not expire.
void TempBufferManager::ExpireUnused(int maxAge)
{
    ++m_Frame;
    for (FreeList::iterator it = m_Free.begin(); it != m_Free.end();)
    {
        const int age = m_Frame - it->releaseFrame;
        if (age > maxAge || age < 0)
        {
            // The entry is gone after the erase, so its ID is copied first. Erasing before
            // destroying keeps the list from naming a texture under destruction.
            const int instanceID = it->instanceID;
            it = m_Free.erase(it);
            DestroyTexture(instanceID);
        }
        else
        {
            ++it;
        }
    }
}

// Destroys lent textures as well, so pointers handed out earlier must not be used afterwards.
void TempBufferManager::ReleaseAll()
{
    // Both containers are emptied before the first destruction, so anything that destruction sets
    // off finds no stale IDs here.
    TakenSet taken(std::move(m_Taken));
    FreeList free(std::move(m_Free));
    m_Taken.clear();
    m_Free.clear();
    for (const int instanceID : taken)
        DestroyTexture(instanceID);
    for (const FreeEntry& entry : free)
        DestroyTexture(entry.instanceID);
}

void CreateTempBufferManager()
{
    // A second call keeps the existing manager and its textures.
    if (s_Manager == nullptr)
        s_Manager = TAMSO_NEW_OWNED(TempBufferManager, kMemTexture)();
}

void DestroyTempBufferManager()
{
    DestroyOwned(s_Manager);
}

// Requires CreateTempBufferManager to have run. Where that is uncertain, GetTempBufferManagerPtr
// gives a pointer that can be tested for null.
TempBufferManager& GetTempBufferManager()
{
    return *s_Manager;
}

TempBufferManager* GetTempBufferManagerPtr()
{
    return s_Manager.get();
}
