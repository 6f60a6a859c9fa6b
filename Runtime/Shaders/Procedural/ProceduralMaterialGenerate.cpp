// The computation the generation thread runs for a procedural material against the kit.
#include <algorithm>

#include "Platform/ProceduralKit/KitRenderer.h"
#include "Runtime/Graphics/Texture/ImagePixels.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/Procedural/ProceduralCache.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// How an image input's kit format is filled: the image format, and the channels of a 16-bit
// conversion (0 for none).
struct TextureInputFormat
{
    int kitFormat;
    TextureFormat imageFormat;
    int channels16;
};

// The 16-bit formats are filled through an 8-bit image with the same channels and widened
// afterwards, which is why their image formats repeat those of the 8-bit entries.
const TextureInputFormat kTextureInputFormats[] = {
    {ProceduralKit::kPixelRGBA8, kTexFormatRGBA32, 0}, {ProceduralKit::kPixelDXT1, kTexFormatDXT1, 0},
    {ProceduralKit::kPixelRGB8, kTexFormatRGB24, 0},   {ProceduralKit::kPixelDXT3, kTexFormatDXT3, 0},
    {ProceduralKit::kPixelL8, kTexFormatAlpha8, 0},    {ProceduralKit::kPixelRGBA16, kTexFormatRGBA32, 4},
    {ProceduralKit::kPixelDXT5, kTexFormatDXT5, 0},    {ProceduralKit::kPixelRGB16, kTexFormatRGB24, 3}};

// Returns null for a format outside the table, which ApplyTextureInput reports as unsupported.
const TextureInputFormat* FindTextureInputFormat(int kitFormat)
{
    const TextureInputFormat* format = nullptr;
    for (const TextureInputFormat& candidate : kTextureInputFormats)
        if (candidate.kitFormat == kitFormat)
            format = &candidate;
    return format;
}

// The kit asks for another size or format than the input holds, or the input has no pixels yet.
bool NeedsReshape(const SubstanceTextureInput& entry, const ProceduralKit::ImageInputRecord& record)
{
    // A null buffer also covers an input whose 16-bit allocation failed earlier, so the allocation
    // is tried again on the next request.
    return entry.record.width != record.width || entry.record.height != record.height ||
           entry.record.pixelFormat != record.pixelFormat || entry.record.texture.buffer == nullptr;
}

