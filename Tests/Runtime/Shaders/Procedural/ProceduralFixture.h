/*
 * Builds archives, textures, inputs and materials from the kit's test package and generates them
 * on a recording device, so that tests can compare uploads with expected pixels. A test makes an
 * archive and textures and hands them to MakeMaterial, which connects them and resolves the
 * references; Generate then runs the computation, and UploadsOf and LastDataOf read what the
 * device recorded. The fixture keeps the materials itself, because they must be deleted before the
 * base class is torn down.
 */
#pragma once

#include <string>
#include <vector>

#include "../../../Platform/ProceduralKit/KitTestPackage.h"
#include "../../Textures/TextureCallsDevice.h"
#include "Platform/ProceduralKit/KitFaults.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

// Procedural materials of the kit's test package ("wood": "$outputsize", "$randomseed", a colour
// "tint" tinting the red output 10, and a gradient output 11) on the recording device.
class ProceduralTest : public TextureCallsTest
{
protected:
    ProceduralTest() { ProceduralKit::ClearKitFaults(); }
    ~ProceduralTest() override
    {
        // Materials go first: they wait for their computations and release their blobs.
        for (ProceduralMaterial* material : m_Materials)
            DestroyAndDeleteObject(material);
        // Kit faults are global, and a test may end with one still set; clearing them here keeps
        // it from the next test.
        ProceduralKit::ClearKitFaults();
    }

    SubstanceArchive* MakeArchive(const ProceduralKit::Package& package = TestPackage())
    {
        SubstanceArchive* const archive = Make<SubstanceArchive>();
        const std::vector<uint8_t> bytes = ProceduralKit::WritePackage(package);
        archive->SetPackageData(bytes.data(), bytes.size());
        return archive;
    }

    ProceduralTexture* MakeTexture(uint32_t packageUID, int format, const char* name = "")
    {
        ProceduralTexture* const texture = Make<ProceduralTexture>();
        // Both UIDs start equal; a test that needs them to differ changes one afterwards.
        texture->SetPackageUID(packageUID);
        texture->SetLinkedUID(packageUID);
        texture->SetFormat(format);
        texture->SetName(name);
        return texture;
    }

    static SubstanceInput Input(const char* name, int internalType, uint32_t index, uint32_t uid = 0)
    {
        SubstanceInput input;
        input.name = name;
        input.internalType = internalType;
        input.internalIndex = index;
        input.internalIdentifier = uid;
        return input;
    }

    // The test package's inputs as an importer records them, sized 2^log2 wide and high.
    static std::vector<SubstanceInput> PackageInputs(float log2Width = 3, float log2Height = 2)
    {
        std::vector<SubstanceInput> inputs;
        inputs.push_back(Input("$outputsize", ProceduralKit::kInputInt2, 0));
        // The size is given as exponents, so the defaults 3 and 2 make 8 x 4 textures.
        inputs.back().value.scalar[0] = log2Width;
        inputs.back().value.scalar[1] = log2Height;
        inputs.back().alteredTexturesUID = {10, 11, 12};
        inputs.push_back(Input("$randomseed", ProceduralKit::kInputInt1, 1));
        inputs.back().alteredTexturesUID = {10, 11, 12};
        inputs.push_back(Input("tint", ProceduralKit::kInputFloat4, 2));
        // A tint of ones leaves the red output at 255; with 0.5 in the first scalar it becomes
        // 128.
        for (float& v : inputs.back().value.scalar)
            v = 1.0f;
        inputs.back().alteredTexturesUID = {10};
        return inputs;
    }

    // A material of the archive with the textures, resolved; generation is asked separately.
    ProceduralMaterial* MakeMaterial(SubstanceArchive* archive, const std::vector<ProceduralTexture*>& textures,
                                     std::vector<SubstanceInput> inputs = PackageInputs(),
                                     ProceduralLoadingBehavior loadingBehavior = kProceduralGenerate, uint32_t flags = 0)
    {
        // Made with Produce and kept in m_Materials, so that the destructor above decides when it
        // is deleted.
        ProceduralMaterial* const material =
            static_cast<ProceduralMaterial*>(Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject,
                                                             kCreateObjectDefault));
        {
            // The capture lasts for this block, so messages logged after Reset are not swallowed.
            LogCapture quiet;
            material->Reset();
        }
        m_Materials.push_back(material);
        material->SetName("wood");
        material->SetPrototypeName("wood");
        material->SetArchivePPtr(PPtr<SubstanceArchive>(archive));
        material->SetLoadingBehavior(loadingBehavior);
        material->SetFlags(flags);
        for (ProceduralTexture* texture : textures)
        {
            // The link goes both ways: the material lists the texture and the texture points back
            // at its material.
            material->GetTexturePPtrs().push_back(PPtr<ProceduralTexture>(texture));
            texture->SetMaterialPPtr(PPtr<ProceduralMaterial>(material));
        }
        material->GetInputs() = std::move(inputs);
        // The flag is set on the inputs a test never changes as well, before the first generation
        // is asked for.
        for (SubstanceInput& input : material->GetInputs())
            input.flags |= kInputSendNext;
        // Comes last because it works on the archive, texture and input references set above.
        material->ResolveReferences(false);
        return material;
    }

    static SubstanceSystem& System() { return GetSubstanceSystem(); }

    // Generates at once, uploading on this (the main) thread.
    static void Generate(ProceduralMaterial* material)
    {
        material->RebuildTexturesImmediately();
    }

    // The uploads of one texture, in order.
    std::vector<TextureCallsDevice::Upload> UploadsOf(const ProceduralTexture* texture) const
    {
        std::vector<TextureCallsDevice::Upload> found;
        // Uploads are matched by texture ID, so the result is empty while nothing was sent for
        // this texture.
        for (const TextureCallsDevice::Upload& upload : recorder->uploads)
            if (upload.textureID == texture->GetTextureID().m_ID)
                found.push_back(upload);
        return found;
    }
    const std::vector<uint8_t>& LastDataOf(const ProceduralTexture* texture) const
    {
        // Searches backwards for the newest upload. The test decrements after comparing, so the
        // unsigned index reaches 0 without wrapping and an empty list is skipped. The uploads and
        // uploadedData lists share their indices.
        for (size_t i = recorder->uploads.size(); i-- > 0;)
            if (recorder->uploads[i].textureID == texture->GetTextureID().m_ID)
                return recorder->uploadedData[i];
        // Static, so that the returned reference stays valid after the call. A texture with no
        // upload gives empty data, so a caller has to know of one before it indexes.
        static const std::vector<uint8_t> none;
        return none;
    }

private:
    std::vector<ProceduralMaterial*> m_Materials;
};
