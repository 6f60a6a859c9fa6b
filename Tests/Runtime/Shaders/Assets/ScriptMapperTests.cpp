/*
 * Pins how an old shader name is turned into its current one, and which shader the script mapper
 * returns for a name. The table test calls FindNewShaderName directly, while the fixture tests
 * register shaders through AddShader or a serialized read and then look them up. Where several
 * shaders share a name, their hide flags and instance IDs decide which one is returned. The
 * fixture's tear-down destroys the shaders and the mapper left in its slot, so a test deletes a
 * mapper itself only when it needs more than one.
 */
#include <gtest/gtest.h>

#include "ShaderAssetFixture.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
struct Rename
{
    const char* oldName;
    const char* newName;
};

// The leading space in some old names is part of the key: " Glossy" is renamed to "Specular",
// while "Glossy" has no entry. Two old names may share a new one, as "Lightmapped/Glossy" and
// "Lightmapped/Specular" do, so the table cannot be read backwards.
const Rename kRenames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};

TEST(ShaderNameTable, EveryOldNameGivesItsNewNameAndNothingElseDoes)
{
    for (const Rename& rename : kRenames)
        EXPECT_STREQ(FindNewShaderName(rename.oldName), rename.newName) << rename.oldName;
    // Near misses must give null: a missing leading space, a name that is already new, one space
    // too many, other letter case and an empty name. The match is therefore on the whole string,
    // byte for byte.
    for (const char* name : {"Glossy", "VertexLit", "  Diffuse", "alpha/diffuse", ""})
        EXPECT_EQ(FindNewShaderName(name), nullptr) << name;
}

class ScriptMapperTest : public ShaderAssetFixture
{
};

TEST_F(ScriptMapperTest, OldNamesFallBackToTheirNewNameOnce)
{
    ScriptMapper& mapper = MakeScriptMapper();
    Shader& specular = MakeShader(SolidShader("Specular", "(0,0,1,1)"));
    mapper.AddShader(&specular, "Specular");
    // Nothing is registered as " Glossy", so this succeeds by renaming it to "Specular" and
    // looking again. "Glossy" without the space has no rename and stays unfound.
    EXPECT_EQ(mapper.FindShader(" Glossy"), &specular);
    EXPECT_EQ(mapper.FindShader("Glossy"), nullptr);
    EXPECT_EQ(mapper.FindShader("Specular"), &specular);
    EXPECT_EQ(mapper.FindShader("specular"), nullptr);
    // The exact lookup does not go through the rename table, so an old name finds nothing here.
    EXPECT_EQ(mapper.FindShaderByExactName(" Glossy"), nullptr);
}

TEST_F(ScriptMapperTest, NamesAreCaseSensitive)
{
    ScriptMapper& mapper = MakeScriptMapper();
    Shader& diffuse = MakeShader(SolidShader("Diffuse", "(0,1,0,1)"));
    mapper.AddShader(&diffuse, "Diffuse");
    EXPECT_EQ(mapper.FindShader("diffuse"), nullptr);
    EXPECT_EQ(mapper.FindShader("Diffuse"), &diffuse);
}

TEST_F(ScriptMapperTest, AnOrdinaryShaderWinsOverAHiddenOneInEitherOrder)
{
    for (const bool hiddenFirst : {true, false})
    {
        ScriptMapper& mapper = MakeScriptMapper();
        Shader& first = MakeShader(SolidShader("Same", "(1,0,0,1)"));
        Shader& second = MakeShader(SolidShader("Same", "(0,1,0,1)"));
        // The hidden shader is the first one made and added in one round and the second in the
        // other, so neither creation nor insertion order can explain the result.
        Shader& hidden = hiddenFirst ? first : second;
        Shader& ordinary = hiddenFirst ? second : first;
        hidden.SetHideFlags(kHideFlagHideAndDontSave);
        mapper.AddShader(&first, "Same");
        mapper.AddShader(&second, "Same");
        EXPECT_EQ(mapper.FindShader("Same"), &ordinary) << hiddenFirst;
        // The slot is emptied before the mapper is deleted, so it does not point to a destroyed
        // object while the next round builds its own. After the last round the tear-down finds the
        // slot empty and does not delete the mapper again.
        SetManagerPtrInContext(kScriptMapperSlot, nullptr);
        DeleteObject(&mapper);
    }
}

TEST_F(ScriptMapperTest, TwoOrdinaryShadersGiveTheLaterEntryAndTwoHiddenTheFirst)
{
    ScriptMapper& mapper = MakeScriptMapper();
    Shader& a = MakeShader(SolidShader("Twice", "(1,0,0,1)"));
    Shader& b = MakeShader(SolidShader("Twice", "(0,1,0,1)"));
    mapper.AddShader(&a, "Twice");
    mapper.AddShader(&b, "Twice");
    // Entries of one name follow ascending instance IDs.
    Shader& earlier = a.GetInstanceID() < b.GetInstanceID() ? a : b;
    // Which shader has the lower ID is worked out rather than assumed from the order of creation.
    Shader& later = &earlier == &a ? b : a;
    EXPECT_EQ(mapper.FindShader("Twice"), &later);
    // The flags change after both shaders were added, with no new AddShader call, so the lookup
    // has to read them at the time it runs. When every candidate is hidden, one is still returned,
    // and it is the first entry instead of the last.
    a.SetHideFlags(kHideFlagHideAndDontSave);
    b.SetHideFlags(kHideFlagHideAndDontSave);
    EXPECT_EQ(mapper.FindShader("Twice"), &earlier);
}

TEST_F(ScriptMapperTest, AReadKeepsTheFirstNameOfAShaderListedTwice)
{
    ScriptMapper& mapper = MakeScriptMapper();
    Shader& shader = MakeShader(SolidShader("Listed", "(1,0,0,1)"));
    // The data is a count of 2, then for each entry a shader reference of two integers (the
    // instance ID and 0) and a name. Both entries refer to the same shader.
    const std::vector<uint8_t> bytes =
        ByteWriter().Int(2).Int(shader.GetInstanceID()).Int(0).String("First").Int(shader.GetInstanceID()).Int(0).String("Second").Bytes();
    EXPECT_EQ(ReadObject(mapper, bytes), bytes.size());
    ASSERT_EQ(mapper.GetShaders().GetObjectToName().size(), 1u);
    EXPECT_EQ(mapper.FindShader("First"), &shader);
    EXPECT_EQ(mapper.FindShader("Second"), nullptr);
    // The second name is gone from the stored data as well: writing gives a count of 1 and the
    // "First" entry alone.
    EXPECT_EQ(WriteObject(mapper),
              ByteWriter().Int(1).Int(shader.GetInstanceID()).Int(0).String("First").Bytes());
}
}
