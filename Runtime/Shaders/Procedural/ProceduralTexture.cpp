/*
 * Keeps one generated texture on the graphics device and moves it between its shown states.
 * Loading ends in AwakeAfterLoad, which uploads the baked pixels if there are some and a
 * placeholder otherwise; ApplyGeneratedData later replaces either with a generated result. The
 * uploaded shape is remembered so that a result of the same shape can reuse the device texture.
 * m_BakedData serves two purposes: pixels waiting for upload, dropped once they are on the device,
 * and the readable copy of a raw result that GetPixels32 reads.
 */
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Utilities/Log.h"

namespace
{
enum UploadFlags : uint32_t
{
    kUploadReuse = 0,
    kUploadNew = 1
};

// Any format other than raw is uploaded as PVRTC, so a result's bytes must already be in that
// layout when it reaches ApplyGeneratedData.
int UploadFormatOf(int format)
{
    return format == kProceduralRaw ? kTexFormatRGBA32 : kTexFormatPVRTC_RGBA4;
}
}

ProceduralTexture::ProceduralTexture(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

ProceduralTexture::~ProceduralTexture()
{
    if (m_Material == nullptr && m_SubstanceMaterial.GetInstanceID() != 0)
        m_Material = dynamic_cast<ProceduralMaterial*>(Object::IDToPointer(m_SubstanceMaterial.GetInstanceID()));
    // The system can be gone before the last texture is, hence the null check. It is told first,
    // while this object is still whole.
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->ForgetTexture(this);
    UnloadFromGfxDevice();
}

template<class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    // Clamped on both sides of the transfer: before it so that a write never stores a number above
    // 1, after it so that a read never keeps one. A stored 5 becomes kProceduralCompressed.
    if (m_Format > kProceduralRaw)
        m_Format = kProceduralCompressed;
    transfer.Transfer(m_Format, "Format");
    if (m_Format > kProceduralRaw)
        m_Format = kProceduralCompressed;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    // The byte array can have any length, so the stream is realigned before the fields that
    // follow.
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    if (transfer.IsReading() && !m_BakedData.empty())
    {
        // Baked pixels are outside bytes: their size must be that of the chain they claim to be.
        const TextureParameters& baked = m_BakedParameters;
        // The sizes and the format are checked first, so ChainBytes only runs on plausible input.
        // For example, a 4 x 4 RGBA32 texture with one level must come with exactly 64 bytes.
        const bool valid = baked.width > 0 && baked.height > 0 && baked.mipLevels > 0 &&
                           TextureFormatIsValid(static_cast<TextureFormat>(baked.textureFormat)) &&
                           ChainBytes(baked.width, baked.height, baked.textureFormat, baked.mipLevels) == m_BakedData.size();
        if (!valid)
        {
            ErrorStringObject("ProceduralTexture baked data does not match its parameters; it is ignored", this);
            // Both are reset together: width 0 is what tells AwakeAfterLoad and
            // RecreateDeviceTexture that there is nothing baked.
            m_BakedData.clear();
            m_BakedParameters = TextureParameters();
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

size_t ProceduralTexture::ChainBytes(int width, int height, int format, int levels)
{
    const TextureFormat stored = static_cast<TextureFormat>(format);
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // byte count.
    return static_cast<size_t>(std::max(0, CalculateMipChainSize(width, height, stored, levels)));
}

void ProceduralTexture::SetFormat(int format)
{
    // Both formats change together. The device texture is left alone; the next generated result
    // has a different upload format from the uploaded one and is then uploaded as new.
    m_Format = format > kProceduralRaw ? kProceduralCompressed : format;
    m_UploadFormat = UploadFormatOf(m_Format);
}

void ProceduralTexture::SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters)
{
    // Only stores a copy, without checking the size against the parameters or uploading anything.
    m_BakedData = data;
    m_BakedParameters = parameters;
}

void ProceduralTexture::ResetUploadedSize()
{
    // ApplyGeneratedData refuses results of width 0, so a zero width here can't match one.
    m_UploadedWidth = m_UploadedHeight = m_UploadedMipCount = 0;
    m_UploadedFormat = 60;
}

void ProceduralTexture::RegisterOnDevice()
{
    TextureByIDTable::Insert(m_TexID, this);
    // UnloadFromGfxDevice deletes the device texture only when this flag is set, so each upload
    // has to be followed by this call.
    m_StateFlags |= kTextureOnDevice;
}

void ProceduralTexture::UnloadFromGfxDevice()
{
    // Can be called repeatedly, since the flag allows one delete per upload. The flag and the
    // shown state are cleared even when the device is gone.
    if ((m_StateFlags & kTextureOnDevice) && IsGfxDeviceAvailable())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_StateFlags &= ~kTextureOnDevice;
    m_ShownState = kShownNothing;
}

void ProceduralTexture::UploadBakedData()
{
    UnloadFromGfxDevice();
    // Without a device the pixels are kept, so that a later call can still upload them.
    if (!IsGfxDeviceAvailable())
        return;
    const TextureParameters& baked = m_BakedParameters;
    const int colorSpace = GetUploadColorSpace();
    TextureUpload2DDesc upload;
    upload.texture = m_TexID;
    upload.data = m_BakedData.data();
    upload.dataSize = m_BakedData.size();
    upload.width = baked.width;
    upload.height = baked.height;
    upload.format = static_cast<TextureFormat>(baked.textureFormat);
    upload.mipCount = baked.mipLevels;
    upload.uploadFlags = kUploadNew;
    upload.usageMode = m_LightmapFormat;
    upload.colorSpace = colorSpace;
    GetGfxDevice().UploadTexture2D(upload);
    RegisterOnDevice();
    m_ShownState = kShownBaked;
    m_TextureSettings.Apply(m_TexID, 2, baked.mipLevels != 1, colorSpace);
    m_UploadedWidth = baked.width;
    m_UploadedHeight = baked.height;
    m_UploadedMipCount = baked.mipLevels;
    m_UploadedFormat = baked.textureFormat;
    // Frees the pixels for use but keeps m_BakedParameters. A nonzero width with no data therefore
    // means that the pixels were uploaded, and RecreateDeviceTexture has to fetch them from disk
    // again.
    m_BakedData.clear();
}

// Shows a single pixel until real content arrives. Its 1 x 1 shape isn't recorded: a fresh texture
// goes on reporting width 0, and its first generated result is uploaded as new.
void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromGfxDevice();
    if (!IsGfxDeviceAvailable())
        return;
    static const uint8_t kOpaqueBlue[4] = {0xFF, 0x00, 0x00, 0xFF};
    TextureUpload2DDesc upload;
    upload.texture = m_TexID;
    upload.data = kOpaqueBlue;
    upload.dataSize = sizeof(kOpaqueBlue);
    upload.width = 1;
    upload.height = 1;
    upload.uploadFlags = kUploadNew;
    upload.usageMode = m_LightmapFormat;
    GetGfxDevice().UploadTexture2D(upload);
    RegisterOnDevice();
    m_ShownState = kShownPlaceholder;
    m_TextureSettings.Apply(m_TexID, 2, false, 0);
}

void ProceduralTexture::ApplyGeneratedData(ProceduralKit::TextureRecord& record)
{
    if (record.buffer == nullptr || record.width == 0 || record.height == 0 || !IsGfxDeviceAvailable())
        return;
    int mipCount = record.mipCount;
    // A count of 0 means that the record leaves it open. The computed count is written back, so
    // that whoever uses the record afterwards sees the one that was uploaded.
    if (mipCount == 0)
    {
        mipCount = CalculateMipCount(record.width, record.height, 1);
        record.mipCount = static_cast<uint8_t>(mipCount);
    }
    // With the same size, level count and format the existing device texture is refilled; any
    // difference deletes it first and uploads a new one.
    const bool same = record.width == m_UploadedWidth && record.height == m_UploadedHeight &&
                      mipCount == m_UploadedMipCount && m_UploadFormat == m_UploadedFormat;
    if (!same)
        UnloadFromGfxDevice();
    const int colorSpace = GetUploadColorSpace();
    const size_t bytes = ChainBytes(record.width, record.height, m_UploadFormat, mipCount);
    // Keeps the base level inside the chain: a limit of 3 with 2 levels gives 1, and a negative
    // limit gives 0.
    const int baseLevel = std::max(0, std::min(GetMasterTextureLimit(), mipCount - 1));
    TextureUpload2DDesc upload;
    upload.texture = m_TexID;
    upload.data = static_cast<const uint8_t*>(record.buffer);
    upload.dataSize = bytes;
    upload.width = record.width;
    upload.height = record.height;
    upload.format = static_cast<TextureFormat>(m_UploadFormat);
    upload.mipCount = mipCount;
    upload.uploadFlags = same ? kUploadReuse : kUploadNew;
    upload.baseMipLevel = baseLevel;
    upload.usageMode = m_LightmapFormat;
    upload.colorSpace = colorSpace;
    GetGfxDevice().UploadTexture2D(upload);
    RegisterOnDevice();
    m_UploadedWidth = record.width;
    m_UploadedHeight = record.height;
    m_UploadedMipCount = mipCount;
    m_UploadedFormat = m_UploadFormat;
    // The caller frees the buffer afterwards, so a readable material needs its own copy. Only the
    // top level is taken, at 4 bytes a pixel, which is why other upload formats are left out: 256
    // x 128 gives 131072 bytes.
    if (m_Material != nullptr && (m_Material->GetFlags() & kProceduralReadable) &&
        (m_UploadFormat == kTexFormatRGBA32 || m_UploadFormat == kTexFormatARGB32))
    {
        const uint8_t* const pixels = static_cast<const uint8_t*>(record.buffer);
        m_BakedData.assign(pixels, pixels + static_cast<size_t>(record.width) * record.height * 4);
        m_BakedParameters = {record.width, record.height, mipCount, m_UploadFormat};
    }
    // A clone takes its source's place in the material only now, when it has a real result to
    // show.
    if (m_StateFlags & kTextureRebindAfterUpload)
        BindToMaterial();
    m_TextureSettings.Apply(m_TexID, 2, mipCount != 1, colorSpace);
    // Stored after the uploaded shape, so a thread that sees this state on a first result also
    // sees the shape that belongs to it.
    m_ShownState = kShownGenerated;
}

void ProceduralTexture::BindToMaterial()
{
    // Cleared before the early returns, so the rebind is tried once and not again after each
    // upload.
    m_StateFlags &= ~kTextureRebindAfterUpload;
    if (m_Material == nullptr)
        return;
    m_Material->RebuildPropertySheet();
    const ShaderScript::PropertySheet* const sheet = m_Material->GetPropertiesIfBuilt();
    if (sheet == nullptr)
        return;
    std::vector<int> names;
    // A property that still points at the source's device texture is one the clone has to take
    // over; properties set to something else since then are left alone.
    for (const auto& [name, property] : sheet->GetTextures())
        if (property.texEnv != nullptr && property.texEnv->GetAssignedTextureID() == m_ClonedFromTexture)
            names.push_back(name);
    // The names were gathered first because SetTexture changes the material whose sheet the loop
    // above walks.
    for (int name : names)
        m_Material->SetTexture(name, this);
}

// Creates a texture for another material with the source's identity and formats but none of its
// pixels. With no baked data the clone starts as a placeholder, and the rebind flag makes its
// first generated result replace the source in the material. Returns null when the object can't be
// created.
ProceduralTexture* ProceduralTexture::CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial* material)
{
    ProceduralTexture* const clone =
        static_cast<ProceduralTexture*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (clone == nullptr)
        return nullptr;
    clone->Reset();
    clone->m_SubstanceMaterial = PPtr<ProceduralMaterial>(material);
    // Set directly, so AwakeAfterLoad below finds a material and doesn't resolve the reference.
    clone->m_Material = material;
    clone->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    clone->m_Type = source.m_Type;
    clone->m_AlphaSource = source.m_AlphaSource;
    clone->m_Format = source.m_Format;
    clone->m_UploadFormat = source.m_UploadFormat;
    clone->SetName(source.GetName());
    clone->m_ClonedFromTexture = source.m_TexID;
    clone->m_StateFlags |= kTextureRebindAfterUpload;
    clone->SetUsageMode(source.GetUsageMode());
    // Comes last, since it uploads the placeholder and derives the upload format from the fields
    // set above.
    clone->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return clone;
}

