/*
 * Tests materials through their two stores of values: the saved properties, which are serialized
 * and survive a shader switch, and the property sheet, which holds what drawing uses and is
 * rebuilt from them. Setters write to the sheet and, for properties the shader declares, to the
 * saved side too. SetPass brings the sheet up to date and applies the material's keywords for the
 * length of the call. The remaining tests cover instances per owner, default materials, the stored
 * form and the link by which a texture reports its changes to the sheets that sample it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShaderAssetFixture.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
using Tamso::Material;

// The pass outputs _Color unchanged, so a pixel read back shows the sheet's value directly. The
// default is green, and Cull Off keeps the quad visible from either side.
const char kPropertyShader[] =
    "Shader \"Props\" { Properties { _Color (\"Colour\", Color) = (0,1,0,1) _Gloss (\"Gloss\", Float) = 0.25 } "
    "SubShader { Pass { Cull Off SetTexture[_Dummy] { constantColor [_Color] combine constant } } } }";

class MaterialTest : public ShaderAssetFixture
{
protected:
    Material& MakeMaterial(const char* text = kPropertyShader) { return *Material::CreateMaterial(MakeShader(text), kNoHideFlags); }
};

TEST_F(MaterialTest, LinearColourSpaceConvertsTheSheetButNotTheSavedColour)
{
    UseColorSpace(1);
    Material& material = MakeMaterial();
    const int color = Name("_Color");
    material.SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // The saved side keeps the colour as the caller gave it, so what is stored does not depend on
    // the colour space.
    const ColorRGBAf& saved = material.GetSavedProperties().m_Colors.at(FastPropertyName{color});
    EXPECT_FLOAT_EQ(saved.r, 0.5f);
    EXPECT_FLOAT_EQ(saved.a, 0.5f);
    const Vector4f* const sheet = material.GetProperties()->FindVector(color);
    ASSERT_NE(sheet, nullptr);
    // 0.5 becomes about 0.214 through the sRGB curve, while alpha in w is left alone. GetColor
    // applies the inverse and returns the caller's 0.5.
    EXPECT_NEAR(sheet->x, 0.214f, 1e-3f);
    EXPECT_NEAR(sheet->z, 0.214f, 1e-3f);
    EXPECT_FLOAT_EQ(sheet->w, 0.5f);
    const ColorRGBAf back = material.GetColor(color);
    EXPECT_NEAR(back.r, 0.5f, 1e-5f);
    EXPECT_NEAR(back.a, 0.5f, 1e-5f);

    // A component above 1 takes the power curve and comes back.
    material.SetColor(color, ColorRGBAf(2.0f, 0.0f, 0.0f, 1.0f));
    // Above 1 the plain power is used: 2^2.4 is about 5.28, whereas the offset curve used for 0.5
    // would give about 4.95.
    EXPECT_NEAR(material.GetProperties()->FindVector(color)->x, std::pow(2.0f, 2.4f), 1e-4f);
    EXPECT_NEAR(material.GetColor(color).r, 2.0f, 1e-3f);

    UseColorSpace(0);
    // The colour is set again after the switch, and this time it reaches the sheet unconverted.
    material.SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(material.GetProperties()->FindVector(color)->x, 0.5f);
}

TEST_F(MaterialTest, AColourComponentConvertsLikeSetColorAndAlphaStaysAsGiven)
{
    UseColorSpace(1);
    Material& material = MakeMaterial();
    const int color = Name("_Color");
    // Alpha goes first and red second, so the checks below also show that the later component
    // leaves the earlier one as it was.
    material.SetColorComponent(color, 3, 0.5f);
    material.SetColorComponent(color, 0, 0.5f);
    const Vector4f* const sheet = material.GetProperties()->FindVector(color);
    EXPECT_FLOAT_EQ(sheet->w, 0.5f);
    EXPECT_NEAR(sheet->x, 0.214f, 1e-3f);
    EXPECT_NEAR(material.GetColor(color).a, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(material.GetSavedProperties().m_Colors.at(FastPropertyName{color}).a, 0.5f);
}

TEST_F(MaterialTest, UndeclaredValuesLiveInTheSheetOnlyWhileSavedOnesSurviveAShaderSwitch)
{
    Material& material = MakeMaterial();
    Shader& own = *material.GetShader();
    const int undeclared = Name("_Undeclared");
    material.SetFloat(undeclared, 3.0f);
    EXPECT_FLOAT_EQ(material.GetFloat(undeclared), 3.0f);
    // Setting even the same shader rebuilds the sheet. A value the shader does not declare was
    // never saved, so it is lost and reads as 0.
    material.SetShader(&own);
    EXPECT_FLOAT_EQ(material.GetFloat(undeclared), 0.0f);

    const int gloss = Name("_Gloss");
    EXPECT_FLOAT_EQ(material.GetFloat(gloss), 0.25f);
    // _Gloss is declared, so 0.75 is saved too. It is hidden while the plain shader is set, and it
    // comes back instead of the default 0.25 when the first shader returns.
    material.SetFloat(gloss, 0.75f);
    Shader& plain = MakeShader(SolidShader("Plain", "(1,1,1,1)"));
    material.SetShader(&plain);
    EXPECT_FALSE(material.HasProperty(gloss));
    material.SetShader(&own);
    EXPECT_FLOAT_EQ(material.GetFloat(gloss), 0.75f);
}

TEST_F(MaterialTest, AnInstanceIsNamedAndReturnedAgainForItsOwner)
{
    Material& shared = MakeMaterial();
    shared.SetName("Ball");
    // The shaders serve just as objects with instance IDs, which is all that an owner needs here.
    Shader& ownerA = MakeShader(SolidShader("A", "(1,1,1,1)"));
    Shader& ownerB = MakeShader(SolidShader("B", "(1,1,1,1)"));
    Material* const copy = Material::InstantiateForOwner(&shared, &ownerA);
    ASSERT_NE(copy, &shared);
    EXPECT_STREQ(copy->GetName(), "Ball (Instance)");
    EXPECT_EQ(copy->GetOwnerID(), ownerA.GetInstanceID());
    // The copy already belongs to ownerA and is returned as it is. This is what keeps repeated
    // calls from piling up instances.
    EXPECT_EQ(Material::InstantiateForOwner(copy, &ownerA), copy);
    // The shared material has no memory of its instances, so asking with it again makes a second
    // copy even for the same owner.
    Material* const another = Material::InstantiateForOwner(&shared, &ownerA);
    EXPECT_NE(another, copy);
    // Another owner gets an instance of the instance, and the suffix is added to the name once
    // more.
    EXPECT_STREQ(Material::InstantiateForOwner(copy, &ownerB)->GetName(), "Ball (Instance) (Instance)");
    EXPECT_EQ(copy->GetShaderPPtr().GetInstanceID(), shared.GetShaderPPtr().GetInstanceID());
}

TEST_F(MaterialTest, SetPassAddsTheKeywordsForTheCallOnly)
{
    Material& material = MakeMaterial();
    material.EnableKeyword("MATERIAL_ON");
    // Enabling a keyword twice keeps one entry in the list.
    material.EnableKeyword("MATERIAL_ON");
    EXPECT_EQ(material.GetShaderKeywords().size(), 1u);
    const int keyword = GetOrCreateShaderKeyword("MATERIAL_ON");
    const int other = GetOrCreateShaderKeyword("ALREADY_ON");
    // The active keywords are global, so the test starts from an empty set, turns on one keyword
    // of its own and empties the set again at the end.
    GetActiveShaderKeywords() = ShaderKeywordSet();
    GetActiveShaderKeywords().Enable(other);
    const ShaderKeywordSet before = GetActiveShaderKeywords();
    EXPECT_TRUE(material.GetKeywordSet().IsEnabled(keyword));
    ASSERT_NE(material.SetPass(0, 0), nullptr);
    // Equality with the earlier copy proves both halves: MATERIAL_ON was taken out again, and
    // ALREADY_ON, which the material did not enable, is still there.
    EXPECT_EQ(GetActiveShaderKeywords(), before);
    EXPECT_FALSE(material.ArePropertiesChanged());

    // SetShaderKeywords keeps repeats, unlike EnableKeyword. DisableKeyword removes the first
    // match alone, so {A, B, A} becomes {B, A}.
    material.SetShaderKeywords({"A", "B", "A"});
    material.DisableKeyword("A");
    ASSERT_EQ(material.GetShaderKeywords().size(), 2u);
    EXPECT_EQ(material.GetShaderKeywords()[0], "B");
    EXPECT_EQ(material.GetShaderKeywords()[1], "A");
    GetActiveShaderKeywords() = ShaderKeywordSet();
}

TEST_F(MaterialTest, AMaterialWithoutAShaderDrawsMagentaAndAnswersTheDefaultTag)
{
    Material& material = *Material::CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    // GetShader falls back to the default shader instead of giving null, which is why the calls
    // below work on a material that was never given one.
    EXPECT_EQ(material.GetShader(), GetDefaultShader());
    // The tag is not defined, so the caller's own default string comes back.
    EXPECT_EQ(material.GetTag("ForceSupported", false, "none"), "none");
    const Pixel pixel = DrawWith(material);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_EQ(pixel.b, 255);
    EXPECT_EQ(Material::GetDefaultMaterial()->GetShader(), GetDefaultShader());
}

TEST_F(MaterialTest, TheSheetsColourDrawsAndTheRenderQueueFollowsTheShader)
{
    Material& material = MakeMaterial();
    EXPECT_EQ(DrawWith(material).g, 255);
    material.SetColor(Name("_Color"), ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    // The second draw uses the same material, so the colour change must have reached the sheet in
    // between.
    const Pixel blue = DrawWith(material);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.g, 0);
    EXPECT_EQ(material.GetRenderQueue(), material.GetShader()->GetRenderQueue());
    // 0 is a real queue that overrides the shader's, not a sign that none was set.
    material.SetCustomRenderQueue(0);
    EXPECT_EQ(material.GetRenderQueue(), 0);
}

TEST_F(MaterialTest, TheDefaultDiffuseMaterialUsesDiffuseFromTheScriptMapper)
{
    ScriptMapper& mapper = MakeScriptMapper();
    Shader& diffuse = MakeShader(SolidShader("Diffuse", "(0,1,0,1)"));
    // The default diffuse material finds its shader by name through the mapper, so the
    // registration has to come before the first request.
    mapper.AddShader(&diffuse, "Diffuse");
    Material* const material = Material::GetDefaultDiffuseMaterial();
    EXPECT_EQ(material->GetShader(), &diffuse);
    EXPECT_EQ(material->GetHideFlags(), 13);
    // The material is made once and the same object is returned on later calls.
    EXPECT_EQ(Material::GetDefaultDiffuseMaterial(), material);
    // A null source is allowed and stands for the default diffuse material, so the instance
    // carries that shader.
    EXPECT_EQ(Material::InstantiateForOwner(nullptr, &diffuse)->GetShader(), &diffuse);
}

TEST_F(MaterialTest, TheStoredFormRoundTripsAndKeepsTheFirstOfARepeatedName)
{
    Material& material = MakeMaterial();
    material.SetName("Stored");
    material.SetShaderKeywords({"KEY"});
    material.SetCustomRenderQueue(2001);
    const std::vector<uint8_t> bytes = WriteObject(material);
    Material& read = *Material::CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    EXPECT_EQ(ReadObject(read, bytes), bytes.size());
    // Writing the loaded object again catches a field that was read but not kept, which the byte
    // count alone would miss.
    EXPECT_EQ(WriteObject(read), bytes);
    EXPECT_EQ(read.GetCustomRenderQueue(), 2001);
    EXPECT_FLOAT_EQ(read.GetSavedProperties().m_Floats.at(FastPropertyName{Name("_Gloss")}), 0.25f);

    // After the name come two words for the shader reference, a keyword count of 0, the render
    // queue of -1, no textures, two floats under one name, and no colours.
    const std::vector<uint8_t> twice = ByteWriter()
                                           .String("Twice")
                                           .Int(0)
                                           .Int(0)
                                           .Int(0)
                                           .Int(-1)
                                           .Int(0)
                                           .Int(2)
                                           .String("_Gloss")
                                           .Float(1.0f)
                                           .String("_Gloss")
                                           .Float(2.0f)
                                           .Int(0)
                                           .Bytes();
    // The repeated entry is dropped, but its bytes still have to be consumed for the size to
    // match. The object held 0.25 from the earlier read, so the 1.0 below also shows that loading
    // replaces old entries.
    EXPECT_EQ(ReadObject(read, twice), twice.size());
    EXPECT_FLOAT_EQ(read.GetSavedProperties().m_Floats.at(FastPropertyName{Name("_Gloss")}), 1.0f);

    TypeTree tree;
    BuildObjectTypeTree(material, tree);
    EXPECT_EQ(tree.m_Version, 3);
    // The dotted paths run through Array.data for list elements, and through first and second for
    // the name and value of a map entry.
    EXPECT_TRUE(HasTypes(tree, {{"m_Shader", "PPtr<Shader>"},
                                {"m_ShaderKeywords.Array.data", "string"},
                                {"m_CustomRenderQueue", "int"},
                                {"m_SavedProperties", "TamsoPropertySheet"},
                                {"m_SavedProperties.m_TexEnvs.Array.data.first", "FastPropertyName"},
                                {"m_SavedProperties.m_TexEnvs.Array.data.second", "TamsoTexEnv"},
                                {"m_SavedProperties.m_TexEnvs.Array.data.second.m_Scale", "Vector2f"},
                                {"m_SavedProperties.m_Floats.Array.data.second", "float"},
                                {"m_SavedProperties.m_Colors.Array.data.second", "ColorRGBA"}}));
}
}

namespace
{
using Tamso::Material;

class MaterialTextureTest : public ShaderAssetFixture
{
};

TEST_F(MaterialTextureTest, ATexturesChangeReachesTheMaterialThroughItsUserList)
{
    // _MainTex is declared as a 2D property and sampled by the pass, so the sheet has a texture
    // entry that can register with the texture.
    Shader& shader = MakeShader("Shader \"Tex\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass "
                                "{ Cull Off SetTexture[_MainTex] { combine texture } } } }");
    Material& material = *Material::CreateMaterial(shader, kNoHideFlags);
    Texture2D* const texture = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    const int name = Name("_MainTex");
    material.SetTexture(name, texture);
    EXPECT_EQ(material.GetTexture(name), texture);
    ASSERT_EQ(texture->GetTexEnvUserCount(), 1);
    // The texture's user list points at the sheet's own entry, not at a copy, which is how a
    // change can be written straight into it.
    EXPECT_EQ(texture->GetTexEnvUser(0), material.GetProperties()->GetTexEnv(name));

    // SetPass clears the changed flag, so that the flag seen after the next step can come only
    // from the texture.
    ASSERT_NE(material.SetPass(0, 0), nullptr);
    EXPECT_FALSE(material.ArePropertiesChanged());
    // The material is not touched here. The texture walks its user list, updates the mip bias in
    // the entry and marks the sheet as changed.
    texture->SetMipMapBias(-0.5f);
    EXPECT_TRUE(material.ArePropertiesChanged());
    EXPECT_FLOAT_EQ(material.GetProperties()->GetTexEnv(name)->GetMipBias(), -0.5f);

    // An instance's sheet samples the texture too; releasing the sheets leaves the list.
    Material* const copy = Material::InstantiateForOwner(&material, &shader);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2);
    copy->ReleasePropertySheet();
    material.ReleasePropertySheet();
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0);
    // Without a sheet, SetPass builds a new one from the saved properties, and its entry registers
    // with the texture again, which brings the count back to 1.
    material.SetPass(0, 0);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1);
    DeleteObject(texture);
    // Deleting the texture clears the pointer in the entries that used it, so the sheet is not
    // left pointing at a deleted object.
    EXPECT_EQ(material.GetProperties()->GetTexEnv(name)->GetUserTexture(), nullptr);
}
}
