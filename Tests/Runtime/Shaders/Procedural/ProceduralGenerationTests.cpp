/*
 * Runs procedural materials through linking, generation and upload, and checks the pixels, the
 * number of uploads and the state each step leaves behind. A material is either linked on the
 * test's own thread with LinkSubstances, or queued in the substance system, whose thread computes
 * results that Update or a wait then uploads from the main thread. The step tests hold the inputs
 * lock to stop that thread at a known point, so what they count does not depend on timing. Other
 * tests cover kit faults, image inputs and source textures destroyed during a read.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "LogCapture.h"
#include "ProceduralFixture.h"
#include "Runtime/Graphics/Texture/PVRTCDecoder.h"
#include "Runtime/Shaders/Procedural/ProceduralSourceTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceLinking.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
using ProceduralGenerationTest = ProceduralTest;

// The four bytes of one 32-bit pixel. The data must hold at least index * 4 + 4 bytes, as nothing
// is checked here.
std::vector<uint8_t> Pixel(const std::vector<uint8_t>& data, size_t index)
{
    return std::vector<uint8_t>(data.begin() + index * 4, data.begin() + index * 4 + 4);
}

TEST_F(ProceduralGenerationTest, RawAndCompressedOutputsAreGeneratedAndUploaded)
{
    ProceduralTexture* red = MakeTexture(10, kProceduralRaw, "red");
    ProceduralTexture* gradient = MakeTexture(11, kProceduralCompressed, "gradient");
    // The exponents 8 and 7 give 256 x 128.
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {red, gradient}, PackageInputs(8, 7));
    Generate(material);
    EXPECT_FALSE(material->IsBroken());
    ASSERT_EQ(1u, UploadsOf(red).size());
    const TextureCallsDevice::Upload upload = UploadsOf(red)[0];
    EXPECT_EQ(256, upload.width);
    EXPECT_EQ(128, upload.height);
    // The levels go from 256 wide down to 1, halving eight times, which makes nine.
    EXPECT_EQ(9, upload.mipCount);
    EXPECT_EQ(kTexFormatRGBA32, upload.format);
    // The flag is 1 when the device texture is created and 0 when an existing one is filled again,
    // as the next test shows.
    EXPECT_EQ(1u, upload.flags);
    EXPECT_EQ(std::vector<uint8_t>({255, 0, 0, 255}), Pixel(LastDataOf(red), 0));
    EXPECT_TRUE(red->HasBeenGenerated());
    EXPECT_EQ(9, red->GetMipCount());

    ASSERT_EQ(1u, UploadsOf(gradient).size());
    EXPECT_EQ(kTexFormatPVRTC_RGBA4, UploadsOf(gradient)[0].format);
    std::vector<uint8_t> rgba(256 * 128 * 4);
    // Decodes the largest level, which comes first in the data. Below, (x + 64 * 256) * 4 is the
    // red byte at column x of row 64; the tolerance of 12 allows for the lossy format.
    DecodePVRTC(LastDataOf(gradient).data(), 256, 128, false, rgba.data());
    // The gradient's red rises with x; the decoder blends neighbouring blocks (wrapping at the edges).
    for (int x : {32, 128, 224})
        EXPECT_NEAR(x, rgba[(x + 64 * 256) * 4], 12) << x;
}

TEST_F(ProceduralGenerationTest, EqualResultsReuseTheDeviceTextureAndANewSizeRecreatesIt)
{
    ProceduralTexture* red = MakeTexture(10, kProceduralRaw);
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {red});
    Generate(material);
    // Halves the red channel: 255 * 0.5 comes out as 128.
    const float half[4] = {0.5f, 1, 1, 1};
    material->SetProceduralVector("tint", half);
    Generate(material);
    ASSERT_EQ(2u, UploadsOf(red).size());
    // The size and format are unchanged, so the device texture is filled again instead of being
    // created.
    EXPECT_EQ(0u, UploadsOf(red)[1].flags);
    EXPECT_EQ(128, LastDataOf(red)[0]);

    // The exponents 4 and 4 make the texture 16 x 16, which the old 8 x 4 device texture cannot
    // hold.
    const float bigger[4] = {4, 4, 0, 0};
    material->SetProceduralVector("$outputsize", bigger);
    Generate(material);
    ASSERT_EQ(3u, UploadsOf(red).size());
    EXPECT_EQ(1u, UploadsOf(red)[2].flags);
    EXPECT_EQ(16, UploadsOf(red)[2].width);
}

TEST_F(ProceduralGenerationTest, AValueSetWithoutARebuildIsComputedByALaterRebuild)
{
    ProceduralTexture* red = MakeTexture(10, kProceduralRaw);
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {red});
    Generate(material);
    const float half[4] = {0.5f, 1, 1, 1};
    material->SetProceduralVector("tint", half);
    // Setting a value makes no request by itself; it stays as a record that the next generation
    // picks up.
    EXPECT_TRUE(System().HasInputChangeRecord(material));
    // Two updates pass without any request, and the record has to survive both for the 128 below
    // to appear.
    System().Update(false);
    System().Update(false);
    Generate(material);
    EXPECT_EQ(128, LastDataOf(red)[0]);
    EXPECT_FLOAT_EQ(0.5f, material->GetProceduralFloat("tint"));
}

TEST_F(ProceduralGenerationTest, AMaterialWithAWaitingRequestGetsNoSecondOne)
{
    // Linked here, without waking the generation thread, which then leaves the requests alone.
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    LinkSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    System().QueueGeneration(material);
    // The first request is still waiting, so this one adds nothing and the count stays 1.
    System().QueueGeneration(material);
    EXPECT_EQ(1, System().CountWaitingRequests(material));
    System().ClearPendingRequests();
    EXPECT_EQ(0, System().CountWaitingRequests(material));
}

TEST_F(ProceduralGenerationTest, StoppingDropsWaitingRequests)
{
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    // Generating first leaves the material linked, so the request queued next is a plain
    // generation.
    Generate(material);
    System().QueueGeneration(material);
    System().Update(true);
    EXPECT_EQ(0, System().CountWaitingRequests(material));
}

// Materials linked here, each with a request carrying a tint, so that the generation thread
// computing one waits for the inputs lock while the test holds it.
class ProceduralStepTest : public ProceduralGenerationTest
{
protected:
    std::vector<ProceduralMaterial*> LinkedMaterials(int count)
    {
        std::vector<ProceduralMaterial*> materials;
        for (int i = 0; i < count; ++i)
            materials.push_back(MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}));
        // Links the whole list in one batch on this thread, so no link request is left for the
        // generation thread.
        LinkSubstances(materials);
        return materials;
    }

    void QueueTinted(const std::vector<ProceduralMaterial*>& materials)
    {
        SubstanceInputValue tint;
        // Red and alpha are 1, green and blue stay 0.
        tint.scalar[0] = tint.scalar[3] = 1.0f;
        for (ProceduralMaterial* material : materials)
        {
            // The value is queued before the request so that the request carries it; without an
            // input the thread would have no reason to stop at the inputs lock.
            System().QueueInputValue(material, "tint", tint);
            System().QueueGeneration(material);
        }
    }

    int Waiting(const std::vector<ProceduralMaterial*>& materials)
    {
        int waiting = 0;
        for (ProceduralMaterial* material : materials)
            waiting += System().CountWaitingRequests(material);
        return waiting;
    }

    // Wakes the thread with nothing finished yet (it stops at the lock until the step is over),
    // then waits until it has taken its 40 requests.
    void ComputeOneTurn(const std::vector<ProceduralMaterial*>& materials)
    {
        {
            Mutex::AutoLock held(GetSubstanceInputsLock().mutex);
            const size_t before = recorder->uploads.size();
            System().Update(false);
            // Nothing can be finished while the lock is held, so this Update wakes the thread
            // without uploading. A failed ASSERT leaves just this helper, and the calling test
            // goes on.
            ASSERT_EQ(before, recorder->uploads.size());
        }
        const int left = static_cast<int>(materials.size()) - SubstanceSystem::kRequestsPerStep;
        // With 45 materials this waits until 5 are left. The number of turns is bounded, so a
        // stuck thread fails the check below instead of hanging the test.
        for (int turn = 0; turn < 5000 && Waiting(materials) > left; ++turn)
            Thread::Sleep(0.001);
        ASSERT_EQ(left, Waiting(materials));
        // The last request taken is computed and queued as finished in a moment.
        Thread::Sleep(0.05);
    }
};

TEST_F(ProceduralStepTest, FinishedResultsAreUploadedFortyPerStep)
{
    const std::vector<ProceduralMaterial*> materials = LinkedMaterials(45);
    QueueTinted(materials);
    ComputeOneTurn(materials);
    const size_t before = recorder->uploads.size();
    // Forty results are ready and one step uploads all of them; the other five requests are still
    // waiting.
    System().Update(false);
    EXPECT_EQ(before + 40, recorder->uploads.size());
    for (ProceduralMaterial* material : materials)
        System().WaitForMaterial(material);
    // Waiting for the materials computes and uploads the remaining five, which makes 45.
    EXPECT_EQ(before + 45, recorder->uploads.size());
}

TEST_F(ProceduralStepTest, StoppingStillUploadsFortyAndDropsTheWaitingRequests)
{
    const std::vector<ProceduralMaterial*> materials = LinkedMaterials(45);
    QueueTinted(materials);
    ComputeOneTurn(materials);
    const size_t before = recorder->uploads.size();
    {
        // The woken thread takes at most one more request and waits at the lock meanwhile.
        Mutex::AutoLock held(GetSubstanceInputsLock().mutex);
        // Stopping still uploads the forty finished results, but empties the queue of the other
        // five requests.
        System().Update(true);
        EXPECT_EQ(before + 40, recorder->uploads.size());
        EXPECT_EQ(0, Waiting(materials));
    }
    for (ProceduralMaterial* material : materials)
        System().WaitForMaterial(material);
    // The forty, and at most the one request the thread may have taken before the queue was
    // emptied.
    EXPECT_LE(recorder->uploads.size(), before + 41);
}

TEST_F(ProceduralStepTest, AMaterialForgottenWhileItIsComputedIsNeverUploaded)
{
    const std::vector<ProceduralMaterial*> materials = LinkedMaterials(1);
    // Fetched first, as the test needs the texture after the system has forgotten its material.
    ProceduralTexture* const texture = materials[0]->GetTextures()[0];
    QueueTinted(materials);
    {
        // The lock keeps the thread inside the computation. It has to be released before
        // ForgetMaterial, which waits for that computation and would otherwise wait forever.
        Mutex::AutoLock held(GetSubstanceInputsLock().mutex);
        System().Update(false);
        for (int turn = 0; turn < 5000 && Waiting(materials) > 0; ++turn)
            Thread::Sleep(0.001);
        // A request that was taken no longer counts as waiting, although its material is still
        // being processed.
        ASSERT_EQ(0, Waiting(materials));
        EXPECT_TRUE(System().IsProcessing(materials[0])) << "it is the thread's current request";
    }
    // Forgetting waits for the computation, then drops its results.
    System().ForgetMaterial(materials[0]);
    EXPECT_FALSE(System().IsProcessing(materials[0]));
    // Would upload the results had they been left in the finished queue.
    System().Update(false);
    EXPECT_TRUE(UploadsOf(texture).empty());
}

TEST_F(ProceduralGenerationTest, LoadingBehaviourZeroLinksButGeneratesOnlyWhenAsked)
{
    ProceduralTexture* red = MakeTexture(10, kProceduralRaw);
    ProceduralMaterial* lazy = MakeMaterial(MakeArchive(), {red}, PackageInputs(), kProceduralDoNothing);
    System().QueueLinking(lazy);
    System().WaitForMaterial(lazy);
    EXPECT_TRUE(lazy->IsLinked());
    // The wait ends once the material is linked, with nothing generated.
    EXPECT_TRUE(UploadsOf(red).empty());
    Generate(lazy);
    EXPECT_EQ(1u, UploadsOf(red).size());

    ProceduralTexture* other = MakeTexture(10, kProceduralRaw);
    ProceduralMaterial* asked = MakeMaterial(MakeArchive(), {other}, PackageInputs(), kProceduralDoNothing);
    // The material is not linked yet, so the request is kept as a flag and carried out after
    // linking; a single wait then covers both.
    asked->RebuildTextures();
    EXPECT_TRUE(asked->GetFlags() & kProceduralGenerateAfterLink);
    System().WaitForMaterial(asked);
    EXPECT_EQ(1u, UploadsOf(other).size());
}

// The main thread never waits on a generation past the wait's limit.
TEST_F(ProceduralGenerationTest, AWaitGivesUpAtItsLimitAndTheMaterialStillFinishes)
{
    ProceduralTexture* red = MakeTexture(10, kProceduralRaw);
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {red});
    System().QueueLinking(material);
    // A limit of zero gives up at once and returns false, but the queued work is left in place for
    // the second wait, which uses the default limit.
    EXPECT_FALSE(System().WaitForMaterial(material, 0.0));
    EXPECT_TRUE(System().IsProcessing(material));
    EXPECT_TRUE(System().WaitForMaterial(material));
    EXPECT_FALSE(System().IsProcessing(material));
}

TEST_F(ProceduralGenerationTest, IdlenessLooksOnlyAtTheCurrentLoadBatch)
{
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    System().QueueLinking(material);
    EXPECT_FALSE(System().IsIdle());
    // The material queued above now belongs to an earlier batch, so the system counts as idle even
    // though that work may still be running.
    System().BeginLoadBatch();
    EXPECT_TRUE(System().IsIdle());
    // Lets the earlier batch finish before the test ends.
    System().WaitForMaterial(material);
}

TEST(ProceduralHardwareRecord, ProcessorsFollowTheUsageAndALevelBudgetOfOneIsSentAs128MiB)
{
    struct Case
    {
        SubstanceProcessorUsage usage;
        int processors;
        std::vector<int> enabled;
    };
    // An empty list stands for all 32 entries, not just the four processors given. Half of four
    // enables entries 0 and 1, and half of one still leaves entry 0 enabled.
    const Case cases[] = {{kSubstanceUsageOne, 4, {0}},
                          {kSubstanceUsageHalf, 4, {0, 1}},
                          {kSubstanceUsageHalf, 1, {0}},
                          {kSubstanceUsageAll, 4, {}},
                          {kSubstanceUsageAllNormalPriority, 4, {}}};
    for (const Case& c : cases)
    {
        ProceduralKit::HardwareRecord record;
        FillSubstanceProcessorFlags(record, c.usage, c.processors);
        for (int i = 0; i < 32; ++i)
        {
            const bool on = c.enabled.empty() ||
                            std::find(c.enabled.begin(), c.enabled.end(), i) != c.enabled.end();
            // An enabled entry holds 9 and a disabled one 1, so a disabled entry is not simply
            // zero.
            EXPECT_EQ(on ? 9 : 1, record.processors[i]) << c.usage << " " << c.processors << " " << i;
        }
    }
    // The budgets do not rise with the level number: 7 gives 128 MiB, 1 gives 256 MiB and 3 gives
    // 0.
    EXPECT_EQ(0x8000000u, SubstanceEffectiveBudget(7));
    EXPECT_EQ(0x10000000u, SubstanceEffectiveBudget(1));
    EXPECT_EQ(0u, SubstanceEffectiveBudget(3));
    EXPECT_EQ(1u, SubstanceCacheLevelBudget(4));
}

TEST(ProceduralThread, TheSystemSeesTheFirstFifteenCharactersOfTheThreadName)
{
    const Thread& thread = GetSubstanceSystem().GetThread();
    EXPECT_STREQ("TamsoSubstanceThread", thread.GetName());
    // Zeroed, so the comparison in the loop is valid before the first name has been read.
    char name[32] = {};
    for (int tries = 0; tries < 1000 && std::string(name) != "TamsoSubstanceT"; ++tries)
    {
        // The system keeps 16 bytes of a thread name, the ending zero included, so 15 of the 20
        // characters remain. The name is polled because the thread may not have set it yet.
        pthread_getname_np(thread.GetHandle(), name, sizeof(name));
        if (std::string(name) != "TamsoSubstanceT")
            Thread::Sleep(0.001);
    }
    EXPECT_STREQ("TamsoSubstanceT", name);
}

TEST_F(ProceduralGenerationTest, TheBlueplaceholderIsOneARGB32Pixel)
{
    ProceduralTexture* texture = MakeTexture(10, kProceduralRaw);
    texture->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_EQ(1u, UploadsOf(texture).size());
    EXPECT_EQ(kTexFormatARGB32, UploadsOf(texture)[0].format);
    EXPECT_EQ(1, UploadsOf(texture)[0].width);
    // The bytes are in the order alpha, red, green, blue, which makes this an opaque blue.
    EXPECT_EQ(std::vector<uint8_t>({0xFF, 0x00, 0x00, 0xFF}), LastDataOf(texture));
    EXPECT_EQ(kShownPlaceholder, texture->GetShownState());
}

TEST_F(ProceduralGenerationTest, TwoMaterialsOfOnePrototypeInOneBatchShareOneHandle)
{
    // Sharing needs the same archive and the same prototype name; MakeMaterial gives both
    // materials the name "wood".
    SubstanceArchive* archive = MakeArchive();
    ProceduralMaterial* a = MakeMaterial(archive, {MakeTexture(10, kProceduralRaw)});
    ProceduralMaterial* b = MakeMaterial(archive, {MakeTexture(11, kProceduralRaw)});
    LinkSubstances({a, b});
    ASSERT_TRUE(a->IsLinked());
    EXPECT_EQ(a->GetLinkedData(), b->GetLinkedData());
    EXPECT_EQ(2, a->GetLinkedData()->referenceCount);
    // Releasing one material's share lowers the count from 2 to 1, and the other must still be
    // able to generate from the handle.
    a->ReleaseLinkedData();
    EXPECT_EQ(1, b->GetLinkedData()->referenceCount);
    Generate(b);
    EXPECT_EQ(1u, UploadsOf(b->GetTextures()[0]).size());
}

TEST_F(ProceduralGenerationTest, ASharedBlobMaterialLinkedTwiceReusesTheArchivesBlob)
{
    SubstanceArchive* archive = MakeArchive();
    ProceduralMaterial* material =
        MakeMaterial(archive, {MakeTexture(10, kProceduralRaw)}, PackageInputs(), kProceduralGenerate,
                     kProceduralSharedLinkedData);
    LinkSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    EXPECT_TRUE(archive->HasLinkedData("wood"));
    // Drops the material's hold, while the archive keeps the blob for the next link.
    material->ReleaseLinkedData();
    // Taken after the first link, so an unchanged count proves that the second one did not run the
    // kit's linker.
    const uint32_t links = ProceduralKit::GetKitCallCount(ProceduralKit::kOpLink);
    LinkSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    EXPECT_EQ(links, ProceduralKit::GetKitCallCount(ProceduralKit::kOpLink));
    EXPECT_EQ(archive->GetLinkedData("wood"), material->GetLinkedData()->blob);
}

TEST_F(ProceduralGenerationTest, UsageModeFourInvertsGreen)
{
    ProceduralTexture* gradient = MakeTexture(11, kProceduralRaw);
    gradient->SetUsageMode(kTexUsageNormalmapPlain);
    // The exponents 2 and 0 give four pixels in one row, 16 bytes in the largest level.
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {gradient}, PackageInputs(2, 0));
    Generate(material);
    const std::vector<uint8_t>& data = LastDataOf(gradient);
    ASSERT_GE(data.size(), 16u);
    // The gradient runs from black to white, and just green is inverted: the first pixel's 0
    // becomes 255, and the last one's 255 becomes 0.
    EXPECT_EQ(std::vector<uint8_t>({0, 255, 0, 255}), Pixel(data, 0));
    EXPECT_EQ(std::vector<uint8_t>({255, 0, 255, 255}), Pixel(data, 3));
}

TEST_F(ProceduralGenerationTest, AnInputMatchingNoKitInputBreaksTheMaterialUnlessFixed)
{
    std::vector<SubstanceInput> inputs = PackageInputs();
    // The other tests leave these identifiers at 0 and link; giving them values makes linking
    // compare them with the kit's inputs.
    inputs[0].internalIdentifier = 1;
    inputs[1].internalIdentifier = 2;
    inputs[2].internalIdentifier = 77;
    ProceduralMaterial* broken = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}, inputs);
    {
        LogCapture log;
        LinkSubstances({broken});
        EXPECT_TRUE(log.Contains("Failed to pack substances (SubstanceInputDesc)"));
    }
    EXPECT_TRUE(broken->IsBroken());

    // Fixed at link time, size and seed are not described by the handle.
    ProceduralMaterial* fixed = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}, PackageInputs(),
                                             kProceduralGenerate, kProceduralFixedSizeAndSeed);
    LinkSubstances({fixed});
    EXPECT_FALSE(fixed->IsBroken());
    EXPECT_TRUE(fixed->IsLinked());
    // With the size and the seed left out of the handle, the tint moves from index 2 to index 0.
    EXPECT_EQ(0u, fixed->GetInputs()[2].internalIndex);
}

TEST_F(ProceduralGenerationTest, AShuffleTheKitRefusesBreaksOnlyItsMaterial)
{
    ProceduralMaterial* refused = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    ProceduralKit::SetKitFault(ProceduralKit::kOpShuffleOutputs, true);
    {
        LogCapture log;
        LinkSubstances({refused});
        EXPECT_TRUE(log.Contains("Failed to pack substance (ShuffleOutputs)")) << log.Text();
    }
    // Cleared before the second link, so that the refused material stays unlinked there because it
    // is broken and not because the kit refuses it again.
    ProceduralKit::SetKitFault(ProceduralKit::kOpShuffleOutputs, false);
    EXPECT_TRUE(refused->IsBroken());
    EXPECT_FALSE(refused->IsLinked());

    ProceduralMaterial* later = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    LinkSubstances({refused, later});
    EXPECT_TRUE(refused->IsBroken()) << "a broken material is not linked again";
    EXPECT_FALSE(refused->IsLinked());
    EXPECT_TRUE(later->IsLinked());
}

TEST_F(ProceduralGenerationTest, AFailingLinkerBreaksTheBatch)
{
    ProceduralMaterial* a = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    ProceduralMaterial* b = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    // The linker is created once for the batch, so its failure breaks both materials. The fault
    // stays set until the fixture's destructor clears it.
    ProceduralKit::SetKitFault(ProceduralKit::kOpCreateLinkerHandle, true);
    LogCapture log;
    LinkSubstances({a, b});
    EXPECT_TRUE(log.Contains("Failed to initialize substance linker"));
    EXPECT_TRUE(a->IsBroken());
    EXPECT_TRUE(b->IsBroken());
}

TEST_F(ProceduralGenerationTest, ImageInputsAreFilledFromTheirSourceWhiteOrRed)
{
    std::vector<SubstanceInput> inputs = PackageInputs();
    // The package has no such input; the tests call ApplyTextureInput directly, with 3 as the
    // input's position in the list.
    inputs.push_back(Input("picture", ProceduralKit::kInputImage, 3));
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}, inputs);

    ProceduralKit::ImageInputRecord record;
    record.width = 2;
    record.height = 2;
    record.pixelFormat = ProceduralKit::kPixelRGB16;
    // The input has no source texture yet, so the buffer is filled with white.
    material->ApplyTextureInput(3, record);
    ASSERT_NE(nullptr, record.texture.buffer);
    const uint16_t* white = static_cast<const uint16_t*>(record.texture.buffer);
    // Twelve values are 2 x 2 pixels of three channels.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(0xFFFF, white[i]);

    Texture2D* source = TextureObjectTest::MakeTexture(2, 2);
    for (int i = 0; i < 16; ++i)
        source->GetRawImageData()[i] = static_cast<uint8_t>(i);
    // The input has to be of the texture type before a source is given to it.
    material->GetInputs()[3].type = kProceduralPropertyTexture;
    material->SetProceduralTexture("picture", source);
    material->ApplyTextureInput(3, record);
    const uint16_t* copied = static_cast<const uint16_t*>(record.texture.buffer);
    // The image is flipped: the kit's first row is the texture's top row (pixels 2 and 3).
    EXPECT_EQ(8 * 257, copied[0]);
    EXPECT_EQ(9 * 257, copied[1]);
    EXPECT_EQ(10 * 257, copied[2]);

    // A texture object without an image: the input is filled with red, and a message is logged,
    // instead of the white used when there is no source.
    Texture2D* empty = Make<Texture2D>();
    material->SetProceduralTexture("picture", empty);
    LogCapture log;
    material->ApplyTextureInput(3, record);
    EXPECT_TRUE(log.Contains("Incorrect ProceduralMaterial input"));
    const uint16_t* red = static_cast<const uint16_t*>(record.texture.buffer);
    EXPECT_EQ(0xFFFF, red[0]);
    EXPECT_EQ(0, red[1]);
    EXPECT_EQ(0, red[2]);

    // Matches no format the input can be filled in, so the request ends in a message.
    record.pixelFormat = 99;
    LogCapture unsupported;
    material->ApplyTextureInput(3, record);
    EXPECT_TRUE(unsupported.Contains("Failed to push Substance texture input : unsupported format"));
}

// The material follows its source texture by instance: once the texture is destroyed the input
// reads as having no source, white, and no pixels of the freed texture are copied.
TEST_F(ProceduralGenerationTest, ADestroyedSourceTextureLeavesTheImageInputWhite)
{
    std::vector<SubstanceInput> inputs = PackageInputs();
    inputs.push_back(Input("picture", ProceduralKit::kInputImage, 3));
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}, inputs);
    material->GetInputs()[3].type = kProceduralPropertyTexture;
    // Made here, not kept by the fixture: the test destroys it.
    Texture2D* source = static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    source->Reset();
    ASSERT_TRUE(source->AllocateImage(2, 2, kTexFormatRGBA32, 0, 1));
    for (int i = 0; i < 16; ++i)
        source->GetRawImageData()[i] = static_cast<uint8_t>(i);
    material->SetProceduralTexture("picture", source);

    ProceduralKit::ImageInputRecord record;
    record.width = 2;
    record.height = 2;
    record.pixelFormat = ProceduralKit::kPixelRGB16;
    material->ApplyTextureInput(3, record);
    // Shows that the source was really in use before it is destroyed; otherwise the white below
    // would prove nothing.
    EXPECT_EQ(8 * 257, static_cast<const uint16_t*>(record.texture.buffer)[0]) << "the source is copied";

    DestroyAndDeleteObject(source);
    // The material was not told of the destruction, yet the same call must now find no source.
    material->ApplyTextureInput(3, record);
    const uint16_t* white = static_cast<const uint16_t*>(record.texture.buffer);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(0xFFFF, white[i]) << i;
}

// A 2 x 2 RGBA32 texture whose bytes count 0 to 15, made here so that a test may destroy it.
Texture2D* MakeCountingSource()
{
    // The fixture does not keep this texture, so the caller has to destroy it.
    Texture2D* source = static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    source->Reset();
    // An EXPECT, because ASSERT can be used only in functions that return void.
    EXPECT_TRUE(source->AllocateImage(2, 2, kTexFormatRGBA32, 0, 1));
    for (int i = 0; i < 16; ++i)
        source->GetRawImageData()[i] = static_cast<uint8_t>(i);
    return source;
}

// The generation thread's read holds the texture back: a destruction that comes during the
// read is finished only after it, and the input has no source from then on.
TEST_F(ProceduralGenerationTest, ASourceDestructionDuringAReadWaitsForItsEnd)
{
    Texture2D* texture = MakeCountingSource();
    ProceduralSourceTexture source;
    source.Set(texture);
    std::atomic<bool> reading{false};
    std::atomic<bool> readDone{false};
    std::vector<uint8_t> copied;
    std::thread reader([&] {
        // Holds the texture for as long as this object lives, which is until the end of the
        // lambda.
        const ProceduralSourceTexture::SourceRead read(source);
        // Set once the hold is in place, so the destruction below is sure to start during the
        // read.
        reading = true;
        // Room for the destruction to reach the texture, were it not held back.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (read.Get() != nullptr)
            copied.assign(read.Get()->GetRawImageData(), read.Get()->GetRawImageData() + 16);
        // Set while the hold still exists, as read is destroyed after this statement. A
        // destruction that waits for the hold therefore finds it true.
        readDone = true;
    });
    while (!reading)
        std::this_thread::yield();
    // Blocks until the reader lets go of the texture.
    DestroyAndDeleteObject(texture);
    EXPECT_TRUE(readDone) << "the texture was destroyed during the read";
    // The copied bytes are not atomic, so they are looked at only after the thread has ended.
    reader.join();
    ASSERT_EQ(copied.size(), 16u);
    EXPECT_EQ(copied[15], 15);
    EXPECT_EQ(ProceduralSourceTexture::SourceRead(source).Get(), nullptr);

    // Inputs following a live texture leave it when they are cleared or forgotten.
    Texture2D* kept = MakeCountingSource();
    {
        ProceduralSourceTexture first;
        ProceduralSourceTexture second;
        first.Set(kept);
        second.Set(kept);
        // Clears one follower; the other one of the same texture must keep it.
        first.Set(nullptr);
        EXPECT_EQ(ProceduralSourceTexture::SourceRead(first).Get(), nullptr);
        EXPECT_EQ(ProceduralSourceTexture::SourceRead(second).Get(), kept);
    }
    // The second input still followed the texture when it went out of scope, so the destruction
    // must not reach back to it.
    DestroyAndDeleteObject(kept);
}

// A generation reading its image input over and over while the texture is destroyed sees the
// source's pixels, then white, and never the freed texture (the sanitized build checks the reads).
TEST_F(ProceduralGenerationTest, ASourceDestroyedWhileTheGenerationReadsItIsNeverReadFreed)
{
    std::vector<SubstanceInput> inputs = PackageInputs();
    inputs.push_back(Input("picture", ProceduralKit::kInputImage, 3));
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}, inputs);
    material->GetInputs()[3].type = kProceduralPropertyTexture;
    Texture2D* source = MakeCountingSource();
    material->SetProceduralTexture("picture", source);

    // The reads go on until some come after the destruction (bounded, should the destruction
    // never come).
    constexpr int kReadsBefore = 100;
    constexpr int kReadsAfter = 20;
    constexpr int kMostReads = 1000000;
    std::atomic<int> reads{0};
    std::atomic<bool> destroyed{false};
    std::vector<uint16_t> firstValues;
    std::thread generation([&] {
        int after = 0;
        for (int i = 0; i < kMostReads && after < kReadsAfter; ++i)
        {
            // Looked at before the read begins, so the reads counted here start wholly after the
            // destruction.
            if (destroyed)
                ++after;
            ProceduralKit::ImageInputRecord record;
            record.width = 2;
            record.height = 2;
            record.pixelFormat = ProceduralKit::kPixelRGB16;
            material->ApplyTextureInput(3, record);
            firstValues.push_back(static_cast<const uint16_t*>(record.texture.buffer)[0]);
            // Counted after the value is stored, so by the time the main thread sees 100 there are
            // 100 finished reads of the living texture.
            ++reads;
        }
    });
    while (reads < kReadsBefore)
        std::this_thread::yield();
    DestroyAndDeleteObject(source);
    // Set once the destruction has returned; set any earlier, a read counted as coming after it
    // could still find the source.
    destroyed = true;
    generation.join();
    ASSERT_GE(firstValues.size(), static_cast<size_t>(kReadsBefore + kReadsAfter));
    EXPECT_EQ(firstValues.front(), 8 * 257);
    EXPECT_EQ(firstValues.back(), 0xFFFF);
    // Splits the values at the first white one. Source values must fill the part before it and
    // white the part after, so the input changes once and never returns. Without any white the
    // second part would be empty and pass, which is why the last value is checked on its own.
    const auto copied = std::find(firstValues.begin(), firstValues.end(), 0xFFFF);
    EXPECT_TRUE(std::all_of(firstValues.begin(), copied, [](uint16_t v) { return v == 8 * 257; }));
    EXPECT_TRUE(std::all_of(copied, firstValues.end(), [](uint16_t v) { return v == 0xFFFF; }));
}
}

namespace
{
TEST_F(ProceduralGenerationTest, AReadableRawTextureKeepsACopyForGetPixels32)
{
    ProceduralTexture* red = MakeTexture(10, kProceduralRaw);
    ProceduralTexture* compressed = MakeTexture(11, kProceduralCompressed);
    ProceduralMaterial* material =
        MakeMaterial(MakeArchive(), {red, compressed}, PackageInputs(), kProceduralGenerate, kProceduralReadable);
    ColorRGBA32 pixels[4] = {};
    {
        LogCapture log;
        // Nothing has been generated, so there is no copy to read: the call stays silent and
        // leaves the pixels as they were.
        red->GetPixels32(0, 0, 2, 2, pixels);
        EXPECT_EQ("", log.Text());
        EXPECT_EQ(0, pixels[0].r);
    }
    Generate(material);
    // The texture is 8 x 4, so of the four columns asked for from 6 on, just 6 and 7 exist.
    red->GetPixels32(6, 2, 4, 1, pixels);
    EXPECT_EQ(255, pixels[0].r);
    EXPECT_EQ(0, pixels[0].g);
    EXPECT_EQ(255, pixels[1].a);
    EXPECT_EQ(0, pixels[2].a);  // past the copy's edge: clipped
    LogCapture log;
    // A compressed texture offers no pixels to read, even in a readable material, and says so in
    // the log.
    compressed->GetPixels32(0, 0, 1, 1, pixels);
    EXPECT_TRUE(log.Contains("Substance wood should be set to RAW in order to use GetPixels32"));
}

TEST_F(ProceduralGenerationTest, ChangingAFixedOutputSizeRelinksTheMaterialAlone)
{
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}, PackageInputs(),
                                                kProceduralGenerate, kProceduralFixedSizeAndSeed);
    LinkSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    // While the size is fixed the handle does not describe this input, which is marked by the
    // largest index.
    EXPECT_EQ(uint32_t(-1), material->GetInputs()[0].internalIndex);
    SubstanceInputValue size;
    size.scalar[0] = 2;
    size.scalar[1] = 2;
    // A fixed size cannot be sent as an input, so this clears the flag and links the material
    // again before returning; the size then gets index 0.
    material->SetInputValue("$outputsize", size);
    EXPECT_FALSE(material->GetFlags() & kProceduralFixedSizeAndSeed);
    ASSERT_TRUE(material->IsLinked());
    EXPECT_EQ(0u, material->GetInputs()[0].internalIndex);
    Generate(material);
    // The exponent 2 gives a width of 4. The last upload is taken, as it is the one made with the
    // new size.
    EXPECT_EQ(4, UploadsOf(material->GetTextures()[0]).back().width);
}
}