void ProceduralTexture::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // After a threaded load the pointer isn't resolved here and has to come from SetMaterial.
    if (!(awakeMode & kDidLoadThreaded) && m_Material == nullptr)
        m_Material = dynamic_cast<ProceduralMaterial*>(static_cast<Object*>(m_SubstanceMaterial));
    if (m_BakedParameters.width != 0)
    {
        // States below 2 are nothing and placeholder, so baked pixels replace those but never a
        // baked or generated texture already shown.
        if (!m_BakedData.empty() && m_ShownState < 2)
            UploadBakedData();
        else if (m_BakedData.empty() && m_ShownState == kShownNothing)
            UploadPlaceholder();
    }
    else if (m_ShownState == kShownNothing)
        UploadPlaceholder();
    AwakeAfterLoadThreaded();
}

void ProceduralTexture::AwakeAfterLoadThreaded()
{
    // The upload format isn't serialized, so it is derived again from m_Format after each load.
    // Running this twice gives the same result.
    m_UploadFormat = UploadFormatOf(m_Format);
    if (m_LightmapFormat == kTexUsageNormalmapDXT5nm)
        m_LightmapFormat = 4;
}

void ProceduralTexture::RecreateDeviceTexture()
{
    // Without baked parameters there is nothing to restore from, and the texture stays as it is.
    if (m_BakedParameters.width == 0)
        return;
    // The pixels were dropped after their upload, so the object is read from disk again instead.
    if (m_BakedData.empty())
    {
        if (PersistentManager* manager = GetPersistentManager())
            manager->ReloadFromDisk(this);
        return;
    }
    UploadBakedData();
}

