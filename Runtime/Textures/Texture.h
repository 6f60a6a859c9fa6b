#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Serialize/ObjectSerialize.h"

// Sampler settings of a texture, serialized as "GLTextureSettings".
struct GLTextureSettings
{
    int m_FilterMode = 1;  // 0 point, 1 bilinear, 2 trilinear
    int m_Aniso = 1;       // 0 and 1: none
    float m_MipBias = 0.0f;
    int m_WrapMode = 0;    // 0 repeat, 1 clamp

    void Reset() { *this = GLTextureSettings(); }
    // Hands the settings to the device; anisotropy is 1 without filtering, else 1 to 16.
    void Apply(TextureID texture, int dimension, bool hasMipMaps) const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The base of every sampled image: its device name and sampler settings. A new texture takes
// a fresh texture ID from the device; cleanup removes it from the texture-ID table.
class Texture : public NamedObject
{
    TAMSO_OBJECT_CLASS(Texture, NamedObject)

public:
    Texture(MemLabelId label, ObjectCreationMode mode);
    ~Texture() override;

    void Reset() override;
    bool ExcludeFromReferenceScan() const override { return true; }

    virtual int GetDimension() const = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool HasMipMap() const = 0;
    // Pushes filter, anisotropy and wrap mode to the device.
    virtual void ApplySettings();

    TextureID GetTextureID() const { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    // Each setter applies the settings only when the value changed.
    void SetWrapMode(int mode);
    void SetFilterMode(int mode);
    void SetAnisoLevel(int level);
    int GetColorSpace() const { return m_ColorSpace; }
    // The colour space handed to the device: the stored one under linear rendering, else 0.
    int GetUploadColorSpace() const;
    void SetStoredColorSpace(int colorSpace) { m_ColorSpace = colorSpace; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }

protected:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
};

// The process-wide table of textures by texture ID; an ID already present keeps its texture.
namespace TextureByIDTable
{
void Insert(TextureID id, Texture* texture);
void Erase(TextureID id);
Texture* Find(TextureID id);
}
