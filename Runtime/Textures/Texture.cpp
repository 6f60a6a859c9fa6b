#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ITextureReloadListener> Seams::Slot<ITextureReloadListener>{"ITextureReloadListener", SeamNeed::kRequired};

namespace
{
const int kDefaultForcedMinAniso = 9;
const int kDefaultGlobalMaxAniso = 16;

int s_MasterTextureLimit = 0;
AnisotropicFiltering s_AnisoMode = kAnisoPerTexture;
int s_ForcedMinAniso = kDefaultForcedMinAniso;
int s_GlobalMaxAniso = kDefaultGlobalMaxAniso;
int s_UserMinAniso = 1;
int s_UserMaxAniso = kDefaultGlobalMaxAniso;
const SeamListing s_ReloadListenerListing{Seams::Slot<ITextureReloadListener>};

template<class Visit>
void ForEachTexture(bool sorted, Visit visit)
{
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(Texture), &textures, sorted);
    for (Object* object : textures)
        visit(*static_cast<Texture*>(object));
}

typedef std::map<int, Texture*, std::less<int>, stl_allocator<std::pair<const int, Texture*>, kMemTexture>> TextureMap;

TextureMap& Textures()
{
    static TextureMap textures;
    return textures;
}
}

template<class TransferFunction>
void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
}
template void GLTextureSettings::Transfer<StreamedBinaryWrite>(StreamedBinaryWrite&);
template void GLTextureSettings::Transfer<StreamedBinaryRead>(StreamedBinaryRead&);
template void GLTextureSettings::Transfer<RemapPPtrTransfer>(RemapPPtrTransfer&);
template void GLTextureSettings::Transfer<GenerateTypeTree>(GenerateTypeTree&);

void GLTextureSettings::Validate()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

int GLTextureSettings::GetEffectiveAniso() const
{
    if (m_Aniso == 0 || m_FilterMode == 0)
        return 1;
    if (m_Aniso < s_UserMinAniso)
        return s_UserMinAniso;
    return m_Aniso > s_UserMaxAniso ? s_UserMaxAniso : m_Aniso;
}

void GLTextureSettings::Apply(TextureID texture, int dimension, bool hasMipMaps, int colorSpace) const
{
    // Tools make textures without a device: there is nothing to apply the settings to.
    GfxDevice* const device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    TextureParamsDesc params;
    params.texture = texture;
    params.dimension = static_cast<TextureDimension>(dimension);
    params.filter = static_cast<TextureFilterMode>(m_FilterMode);
    params.wrap = static_cast<TextureWrapMode>(m_WrapMode);
    params.anisoLevel = GetEffectiveAniso();
    params.hasMipMaps = hasMipMaps;
    params.colorSpace = colorSpace;
    device->SetTextureParams(params);
}

