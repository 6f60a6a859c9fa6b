#pragma once

#include <atomic>
#include <vector>

#include "Platform/ProceduralKit/KitRecords.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Textures/Texture.h"

class ProceduralMaterial;
struct ColorRGBA32;

// What a procedural texture holds; stored as int, so other numbers pass and are kept.
enum ProceduralOutputType : int
{
    kProceduralOutputUnknown = 0,
    kProceduralOutputDiffuse = 1,
    kProceduralOutputNormal = 2,
    kProceduralOutputHeight = 3,
    kProceduralOutputEmission = 4,
    kProceduralOutputSpecular = 5,
    kProceduralOutputOpacity = 6
};

// Description of the baked pixels of a procedural texture.
struct TextureParameters
{
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = 60;  // no format

    static const char* GetTypeString() { return "TextureParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

enum ProceduralTextureShownState
{
    kShownNothing = 0,
    kShownPlaceholder = 1,
    kShownBaked = 3,
    kShownGenerated = 4
};

enum ProceduralTextureStateFlags : uint32_t
{
    kTextureAlteredByInput = 0x1,
    kTextureOnDevice = 0x2,
    kTextureRebindAfterUpload = 0x4
};

enum ProceduralTextureFormat
{
    kProceduralCompressed = 0,
    kProceduralRaw = 1
};

// One generated texture of a procedural material: a placeholder, then its baked data, then
// each generated result on the device, with an optional readable copy of raw results.
class ProceduralTexture : public Texture
{
    TAMSO_OBJECT_CLASS(ProceduralTexture, Texture)
    DECLARE_OBJECT_SERIALIZE()

public:
    ProceduralTexture(MemLabelId label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    bool ExcludeFromReferenceScan() const override { return false; }

    int GetDimension() const override { return 2; }
    bool CopyToImage(const ImageRef&, int) const override { return false; }
    int GetPixelWidth() const override { return m_UploadedWidth; }
    int GetPixelHeight() const override { return m_UploadedHeight; }
    bool UsesMipMaps() const override { return m_UploadedMipCount != 1; }
    int GetMipCount() const override { return m_UploadedMipCount; }
    void ReleaseDeviceTexture(bool) override { UnloadFromGfxDevice(); }
    void RecreateDeviceTexture() override;

    // Uploads a generated result; the caller frees its buffer afterwards.
    void ApplyGeneratedData(ProceduralKit::TextureRecord& record);
    static ProceduralTexture* CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial* material);
    void UnloadFromGfxDevice();
    void UploadBakedData();
    void UploadPlaceholder();
    void BindToMaterial();
    // Copies a block of the readable copy into max(1, w) x max(1, h) RGBA32 pixels; a block
    // reaching past the copy is clipped.
    void GetPixels32(int x, int y, int width, int height, ColorRGBA32* destination) const;

    ProceduralMaterial* GetMaterial() const { return m_Material; }
    void SetMaterial(ProceduralMaterial* material) { m_Material = material; }
    PPtr<ProceduralMaterial> GetMaterialPPtr() const { return m_SubstanceMaterial; }
    void SetMaterialPPtr(PPtr<ProceduralMaterial> material) { m_SubstanceMaterial = material; }

    uint32_t GetPackageUID() const { return static_cast<uint32_t>(m_SubstanceTextureUID >> 32); }
    uint32_t GetLinkedUID() const { return static_cast<uint32_t>(m_SubstanceTextureUID); }
    void SetLinkedUID(uint32_t uid) { m_SubstanceTextureUID = (m_SubstanceTextureUID & ~0xFFFFFFFFull) | uid; }
    void SetPackageUID(uint32_t uid)
    {
        m_SubstanceTextureUID = (static_cast<uint64_t>(uid) << 32) | (m_SubstanceTextureUID & 0xFFFFFFFFull);
    }
    uint32_t GetUIDBeforeShuffle() const { return m_UIDBeforeShuffle; }
    void SetUIDBeforeShuffle(uint32_t uid) { m_UIDBeforeShuffle = uid; }
    ProceduralOutputType GetOutputType() const { return static_cast<ProceduralOutputType>(m_Type); }
    void SetOutputType(ProceduralOutputType type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int source) { m_AlphaSource = source; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format);
    int GetUploadFormat() const { return m_UploadFormat; }
    uint32_t GetStateFlags() const { return m_StateFlags; }
    void SetStateFlags(uint32_t flags) { m_StateFlags = flags; }
    int GetShownState() const { return m_ShownState; }
    bool HasBeenGenerated() const { return m_ShownState == kShownGenerated; }
    int GetUploadedFormat() const { return m_UploadedFormat; }
    // Forgets the uploaded size so that the next result is uploaded as new.
    void ResetUploadedSize();

    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters);

private:
    // Level sizes of the levels a buffer holds.
    static size_t ChainBytes(int width, int height, int format, int levels);
    void RegisterOnDevice();

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    uint64_t m_SubstanceTextureUID = 0;
    int m_Type = 0;
    int m_AlphaSource = 0;
    int m_Format = kProceduralCompressed;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;

    ProceduralMaterial* m_Material = nullptr;
    uint32_t m_UIDBeforeShuffle = 0;
    uint32_t m_StateFlags = 0;
    // The shown state and the uploaded shape change on the main thread and are read by the
    // generation thread (what to compute, what the disk cache already holds).
    std::atomic<int> m_ShownState{kShownNothing};
    int m_UploadFormat = 33;
    std::atomic<int> m_UploadedWidth{0};
    std::atomic<int> m_UploadedHeight{0};
    std::atomic<int> m_UploadedMipCount{0};
    std::atomic<int> m_UploadedFormat{60};
    TextureID m_ClonedFromTexture;
};

void RegisterProceduralTextureClass();
