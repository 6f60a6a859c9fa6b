/*
 * Follows a shader asset through parsing, two-stage loading, reloading, dependency tracking,
 * subshader selection and storage. Most tests build a shader from text with MakeShader, check its
 * state and, where the outcome is visible, draw with a material and compare the pixel. A shader
 * whose text fails uses the error shader's runtime data, so comparing GetRuntimeShader with
 * GetErrorShader shows a failure. Tests that check messages create their LogCapture before the
 * step that may log.
 */
#include <gtest/gtest.h>

#include "ShaderAssetFixture.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/ErrorShaderText.h"
#include "Runtime/Shaders/Parser/ParseShader.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
using ShaderScript::RuntimeShader;

class ShaderAssetTest : public ShaderAssetFixture
{
};

TEST_F(ShaderAssetTest, TheBuiltInTextParsesWithoutAnyRecord)
{
    ShaderScript::ShaderDependencyList dependencies(kMemShader);
    ShaderErrors errors;
    ShaderScript::ParserOwned<ShaderScript::ParserShader> tree;
    // The text is parsed directly here, without a Shader object around it, so the records can be
    // inspected in errors itself.
    const OwnedPtr<RuntimeShader, kMemShader> shader = ShaderScript::ParseShader(
        ShaderScript::kErrorShaderText, 150, dependencies, false, tree, errors, device->GetRenderer());
    EXPECT_NE(shader, nullptr);
    EXPECT_TRUE(errors.IsEmpty());

    const LogCapture log;
    MakeShader(SolidShader("Green", "(0,1,0,1)"));
    EXPECT_FALSE(log.Contains("Default Shader has errors! Something is wrong."));
    EXPECT_NE(GetErrorShader(), nullptr);
}

TEST_F(ShaderAssetTest, ABrokenTextIsUnsupportedOnceAndDrawsMagenta)
{
    LogCapture log;
    // "Sideways" is no cull mode, so the text fails after its name has been read. The message can
    // therefore still name the shader "Broken".
    Shader& shader = MakeShader("Shader \"Broken\" { SubShader { Pass { Cull Sideways } } }");
    EXPECT_EQ(log.Count("Unsupported: Broken\n"), 1);
    EXPECT_FALSE(shader.IsSupported());
    EXPECT_EQ(shader.GetRuntimeShader(), GetErrorShader());

    Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
    // The material draws through the shader's runtime data, which is now the error shader's, so
    // the failure shows on screen as magenta (255, 0, 255).
    const Pixel pixel = DrawWith(material);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_EQ(pixel.b, 255);
}

TEST_F(ShaderAssetTest, AGoodTextIsSupportedSilentlyAndNamedByItsText)
{
    const LogCapture log;
    // The object name differs from the name in the text on purpose: after the parse, GetName gives
    // the text's name and "object name" is gone.
    Shader& shader = MakeShader(SolidShader("Solid/Green", "(0,1,0,1)"), "object name");
    EXPECT_TRUE(shader.IsSupported());
    EXPECT_FALSE(log.Contains("Unsupported"));
    EXPECT_STREQ(shader.GetName(), "Solid/Green");
    EXPECT_EQ(shader.GetDefinedName(), "Solid/Green");

    Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
    const Pixel pixel = DrawWith(material);
    EXPECT_EQ(pixel.r, 0);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.b, 0);
}

TEST_F(ShaderAssetTest, TheLoadingThreadLeavesTheParseToTheMainThread)
{
    // A shader's stored fields, as the loading thread reads them.
    const std::vector<uint8_t> bytes = ByteWriter()
                                           .String("asset")
                                           .String(SolidShader("Loaded", "(1,0,0,1)"))
                                           .String("")
                                           .Int(0)
                                           .Bool(false)
                                           .Align()
                                           .Bytes();
    // The shader is created in the mode for other threads and is filled by ReadObject instead of
    // SetScriptText. The bytes hold the name, the text, the path name, a dependency count of 0 and
    // the baked flag, followed by padding.
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectFromNonMainThread);
    shader->AssignNewInstanceID();
    // Before anything is read, a new shader already points to the error shader.
    EXPECT_EQ(shader->GetRuntimeShader(), GetErrorShader());
    EXPECT_EQ(ReadObject(*shader, bytes), bytes.size());
    shader->AwakeAfterLoadThreaded();
    // The threaded half of the awakening leaves no runtime shader at all, only the mark that a
    // parse is due. Code that runs between the two halves must expect null here.
    EXPECT_EQ(shader->GetRuntimeShader(), nullptr);
    EXPECT_TRUE(shader->GetNeedsParse());

    // The main thread's half does the parse and clears the mark. Support and the defined name can
    // be asked for only after it.
    shader->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_FALSE(shader->GetNeedsParse());
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_EQ(shader->GetDefinedName(), "Loaded");
    // Writing gives back the bytes that were read, so the stored name is still "asset" although
    // the text defines "Loaded".
    EXPECT_EQ(WriteObject(*shader), bytes);
}

