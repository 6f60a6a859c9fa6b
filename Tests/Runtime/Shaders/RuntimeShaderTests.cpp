/*
 * Builds passes, subshaders and shaders by hand and checks how tags, program support and detail
 * limits decide which of them are used. The helpers hand their references on: a pass goes to its
 * subshader, and the subshader to its shader. Light modes parsed from the tags feed the path
 * flags, which in turn guide the choice of a subshader for each rendering path. Order matters
 * throughout: tags are set before parsing, and passes are added before support is tested or flags
 * are updated.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/GfxDevice/GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "StandInGpuProgram.h"

namespace
{
using namespace ShaderScript;

// A subshader, pass or shader on a device with fixed function; each test builds what it needs.
class RuntimeShaders : public RecordedDeviceTest
{
protected:
    // Fixed function is switched on so that passes without programs, which most tests use, count
    // as supported. A test that needs the opposite clears the flag itself before calling
    // IsSupported.
    RuntimeShaders()
    {
        InitShaderScript();
        caps().hasFixedFunction = true;
        caps().hasSeparateAlphaBlend = true;
        caps().maxVertexAttribs = 16;
    }

    // A normal pass with the LIGHTMODE tag (none for null); an unsupported one holds a program that
    // failed.
    static Pass* MakePass(const char* lightMode, bool supported = true, const char* name = "")
    {
        Pass* const pass = TAMSO_NEW(Pass, kMemShader)(kPassNormal);
        pass->SetName(name);
        if (lightMode != nullptr)
            pass->GetTags()[GetShaderTagID("LightMode")] = GetShaderTagID(lightMode);
        if (!supported)
        {
            // The program exists but cannot run, which is different from having none: without
            // fixed function, a pass with no program is removed, while this kind can remain as an
            // unsupported pass.
            Program* const program = MakeStandInProgram(false);
            pass->GetState().SetProgram(1, program);
            // The pass state holds its own reference after SetProgram, so the one from creation is
            // dropped here and the program lives as long as the state keeps it.
            program->Release();
        }
        pass->GetState().CreateStateBlocks(0, nullptr);
        // Parsing reads the tags, so it comes after they are set. A tag added to the returned pass
        // later takes effect only after another ParseLightMode.
        pass->ParseLightMode();
        return pass;
    }

    // Takes the passes' references.
    static OwnedPtr<SubShader, kMemShader> MakeSubShader(std::initializer_list<Pass*> passes, int lod = 0)
    {
        OwnedPtr<SubShader, kMemShader> subShader = TAMSO_NEW_OWNED(SubShader, kMemShader)();
        for (Pass* pass : passes)
        {
            // AddPass takes a reference of its own. Releasing the maker's leaves the subshader as
            // sole owner, which the reference counts checked further down rely on.
            subShader->AddPass(pass);
            pass->Release();
        }
        subShader->SetLOD(lod);
        return subShader;
    }
};

TEST_F(RuntimeShaders, LightModesAreWholeNamesInAnyCase)
{
    struct Case
    {
        const char* tag;
        bool lighting;
        LightMode mode;
        bool logged;
    };
    // Without a tag, the lighting state decides: Vertex when it is on, Always when it is off. An
    // unknown tag such as Vert is not matched as a prefix; it gives Always even with lighting on,
    // and is logged.
    const Case cases[] = {
        {"vertexlm", false, kLightModeVertexLM, false},
        {"Vertex", false, kLightModeVertex, false},
        {"ShadowCollector", false, kLightModeShadowCollector, false},
        {nullptr, true, kLightModeVertex, false},
        {nullptr, false, kLightModeAlways, false},
        {"Vert", true, kLightModeAlways, true},
    };
    for (const Case& test : cases)
    {
        Pass* const pass = TAMSO_NEW(Pass, kMemShader)(kPassNormal);
        pass->GetState().lighting = test.lighting;
        if (test.tag != nullptr)
            pass->GetTags()[GetShaderTagID("LIGHTMODE")] = GetShaderTagID(test.tag);
        const LogCapture log;
        EXPECT_EQ(pass->ParseLightMode(), test.mode) << (test.tag ? test.tag : "none");
        EXPECT_EQ(pass->GetLightMode(), test.mode);
        EXPECT_EQ(log.Contains("Invalid lightMode: Vert"), test.logged) << log.Text();
        pass->Release();
    }

    Pass* const vegetation = MakePass("Always");
    // MakePass has already parsed once, before this tag existed, so the second ParseLightMode is
    // what picks the option up. The option's name, too, is matched whatever its case.
    vegetation->GetTags()[GetShaderTagID("RequireOptions")] = GetShaderTagID("softVegetation");
    vegetation->ParseLightMode();
    EXPECT_TRUE(vegetation->RequiresSoftVegetation());
    vegetation->Release();
}

TEST_F(RuntimeShaders, PathsFollowTheLightModesOfThePasses)
{
    struct Case
    {
        std::vector<const char*> passes;
        int flags;
    };
    // Each path adds its own bit: 4 for forward, 8 for prepass, and 1 and 2 for vertex and its
    // lightmapped form. An Always pass alone serves vertex and forward, 1 + 4 = 5, but adds
    // nothing beside prepass passes, which stay at 8. Shadow passes add no bit.
    const Case cases[] = {
        {{"Always", nullptr}, 5},
        {{"ForwardBase", "ForwardAdd", "ShadowCaster"}, 4},
        {{"Vertex", "VertexLMRGBM"}, 3},
        {{"PrePassBase", "PrePassFinal", "Always"}, 8},
        {{"ShadowCaster"}, 0},
    };
    for (const Case& test : cases)
    {
        SubShader subShader;
        for (const char* mode : test.passes)
        {
            Pass* const pass = MakePass(mode);
            subShader.AddPass(pass);
            pass->Release();
        }
        subShader.UpdatePathFlags();
        EXPECT_EQ(subShader.GetPathFlags(), test.flags) << test.passes[0];
    }

    SubShader forward;
    for (const char* mode : {"ForwardBase", "ShadowCaster", "ForwardAdd", "ShadowCollector"})
    {
        Pass* const pass = MakePass(mode);
        forward.AddPass(pass);
        pass->Release();
    }
    // The tag stops shadow casting without hiding the pass: the caster is still found at index 1,
    // so callers have to ask CastsShadows and not judge by the index.
    forward.GetTags()[GetShaderTagID("ForceNoShadowCasting")] = GetShaderTagID("TRUE");
    forward.UpdatePathFlags();
    EXPECT_TRUE(forward.HasForwardAddPass());
    EXPECT_EQ(forward.GetShadowCasterPassIndex(), 1);
    EXPECT_EQ(forward.GetShadowCollectorPassIndex(), 3);
    EXPECT_FALSE(forward.CastsShadows());
}

TEST_F(RuntimeShaders, RicherPathsYieldToEarlierSimplerOnes)
{
    // With the forward subshader first, both paths get one: forward takes index 0 and vertex takes
    // the later index 1.
    RuntimeShader forwardFirst;
    forwardFirst.AddSubShader(MakeSubShader({MakePass("ForwardBase")}));
    forwardFirst.AddSubShader(MakeSubShader({MakePass("Vertex")}));
    forwardFirst.SelectSubShaders();
    EXPECT_EQ(forwardFirst.GetPathSubShaderIndex(kRenderPathForward), 0);
    EXPECT_EQ(forwardFirst.GetPathSubShaderIndex(kRenderPathVertex), 1);

    RuntimeShader vertexFirst;
    vertexFirst.AddSubShader(MakeSubShader({MakePass("Vertex")}));
    vertexFirst.AddSubShader(MakeSubShader({MakePass("ForwardBase")}));
    vertexFirst.SelectSubShaders();
    EXPECT_EQ(vertexFirst.GetPathSubShaderIndex(kRenderPathVertex), 0);
    // The forward subshader at index 1 exists and is supported, but a simpler one comes before it,
    // so the forward path is left without a subshader.
    EXPECT_EQ(vertexFirst.GetPathSubShaderIndex(kRenderPathForward), -1);

    // Every subshader above the limit: the first is active and no path has one.
    RuntimeShader detailed;
    detailed.AddSubShader(MakeSubShader({MakePass("Vertex")}, 300));
    detailed.AddSubShader(MakeSubShader({MakePass("ForwardBase")}, 200));
    // Setting the limit selects again by itself, with no call to SelectSubShaders. Both detail
    // levels, 300 and 200, are above 100.
    detailed.SetMaximumLOD(100);
    EXPECT_EQ(detailed.GetActiveSubShaderIndex(), 0);
    for (const RenderingPath path : {kRenderPathVertex, kRenderPathForward, kRenderPathPrePass})
        for (const bool lightmapped : {false, true})
            EXPECT_EQ(detailed.GetPathSubShaderIndex(path, lightmapped), -1);
    // At 250 the first subshader (300) is still too detailed, while the second (200) fits, so
    // index 1 becomes active and serves the forward path.
    detailed.SetMaximumLOD(250);
    EXPECT_EQ(detailed.GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(detailed.GetPathSubShaderIndex(kRenderPathForward), 1);
}

TEST_F(RuntimeShaders, QueuesComeFromTheActiveSubShader)
{
    struct Case
    {
        const char* tag;
        int shaderQueue;
        int subShaderQueue;
        bool logged;
    };
    // An offset is added to the named queue, as in 2000 + 1 = 2001. GeometryX is not a known name
    // with an offset, so it is logged and the queue falls back to 2000.
    const Case cases[] = {
        {"geometry+1", 2001, 2001, false},
        {"Geometry-1", 1999, 1999, false},
        {"Overlay", 4000, 4000, false},
        {"GeometryX", 2000, 2000, true},
    };
    for (const Case& test : cases)
    {
        RuntimeShader shader;
        OwnedPtr<SubShader, kMemShader> subShader = MakeSubShader({MakePass(nullptr)});
        subShader->GetTags()[GetShaderTagID("Queue")] = GetShaderTagID(test.tag);
        subShader->GetTags()[GetShaderTagID("IgnoreProjector")] = GetShaderTagID("True");
        shader.AddSubShader(std::move(subShader));
        // Capturing starts just before the selection because that is when the queue tag is parsed
        // and a bad name reported.
        const LogCapture log;
        shader.SelectSubShaders();
        EXPECT_EQ(shader.GetQueue(), test.shaderQueue) << test.tag;
        EXPECT_EQ(shader.GetSubShaderQueue(0), test.subShaderQueue) << test.tag;
        EXPECT_EQ(log.Contains(std::string("Undefined Queue: '") + test.tag + "'"), test.logged) << log.Text();
        EXPECT_TRUE(shader.GetIgnoreProjector());
        EXPECT_EQ(shader.GetTag(GetShaderTagID("QUEUE"), true), GetShaderTagID(test.tag));
    }
}

TEST_F(RuntimeShaders, UnsupportedShadowPassesStayBehindTheValidOnes)
{
    const OwnedPtr<SubShader, kMemShader> subShader =
        MakeSubShader({MakePass("ShadowCaster", false), MakePass("ForwardBase")});
    // IsSupported does more than answer: it moves the unsupported shadow pass behind the valid
    // ones. The checks below depend on this call having run first.
    EXPECT_TRUE(subShader->IsSupported(nullptr));
    ASSERT_EQ(subShader->GetPassCount(), 2);
    EXPECT_EQ(subShader->GetValidPassCount(), 1);
    EXPECT_EQ(subShader->GetPass(0)->GetLightMode(), kLightModeForwardBase);
    EXPECT_EQ(subShader->GetPass(1)->GetLightMode(), kLightModeShadowCaster);
    subShader->UpdatePathFlags();
    // The caster is still stored at position 1, but only the first GetValidPassCount() passes are
    // considered, so no caster index is reported. Loops that render must stop at that count too.
    EXPECT_EQ(subShader->GetShadowCasterPassIndex(), -1);
    EXPECT_EQ(subShader->GetPathFlags(), 4);
}

TEST_F(RuntimeShaders, UnsupportedPassesDecideTheSubShader)
{
    // Another unsupported pass makes the subshader unusable.
    const OwnedPtr<SubShader, kMemShader> broken =
        MakeSubShader({MakePass("ForwardBase"), MakePass("ForwardAdd", false)});
    // Only shadow passes may fail without consequence; an unsupported ForwardAdd rejects the whole
    // subshader although its ForwardBase could run.
    EXPECT_FALSE(broken->IsSupported(nullptr));

    // A lightmapped RGBM pass the device cannot run is dropped.
    const OwnedPtr<SubShader, kMemShader> rgbm =
        MakeSubShader({MakePass("VertexLMRGBM", false), MakePass("Vertex")});
    EXPECT_TRUE(rgbm->IsSupported(nullptr));
    EXPECT_EQ(rgbm->GetPassCount(), 1);

    // Without fixed function, passes without programs go; what is left must be shadow passes.
    caps().hasFixedFunction = false;
    const OwnedPtr<SubShader, kMemShader> shadowsOnly =
        MakeSubShader({MakePass("ForwardBase"), MakePass("ShadowCaster", false)});
    // ForwardBase has no program and is removed. The caster has one that failed, so it stays,
    // giving one pass and no valid ones, and the subshader still counts as supported.
    EXPECT_TRUE(shadowsOnly->IsSupported(nullptr));
    EXPECT_TRUE(shadowsOnly->OnlyShadowPassesRemain());
    EXPECT_EQ(shadowsOnly->GetPassCount(), 1);
    EXPECT_EQ(shadowsOnly->GetValidPassCount(), 0);

    const OwnedPtr<SubShader, kMemShader> nothingLeft = MakeSubShader({MakePass("ForwardBase")});
    // Here the only pass is removed and no shadow pass is left to justify the subshader, so it is
    // refused.
    EXPECT_FALSE(nothingLeft->IsSupported(nullptr));
}

TEST_F(RuntimeShaders, PassesAreSharedByReference)
{
    OwnedPtr<SubShader, kMemShader> source = MakeSubShader(
        {MakePass(nullptr, true, "BASE"), MakePass(nullptr, true, "ADD"), MakePass(nullptr, true, "BASE")});
    const OwnedPtr<SubShader, kMemShader> user = TAMSO_NEW_OWNED(SubShader, kMemShader)();
    // Every pass with the name is taken, not just the first, so the two BASE passes end up at 0
    // and 1. They are the same objects as in the source, each now with two references.
    user->AddPassesWithName(*source, "BASE");
    ASSERT_EQ(user->GetPassCount(), 2);
    EXPECT_EQ(user->GetPass(0), source->GetPass(0));
    EXPECT_EQ(user->GetPass(0)->GetRefCount(), 2);

    // Copying a subshader adds a reference to each pass and does not clone it. Pass 0 now has
    // three owners, source, user and copy, while ADD has two because the user never took it.
    OwnedPtr<SubShader, kMemShader> copy = TAMSO_NEW_OWNED(SubShader, kMemShader)(*source);
    EXPECT_EQ(source->GetPass(1)->GetRefCount(), 2);
    EXPECT_EQ(copy->GetQueue(), -1);
    // Dropping the source takes pass 0 from three references to two, and dropping the copy leaves
    // the user's alone, so passes outlive the subshader that first held them.
    source.reset();
    EXPECT_EQ(user->GetPass(0)->GetRefCount(), 2);
    copy.reset();
    EXPECT_EQ(user->GetPass(0)->GetRefCount(), 1);
}

TEST_F(RuntimeShaders, ParameterHashesTellPassesKeywordsAndValuesApart)
{
    // A pass whose vertex program reads _Color.
    Pass* const pass = MakePass("ShadowCaster");
    Program* const program = TAMSO_NEW(Program, kMemShader)(1);
    CreateGpuProgramOutput output;
    // Declaring the parameter is what ties the pass to _Color; the hash is expected to change with
    // that property's value.
    output.CreateParameters().AddVectorParam(0, kShaderParamFloat, 4, "_Color", nullptr);
    program->AddSubProgram(
        TAMSO_NEW_OWNED(SubProgram, kMemShader)(TAMSO_NEW_OWNED(StandInGpuProgram, kMemShader)(true), output), 0, 0);
    pass->GetState().SetProgram(1, program);
    program->Release();
    Pass* const twin = MakePass("ShadowCaster");

    FastPropertyName color;
    color.Init("_Color");
    PropertySheet sheet;
    ShaderKeywordSet keywords;
    // The sheet is still empty here, so this first hash stands for _Color without a value and
    // serves as the baseline.
    const uint32_t first = pass->ComputeParameterHash(keywords, &sheet);
    EXPECT_EQ(pass->ComputeParameterHash(keywords, &sheet), first);
    EXPECT_NE(pass->GetSerial(), twin->GetSerial());
    // The twin has the same light mode but its own serial and no program, and its hash must differ
    // under the same keywords and sheet.
    EXPECT_NE(twin->ComputeParameterHash(keywords, &sheet), first);

    sheet.SetVector(color.index, Vector4f(1, 0, 0, 1));
    const uint32_t red = pass->ComputeParameterHash(keywords, &sheet);
    EXPECT_NE(red, first);
    // Only the keyword set changes between this hash and the previous one, so a difference can
    // come from nothing else.
    keywords.Enable(kKeywordShadowsDepth);
    EXPECT_NE(pass->ComputeParameterHash(keywords, &sheet), red);
    pass->Release();
    twin->Release();
}
}
