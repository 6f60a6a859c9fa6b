/*
 * Links a batch of materials into one binary that a single kit handle can compute. LinkSubstances
 * sets up a linker, PrepareMaterial pushes each package and shapes its outputs, and LinkPrepared
 * selects those outputs, links, opens the handle and attaches a reference-counted record to each
 * material that passes. The linker reports changed UIDs through a callback, which finds the
 * material concerned through one shared slot, so passes must not overlap. A failure in one
 * material breaks that material, while a failure of the common link or handle breaks the whole
 * list.
 */
#include "Runtime/Shaders/Procedural/SubstanceLinking.h"

#include <cstring>

#include "Platform/ProceduralKit/KitLinker.h"
#include "Platform/ProceduralKit/KitRenderer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Utilities/Log.h"

namespace
{
using namespace ProceduralKit;

// A broken material is skipped by later passes, and the generation system takes no more linking,
// generation or input values for it.
void MarkBroken(ProceduralMaterial* material)
{
    material->AddFlags(kProceduralBroken);
}

// ARGB32 has no case of its own and ends as kPixelRGBA8; ShuffleProceduralTextures makes up for
// the different order by moving the channels.
uint32_t OutputFormatOf(int uploadFormat)
{
    switch (uploadFormat)
    {
        case kTexFormatDXT5: return kPixelDXT5;
        case kTexFormatPVRTC_RGBA4: return kPixelPVRTC4;
        case kTexFormatETC_RGB4: return kPixelETC1;
        default: return kPixelRGBA8;
    }
}

// Records a UID that the linker changed. The match is made on the package's own UID and the new
// one is stored beside it: for an output renamed from 10 to 57, the texture keeps package UID 10
// and gets linked UID 57.
void OnSubstanceUIDChanged(UIDChangeKind kind, uint32_t oldUID, uint32_t newUID)
{
    // The slot is filled while materials are prepared and null during the final link, when a
    // report is ignored.
    ProceduralMaterial* const material = GetSubstanceInputsLock().materialBeingLinked;
    if (material == nullptr)
        return;
    if (kind == kUIDChangeOutput)
    {
        for (ProceduralTexture* texture : material->GetTextures())
            if (texture->GetPackageUID() == oldUID)
            {
                texture->SetLinkedUID(newUID);
                return;
            }
    }
    else if (kind == kUIDChangeInput)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == oldUID)
            {
                input.linkedIdentifier = newUID;
                return;
            }
    }
}

// Links the package alone to learn the UIDs of the inputs at their indices.
bool LearnInputIdentifiers(ProceduralMaterial& material, SubstanceArchive& archive)
{
    // This link has a context of its own without the UID callback, so it leaves the linked UIDs of
    // textures and inputs alone.
    LinkerContext* context = nullptr;
    LinkerHandle* linker = nullptr;
    const void* blob = nullptr;
    size_t size = 0;
    Handle* handle = nullptr;
    // Each step runs only if the one before succeeded. The pointers start as null, so the clean-up
    // below can tell how far it got.
    bool ok = CreateLinkerContext(&context, kLinkerVersion, kLinkerTarget) == kKitOK &&
              CreateLinkerHandle(&linker, context) == kKitOK &&
              LinkerPushAssemblyMemory(linker, archive.GetPackageData(), archive.GetPackageSize()) == kKitOK &&
              LinkerLink(linker, &blob, &size) == kKitOK;
    if (ok && HandleInit(&handle, GetSubstanceSystem().GetRendererContext(), blob, size, nullptr) == kKitOK)
        for (SubstanceInput& input : material.GetInputs())
        {
            InputDescription description;
            // The index saved in the input is the key here, and the UID found under it becomes the
            // identifier that later passes match on.
            if (DescribeInput(handle, input.internalIndex, &description) == kKitOK)
                input.internalIdentifier = description.uid;
        }
    // The handle was opened on the linker's blob, so it is released before the linker, and the
    // linker before its context.
    if (handle != nullptr)
        ReleaseHandle(handle);
    if (linker != nullptr)
        ReleaseLinkerHandle(linker);
    if (context != nullptr)
        ReleaseLinkerContext(context);
    if (!ok)
        ErrorStringObject("Failed to initialize substance linker", &material);
    return ok;
}