TEST_F(ShaderAssetTest, AReloadParsesEveryShaderAgainButTheDefaultShader)
{
    Shader& good = MakeShader(SolidShader("Reloaded", "(0,1,0,1)"));
    Shader& broken = MakeShader("Shader \"Bad\" { SubShader { Pass { Cull Sideways } } }");
    Shader* const fallback = GetDefaultShader();
    // The capture starts after both shaders are made. The message logged when the broken one was
    // first parsed is not counted, and the expected count of 1 belongs to the reload alone.
    LogCapture log;
    ReloadAllShaders();
    EXPECT_EQ(log.Count("Unsupported: Bad\n"), 1);
    EXPECT_FALSE(good.GetNeedsParse());
    EXPECT_NE(good.GetRuntimeShader(), nullptr);
    EXPECT_TRUE(good.IsSupported());
    EXPECT_EQ(good.GetDefinedName(), "Reloaded");
    EXPECT_EQ(broken.GetRuntimeShader(), GetErrorShader());
    // GetErrorShader is asked again after the reload, so the default shader must agree with the
    // error shader as it is now, not with a pointer kept from before.
    EXPECT_EQ(fallback->GetRuntimeShader(), GetErrorShader());
    EXPECT_EQ(fallback->GetHideFlags(), 13);
}

TEST_F(ShaderAssetTest, BakedDependenciesFindOldNamesThroughTheNameTable)
{
    Shader& specular = MakeShader(SolidShader("Specular", "(0,0,1,1)"));
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    // The baked flag and the dependency list have to be in place before the text is set, because
    // the fallback is resolved from them. MakeShader sets the text at once, so the shader is built
    // by hand here. No script mapper exists in this test, which leaves the list as the place where
    // "Specular" can be found.
    shader->SetShaderIsBaked(true);
    shader->GetDependencies().push_back(PPtr<Shader>(&specular));
    shader->SetScriptText(TextAsset::ScriptString("Shader \"Shiny\" { SubShader { Pass { Cull Off } } Fallback \" Glossy\" }"));
    // " Glossy" matches no listed shader directly. It is renamed to "Specular", which does.
    // "Glossy" has no rename, so the next lookup gives null.
    EXPECT_EQ(FindShaderForShaderScript(" Glossy", shader->GetDependencies(), true), &specular);
    EXPECT_EQ(FindShaderForShaderScript("Glossy", shader->GetDependencies(), true), nullptr);
    // The fallback was already listed, and resolving it did not add it a second time.
    EXPECT_EQ(shader->GetDependencies().size(), 1u);
}

TEST_F(ShaderAssetTest, AnUnbakedFallbackListsItsShaderOnce)
{
    ScriptMapper& mapper = MakeScriptMapper();
    Shader& diffuse = MakeShader(SolidShader("Diffuse", "(0,1,0,1)"));
    // A shader that is not baked finds its fallback by name through the mapper, so "Diffuse" must
    // be registered before the child is parsed. The parse then records it as a dependency.
    mapper.AddShader(&diffuse, "Diffuse");
    const std::string good = "Shader \"Child\" { SubShader { Tags { \"Unused\"=\"1\" } Pass { Cull Off } } Fallback \"Diffuse\" }";
    Shader& child = MakeShader(good);
    ASSERT_EQ(child.GetDependencies().size(), 1u);
    EXPECT_EQ(child.GetDependencies()[0].GetInstanceID(), diffuse.GetInstanceID());
    // Parsing the same text again must leave one entry, not two.
    child.ParseScript(good.data(), good.size());
    ASSERT_EQ(child.GetDependencies().size(), 1u);
    EXPECT_EQ(child.GetDependencies()[0].GetInstanceID(), diffuse.GetInstanceID());
}

