/*
 * Checks how a PassState turns its FloatValue members, whether literals or property references,
 * into device descriptions, support answers and cached state blocks. A test fills a PassState,
 * converts it with the descriptor methods or builds blocks with CreateStateBlocks, then compares
 * the outcome with expected numbers. Where properties are involved, CollectStateProperties has to
 * run before Apply, because it records whether a state property is missing from the shader's
 * defaults, and that decides whether Apply picks a block by the values' hash or by the given key.
 */
#include <gtest/gtest.h>

#include "PropertyIndex.h"
#include "Runtime/GfxDevice/GfxDeviceTestFixture.h"
#include "Runtime/Shaders/PassState.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "StandInGpuProgram.h"

namespace
{
using namespace ShaderScript;

FloatValue Lit(float value)
{
    return FloatValue::Literal(value);
}

class PassStates : public RecordedDeviceTest
{
protected:
    // The fixture is constructed anew for each test, so InitShaderScript has to bear being called
    // repeatedly in one process.
    PassStates() { InitShaderScript(); }

    // Starts at its defaults in each test; the tests set the members they are about and rely on
    // the defaults of the others.
    PassState state;
};

TEST_F(PassStates, ValuesAreClampedToTheDeviceRanges)
{
    // Values beyond a range land on its nearest end: 25 becomes 20, 31 becomes 15, and -2 becomes
    // 0.
    state.srcBlend = Lit(14);
    state.dstBlendAlpha = Lit(-2);
    state.blendOp = Lit(25);
    state.colorMask = Lit(31);
    state.alphaTestFunc = Lit(9.7f);
    state.zTest = Lit(-3);
    // A fraction still enables depth writing: 0.25 gives 1, where a plain conversion to int would
    // give 0.
    state.zWrite = Lit(0.25f);
    state.cull = Lit(7);
    // The integer bias is cut toward zero, so -1.9 gives -1 and not -2, while the slope scaled
    // bias below keeps its fraction.
    state.depthBias = Lit(-1.9f);
    state.slopeScaledDepthBias = Lit(-1.5f);
    // The stencil masks wrap to their low eight bits instead of being clamped: 256 gives 0 and 257
    // gives 1, where clamping would give 255 for both.
    state.stencilReadMask = Lit(256);
    state.stencilWriteMask = Lit(257);

    // No property sheet is needed here because the values set are literals.
    const GfxBlendState blend = state.ToBlendDesc(nullptr);
    EXPECT_EQ(blend.srcBlend, kBlendOneMinusSrcAlpha);
    EXPECT_EQ(blend.dstBlendAlpha, 0);
    EXPECT_EQ(blend.blendOp, 20);
    EXPECT_EQ(blend.renderTargetWriteMask, 15);
    EXPECT_EQ(blend.alphaTest, 8);
    const GfxDepthState depth = state.ToDepthDesc(nullptr);
    EXPECT_EQ(depth.depthFunc, 0);
    EXPECT_EQ(depth.depthWrite, 1);
    const GfxRasterState raster = state.ToRasterDesc(nullptr);
    EXPECT_EQ(raster.cullMode, kCullBack);
    EXPECT_EQ(raster.depthBias, -1);
    EXPECT_EQ(raster.slopeScaledDepthBias, -1.5f);
    const GfxStencilState stencil = state.ToStencilDesc(nullptr, raster);
    EXPECT_EQ(stencil.readMask, 0);
    EXPECT_EQ(stencil.writeMask, 1);
}

TEST_F(PassStates, TheGeneralStencilFaceGoesToTheFaceThatIsDrawn)
{
    struct Case
    {
        int cull;
        bool frontWritten;
        bool backWritten;
    };
    // With back faces culled the front face is drawn and takes the general settings; with front
    // faces culled the back face does. With culling off both are drawn, yet just the front takes
    // them and the back keeps its defaults.
    const Case cases[] = {
        {kCullBack, true, false},
        {kCullFront, false, true},
        {kCullOff, true, false},
    };
    for (const Case& test : cases)
    {
        PassState pass;
        pass.stencil[kStencilFaceGeneral].comp = Lit(kFuncEqual);
        pass.stencil[kStencilFaceGeneral].pass = Lit(kStencilOpReplace);
        pass.cull = Lit(static_cast<float>(test.cull));
        // The stencil conversion needs the finished raster description, since the cull mode in it
        // decides which face the general settings go to.
        const GfxStencilState desc = pass.ToStencilDesc(nullptr, pass.ToRasterDesc(nullptr));
        SCOPED_TRACE(test.cull);
        EXPECT_EQ(desc.stencilEnable, 1);
        EXPECT_EQ(desc.stencilFuncFront, test.frontWritten ? kFuncEqual : kFuncAlways);
        EXPECT_EQ(desc.stencilPassOpFront, test.frontWritten ? kStencilOpReplace : kStencilOpKeep);
        EXPECT_EQ(desc.stencilFuncBack, test.backWritten ? kFuncEqual : kFuncAlways);
        EXPECT_EQ(desc.stencilPassOpBack, test.backWritten ? kStencilOpReplace : kStencilOpKeep);
    }

    // Reference and masks alone leave the stencil test off; the masks are written all the same.
    state.stencilRef = Lit(3);
    state.stencilReadMask = Lit(15);
    const GfxStencilState masksOnly = state.ToStencilDesc(nullptr, state.ToRasterDesc(nullptr));
    EXPECT_EQ(masksOnly.stencilEnable, 0);
    EXPECT_EQ(masksOnly.readMask, 15);
    // The write mask was not set, so it shows its default of 255.
    EXPECT_EQ(masksOnly.writeMask, 255);

    // A face naming a property is not at its defaults, whatever the property holds.
    state.stencil[kStencilFaceBack].comp = FloatValue::Property(PropertyIndex("_StencilComp"));
    EXPECT_EQ(state.ToStencilDesc(nullptr, state.ToRasterDesc(nullptr)).stencilEnable, 1);
}

TEST_F(PassStates, SupportFollowsTheDeviceBlending)
{
    struct Case
    {
        float src, dst, srcAlpha, dstAlpha, op;
        bool colorFactors, separateAlpha, minMax;
        bool supported;
    };
    // The first two rows differ in their alpha factors: 5, 10 for both colour and alpha passes
    // without separate alpha blending, but 5, 10 with 1, 1 needs it. The rows with 3, 0 turn on
    // colour factor support alone, and the last two on min/max support.
    const Case cases[] = {
        {5, 10, 5, 10, 0, true, false, true, true},
        {5, 10, 1, 1, 0, true, false, true, false},
        {5, 10, 1, 1, 0, true, true, true, true},
        {3, 0, 3, 0, 0, false, true, true, false},
        {3, 0, 3, 0, 0, true, true, true, true},
        {1, 1, 1, 1, kBlendOpMin, true, true, false, false},
        {1, 1, 1, 1, kBlendOpMax, true, true, true, true},
    };
    for (const Case& test : cases)
    {
        caps().hasBlendColorFactorPairs = test.colorFactors;
        caps().hasSeparateAlphaBlend = test.separateAlpha;
        caps().hasBlendMinMax = test.minMax;
        PassState pass;
        pass.srcBlend = Lit(test.src);
        pass.dstBlend = Lit(test.dst);
        pass.srcBlendAlpha = Lit(test.srcAlpha);
        pass.dstBlendAlpha = Lit(test.dstAlpha);
        pass.blendOp = pass.blendOpAlpha = Lit(test.op);
        // The factors are literals, so the global properties do not affect the outcome; the
        // capabilities are set before this call and before IsSupported.
        pass.CreateStateBlocks(0, GetGlobalProperties());
        EXPECT_EQ(pass.IsSupported(), test.supported) << test.src << " " << test.dst << " " << test.srcAlpha << " "
                                                       << test.dstAlpha << " op " << test.op;
    }
}

TEST_F(PassStates, StateBlocksAreCachedByKey)
{
    PropertySheet sheet;
    sheet.SetFloat(PropertyIndex("_SrcBlend"), 5);
    state.srcBlend = FloatValue::Property(PropertyIndex("_SrcBlend"));
    // Without a sheet the property reads as 0, which is the value expected of key 0's block at the
    // end.
    state.CreateStateBlocks(0, nullptr);
    state.CreateStateBlocks(7, &sheet);
    // Key 7 already has its blocks, so this call builds nothing. Had it rebuilt them with a null
    // sheet, the source blend checked below would be 0 instead of 5.
    state.CreateStateBlocks(7, nullptr);
    EXPECT_EQ(state.GetStateBlockCount(), 2);
    EXPECT_EQ(state.FindStateBlocks(7)->blend->sourceState.srcBlend, 5);
    // A key never created applies the blocks built first.
    EXPECT_EQ(state.FindStateBlocks(99), state.FindStateBlocks(0));
    EXPECT_EQ(state.FindStateBlocks(99)->blend->sourceState.srcBlend, 0);
}

TEST_F(PassStates, UndeclaredStatePropertiesAreNotedAndHashed)
{
    PropertySheet defaults;
    defaults.SetFloat(PropertyIndex("_Declared"), 1);
    state.srcBlend = FloatValue::Property(PropertyIndex("_Declared"));
    state.zTest = FloatValue::Property(PropertyIndex("_Declared"));
    // Shininess is not among the values that make up a state block, so its property must not be
    // collected, though it is missing from the defaults too.
    state.shininess = FloatValue::Property(PropertyIndex("_NotAStateValue"));
    dynamic_array<int> shaderList(kMemDynamicArray);
    state.CollectStateProperties(defaults, shaderList);
    EXPECT_FALSE(state.UsesUndeclaredStateProperty());
    // _Declared is named by two members but is listed once.
    ASSERT_EQ(state.GetStateProperties().size(), 1u);
    ASSERT_EQ(shaderList.size(), 1u);

    state.dstBlend = FloatValue::Property(PropertyIndex("_Undeclared"));
    // The same list is passed again: _Declared is not added a second time, so the size goes from 1
    // to 2.
    state.CollectStateProperties(defaults, shaderList);
    EXPECT_TRUE(state.UsesUndeclaredStateProperty());
    EXPECT_EQ(state.GetStateProperties().size(), 2u);
    EXPECT_EQ(shaderList.size(), 2u);

    PropertySheet material;
    // Taken while the material lacks _Undeclared; giving it a value must change the hash, or Apply
    // would go on using the old block.
    const uint32_t before = state.ComputeStateHash(&material);
    material.SetFloat(PropertyIndex("_Undeclared"), 10);
    EXPECT_NE(state.ComputeStateHash(&material), before);
    // A state that names no properties hashes to 0, whatever the material holds.
    EXPECT_EQ(PassState().ComputeStateHash(&material), 0u);
}

TEST_F(PassStates, OnlyValidProgramsAreStored)
{
    Program* const valid = MakeStandInProgram(true, 0x5);
    Program* const invalid = MakeStandInProgram(false, 0x2);
    // Storing a valid program returns the mask it was made with, here 0x5; a refused one returns 0
    // even though it was made with 0x2.
    EXPECT_EQ(state.SetProgram(1, valid), 0x5);
    // One reference is the test's own and the other is held by the state.
    EXPECT_EQ(valid->GetRefCount(), 2);
    EXPECT_EQ(state.GetProgram(1), valid);
    EXPECT_TRUE(state.IsSupported());

    EXPECT_EQ(state.SetProgram(2, invalid), 0);
    EXPECT_EQ(state.GetProgram(2), nullptr);
    EXPECT_TRUE(state.HasInvalidProgram());
    // One refused program makes the whole state unsupported, although slot 1 still holds a valid
    // one.
    EXPECT_FALSE(state.IsSupported());
    EXPECT_EQ(state.SetProgram(3, nullptr), 0);

    // Drops the state's references alone, so the test still has to release its own for both
    // programs.
    state.ReleasePrograms();
    EXPECT_EQ(valid->GetRefCount(), 1);
    valid->Release();
    invalid->Release();
}

TEST_F(PassStates, OnlyUndeclaredStatePropertiesRehashAtApply)
{
    PropertySheet defaults;
    defaults.SetFloat(PropertyIndex("_DeclaredSrc"), 1);
    dynamic_array<int> shaderList(kMemDynamicArray);

    PassState declared;
    declared.srcBlend = FloatValue::Property(PropertyIndex("_DeclaredSrc"));
    declared.CollectStateProperties(defaults, shaderList);
    declared.CreateStateBlocks(0, &defaults);
    PropertySheet material;
    material.SetFloat(PropertyIndex("_DeclaredSrc"), 5);
    // The material's 5 differs from the default 1 the block was built with, but a declared
    // property is not hashed at apply: key 0 finds its block and the count stays 1.
    declared.Apply(0, &material);
    declared.Apply(0, &material);
    EXPECT_EQ(declared.GetStateBlockCount(), 1);

    PassState undeclared;
    undeclared.srcBlend = FloatValue::Property(PropertyIndex("_UndeclaredSrc"));
    undeclared.CollectStateProperties(defaults, shaderList);
    undeclared.CreateStateBlocks(0, &defaults);
    material.SetFloat(PropertyIndex("_UndeclaredSrc"), 5);
    // The first Apply builds a block for the value 5 beside the one under key 0, and the second
    // finds it again, which makes two.
    undeclared.Apply(0, &material);
    undeclared.Apply(0, &material);
    EXPECT_EQ(undeclared.GetStateBlockCount(), 2);
    // A new value gives a new hash and so a third block; the earlier ones are kept.
    material.SetFloat(PropertyIndex("_UndeclaredSrc"), 6);
    undeclared.Apply(0, &material);
    EXPECT_EQ(undeclared.GetStateBlockCount(), 3);
    // Blocks built at apply are stored under the state hash converted to int, so the same
    // conversion finds them.
    EXPECT_EQ(undeclared.FindStateBlocks(static_cast<int>(undeclared.ComputeStateHash(&material)))->blend->sourceState.srcBlend,
              6);
}
}
