/*
 * Runs GoogleTest cases on procedural materials, their generated textures, the archives behind
 * them and the preset text format. Objects come mainly from the shared fixture, and the
 * serialization cases write one object to bytes and read them into a second one that starts out
 * different, so that a matching value has to come from the read. Other cases change inputs through
 * setters or preset text and then read back what was stored, which may be a clamped, rounded or
 * unchanged value. Refused input is checked by what it leaves behind as well as by a return value
 * or a log message.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ProceduralFixture.h"
#include "Runtime/Shaders/Procedural/ProceduralPreset.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
using ProceduralMaterialTest = ProceduralTest;

TEST_F(ProceduralMaterialTest, ReadingClearsFlagBitOneMarksEveryInputToBeSentAndNamesThePrototype)
{
    SubstanceArchive* archive = MakeArchive();
    ProceduralMaterial* material = MakeMaterial(archive, {MakeTexture(10, kProceduralRaw)});
    // Cleared before writing, so the "wood" expected after the read cannot come from a stored
    // prototype name.
    material->SetPrototypeName("");
    material->SetFlags(kProceduralClearedOnRead | kProceduralReadable);
    // The cached bit must be gone after the read and the send-next bit set in its place, while the
    // range bit survives. A reader that merely copied the flags, or overwrote them all, would fail
    // the check below.
    material->GetInputs()[1].flags = kInputCached | kInputHasRange;
    SubstanceHash hash;
    // Different values at indices 0 and 15 catch a hash that is cut short or read back in another
    // order.
    hash.bytes[0] = 12;
    hash.bytes[15] = 7;
    material->SetHash(hash);
    const std::vector<uint8_t> bytes = WriteObject(*material);

    // Starts with no textures, so the single texture pointer counted at the end has to come from
    // the bytes.
    ProceduralMaterial* read = MakeMaterial(archive, {});
    ReadObject(*read, bytes);
    EXPECT_EQ(kProceduralReadable, read->GetFlags());
    EXPECT_EQ("wood", read->GetPrototypeName());
    EXPECT_EQ(uint32_t(kInputSendNext | kInputHasRange), read->GetInputs()[1].flags);
    EXPECT_EQ(12, read->GetHash().bytes[0]);
    EXPECT_EQ(7, read->GetHash().bytes[15]);
    EXPECT_EQ(3u, read->GetInputs().size());
    EXPECT_EQ(std::set<uint32_t>({10}), read->GetInputs()[2].alteredTexturesUID);
    EXPECT_EQ(1u, read->GetTexturePPtrs().size());
}

TEST_F(ProceduralMaterialTest, InputValuesAreClampedAndRoundedByTheirKind)
{
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    SubstanceInput ranged = Input("count", ProceduralKit::kInputInt1, 0);
    ranged.flags = kInputHasRange;
    ranged.minimum = 0.0f;
    ranged.maximum = 5.0f;
    // Same name and type as the ranged input but without the range flag, so rounding shows on its
    // own, with no clamp to hide it.
    SubstanceInput unranged = Input("count", ProceduralKit::kInputInt1, 0);
    SubstanceInput rangedFloat = Input("f", ProceduralKit::kInputFloat1, 0);
    rangedFloat.flags = kInputHasRange;
    rangedFloat.maximum = 1.0f;
    SubstanceInput enumeration = Input("e", ProceduralKit::kInputInt1, 0);
    // Set separately from the value type: the input still holds an integer, but only the listed
    // values 3 and 9 are acceptable.
    enumeration.type = kProceduralPropertyEnum;
    enumeration.enumValues = {{3, "three"}, {9, "nine"}};
    struct Case
    {
        const SubstanceInput* input;
        float given;
        float stored;
    };
    // Integers are rounded by adding a half and dropping the fraction toward zero: 7.6 gives 8.1
    // and then 8, but -1.7 gives -1.2 and then -1, not -2. With the range 0 to 5 the same inputs
    // end at 5 and 0. Floats are clamped but not rounded, so 0.25 stays. The enumeration moves 4
    // to its listed value 3 and keeps 9.
    const Case cases[] = {{&ranged, 7.6f, 5.0f},   {&unranged, 7.6f, 8.0f},   {&unranged, -1.7f, -1.0f},
                          {&ranged, -1.7f, 0.0f},  {&rangedFloat, 1.5f, 1.0f}, {&rangedFloat, 0.25f, 0.25f},
                          {&enumeration, 4.0f, 3.0f}, {&enumeration, 9.0f, 9.0f}};
    for (const Case& c : cases)
    {
        // The call takes a four-component array and changes it in place; these inputs are scalars,
        // so only the first component matters.
        float value[4] = {c.given, 0, 0, 0};
        material->ClampInputValue(*c.input, value);
        EXPECT_FLOAT_EQ(c.stored, value[0]) << c.input->name << " " << c.given;
    }
}

TEST_F(ProceduralMaterialTest, ScriptSettersOnAnUnlinkedMaterialStoreAtOnce)
{
    std::vector<SubstanceInput> inputs = PackageInputs();
    SubstanceInput choice = Input("choice", ProceduralKit::kInputInt1, 3);
    choice.type = kProceduralPropertyEnum;
    // The enum accessors work with positions in this list, not with the values: index 1 selects
    // the entry whose value is 4.
    choice.enumValues = {{2, "two"}, {4, "four"}};
    inputs.push_back(choice);
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}, inputs);
    material->SetProceduralEnum("choice", 1);
    EXPECT_EQ(1, material->GetProceduralEnum("choice"));
    // One below and one above the valid indices 0 and 1. Both are ignored, so the earlier choice
    // of 1 remains instead of being clamped to an end.
    for (int index : {-1, 2})
    {
        material->SetProceduralEnum("choice", index);
        EXPECT_EQ(1, material->GetProceduralEnum("choice"));
    }
    // The script setter applies integer rounding too: 2.7 is stored as 3.
    material->SetProceduralFloat("$randomseed", 2.7f);
    EXPECT_FLOAT_EQ(3.0f, material->GetProceduralFloat("$randomseed"));
    EXPECT_FALSE(material->HasProceduralProperty("missing"));
    // Reading an unknown property gives a neutral result: 0 for a float, and -1 for an enum, since
    // 0 would be a valid index.
    EXPECT_FLOAT_EQ(0.0f, material->GetProceduralFloat("missing"));
    EXPECT_EQ(-1, material->GetProceduralEnum("missing"));
}

TEST_F(ProceduralMaterialTest, CacheSizeReadsFourBeforeLinkingAndTheEffectiveLevelAfter)
{
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    EXPECT_EQ(kProceduralCacheNone, material->GetCacheSize());
    // Before linking, the getter ignores the requested size and keeps reporting none.
    material->SetCacheSize(kProceduralCacheTiny);
    EXPECT_EQ(kProceduralCacheNone, material->GetCacheSize());
    Generate(material);
    // The table below holds only for a linked material, so there is no point in going on without
    // one.
    ASSERT_TRUE(material->IsLinked());
    // Each row is the requested level, then the reported one. Levels 0 to 2 read back one higher,
    // 3 stays at 3, and the out-of-range 7 reads back as 0.
    const int cases[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {7, 0}};
    for (const auto& c : cases)
    {
        material->SetCacheSize(static_cast<ProceduralCacheSize>(c[0]));
        EXPECT_EQ(c[1], material->GetCacheSize()) << c[0];
    }
}

TEST_F(ProceduralMaterialTest, MissingReferencesBreakTheMaterialButABakedOneToleratesAMissingPackage)
{
    ProceduralMaterial* noTextures = MakeMaterial(MakeArchive(), {});
    EXPECT_TRUE(noTextures->IsBroken());

    ProceduralTexture* gone = MakeTexture(10, kProceduralRaw);
    // An instance ID far from the real texture's, so that the pointer resolves to nothing. The
    // texture itself exists and is a valid first entry.
    const PPtr<ProceduralTexture> dangling(gone->GetInstanceID() + 1000);
    ProceduralMaterial* missingTexture = MakeMaterial(MakeArchive(), {gone});
    missingTexture->GetTexturePPtrs().push_back(dangling);
    // The pointer was added after the material was made, so references are resolved again to make
    // it count. One missing texture among valid ones is enough to break the material.
    missingTexture->ResolveReferences(false);
    EXPECT_TRUE(missingTexture->IsBroken());
    // A rebuild request on a broken material must not leave it marked as processing, because no
    // result would arrive to end that state.
    missingTexture->RebuildTextures();
    EXPECT_FALSE(missingTexture->IsProcessing());

    // A null archive is tolerated here because the material is baked. The next material differs
    // only in using the default load behaviour, and the same missing archive breaks it.
    ProceduralMaterial* baked = MakeMaterial(nullptr, {MakeTexture(10, kProceduralRaw)}, PackageInputs(),
                                             kProceduralBaked);
    EXPECT_FALSE(baked->IsBroken());
    ProceduralMaterial* unbaked = MakeMaterial(nullptr, {MakeTexture(10, kProceduralRaw)});
    EXPECT_TRUE(unbaked->IsBroken());
}

TEST_F(ProceduralMaterialTest, APresetAppliedBackChangesOnlyWhatItMay)
{
    std::vector<SubstanceInput> inputs = PackageInputs();
    // PackageInputs supplies $outputsize, $randomseed and tint at indices 0 to 2, so this input is
    // index 3 and the picture is index 4. The indices below rely on that order.
    inputs.push_back(Input("$normalformat", ProceduralKit::kInputInt1, 3));
    inputs.push_back(Input("picture", ProceduralKit::kInputImage, 4));
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)}, inputs,
                                                kProceduralDoNothing);
    material->GetInputs()[1].value.scalar[0] = 6;
    material->GetInputs()[2].value.scalar[0] = 0.25f;
    material->GetInputs()[3].value.scalar[0] = 1;
    const std::string preset = material->GetPreset();
    // A find result of 0 means that the text starts with exactly this header and first input.
    // Integer components are written without decimals and separated by commas.
    EXPECT_EQ(0u, preset.find("<sbspresets formatversion=\"1.0\" count=\"1\">\n <sbspreset pkgurl=\"\" "
                              "description=\"\" label=\"\">\n <presetinput identifier=\"$outputsize\" uid=\"0\" "
                              "type=\"8\" value=\"3,2\"/>\n"));
    // Float components are written with six decimals, and the changed first component appears
    // beside the untouched ones.
    EXPECT_NE(std::string::npos,
              preset.find(" <presetinput identifier=\"tint\" uid=\"0\" type=\"3\" value=\"0.250000,1.000000,1.000000,1.000000\"/>\n"));
    // An image input is still listed, but with an empty value.
    EXPECT_NE(std::string::npos, preset.find("identifier=\"picture\" uid=\"0\" type=\"5\" value=\"\"/>"));

    // Wipes the first component of the inputs checked below, so a nonzero value afterwards can
    // only have been restored from the preset.
    for (int i = 0; i < 4; ++i)
        material->GetInputs()[i].value.scalar[0] = 0.0f;
    EXPECT_TRUE(material->SetPreset(preset));
    EXPECT_FLOAT_EQ(0.0f, material->GetInputs()[0].value.scalar[0]);  // $outputsize skipped
    EXPECT_FLOAT_EQ(6.0f, material->GetInputs()[1].value.scalar[0]);  // $randomseed applied
    EXPECT_FLOAT_EQ(0.25f, material->GetInputs()[2].value.scalar[0]);
    EXPECT_FLOAT_EQ(0.0f, material->GetInputs()[3].value.scalar[0]);  // $normalformat skipped

    // Differs from the 0.25 held in the preset, so applying any of the refused text to this input
    // would show.
    material->GetInputs()[2].value.scalar[0] = 0.5f;
    // A second header line in front of the valid preset makes the whole text refused, even though
    // the rest of it was accepted a moment ago.
    EXPECT_FALSE(material->SetPreset("<sbspresets count=\"1\">\n" + preset));
    EXPECT_FLOAT_EQ(0.5f, material->GetInputs()[2].value.scalar[0]);
}

TEST(ProceduralPresetAttribute, ValuesAreFoundByPlainSearch)
{
    std::vector<std::string> values;
    struct Case
    {
        const char* name;
        const char* line;
        int count;
    };
    // The result is the number of comma-separated values, 0 when the attribute is empty or not
    // matched. The name must be followed directly by an equals sign and a quote, so a space before
    // the sign gives 0. The first occurrence of the name decides: "type" is met inside "mytype"
    // and the later attribute is not reached. A closing quote is not needed, so uid="7 still gives
    // one value.
    const Case cases[] = {{"value", " <presetinput identifier=\"a\" value=\"1,2,3\"/>", 3},
                          {"value", " <presetinput identifier=\"a\" value=\"\"/>", 0},
                          {"value", " <presetinput value =\"1\"/>", 0},
                          {"type", " <presetinput identifier=\"mytype\" type=\"3\"/>", 0},
                          {"uid", "uid=\"", 0},
                          {"uid", "uid=\"7", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.count, ParsePresetAttribute(c.name, c.line, values)) << c.line;
    // The vector still holds results from the loop; finding exactly two entries afterwards shows
    // that the parser replaces its contents rather than appending.
    ParsePresetAttribute("value", " value=\"0.5,-2\"", values);
    EXPECT_EQ(std::vector<std::string>({"0.5", "-2"}), values);
    float parsed = 0.0f;
    EXPECT_TRUE(ParsePresetFloat("0.250000", parsed));
    EXPECT_FLOAT_EQ(0.25f, parsed);
    EXPECT_FALSE(ParsePresetFloat("x", parsed));
    EXPECT_EQ("-1.500000", FormatPresetFloat(-1.5f));
}

TEST_F(ProceduralMaterialTest, TheTextureFormatAboveRawIsReadAsCompressedAndBadBakedDataIsRefused)
{
    ProceduralTexture* texture = MakeTexture(10, kProceduralRaw);
    // A 4 by 4 image at 4 bytes a pixel needs 64 bytes, so this data agrees with its parameters
    // and survives the read.
    texture->SetBakedData(std::vector<uint8_t>(4 * 4 * 4, 9), {4, 4, 1, kTexFormatRGBA32});
    std::vector<uint8_t> bytes = WriteObject(*texture);
    // Created with UID 0, so the 10 checked below comes from the bytes.
    ProceduralTexture* read = MakeTexture(0, kProceduralRaw);
    ReadObject(*read, bytes);
    EXPECT_EQ(64u, read->GetBakedData().size());
    EXPECT_EQ(10u, read->GetPackageUID());

    texture->SetFormat(kProceduralRaw);
    std::vector<uint8_t> seven = WriteObject(*texture);
    // Format follows the material pointer (8), the UID (8), Type and AlphaSource.
    const size_t formatOffset = seven.size() - 64 - 4 - 16 - 8 - 16 - 4;
    // The offset is counted back from the end, 112 bytes in total, so it depends on every field
    // written after the format. Checking for the raw format's 1 stops the test if that layout
    // shifts, before the next line overwrites some other field.
    ASSERT_EQ(1, seven[formatOffset]);
    seven[formatOffset] = 7;
    ReadObject(*read, seven);
    // Run after the read and before the checks, so they see the texture as it is once loading work
    // is done.
    read->AwakeAfterLoadThreaded();
    EXPECT_EQ(kProceduralCompressed, read->GetFormat());
    EXPECT_EQ(kTexFormatPVRTC_RGBA4, read->GetUploadFormat());

    // Ten bytes cannot fill the 64 that these parameters call for. The reading object still holds
    // good data from the previous read, so the empty result shows that the old data and size are
    // dropped too.
    texture->SetBakedData(std::vector<uint8_t>(10, 9), {4, 4, 1, kTexFormatRGBA32});
    bytes = WriteObject(*texture);
    LogCapture log;
    ReadObject(*read, bytes);
    EXPECT_TRUE(read->GetBakedData().empty());
    EXPECT_EQ(0, read->GetBakedParameters().width);
    EXPECT_TRUE(log.Contains("baked data does not match"));
}

TEST_F(ProceduralMaterialTest, AnArchiveKeepsTheFirstBlobOfAPrototype)
{
    SubstanceArchive* archive = MakeArchive();
    const uint32_t first[2] = {1, 2};
    const uint32_t second[2] = {3, 4};
    EXPECT_TRUE(archive->SaveLinkedData("wood", first, sizeof(first)));
    LogCapture log;
    // Saving under a name already present fails and logs, and the stored blob stays as it was.
    EXPECT_FALSE(archive->SaveLinkedData("wood", second, sizeof(second)));
    EXPECT_TRUE(log.Contains("Trying to save linked substance data to a package that already has it"));
    size_t size = 0;
    // Both blobs are 8 bytes long, so the size alone could not tell them apart; the first word, 1
    // rather than 3, does.
    EXPECT_EQ(1u, static_cast<const uint32_t*>(archive->GetLinkedData("wood", &size))[0]);
    EXPECT_EQ(sizeof(first), size);
}
}

namespace
{
TEST_F(ProceduralMaterialTest, AnimationUpdatesTimeAtItsRateAndAtOnceWhenTimeGoesBack)
{
    std::vector<SubstanceInput> inputs = PackageInputs();
    inputs.push_back(Input("$time", ProceduralKit::kInputFloat1, 3));
    // The package graph and the material's own input list both receive the $time input, so the two
    // descriptions match.
    ProceduralKit::Package package = TestPackage();
    package.graphs[0].inputs.push_back({5, ProceduralKit::kInputFloat1, "$time", {0, 0, 0, 0}});
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), {MakeTexture(10, kProceduralRaw)}, inputs,
                                                kProceduralDoNothing, kProceduralAnimated);
    EXPECT_TRUE(material->IsLoadTimeGenerated());
    struct Step
    {
        float time;
        float stored;
    };
    // After the update at 1.0, only 0.03 has passed at 1.03, so the stored time stays. At 1.05 the
    // gap from 1.0 is 0.05 and the time is taken. Going back to 0.5 is stored at once, whatever
    // the interval.
    const Step steps[] = {{1.0f, 1.0f}, {1.03f, 1.0f}, {1.05f, 1.05f}, {0.5f, 0.5f}};
    for (const Step& step : steps)
    {
        material->UpdateAnimation(step.time);
        // Lets the work started by this step finish, so that the value is settled before it is
        // read and before the next step.
        System().WaitForMaterial(material);
        EXPECT_FLOAT_EQ(step.stored, material->GetProceduralFloat("$time")) << step.time;
    }
    // A rate of 0 stops updates altogether: even the jump to 9.0 leaves 0.5 in place.
    material->SetAnimationUpdateRate(0);
    material->UpdateAnimation(9.0f);
    EXPECT_FLOAT_EQ(0.5f, material->GetProceduralFloat("$time"));
}
}

namespace
{
// A renderer's own copy of a procedural material is a procedural material of the same graph and
// outputs whose inputs change without the original's.
TEST_F(ProceduralMaterialTest, AnOwnersInstanceIsACloneWithItsOwnInputs)
{
    ProceduralMaterial* material = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    ProceduralMaterial* owner = MakeMaterial(MakeArchive(), {MakeTexture(10, kProceduralRaw)});
    Tamso::Material* const instance = Tamso::Material::InstantiateForOwner(material, owner);
    // Guards the static_cast below: a plain material returned here must end the test before it is
    // used as a procedural one.
    ASSERT_EQ(ProceduralMaterial::kClassID, instance->GetClassID());
    ProceduralMaterial* const clone = static_cast<ProceduralMaterial*>(instance);
    EXPECT_STREQ("wood (Instance)", clone->GetName());
    EXPECT_EQ(material->GetTexturePPtrs().size(), clone->GetTexturePPtrs().size());
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    clone->SetProceduralVector("tint", red);
    float original[4];
    material->GetProceduralVector("tint", original);
    // Green is compared because red is 1 in both tints: the original's default keeps 1 here while
    // the clone's new colour has 0.
    EXPECT_FLOAT_EQ(1.0f, original[1]);
    float cloned[4];
    clone->GetProceduralVector("tint", cloned);
    EXPECT_FLOAT_EQ(0.0f, cloned[1]);
    // Asking again with the clone and the same owner returns that clone instead of a copy of the
    // copy.
    EXPECT_EQ(clone, Tamso::Material::InstantiateForOwner(clone, owner));
    // The clone did not come from the fixture's MakeMaterial, so the test destroys it itself,
    // after its last use.
    DestroyAndDeleteObject(clone);
}

// The collection of unused assets frees a material and its generated textures together, in any
// order: a material freed after one of its textures leaves that texture alone (the sanitized build
// checks the reads).
TEST_F(ProceduralMaterialTest, AMaterialFreedAfterItsTextureDoesNotReadIt)
{
    // Made outside the fixture's objects, since the test frees it.
    ProceduralTexture* const freed = static_cast<ProceduralTexture*>(
        Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    freed->SetPackageUID(10);
    freed->SetLinkedUID(10);
    freed->SetFormat(kProceduralRaw);
    // The second texture stays alive, so the material is later freed while holding one dead and
    // one live texture.
    ProceduralMaterial* const material = MakeMaterial(MakeArchive(), {freed, MakeTexture(11, kProceduralRaw)});
    // Confirms that the texture and material are really connected; without that link, freeing the
    // texture first would prove nothing.
    ASSERT_EQ(material, freed->GetMaterial());
    DeleteObject(freed);
    // The fixture frees the material next.
}
}