// Needs a raw format, a readable material and a copy left by an RGBA32 or ARGB32 result. Each
// early return leaves the destination untouched, so the caller can't take its contents as pixels
// without checking these conditions; the first two also log a warning.
void ProceduralTexture::GetPixels32(int x, int y, int width, int height, ColorRGBA32* destination) const
{
    const char* const materialName = m_Material != nullptr ? m_Material->GetName() : "";
    if (m_Format != kProceduralRaw)
    {
        WarningString(std::string("Substance ") + materialName +
                      " should be set to RAW in order to use GetPixels32 on its texture outputs.");
        return;
    }
    if (m_Material == nullptr || !(m_Material->GetFlags() & kProceduralReadable))
    {
        WarningString(std::string("The isReadable property of Substance ") + materialName +
                      " should be set to true in order to use GetPixels32 on its texture outputs.");
        return;
    }
    const TextureParameters& copy = m_BakedParameters;
    if (m_BakedData.empty() || (copy.textureFormat != kTexFormatRGBA32 && copy.textureFormat != kTexFormatARGB32))
        return;
    const int w = std::max(1, width);
    const int h = std::max(1, height);
    // The copy has tightly packed rows of 4 bytes a pixel. The const_cast is there because
    // ImageRef takes a writable pointer; the pixels are only the source of the blit.
    ImageRef source(static_cast<TextureFormat>(copy.textureFormat), copy.width, copy.height, copy.width * 4,
                    const_cast<uint8_t*>(m_BakedData.data()));
    ImageRef block;
    ClipImageRef(block, source, x, y, w, h);
    if (block.GetWidth() <= 0 || block.GetHeight() <= 0)
        return;
    // Rows keep the requested width even when the block was clipped. With a copy 8 pixels wide, x
    // = 6 and width 4, two pixels are written in each row and the next row still starts 4 pixels
    // on.
    ImageRef target(kTexFormatRGBA32, block.GetWidth(), block.GetHeight(), w * 4, destination);
    BlitImage(target, block, 0);
}

void RegisterProceduralTextureClass()
{
    RegisterClassImplementation<ProceduralTexture>();
}