// Makes the input's image and kit record the shape the kit asks for; false when the 16-bit
// buffer cannot be allocated.
bool ReshapeTextureInput(SubstanceTextureInput& entry, const ProceduralKit::ImageInputRecord& record,
                         const TextureInputFormat& format)
{
    entry.record = record;
    // The request's own texture record is discarded and rebuilt from the requested shape. Its
    // buffer stays null until memory is in place, so a failure below cannot leave a stale pointer
    // behind.
    entry.record.texture = ProceduralKit::TextureRecord();
    entry.record.texture.width = static_cast<uint16_t>(record.width);
    entry.record.texture.height = static_cast<uint16_t>(record.height);
    entry.record.texture.pixelFormat = record.pixelFormat;
    entry.record.texture.mipCount = record.mipCount;
    entry.image.Reinit(static_cast<int>(record.width), static_cast<int>(record.height), format.imageFormat, true);
    if (entry.buffer16 != nullptr)
        TAMSO_FREE(kMemSubstance, entry.buffer16);
    // Cleared before the new allocation, so that neither a failure nor a switch to an 8-bit format
    // leaves a freed pointer for the destructor to free again.
    entry.buffer16 = nullptr;
    if (format.channels16 == 0)
    {
        // An 8-bit format reads the image's pixels directly. The address is taken after Reinit,
        // which may have replaced the storage.
        entry.record.texture.buffer = entry.image.GetImageData();
        return true;
    }
    // Two bytes per channel: 256 by 256 with 4 channels needs 524288 bytes. The cast comes first
    // so that the product is computed in size_t.
    const size_t bytes = static_cast<size_t>(record.width) * record.height * format.channels16 * 2;
    entry.buffer16 =
        MallocWithLabel(bytes, 16, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (entry.buffer16 == nullptr)
        return false;
    entry.record.texture.buffer = entry.buffer16;
    return true;
}

// Copies the source texture into the input's image, upside down for the kit: white without a
// source, red (and logged against the material) when the source's pixels cannot be read.
void CopySourceIntoInput(SubstanceTextureInput& entry, int materialID)
{
    // Runs on the generation thread: the source cannot be destroyed until the read ends, and
    // nothing is logged before then.
    enum class SourceCopy
    {
        kNoSource,
        kCopied,
        kCompressed,
        kNotInMemory
    };
    SourceCopy copy;
    int sourceID = 0;
    {
        // The read guard lives to the end of this block, and the source pointer must not be used
        // beyond it. The outcome and the ID are kept in plain variables for the logging that
        // follows.
        const ProceduralSourceTexture::SourceRead read(entry.source);
        Texture2D* const source = read.Get();
        if (source == nullptr)
            copy = SourceCopy::kNoSource;
        else if (source->CopyToImage(entry.image, 0))
            copy = SourceCopy::kCopied;
        else
            copy = source->GetRawImageData() != nullptr ? SourceCopy::kCompressed : SourceCopy::kNotInMemory;
        sourceID = InstanceIDOf(source);
    }
    switch (copy)
    {
        case SourceCopy::kNoSource: ClearImage(entry.image, ColorRGBA32(255, 255, 255, 255), 3); break;
        case SourceCopy::kCopied: FlipImageY(entry.image); break;
        case SourceCopy::kCompressed:
        case SourceCopy::kNotInMemory:
            // Two messages are logged, the first against the material and the second against the
            // source texture, so that both can be found.
            ErrorStringWithID("Incorrect ProceduralMaterial input", materialID);
            if (copy == SourceCopy::kCompressed)
                ErrorStringWithID("ProceduralMaterial: Texture input is compressed in undecompressable format, you should "
                                  "switch it to RAW, then reimport the material",
                                  sourceID);
            else
                ErrorStringWithID("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport", sourceID);
            ClearImage(entry.image, ColorRGBA32(255, 0, 0, 255), 3);
            break;
    }
}

// Spreads each 8-bit value of the image over 16 bits into the kit's buffer.
void WidenInputTo16Bits(const SubstanceTextureInput& entry, const ProceduralKit::ImageInputRecord& record, int channels)
{
    const uint8_t* const pixels = entry.image.GetImageData();
    uint16_t* const out = static_cast<uint16_t*>(entry.buffer16);
    const size_t values = static_cast<size_t>(record.width) * record.height * channels;
    // Multiplying by 257 repeats the byte in both halves, so the full range is kept: 0 stays 0,
    // 128 becomes 32896 and 255 becomes 65535. Image values are read as one run, so rows must
    // follow each other without padding.
    for (size_t i = 0; i < values; ++i)
        out[i] = static_cast<uint16_t>(pixels[i] * 257);
}
}

// Runs one generation in two passes. The first pushes new input values and the outputs they alter,
// the second pushes hints and clears the marks. The order matters: the first pass of ApplyInputs
// collects the textures that ApplyOutputs then asks for, and the marks must last until the second
// pass has tested them.
bool ProceduralMaterial::GenerateNow(SubstanceRequest& request)
{
    if (IsBroken() || m_LinkedData == nullptr)
        return true;
    SubstanceSystem& system = GetSubstanceSystem();
    system.ApplyMemoryBudget();
    std::set<uint32_t> loaded;
    // When the cache supplies everything, the kit is not run. Otherwise loaded names the textures
    // already filled, and ApplyOutputs leaves those out.
    if (LoadProceduralTexturesFromCache(*this, loaded))
        return true;
    std::set<uint32_t> wanted;
    bool changed = false;
    ApplyInputs(0, wanted, changed);
    // A readable material asks for all its textures, whether or not an input altered them, and
    // goes on to the run below even if nothing changed.
    if (GetFlags() & kProceduralReadable)
        for (ProceduralTexture* texture : m_TexturePointers)
            wanted.insert(texture->GetPackageUID());
    ApplyOutputs(0, wanted, loaded, changed);
    ApplyInputs(1, wanted, changed);
    ApplyOutputs(1, wanted, loaded, changed);
    ProceduralKit::Handle* const handle = m_LinkedData->handle;
    if ((GetFlags() & kProceduralReadable) || changed)
    {
        if (ProceduralKit::Run(handle, 0) != ProceduralKit::kKitOK)
            ErrorStringObject("Failed to start substance computation", this);
        ProceduralKit::EndBatch(handle);
        StoreProceduralTexturesInCache(*this, request, loaded);
        return true;
    }
    // The batch is ended on this path too, because pushes may already have been made although
    // nothing is to be computed.
    ProceduralKit::EndBatch(handle);
    return false;
}

