#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
const int kMaxAnisoLevel = 16;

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

void GLTextureSettings::Apply(TextureID texture, int dimension, bool hasMipMaps) const
{
    const int aniso = m_Aniso == 0 || m_FilterMode == 0 ? 1 : std::clamp(m_Aniso, 1, kMaxAnisoLevel);
    GetGfxDevice().SetTextureParams(texture, dimension, m_FilterMode, m_WrapMode, aniso, hasMipMaps);
}

Texture::Texture(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_TexID(GetGfxDevice().AllocateTextureID())
{
}

Texture::~Texture()
{
    TextureByIDTable::Erase(m_TexID);
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->FreeTextureID(m_TexID);
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int Texture::GetUploadColorSpace() const
{
    const int kLinearColorSpace = 1;
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap());
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetFilterMode(int mode)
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