void SetUserAnisoLimits(int minAniso, int maxAniso)
{
    s_UserMinAniso = minAniso;
    s_UserMaxAniso = maxAniso;
    if (minAniso <= 0)
        ErrorString("gUserMinAniso < 1");
    if (maxAniso > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GetUserAnisoLimits(int& minAniso, int& maxAniso)
{
    minAniso = s_UserMinAniso;
    maxAniso = s_UserMaxAniso;
}

bool NPOTTexturesAllowed(bool mipMapped)
{
    const NPOTSupport support = GetGraphicsCaps().npotSupport;
    return mipMapped ? support == kNPOTFull : support > kNPOTNone;
}

Texture::Texture(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_TexID(NewTextureID())
{
}

TextureID Texture::NewTextureID()
{
    GfxDevice* const device = GetUncheckedGfxDevice();
    return device != nullptr ? device->AllocateTextureID() : TextureID();
}

Texture::~Texture()
{
    Cleanup();
}

void Texture::Cleanup()
{
    if (m_TexID.m_ID != 0)
    {
        TextureByIDTable::Erase(m_TexID);
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->FreeTextureID(m_TexID);
        m_TexID = TextureID();
    }
    for (TextureUser* user : m_TexEnvUsers)
    {
        user->m_UserTexture = nullptr;
        user->m_UserIndex = 0;
    }
    m_TexEnvUsers.clear();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = kTexUsageDefault;
    m_ColorSpace = 0;
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.Validate();
}

void Texture::AddTexEnvUser(TextureUser* user)
{
    user->m_UserTexture = this;
    user->m_UserIndex = static_cast<int>(m_TexEnvUsers.size());
    m_TexEnvUsers.push_back(user);
}

void Texture::RemoveTexEnvUser(TextureUser* user, int index)
{
    TextureUser* last = m_TexEnvUsers.back();
    m_TexEnvUsers[index] = last;
    last->m_UserTexture = this;
    last->m_UserIndex = index;
    m_TexEnvUsers.pop_back();
    user->m_UserTexture = nullptr;
    user->m_UserIndex = 0;
}

void Texture::NotifyUVScaleChanged()
{
    for (TextureUser* user : m_TexEnvUsers)
        user->TextureUVScaleChanged(m_UVScaleX, m_UVScaleY);
}

void Texture::NotifyMipBiasChanged()
{
    for (TextureUser* user : m_TexEnvUsers)
        user->TextureMipBiasChanged(m_TextureSettings.m_MipBias);
}

void Texture::SetMasterTextureLimit(int limit, bool reloadNow)
{
    if (limit == s_MasterTextureLimit)
        return;
    s_MasterTextureLimit = limit;
    if (!reloadNow)
        return;
    ForEachTexture(false, [](Texture& texture) {
        texture.ReleaseDeviceTexture(false);
        texture.RecreateDeviceTexture();
    });
    if (ITextureReloadListener* const listener = Seams::Get<ITextureReloadListener>())
        listener->OnTexturesReloaded(true, true);
}

int Texture::GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void Texture::ReloadAll(bool unload, bool reload, bool forceUnload)
{
    ForEachTexture(true, [&](Texture& texture) {
        if (unload)
            texture.ReleaseDeviceTexture(forceUnload);
        if (reload)
            texture.RecreateDeviceTexture();
    });
    if (ITextureReloadListener* const listener = Seams::Get<ITextureReloadListener>())
        listener->OnTexturesReloaded(unload, reload);
}

void Texture::SetAnisotropicFiltering(AnisotropicFiltering mode)
{
    ApplyAnisotropicFiltering(mode, false);
}

AnisotropicFiltering Texture::GetAnisotropicFiltering()
{
    return s_AnisoMode;
}

void Texture::ApplyAnisotropicFiltering(AnisotropicFiltering mode, bool force)
{
    if (mode == s_AnisoMode && !force)
        return;
    s_AnisoMode = mode;
    if (mode == kAnisoForced)
        SetUserAnisoLimits(s_ForcedMinAniso, s_GlobalMaxAniso);
    else if (mode == kAnisoPerTexture)
        SetUserAnisoLimits(1, s_GlobalMaxAniso);
    else
        SetUserAnisoLimits(1, 1);
    ForEachTexture(false, [](Texture& texture) { texture.ApplySettings(); });
}

void Texture::SetGlobalAnisotropicFilteringLimits(int forcedMin, int globalMax)
{
    if (forcedMin == -1)
        forcedMin = kDefaultForcedMinAniso;
    if (globalMax == -1)
        globalMax = kDefaultGlobalMaxAniso;
    if (forcedMin == s_ForcedMinAniso && globalMax == s_GlobalMaxAniso)
        return;
    s_ForcedMinAniso = forcedMin;
    s_GlobalMaxAniso = globalMax;
    ApplyAnisotropicFiltering(s_AnisoMode, true);
}

int Texture::GetUploadColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    ApplySettingsTo(m_TexID);
    NotifyMipBiasChanged();
}

void Texture::ApplySettingsTo(TextureID texture) const
{
    m_TextureSettings.Apply(texture, GetDimension(), UsesMipMaps(), GetUploadColorSpace());
}

intptr_t Texture::GetNativeTexturePtr() const
{
    return static_cast<intptr_t>(GetGfxDevice().GetNativeTexture(m_TexID));
}

uint32_t Texture::GetNativeTextureID() const
{
    return GetGfxDevice().GetNativeTextureID(m_TexID);
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetUsageMode(TextureUsageMode mode)
{
    if (m_LightmapFormat == mode)
        return;
    m_LightmapFormat = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::SetWrapMode(TextureWrapMode mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetFilterMode(TextureFilterMode mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void TextureByIDTable::Insert(TextureID id, Texture* texture)
{
    Textures().emplace(id.m_ID, texture);
}

void TextureByIDTable::Erase(TextureID id)
{
    Textures().erase(id.m_ID);
}

Texture* TextureByIDTable::Find(TextureID id)
{
    const TextureMap::const_iterator found = Textures().find(id.m_ID);
    return found != Textures().end() ? found->second : nullptr;
}