// Step 2 of a pass for one material: false when it failed (it is then broken).
bool PrepareMaterial(LinkerHandle* linker, ProceduralMaterial& material)
{
    SubstanceArchive* const archive = material.GetArchive();
    if (archive == nullptr)
        return false;
    // The slot must be set before the package is pushed, or the callback could not tell whose UIDs
    // are changing.
    GetSubstanceInputsLock().materialBeingLinked = &material;
    // Every linked UID starts as the package UID and stays so unless the callback changes it.
    // Doing this after the push would wipe out the changes just reported.
    for (ProceduralTexture* texture : material.GetTextures())
        texture->SetLinkedUID(texture->GetPackageUID());
    std::vector<SubstanceInput>& inputs = material.GetInputs();
    // LearnInputIdentifiers goes through all the inputs in one go, so the first one stands for the
    // rest: 0 means they are still to be learned, and a later pass that finds another value skips
    // the extra link.
    if (!inputs.empty() && inputs.front().internalIdentifier == 0 && !LearnInputIdentifiers(material, *archive))
        return false;
    // This has to follow the learning step, which may only now have filled in the identifiers.
    for (SubstanceInput& input : inputs)
        input.linkedIdentifier = input.internalIdentifier;
    const std::string& prototype = material.GetPrototypeName();
    if (!(archive->IsPushed() && archive->GetPushedPrototypes().count(prototype) != 0))
    {
        // One package is pushed once per pass, whichever of its prototypes asks first.
        if (!archive->IsPushed() &&
            LinkerPushAssemblyMemory(linker, archive->GetPackageData(), archive->GetPackageSize()) != kKitOK)
        {
            ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", &material);
            return false;
        }
        // The mark lasts for the pass. With two materials of one archive under prototypes P and Q,
        // the first pushes the package and the second finds the mark and only adds Q to the set.
        archive->SetPushed(true);
    }
    archive->GetPushedPrototypes().insert(prototype);
    // The shuffles refer to outputs of the package by UID, so the package has to be in the linker
    // by now.
    if (!ShuffleProceduralTextures(linker, material))
    {
        ErrorStringObject("Failed to pack substance (ShuffleOutputs)", &material);
        return false;
    }
    if (material.GetFlags() & kProceduralFixedSizeAndSeed)
        for (const SubstanceInput& input : inputs)
            if (SubstanceIsSizeOrSeedInput(input.name))
            {
                // The linker takes whole numbers while the values are kept as floats, so each is
                // cut to its integer part: 10.0 becomes 10.
                const int32_t values[4] = {static_cast<int32_t>(input.value.scalar[0]),
                                           static_cast<int32_t>(input.value.scalar[1]),
                                           static_cast<int32_t>(input.value.scalar[2]),
                                           static_cast<int32_t>(input.value.scalar[3])};
                if (LinkerSetConstantInput(linker, input.linkedIdentifier, values) != kKitOK)
                    break;
            }
    return true;
}

// Step 7: finds each input's index in the linked handle; false when one is missing.
bool FindInputIndices(ProceduralMaterial& material, Handle* handle)
{
    bool ok = true;
    for (SubstanceInput& input : material.GetInputs())
    {
        // The largest uint32_t stands for "not found" and is replaced once a description carries
        // the linked UID.
        input.internalIndex = static_cast<uint32_t>(-1);
        InputDescription description;
        // The kit is asked for index after index until it refuses one, which marks the end of its
        // inputs. If the linked UID belongs to the third input, the index becomes 2.
        for (uint32_t index = 0; DescribeInput(handle, index, &description) == kKitOK; ++index)
            if (description.uid == input.linkedIdentifier)
            {
                input.internalIndex = index;
                break;
            }
        // Size and seed inputs of a material with the fixed flag were given to the linker as
        // constants in PrepareMaterial, so their absence from the handle is no failure.
        if (input.internalIndex == static_cast<uint32_t>(-1) &&
            !((material.GetFlags() & kProceduralFixedSizeAndSeed) && SubstanceIsSizeOrSeedInput(input.name)))
            ok = false;
    }
    return ok;
}

