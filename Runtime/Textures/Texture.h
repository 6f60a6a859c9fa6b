#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Settings/AnisotropicFiltering.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

class ImageRef;

// Sampler settings of a texture, serialized as "GLTextureSettings".
struct GLTextureSettings
{
    int m_FilterMode = 1;  // 0 point, 1 bilinear, 2 trilinear
    int m_Aniso = 1;       // 0 and 1: none
    float m_MipBias = 0.0f;
    int m_WrapMode = 0;    // 0 repeat, 1 clamp

    void Reset() { *this = GLTextureSettings(); }
    // Filter mode into 0..2, wrap mode into 0..1.
    void Validate();
    // Anisotropy handed to the device: 1 without it or with point filtering, else the level
    // held within the user clamp.
    int GetEffectiveAniso() const;
    // Hands the settings to the device.
    void Apply(TextureID texture, int dimension, bool hasMipMaps, int colorSpace) const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Texture;

// A texture environment that samples a texture: the texture keeps a list of them, and each keeps
// its texture and its place in that list.
class TextureUser
{
public:
    Texture* GetUserTexture() const { return m_UserTexture; }
    int GetUserIndex() const { return m_UserIndex; }
    virtual void TextureUVScaleChanged(float scaleX, float scaleY) = 0;
    virtual void TextureMipBiasChanged(float mipBias) = 0;

protected:
    ~TextureUser() = default;

private:
    friend class Texture;
    Texture* m_UserTexture = nullptr;
    int m_UserIndex = 0;
};

// How the device reads a texture; stored as int. The procedural material linking swizzles the
// two normal-map modes; the device takes every mode alike.
enum TextureUsageMode : int
{
    kTexUsageDefault = 0,
    kTexUsageNormalmapDXT5nm = 3,  // green in red, green and blue, red in alpha
    kTexUsageNormalmapPlain = 4    // green inverted
};

// The base of every sampled image: its device name and sampler settings. A new texture takes
// a fresh texture ID from the device; cleanup removes it from the texture-ID table.
// The system above the textures whose own textures follow every reload of all textures: told
// after the textures were released (unload) and recreated (reload).
class ITextureReloadListener
{
public:
    virtual void OnTexturesReloaded(bool unload, bool reload) = 0;

protected:
    ~ITextureReloadListener() = default;
};
template<> Seam<ITextureReloadListener> Seams::Slot<ITextureReloadListener>;

class Texture : public NamedObject
{
    TAMSO_OBJECT_CLASS(Texture, NamedObject)

public:
    Texture(MemLabelId label, ObjectCreationMode mode);
    ~Texture() override;

    void Reset() override;
    void CheckConsistency() override;
    bool ExcludeFromReferenceScan() const override { return true; }

    virtual int GetDimension() const = 0;
    // One image scaled into the destination.
    virtual bool CopyToImage(const ImageRef& destination, int imageIndex) const = 0;
    virtual TextureID GetPaddedTextureID() const { return m_TexID; }
    virtual int GetPixelWidth() const = 0;
    virtual int GetPixelHeight() const = 0;
    virtual int GetDeviceWidth() const { return GetPixelWidth(); }
    virtual int GetDeviceHeight() const { return GetPixelHeight(); }
    virtual bool UsesMipMaps() const = 0;
    virtual int GetMipCount() const = 0;
    // Pushes filter, anisotropy and wrap mode to the device, then the mip bias to the users.
    virtual void ApplySettings();
    // Deletes the device images (a texture that cannot be reloaded keeps them unless forced).
    virtual void ReleaseDeviceTexture(bool force) = 0;
    virtual void RecreateDeviceTexture() = 0;

    TextureID GetTextureID() const { return m_TexID; }
    // The device's own object for the texture ID, and its GL name.
    intptr_t GetNativeTexturePtr() const;
    uint32_t GetNativeTextureID() const;
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    // Each setter applies the settings only when the value changed. A filter or wrap mode outside
    // the enum is stored and clamped into it by the next validation.
    void SetWrapMode(TextureWrapMode mode);
    void SetFilterMode(TextureFilterMode mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    void SetUsageMode(TextureUsageMode mode);
    TextureUsageMode GetUsageMode() const { return static_cast<TextureUsageMode>(m_LightmapFormat); }
    int GetColorSpace() const { return m_ColorSpace; }
    // The colour space handed to the device: the stored one under linear rendering, else 0.
    int GetUploadColorSpace() const;
    void SetStoredColorSpace(int colorSpace);
    void SetStoredColorSpaceNoApply(int colorSpace) { m_ColorSpace = colorSpace; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }

    // The user list; removal moves the last user into the freed place.
    void AddTexEnvUser(TextureUser* user);
    void RemoveTexEnvUser(TextureUser* user, int index);
    int GetTexEnvUserCount() const { return static_cast<int>(m_TexEnvUsers.size()); }
    TextureUser* GetTexEnvUser(int index) const { return m_TexEnvUsers[index]; }
    void NotifyUVScaleChanged();
    void NotifyMipBiasChanged();

    // Top mip levels skipped at upload; with reload set every texture is uploaded again now.
    static void SetMasterTextureLimit(int limit, bool reloadNow);
    static int GetMasterTextureLimit();
    // Every texture in instance-ID order: released when unload is set, recreated when reload is.
    static void ReloadAll(bool unload, bool reload, bool forceUnload);
    // Told by ReloadAll and the master-limit reload, for the textures of other systems; null
    // removes it.
    static void SetAnisotropicFiltering(AnisotropicFiltering mode);
    static AnisotropicFiltering GetAnisotropicFiltering();
    // -1 for either means its default (9 and 16).
    static void SetGlobalAnisotropicFilteringLimits(int forcedMin, int globalMax);

protected:
    // A fresh ID from the device; none where there is no device (the data builder, readers
    // of stored textures in tools).
    static TextureID NewTextureID();
    void Cleanup();
    // Applies the sampler settings to one device texture of this texture.
    void ApplySettingsTo(TextureID texture) const;

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_LightmapFormat = kTexUsageDefault;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    dynamic_array<TextureUser*> m_TexEnvUsers{kMemTexture};

private:
    static void ApplyAnisotropicFiltering(AnisotropicFiltering mode, bool force);
};

// The anisotropy clamp in force; "gUserMinAniso < 1" and "gUserMaxAniso > 16" are logged for
// values outside 1..16, which are kept all the same.
void SetUserAnisoLimits(int minAniso, int maxAniso);
void GetUserAnisoLimits(int& minAniso, int& maxAniso);

// Whether the device takes images that are not powers of two, with or without mip maps.
bool NPOTTexturesAllowed(bool mipMapped);

// The process-wide table of textures by texture ID; an ID already present keeps its texture.
namespace TextureByIDTable
{
void Insert(TextureID id, Texture* texture);
void Erase(TextureID id);
Texture* Find(TextureID id);
}