TEST_F(ShaderAssetTest, TheGlobalLODLimitReselectsEveryShader)
{
    // The first subshader has LOD 300 and paints red, the second has LOD 200 and paints green, so
    // the colour drawn tells which one was selected.
    Shader& shader = MakeShader("Shader \"Levels\" { SubShader { LOD 300 Pass { Cull Off SetTexture[_Dummy] { constantColor "
                                "(1,0,0,1) combine constant } } } SubShader { LOD 200 Pass { Cull Off SetTexture[_Dummy] { "
                                "constantColor (0,1,0,1) combine constant } } } }");
    Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 0);
    // A limit of 250 rules out LOD 300 and admits 200, so index 1 becomes active. The material was
    // made before the change and draws green without being made again.
    Shader::SetGlobalMaximumLOD(250);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(DrawWith(material).g, 255);
    // Nothing within the limit: the first subshader draws.
    Shader::SetGlobalMaximumLOD(100);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(DrawWith(material).r, 255);
    // The limit is static and outlasts this test. Without putting back the largest int, shaders of
    // later tests in the same process would be selected under a limit of 100.
    Shader::SetGlobalMaximumLOD(2147483647);
}

TEST_F(ShaderAssetTest, ForceNoShadowCastingHidesTheShadowCaster)
{
    const char* const caster = "Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Cull Off SetTexture[_Dummy] { constantColor "
                               "(1,1,1,1) combine constant } }";
    Shader& casting = MakeShader(std::string("Shader \"Casts\" { SubShader { ") + caster + " } }");
    ASSERT_NE(casting.GetShaderShadowCasterPass(), nullptr);
    EXPECT_EQ(casting.GetShadowCasterPass(0), casting.GetShaderShadowCasterPass());

    // The pass is the same as in the casting shader. Only the tag on the subshader differs, so it
    // alone accounts for the null result below.
    Shader& forced = MakeShader(std::string("Shader \"NoCast\" { SubShader { Tags { \"ForceNoShadowCasting\"=\"true\" } ") +
                                caster + " } }");
    // The two getters differ here: GetShaderShadowCasterPass still reports the pass in spite of
    // the tag, while GetShadowCasterPass(0) takes the tag into account and gives null.
    EXPECT_NE(forced.GetShaderShadowCasterPass(), nullptr);
    EXPECT_EQ(forced.GetShadowCasterPass(0), nullptr);
}

TEST_F(ShaderAssetTest, TheTypeTreesNameTheStoredFields)
{
    Shader& shader = MakeShader(SolidShader("Typed", "(1,1,1,1)"));
    TypeTree tree;
    BuildObjectTypeTree(shader, tree);
    EXPECT_EQ(tree.m_Type, "Shader");
    // A dotted path steps into a field: "m_Dependencies.Array.data" is the element of the vector,
    // which shows that references to shaders are stored.
    EXPECT_TRUE(HasTypes(tree, {{"m_Name", "string"},
                                {"m_Script", "string"},
                                {"m_PathName", "string"},
                                {"m_Dependencies", "vector"},
                                {"m_Dependencies.Array.data", "PPtr<Shader>"},
                                {"m_ShaderIsBaked", "bool"}}));

    Object* const program = Object::Produce(ClassID(CGProgram), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(program, nullptr);
    TypeTree programTree;
    BuildObjectTypeTree(*program, programTree);
    // A CGProgram is described as a TextAsset. Its child names are compared as a whole list in
    // order, so an added or moved field fails the test.
    EXPECT_EQ(programTree.m_Type, "TextAsset");
    EXPECT_EQ(ChildNames(programTree), (std::vector<std::string>{"m_Name", "m_Script", "m_PathName"}));
    // The fixture's tear-down gathers materials and shaders, so the test destroys this object
    // itself.
    DeleteObject(program);
}
}