// Pass 0 sends the values of marked inputs and adds the textures they alter to wanted. Pass 1
// sends hints, sets changed and removes the marks. An input that alters no texture adds nothing to
// wanted, so it does not cause a run by itself.
void ProceduralMaterial::ApplyInputs(int pass, std::set<uint32_t>& wanted, bool& changed)
{
    ProceduralKit::Handle* const handle = m_LinkedData->handle;
    size_t k = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool isImage = input.internalType == ProceduralKit::kInputImage;
        // The slot number is taken and the counter moved before any input is skipped, so a skipped
        // input cannot shift the slots of the images after it.
        const size_t entry = k;
        if (isImage)
            ++k;
        // Size and seed are fixed in the linked data while this flag is set. SetInputValue clears
        // the flag and links again when one of them is changed.
        if ((GetFlags() & kProceduralFixedSizeAndSeed) && SubstanceIsSizeOrSeedInput(input.name))
            continue;
        const ProceduralKit::InputType type = static_cast<ProceduralKit::InputType>(input.internalType);
        if (pass == 0)
        {
            if (!(input.flags & (kInputChanged | kInputSendNext)))
                continue;
            int result = ProceduralKit::kKitOK;
            bool pushed = true;
            if (SubstanceComponentCount(input.internalType) > 0 && !SubstanceIsIntType(input.internalType))
                result = ProceduralKit::PushInputValue(handle, 0, input.internalIndex, type, input.value.scalar);
            else if (SubstanceIsIntType(input.internalType))
            {
                // Values are stored as floats, but the kit reads integers for these types, so they
                // are converted here; a stored 3.0 is sent as 3.
                int32_t values[4];
                for (int c = 0; c < 4; ++c)
                    values[c] = static_cast<int32_t>(input.value.scalar[c]);
                result = ProceduralKit::PushInputValue(handle, 0, input.internalIndex, type, values);
            }
            else if (isImage)
            {
                if (entry < m_TextureInputs.size())
                    result = ProceduralKit::PushInputValue(handle, 0, input.internalIndex, type,
                                                           &m_TextureInputs[entry]->record);
                else
                {
                    ErrorStringObject("failed to apply substance input image", this);
                    pushed = false;
                }
            }
            else
            {
                ErrorStringObject("unsupported substance input type", this);
                pushed = false;
            }
            if (pushed && result != ProceduralKit::kKitOK)
                ErrorStringObject("Failed to apply substance input", this);
            wanted.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
        }
        else
        {
            // A cached input enters here in each generation, changed or not. Inputs marked as
            // having no hint skip the push but still count as a change.
            if (input.flags & (kInputChanged | kInputCached))
            {
                if (!(input.flags & kInputNoHint) &&
                    ProceduralKit::PushInputValue(handle, ProceduralKit::kPushHint, input.internalIndex, type,
                                                  nullptr) != ProceduralKit::kKitOK)
                    ErrorStringObject("Failed to apply substance input as hint", this);
                changed = true;
                input.flags &= ~kInputChanged;
            }
            // An input that was only marked for sending gets no hint; its value went out in pass 0
            // and the mark has now done its work.
            if (input.flags & kInputSendNext)
            {
                changed = true;
                input.flags &= ~kInputSendNext;
            }
        }
    }
}