// The linker's blob is needed beyond the end of the pass, when LinkSubstances releases the linker,
// hence a copy on a 32-byte boundary. Null means out of memory, and the caller then breaks the
// list.
void* CopyBlob(const void* blob, size_t size)
{
    void* const copy =
        MallocWithLabel(size, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (copy != nullptr)
        std::memcpy(copy, blob, size);
    return copy;
}

void BreakAll(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        MarkBroken(material);
}

// Steps 3 to 8 over the materials that were prepared.
void LinkPrepared(LinkerHandle* linker, std::vector<ProceduralMaterial*>& listed)
{
    // The selection is emptied first, so that the link holds the outputs chosen below and not
    // whatever was selected after the push.
    if (LinkerSelectOutputs(linker, kSelectClear, 0) != kKitOK)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        BreakAll(listed);
        return;
    }
    // Walking backwards keeps the erase harmless: if entry 1 of 3 is dropped, entry 2 moves into
    // its place but has been handled already, and the next index is 0.
    for (size_t i = listed.size(); i-- > 0;)
    {
        ProceduralMaterial* const material = listed[i];
        // Outputs are selected by the UID that ShuffleProceduralTextures saved before it asked for
        // the new layout.
        for (ProceduralTexture* texture : material->GetTextures())
            if (LinkerSelectOutputs(linker, kSelectSelect, texture->GetUIDBeforeShuffle()) != kKitOK)
            {
                ErrorStringObject("Failed to pack substance (Substance_Linker_Select_Select)", material);
                MarkBroken(material);
                listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    if (listed.empty())
        return;
    SubstanceLinkedData* const linked = TAMSO_NEW(SubstanceLinkedData, kMemSubstance)();
    bool privateCopy = true;
    const void* blob = nullptr;
    size_t size = 0;
    ProceduralMaterial* const first = listed.front();
    SubstanceArchive* const archive = first->GetArchive();
    // A blob kept in the archive serves one prototype alone, so it is used only when a single
    // material is left in the list. A hit skips the link altogether, and the archive goes on
    // owning the blob.
    if (listed.size() == 1 && (first->GetFlags() & kProceduralSharedLinkedData) &&
        archive->HasLinkedData(first->GetPrototypeName()))
    {
        linked->blob = const_cast<void*>(archive->GetLinkedData(first->GetPrototypeName(), &size));
        privateCopy = false;
    }
    else
    {
        // All listed materials share this one link, so its failure cannot be put down to one of
        // them and breaks them all.
        if (LinkerLink(linker, &blob, &size) != kKitOK)
        {
            ErrorStringObject("Failed to pack substances (substanceLinkerHandleLink)", first);
            BreakAll(listed);
            TAMSO_DELETE(linked, kMemSubstance);
            return;
        }
        if (listed.size() == 1 && (first->GetFlags() & kProceduralSharedLinkedData))
        {
            if (archive->SaveLinkedData(first->GetPrototypeName(), blob, size))
            {
                // The record points to the archive's copy and not to the linker's blob, which does
                // not outlast the pass.
                linked->blob = const_cast<void*>(archive->GetLinkedData(first->GetPrototypeName(), &size));
                privateCopy = false;
            }
            else
                WarningString(std::string("Failed to save SBSBIN data for material ") + first->GetName());
        }
        // Reached with the flag still set for a list of several materials, for one without the
        // shared flag, or when the archive could not keep the blob.
        if (privateCopy)
        {
            linked->blob = CopyBlob(blob, size);
            if (linked->blob == nullptr)
            {
                ErrorString("Could not allocate memory for Substance linked data");
                BreakAll(listed);
                TAMSO_DELETE(linked, kMemSubstance);
                return;
            }
        }
    }
    // Tells whoever drops the last reference whether the blob is to be freed with the record or
    // belongs to the archive.
    linked->ownsBlob = privateCopy;
    // The handle is opened on the blob kept in the record, so that memory must stay in place for
    // as long as the handle does.
    if (HandleInit(&linked->handle, GetSubstanceSystem().GetRendererContext(), linked->blob, size, nullptr) != kKitOK)
    {
        ErrorString("Failed to pack substances (substanceHandleInit)");
        BreakAll(listed);
        if (privateCopy)
            TAMSO_FREE(kMemSubstance, linked->blob);
        TAMSO_DELETE(linked, kMemSubstance);
        return;
    }
    for (ProceduralMaterial* material : listed)
    {
        // A material with a missing input takes no reference, while the others can still use the
        // handle.
        if (!material->GetInputs().empty() && !FindInputIndices(*material, linked->handle))
        {
            ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", material);
            MarkBroken(material);
            continue;
        }
        material->AttachLinkedData(linked);
        // One reference for each attached material. With three listed and one broken above, the
        // count ends at 2.
        ++linked->referenceCount;
    }
    // Without a reference no material would ever release the record, so it goes here: the handle
    // first, then the blob it was opened on, if the blob is private.
    if (linked->referenceCount == 0)
    {
        ReleaseHandle(linked->handle);
        if (privateCopy)
            TAMSO_FREE(kMemSubstance, linked->blob);
        TAMSO_DELETE(linked, kMemSubstance);
    }
}
} // namespace

// Builds a record for each texture that names, for every target channel, the source output, the
// source channel and a pair of levels. The linker answers with a new output UID, which becomes the
// texture's linked UID. The package must have been pushed before.
bool ShuffleProceduralTextures(LinkerHandle* linker, ProceduralMaterial& material)
{
    const std::vector<ProceduralTexture*>& textures = material.GetTextures();
    for (ProceduralTexture* texture : textures)
    {
        // Kept because the linked UID is overwritten below, while LinkPrepared still selects the
        // output by its old UID.
        texture->SetUIDBeforeShuffle(texture->GetLinkedUID());
        texture->SetStateFlags(texture->GetStateFlags() & ~kTextureAlteredByInput);
        const uint32_t u = texture->GetLinkedUID();
        ShuffleRecord record;
        ProceduralTexture* alphaSource = nullptr;
        switch (texture->GetUsageMode())
        {
            case kTexUsageNormalmapDXT5nm:
                // In the DXT5nm layout x goes to alpha and y to the colour channels: source
                // channel 1 fills the first three and channel 0 the fourth. The levels 1 to 0 turn
                // y round, and useLevels makes them count.
                for (int c = 0; c < 3; ++c)
                    record.channels[c] = {u, 1, 1.0f, 0.0f};
                record.channels[3] = {u, 0, 0.0f, 1.0f};
                record.useLevels = 1;
                break;
            case kTexUsageNormalmapPlain:
                record.channels[0] = {u, 0, 0.0f, 1.0f};
                // Only green has its levels reversed; the other three channels pass through with 0
                // to 1.
                record.channels[1] = {u, 1, 1.0f, 0.0f};
                record.channels[2] = {u, 2, 0.0f, 1.0f};
                record.channels[3] = {u, 3, 0.0f, 1.0f};
                record.useLevels = 1;
                break;
            default:
            {
                for (uint32_t c = 0; c < 3; ++c)
                    record.channels[c] = {u, c, 0.0f, 1.0f};
                // A specular output fills alpha from its first channel, other outputs from their
                // own fourth channel.
                record.channels[3] = {u, texture->GetOutputType() == kProceduralOutputSpecular ? 0u : 3u, 0.0f, 1.0f};
                // A texture may take its alpha from a sibling of the same material: the first one
                // with the wanted output type provides its first channel. If none matches, the
                // alpha chosen above stays.
                if (texture->GetAlphaSource() != 0)
                    for (ProceduralTexture* sibling : textures)
                        if (sibling->GetOutputType() == texture->GetAlphaSource())
                        {
                            alphaSource = sibling;
                            record.channels[3] = {sibling->GetLinkedUID(), 0, 0.0f, 1.0f};
                            break;
                        }
                record.useLevels = 0;
                break;
            }
        }
        if (texture->GetUploadFormat() == kTexFormatARGB32)
        {
            // ARGB32 takes alpha first, then red, green and blue.
            const ShuffleChannel alpha = record.channels[3];
            // The channels move up from the top, so none is overwritten before it has been copied:
            // R, G, B, A becomes A, R, G, B.
            record.channels[3] = record.channels[2];
            record.channels[2] = record.channels[1];
            record.channels[1] = record.channels[0];
            record.channels[0] = alpha;
        }
        uint32_t newUID = 0;
        if (LinkerShuffleOutputs(linker, &newUID, OutputFormatOf(texture->GetUploadFormat()), 0, 2, &record) != kKitOK)
            return false;
        texture->SetLinkedUID(newUID);
        for (SubstanceInput& input : material.GetInputs())
        {
            if (input.alteredTexturesUID.count(texture->GetPackageUID()) != 0)
                texture->SetStateFlags(texture->GetStateFlags() | kTextureAlteredByInput);
            // The texture now depends on its sibling's inputs as well. If an input alters package
            // UID 9, and 9 provides the alpha of texture 5, the input's set grows from {9} to {5,
            // 9}.
            if (alphaSource != nullptr && input.alteredTexturesUID.count(alphaSource->GetPackageUID()) != 0)
            {
                input.alteredTexturesUID.insert(texture->GetPackageUID());
                texture->SetStateFlags(texture->GetStateFlags() | kTextureAlteredByInput);
            }
        }
    }
    return true;
}

// Passes must not overlap, since the slot for the material being linked and the push marks of the
// archives are shared; SubstanceSystem holds its linking mutex around the call.
void LinkSubstances(const std::vector<ProceduralMaterial*>& batch)
{
    if (batch.empty())
        return;
    LinkerContext* context = nullptr;
    LinkerHandle* linker = nullptr;
    if (CreateLinkerContext(&context, kLinkerVersion, kLinkerTarget) != kKitOK ||
        SetLinkerCallback(context, kCallbackUIDChanged, &OnSubstanceUIDChanged) != kKitOK ||
        CreateLinkerHandle(&linker, context) != kKitOK)
    {
        ErrorString("Failed to initialize substance linker");
        BreakAll(batch);
        if (context != nullptr)
            ReleaseLinkerContext(context);
        return;
    }
    std::vector<ProceduralMaterial*> listed;
    for (ProceduralMaterial* material : batch)
    {
        if (material->IsBroken())
            continue;
        if (PrepareMaterial(linker, *material))
            listed.push_back(material);
        else
            MarkBroken(material);
    }
    // Preparation is over, so the slot must not go on naming the last material.
    GetSubstanceInputsLock().materialBeingLinked = nullptr;
    if (!listed.empty())
        LinkPrepared(linker, listed);
    // The marks describe this linker, which is about to go. They are cleared for the whole batch,
    // failed materials included, or the next pass would take a package as pushed and leave it out.
    for (ProceduralMaterial* material : batch)
        if (SubstanceArchive* archive = material->GetArchive())
        {
            archive->SetPushed(false);
            archive->GetPushedPrototypes().clear();
        }
    ReleaseLinkerHandle(linker);
    ReleaseLinkerContext(context);
}
