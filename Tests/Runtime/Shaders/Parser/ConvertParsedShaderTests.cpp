/*
 * Parses shader texts, converts them on a recorded device, and checks both what the conversion
 * reports and what it leaves in the runtime shader. Assets that a fallback, dependency or UsePass
 * looks up by name must be added to the fixture's registry before the parse, because the lookups
 * happen during it. One parse yields the shader, the parser tree, the error list and the console
 * text. The tree and the errors start afresh with each parse, while the console text accumulates
 * and the dependency list is carried over, which the tests of baked and unbaked lists build on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Shaders/PropertyIndex.h"
#include "Runtime/GfxDevice/GfxDeviceTestFixture.h"
#include "Runtime/Shaders/Parser/ParseShader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "ShaderScriptTestSupport.h"

namespace
{
using namespace ShaderScript;

// The shader assets the conversion finds by name: shaders made from text as materials make them,
// named in a script mapper. They go with it, then the mapper and the error shader they made.
class NamedShaders
{
public:
    // The reference member owns its object: the mapper is created on the heap because the
    // destructor ends it with DeleteObject.
    NamedShaders() : m_Mapper(*TAMSO_NEW(ScriptMapper, kMemManager)(kMemManager, kCreateObjectDefault))
    {
        m_Mapper.AssignNewInstanceID();
        // From here until the destructor clears the slot, code that asks the context for the
        // script mapper gets this one.
        SetManagerPtrInContext(kScriptMapperSlot, &m_Mapper);
    }
    ~NamedShaders()
    {
        // Cleared before the deletions, so that nothing they run can reach a dying mapper through
        // the context.
        SetManagerPtrInContext(kScriptMapperSlot, nullptr);
        for (Shader* const shader : m_Shaders)
            DeleteObject(shader);
        DeleteObject(&m_Mapper);
        ReleaseErrorShader();
    }
    // A copy would delete the same shaders and the same mapper a second time.
    NamedShaders(const NamedShaders&) = delete;
    NamedShaders& operator=(const NamedShaders&) = delete;

    // The returned reference stays valid until this registry is destroyed. Lookups go by the name
    // argument, so callers pass the same name that the text declares.
    Shader& Add(const char* name, const std::string& text)
    {
        Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        shader->AssignNewInstanceID();
        shader->Reset();
        // Recorded before the text is set, so the destructor already covers the shader while its
        // text is being processed.
        m_Shaders.push_back(shader);
        {
            // Console output from building the asset is dropped here and does not reach the
            // fixture's console text, which tests compare as a whole. The inner scope ends the
            // capture before the shader is mapped.
            const LogCapture quiet;
            shader->SetScriptText(TextAsset::ScriptString(text.c_str()));
        }
        m_Mapper.AddShader(shader, name);
        return *shader;
    }

private:
    ScriptMapper& m_Mapper;
    std::vector<Shader*> m_Shaders;
};

// Shader texts parsed and converted for the GLES2 renderer on a recorded device with fixed
// function.
class ConvertedShaders : public RecordedDeviceTest
{
protected:
    // Conversion asks the device which subshaders can run, so the capabilities are fixed here,
    // before a test parses. A test that needs a weaker device lowers them at its start.
    ConvertedShaders()
    {
        InitShaderScript();
        caps().hasFixedFunction = true;
        caps().hasRenderToTexture = true;
        caps().maxVertexAttribs = 16;
        caps().npotRTSupport = 1;
    }
    // Returns null when no shader comes out. With baked set, the dependency list is left as it was
    // instead of being rebuilt from the text.
    OwnedPtr<RuntimeShader, kMemShader> Parse(const std::string& text, bool baked = false)
    {
        // Emptied first, so a tree found afterwards comes from this call.
        tree.reset();
        const LogCapture quiet;
        OwnedPtr<RuntimeShader, kMemShader> result =
            ParseShader(text.data(), text.size(), dependencies, baked, tree, errors, 8);
        // Appended rather than assigned, so a test that compares the whole console text should
        // parse once.
        console += quiet.Text();
        return result;
    }

    // Parses into the fixture's shader.
    void ParseOwn(const std::string& text, bool baked = false)
    {
        // Releasing the old shader first lets go of passes it shares with named assets before the
        // next conversion takes its own references.
        shader.reset();
        shader = Parse(text, baked);
    }

    // Gives each record as its message, an @ and its line, with "warning:" in front of warnings.
    // Records that belong to no line show -1.
    std::vector<std::string> Messages() const { return ShaderScriptTest::ErrorMessages(errors); }

    // Declared first and so destroyed last: the converted shader can share passes with these
    // assets and must let go of them before they are deleted.
    NamedShaders named;
    ShaderDependencyList dependencies;
    ParserOwned<ParserShader> tree;
    ShaderErrors errors;
    OwnedPtr<RuntimeShader, kMemShader> shader;
    std::string console;
};

// The name check comes before the lookup. Had the mapped "Same" been used, its LOD 50 subshader
// would raise the count to 2 and the dependency list would not be empty.
TEST_F(ConvertedShaders, AFallbackToTheShadersOwnNameIsOneWarningAndNoFallback)
{
    // A shader of that name that a lookup would find.
    named.Add("Same", "Shader \"Same\" { SubShader { LOD 50 Pass { } } }");
    ParseOwn("Shader \"Same\" { SubShader { Pass { } } Fallback \"Same\" }");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"warning:can't fallback to the same shader name 'Same'@0"});
    EXPECT_TRUE(shader->GetFallbackName().empty());
    EXPECT_EQ(shader->GetSubShaderCount(), 1);
    EXPECT_TRUE(dependencies.empty());

    // Another letter case is another name.
    ParseOwn("Shader \"Same\" { SubShader { Pass { } } Fallback \"same\" }");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_EQ(shader->GetFallbackName(), "same");
}

// A missing fallback costs nothing but the fallback: the shader is still built from its own
// subshader.
TEST_F(ConvertedShaders, AMissingFallbackIsReportedOnTheConsole)
{
    ParseOwn("Shader \"Lonely\" { SubShader { Pass { } } Fallback \"Gone\" }");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(console, "Shader 'Lonely': fallback shader 'Gone' not found\n");
    EXPECT_TRUE(dependencies.empty());
    EXPECT_EQ(shader->GetSubShaderCount(), 1);
}

TEST_F(ConvertedShaders, AFoundFallbackAddsItsSubShadersSharingTheirPasses)
{
    const Shader& base = named.Add("Base", "Shader \"Base\" { SubShader { LOD 100 Pass { Name \"P\" } } }");
    ASSERT_NE(base.GetRuntimeShader(), nullptr);
    // Taken before the parse, so the check below compares identity and not just equal content.
    Pass* const basePass = base.GetRuntimeShader()->GetSubShader(0).GetPass(0);

    ParseOwn("Shader \"Top\" { SubShader { LOD 300 Pass { } } Fallback \"Base\" }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetSubShaderCount(), 2);
    EXPECT_EQ(shader->GetSubShader(0).GetLOD(), 300);
    EXPECT_EQ(shader->GetSubShader(1).GetLOD(), 100);
    EXPECT_EQ(shader->GetSubShader(1).GetPass(0), basePass);
    // One reference is held by Base's own subshader and one by the subshader that Top gained.
    EXPECT_EQ(basePass->GetRefCount(), 2);
    // The unbaked list ends up holding what the text found.
    ASSERT_EQ(dependencies.size(), 1u);
    EXPECT_EQ(dependencies[0].GetInstanceID(), base.GetInstanceID());
}

TEST_F(ConvertedShaders, AnUnbakedDependencyListIsRebuiltAndABakedOneKept)
{
    named.Add("Base", "Shader \"Base\" { SubShader { Pass { } } }");
    // An ID put in by hand that the text does not supply. Whether it survives tells a kept list
    // from a rebuilt one.
    dependencies.push_back(PPtr<Shader>(7));
    ParseOwn("Shader \"Top\" { SubShader { Pass { } } Fallback \"Base\" }");
    ASSERT_EQ(dependencies.size(), 1u);
    EXPECT_NE(dependencies[0].GetInstanceID(), 7);
    // A second parse adds no duplicate.
    ParseOwn("Shader \"Top\" { SubShader { Pass { } } Fallback \"Base\" }");
    EXPECT_EQ(dependencies.size(), 1u);

    dependencies.clear();
    dependencies.push_back(PPtr<Shader>(7));
    ParseOwn("Shader \"Top\" { SubShader { Pass { } } Fallback \"Base\" }", true);
    ASSERT_EQ(dependencies.size(), 1u);
    EXPECT_EQ(dependencies[0].GetInstanceID(), 7);
}

// The dependency keeps its name although no asset was found, so FindDependency still answers with
// "Missing". Of the two dependencies, only the missing one is reported.
TEST_F(ConvertedShaders, MissingDependenciesAreReportedOnTheConsole)
{
    named.Add("Found", "Shader \"Found\" { SubShader { Pass { } } }");
    ParseOwn("Shader \"Terrain\" { SubShader { Pass { } } Dependency \"AddPass\" = \"Found\" "
             "Dependency \"BaseMap\" = \"Missing\" }");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(console, "Shader 'Terrain': dependency 'BaseMap' shader 'Missing' not found\n");
    ASSERT_NE(shader->FindDependency("BaseMap"), nullptr);
    EXPECT_EQ(*shader->FindDependency("BaseMap"), "Missing");
}

TEST_F(ConvertedShaders, AUsePassThatCannotBeSplitDropsOnlyItsSubShader)
{
    // A shader a lookup of the whole name would find.
    named.Add("NoSlash", "Shader \"NoSlash\" { SubShader { Pass { } } }");
    // The first has no slash to split at, the second has nothing before its slash. Both are
    // errors, and the later subshader with LOD 100 still converts.
    const char* const names[] = {"NoSlash", "/Leading"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        ParseOwn(std::string("Shader \"U\" { SubShader { LOD 200 UsePass \"") + name +
                 "\" } SubShader { LOD 100 Pass { } } }");
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  std::string("UsePass: unable to separate shader/passname part in '") + name + "'@-1"});
        ASSERT_EQ(shader->GetSubShaderCount(), 1);
        EXPECT_EQ(shader->GetSubShader(0).GetLOD(), 100);
        EXPECT_TRUE(dependencies.empty());
    }
}

// The shader's own name holds a slash: "Legacy/Base/SHARED" must give shader "Legacy/Base" and
// pass "SHARED". A split at the first slash would look for a shader called "Legacy".
TEST_F(ConvertedShaders, AUsePassSplitsAtTheLastSlashAndSharesThePass)
{
    const Shader& base =
        named.Add("Legacy/Base", "Shader \"Legacy/Base\" { SubShader { Pass { Name \"Other\" } Pass { Name \"Shared\" } } }");
    ASSERT_NE(base.GetRuntimeShader(), nullptr);
    Pass* const source = base.GetRuntimeShader()->GetSubShader(0).GetPass(1);
    // Pass names are kept in upper case, which is why the UsePass below spells the name that way.
    ASSERT_EQ(source->GetName(), "SHARED");

    ParseOwn("Shader \"U\" { SubShader { Pass { } UsePass \"Legacy/Base/SHARED\" } }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(dependencies.size(), 1u);
    EXPECT_EQ(dependencies[0].GetInstanceID(), base.GetInstanceID());
    const SubShader& subShader = shader->GetSubShader(0);
    ASSERT_EQ(subShader.GetPassCount(), 2);
    EXPECT_EQ(subShader.GetValidPassCount(), 2);
    EXPECT_EQ(subShader.GetPass(1), source);
    EXPECT_EQ(source->GetRefCount(), 2);
}

// The first name misses the shader, the second finds Base but no such pass. Unlike a name that
// cannot be split, neither adds a record to the error list.
TEST_F(ConvertedShaders, AUsePassThatFindsNothingDropsItsSubShaderQuietly)
{
    named.Add("Base", "Shader \"Base\" { SubShader { Pass { Name \"Here\" } } }");
    const char* const names[] = {"Nowhere/HERE", "Base/ELSEWHERE"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        ParseOwn(std::string("Shader \"U\" { SubShader { UsePass \"") + name + "\" } SubShader { Pass { } } }");
        ASSERT_NE(shader, nullptr);
        EXPECT_TRUE(errors.IsEmpty());
        EXPECT_EQ(shader->GetSubShaderCount(), 1);
    }
}

TEST_F(ConvertedShaders, AShaderLeftWithoutSubShadersIsNull)
{
    const char* const dropped = "SubShader { UsePass \"NoSlash\" }";
    EXPECT_EQ(Parse(std::string("Shader \"Empty\" { ") + dropped + " }"), nullptr);
    // Both records have line -1, so they are ordered by message: "No" sorts before "UsePass".
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "warning:No subshaders can run on this graphics card@-1",
                              "UsePass: unable to separate shader/passname part in 'NoSlash'@-1"}));
    EXPECT_NE(tree, nullptr);

    // With the fallback switched off the result is still null, but the warning about the graphics
    // card is not added.
    EXPECT_EQ(Parse(std::string("Shader \"Empty\" { ") + dropped + " Fallback Off }"), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"UsePass: unable to separate shader/passname part in 'NoSlash'@-1"});
}

TEST_F(ConvertedShaders, SubShadersTheDeviceCannotRunAreRemoved)
{
    // Set before the parse, because support is judged during conversion. GrabPass needs render to
    // texture, so its subshader goes and the one with LOD 100 remains.
    caps().hasRenderToTexture = false;
    ParseOwn("Shader \"G\" { SubShader { LOD 300 GrabPass { } } SubShader { LOD 100 Pass { } } }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    EXPECT_EQ(shader->GetSubShader(0).GetLOD(), 100);
}

// An unknown blend word is an error and yields no shader. A #warning line is not, so the second
// text gives both a shader and its tree.
TEST_F(ConvertedShaders, ParseErrorsStopConversionButHandTheTreeBack)
{
    EXPECT_EQ(Parse("Shader \"Bad\" { SubShader { Pass { Blend Nonsense } } }"), nullptr);
    EXPECT_TRUE(errors.HasErrors());

    const std::string text = "Shader \"Warned\" {\n#warning careful\nSubShader { Pass { } } }";
    ParseOwn(text);
    EXPECT_NE(shader, nullptr);
    EXPECT_NE(tree, nullptr);
}

TEST_F(ConvertedShaders, ATextWithAByteOrderMarkConvertsAsWithout)
{
    // The last hex escape ends at the S because S is not a hex digit. A text starting with a
    // letter from A to F would be drawn into the escape.
    ParseOwn("\xEF\xBB\xBFShader \"Marked\" { SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetName(), "Marked");
    EXPECT_TRUE(errors.IsEmpty());
}

// Colours and vectors share the vector storage and differ by the colour flag, while Range and
// Float share the float storage. For _Gloss the sheet holds the default 1.5, not the bounds 0 and
// 2.
TEST_F(ConvertedShaders, PropertyDefaultsGoToTheDefaultSheet)
{
    ParseOwn("Shader \"P\" { Properties { _Tint (\"Tint\", Color) = (1, 0.5, 0, 1) _Dir (\"Dir\", Vector) = (1, 2, 3, 4) "
             "_Gloss (\"Gloss\", Range(0, 2)) = 1.5 _Cut (\"Cut\", Float) = 0.25 "
             "_MainTex (\"Base\", 2D) = \"white\" { TexGen SphereMap } } SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr);
    const PropertySheet& sheet = *shader->GetDefaultProperties();
    ASSERT_NE(sheet.FindVector(PropertyIndex("_Tint")), nullptr);
    EXPECT_EQ(sheet.FindVector(PropertyIndex("_Tint"))->y, 0.5f);
    EXPECT_TRUE(sheet.IsColorProperty(PropertyIndex("_Tint")));
    EXPECT_FALSE(sheet.IsColorProperty(PropertyIndex("_Dir")));
    ASSERT_NE(sheet.FindVector(PropertyIndex("_Dir")), nullptr);
    EXPECT_EQ(sheet.FindVector(PropertyIndex("_Dir"))->w, 4.0f);
    ASSERT_NE(sheet.FindFloat(PropertyIndex("_Gloss")), nullptr);
    EXPECT_EQ(*sheet.FindFloat(PropertyIndex("_Gloss")), 1.5f);
    EXPECT_EQ(*sheet.FindFloat(PropertyIndex("_Cut")), 0.25f);
    const TexEnv* const texEnv = sheet.GetTexEnv(PropertyIndex("_MainTex"));
    ASSERT_NE(texEnv, nullptr);
    EXPECT_EQ(texEnv->GetPropertyDimension(), kTexDim2D);
    // The name of the default texture is interned like a property name, so it is compared as an
    // index.
    EXPECT_EQ(texEnv->GetDefaultTextureName(), PropertyIndex("white"));
    EXPECT_NE(texEnv->GetTexGenMode(), 0);
}

TEST_F(ConvertedShaders, ReleasingGpuResourcesDropsProgramsAndDeviceStates)
{
    ParseOwn("Shader \"R\" { SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }");
    ASSERT_NE(shader, nullptr);
    Pass* const pass = shader->GetSubShader(0).GetPass(0);
    // Post-load made the fixed-function state while checking support.
    ASSERT_NE(pass->GetDeviceState(), nullptr);
    // Only the device state goes. The pass stays alive, which is why the pointer can be read again
    // below.
    shader->ReleaseGpuResources();
    EXPECT_EQ(pass->GetDeviceState(), nullptr);
}
}