// Tells the kit which outputs to compute, leaving out those the cache has filled. Pass 1 repeats
// the list as a hint.
void ProceduralMaterial::ApplyOutputs(int pass, std::set<uint32_t>& wanted, const std::set<uint32_t>& loaded,
                                      bool& changed)
{
    SubstanceSystem& system = GetSubstanceSystem();
    if (pass == 0)
        for (ProceduralTexture* texture : m_TexturePointers)
            if (texture->GetPixelWidth() == 0)
            {
                wanted.insert(texture->GetPackageUID());
                changed = true;
            }
    // The map is rebuilt in each pass, so an output from an earlier pass or another material
    // cannot be matched to the wrong texture.
    system.ClearOutputMap();
    std::vector<uint32_t> uids;
    for (ProceduralTexture* texture : m_TexturePointers)
        if (wanted.count(texture->GetPackageUID()) != 0 && loaded.count(texture->GetPackageUID()) == 0)
        {
            // Two identifiers are in use: wanted and loaded hold package UIDs, while the kit knows
            // the outputs by their linked UIDs. Mixing them up would request or match the wrong
            // outputs.
            system.MapOutput(texture->GetLinkedUID(), texture);
            uids.push_back(texture->GetLinkedUID());
        }
    if (uids.empty())
    {
        // With nothing to compute, wanted is emptied so that pass 1 comes here as well and cancels
        // any change that ApplyInputs reported in between. GenerateNow then skips the run, unless
        // the material is readable.
        wanted.clear();
        changed = false;
        return;
    }
    const uint32_t flags = pass == 0 ? ProceduralKit::kPushUIDList : ProceduralKit::kPushUIDList | ProceduralKit::kPushHint;
    if (ProceduralKit::PushOutputs(m_LinkedData->handle, flags, uids.data(), static_cast<uint32_t>(uids.size()), 0) !=
        ProceduralKit::kKitOK)
        ErrorStringObject("Failed to apply substance texture outputs", this);
}

// Fills one image input in the size and format the kit requests, then hands back the pixels
// through the record. On an error the record is left as it came.
void ProceduralMaterial::ApplyTextureInput(uint32_t inputIndex, ProceduralKit::ImageInputRecord& record)
{
    // Counts the image inputs before the one sought, which gives the slot that ResolveReferences
    // assigned to it.
    size_t k = 0;
    const SubstanceInput* found = nullptr;
    for (const SubstanceInput& input : m_Inputs)
    {
        if (input.internalIndex == inputIndex)
        {
            found = &input;
            break;
        }
        if (input.internalType == ProceduralKit::kInputImage)
            ++k;
    }
    if (found == nullptr || k >= m_TextureInputs.size())
    {
        ErrorStringObject("Failed to push Substance texture input", this);
        return;
    }
    const TextureInputFormat* const format = FindTextureInputFormat(record.pixelFormat);
    if (format == nullptr)
    {
        ErrorStringObject("Failed to push Substance texture input : unsupported format", this);
        return;
    }
    SubstanceTextureInput& entry = *m_TextureInputs[k];
    // If the shape is unchanged the existing memory is used again, and only the pixels are copied
    // anew.
    if (NeedsReshape(entry, record) && !ReshapeTextureInput(entry, record, *format))
    {
        ErrorStringObject("Could not allocate memory for textureInput.buffer (ApplyTextureInput)", this);
        return;
    }
    CopySourceIntoInput(entry, GetInstanceID());
    // The widening must follow the copy, since it reads the finished 8-bit image, including a
    // white or red fill.
    if (format->channels16 != 0 && entry.image.GetImageData() != nullptr)
        WidenInputTo16Bits(entry, record, format->channels16);
    // Only the address is passed on. The memory still belongs to the slot, so it holds until the
    // next reshape or until the material is destroyed.
    record.texture.buffer = entry.record.texture.buffer;
}
