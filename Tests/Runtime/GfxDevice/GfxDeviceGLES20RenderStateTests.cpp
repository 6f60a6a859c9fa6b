/*
 * Drives the blend, depth, stencil, raster, clear, scissor and front-face paths of the GLES 2.0
 * device and compares the GL calls the fixture recorded with the expected ones. A typical test
 * fills a descriptor, has the device turn it into a state object, sets that object and reads the
 * record through calls() or gl.Count. The device remembers what it last sent to GL, so many
 * expectations are about calls that must not appear. gl.ClearCalls() drops the record of the setup
 * but leaves the device's memory alone, whereas InvalidateState makes the device forget.
 */
#include <cstring>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"

namespace
{
// The zero fill matters because the device tells descriptors apart by their bytes, so a field left
// unset could make two equal requests look different. It also leaves both blend operations at
// zero, which the device translates to GL_FUNC_ADD. In the write mask, bit 8 is red and the lower
// three bits are the other channels: 15 writes everything, 8 writes red alone and 7 writes
// everything but red.
GfxBlendState MakeBlend(int src, int dst, int mask = 15, int alphaTest = kFuncDisabled)
{
    GfxBlendState state;
    std::memset(&state, 0, sizeof(state));
    state.srcBlend = state.srcBlendAlpha = src;
    state.dstBlend = state.dstBlendAlpha = dst;
    state.renderTargetWriteMask = mask;
    state.alphaTest = alphaTest;
    return state;
}

// Zeroed before filling for the same reason as the blend descriptor: two calls with equal
// arguments must produce equal bytes.
GfxDepthState MakeDepth(int write, int func)
{
    GfxDepthState state;
    std::memset(&state, 0, sizeof(state));
    state.depthWrite = write;
    state.depthFunc = func;
    return state;
}

using StateObjectTests = RecordedDeviceTest;

// State objects are shared: asking twice for the same descriptor returns the same pointer, which
// is what lets the set methods recognise the current object by address. Creation must stay free of
// GL calls, hence the empty record at the end.
TEST_F(StateObjectTests, EqualDescriptorsGiveTheSameObject)
{
    const GfxBlendState a = MakeBlend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    GfxBlendState b = a;
    EXPECT_EQ(device->CreateBlendState(a), device->CreateBlendState(b));
    b.reserved = 1;  // ignored by the device, but part of the descriptor's bytes
    EXPECT_NE(device->CreateBlendState(a), device->CreateBlendState(b));
    EXPECT_EQ(device->CreateDepthState(MakeDepth(1, kFuncLEqual)), device->CreateDepthState(MakeDepth(1, kFuncLEqual)));
    EXPECT_NE(device->CreateDepthState(MakeDepth(1, kFuncLEqual)), device->CreateDepthState(MakeDepth(0, kFuncLEqual)));
    EXPECT_TRUE(calls().empty());
}

// A bad code is handled when the object is created, not when it is set. The factor 42 is logged
// and replaced by GL_ZERO, and since MakeBlend copies the source factor to alpha, both source
// arguments of glBlendFuncSeparate become GL_ZERO.
TEST_F(StateObjectTests, OutOfRangeCodesAreReportedAndMadeHarmless)
{
    LogCapture capture;
    const DeviceBlendState* state = device->CreateBlendState(MakeBlend(42, kBlendZero));
    EXPECT_TRUE(capture.Contains("Invalid blend factor 42"));
    device->SetBlendState(state, 0.0f);
    EXPECT_EQ(1, gl.Count(Call("glBlendFuncSeparate", GL_ZERO, GL_ZERO, GL_ZERO, GL_ZERO)));
}

using BlendStateTests = RecordedDeviceTest;

// With nothing cached yet, each part of the blend state has to be sent. The whole vector is
// compared, so the order of the calls is fixed here as well: mask, factors, equations, then the
// enable.
TEST_F(BlendStateTests, FirstSetIssuesMaskFactorsEquationsAndEnable)
{
    device->SetBlendState(device->CreateBlendState(MakeBlend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha)), 0.0f);
    const std::vector<std::string> expected = {
        Call("glColorMask", GLboolean(1), GLboolean(1), GLboolean(1), GLboolean(1)),
        Call("glBlendFuncSeparate", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
        Call("glBlendEquationSeparate", GL_FUNC_ADD, GL_FUNC_ADD),
        Call("glEnable", GL_BLEND),
    };
    EXPECT_EQ(expected, calls());
}

// Two levels of filtering are covered. The same object with the same reference returns early. A
// new reference gets past that check, but each step then compares its own cached value and finds
// nothing to send, while the new reference is still stored.
TEST_F(BlendStateTests, TheCurrentObjectWithTheSameReferenceIssuesNothing)
{
    const DeviceBlendState* state = device->CreateBlendState(MakeBlend(kBlendOne, kBlendOne));
    device->SetBlendState(state, 0.5f);
    gl.ClearCalls();
    device->SetBlendState(state, 0.5f);
    EXPECT_TRUE(calls().empty());
    device->SetBlendState(state, 0.25f);  // re-runs every step, but nothing changed in GL
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(0.25f, device->GetAlphaTestReference());
}

// Factors one and zero give source * 1 + destination * 0, which is the same as no blending, so the
// device switches GL_BLEND off instead of sending factors.
TEST_F(BlendStateTests, OneZeroFactorsDisableBlendingOnlyWhenItWasOn)
{
    device->SetBlendState(device->CreateBlendState(MakeBlend(kBlendOne, kBlendOne)), 0.0f);
    gl.ClearCalls();
    const DeviceBlendState* opaque = device->CreateBlendState(MakeBlend(kBlendOne, kBlendZero));
    device->SetBlendState(opaque, 0.0f);
    EXPECT_EQ(std::vector<std::string>{Call("glDisable", GL_BLEND)}, calls());
    gl.ClearCalls();
    // Blending is already off here, so no second glDisable may appear. Mask 7 differs from the
    // cached 15, which leaves the colour mask as the one call.
    device->SetBlendState(device->CreateBlendState(MakeBlend(kBlendOne, kBlendZero, 7)), 0.0f);
    EXPECT_EQ(std::vector<std::string>{Call("glColorMask", GLboolean(0), GLboolean(1), GLboolean(1), GLboolean(1))},
              calls());
}

// The descriptor asks for mask 15, yet the active target has the last word: without a colour
// buffer the mask sent to GL is zero for each channel. The target must be changed before the set
// call, as the mask is worked out there.
TEST_F(BlendStateTests, TargetWithoutColourMasksEverything)
{
    device->GetActiveTarget().hasColor = false;
    device->SetBlendState(device->CreateBlendState(MakeBlend(kBlendOne, kBlendZero, 15)), 0.0f);
    EXPECT_EQ(1, gl.Count(Call("glColorMask", GLboolean(0), GLboolean(0), GLboolean(0), GLboolean(0))));
}

// Without the capability the max equation is skipped and the rest of the state is still applied,
// so blending is enabled with the equation GL already had.
TEST_F(BlendStateTests, MinMaxEquationsNeedTheExtension)
{
    GfxBlendState desc = MakeBlend(kBlendOne, kBlendOne);
    desc.blendOp = desc.blendOpAlpha = kBlendOpMax;
    caps().hasBlendMinMax = false;
    device->SetBlendState(device->CreateBlendState(desc), 0.0f);
    EXPECT_TRUE(gl.CallsStartingWith("glBlendEquationSeparate").empty());
    EXPECT_EQ(1, gl.Count(Call("glEnable", GL_BLEND)));

    // The second CreateBlendState gets an equal descriptor and the reference is again 0.0, so
    // without this reset the set call would be taken for a repeat and return before it looks at
    // the changed capability.
    device->InvalidateState();
    caps().hasBlendMinMax = true;
    gl.ClearCalls();
    device->SetBlendState(device->CreateBlendState(desc), 0.0f);
    EXPECT_EQ(1, gl.Count(Call("glBlendEquationSeparate", GL_MAX_EXT, GL_MAX_EXT)));
}

// Mask 8 asks for red alone, but with both the workaround and a multisampled target the device
// widens any such partial mask to the full one.
TEST_F(BlendStateTests, ColorMaskWorkaroundWritesAllChannelsOnMultisampledTargets)
{
    caps().needsColorMaskWorkaround = true;
    device->GetActiveTarget().multisampled = true;
    device->SetBlendState(device->CreateBlendState(MakeBlend(kBlendOne, kBlendOne, 8)), 0.0f);
    EXPECT_EQ(1, gl.Count(Call("glColorMask", GLboolean(1), GLboolean(1), GLboolean(1), GLboolean(1))));
}

// Covers the path where GL itself does the alpha test. It needs two things: a resolved
// glAlphaFuncQCOM pointer and the capability flag.
TEST_F(BlendStateTests, AlphaTestGoesThroughTheQualcommEntryPoint)
{
    // The fake GL must offer the name before the entry points are loaded, because the lookup
    // happens inside LoadGLExtensionEntryPoints.
    gl.resolvableProcs = {"glAlphaFuncQCOM"};
    LoadGLExtensionEntryPoints();
    caps().hasAlphaTestQCOM = true;
    const DeviceBlendState* greater = device->CreateBlendState(MakeBlend(kBlendOne, kBlendZero, 15, kFuncGreater));
    device->SetBlendState(greater, 0.5f);
    EXPECT_EQ(1, gl.Count(Call("glAlphaFuncQCOM", GL_GREATER, 0.5f)));
    EXPECT_EQ(1, gl.Count(Call("glEnable", GL_ALPHA_TEST_QCOM)));
    EXPECT_EQ(kFuncGreater, device->GetAlphaTestFunction());

    // On Adreno and PowerVR a "greater than almost nothing" test is dropped.
    caps().isAdrenoOrPowerVR = true;
    gl.ClearCalls();
    // The object is unchanged, but the reference moves from 0.5 to 0.005, so the state is
    // evaluated again. The function reported afterwards is the effective one, disabled, and not
    // the one in the descriptor.
    device->SetBlendState(greater, 0.005f);
    EXPECT_EQ(1, gl.Count(Call("glDisable", GL_ALPHA_TEST_QCOM)));
    EXPECT_EQ(kFuncDisabled, device->GetAlphaTestFunction());
    // Loading again with no resolvable names undoes the lookup above, so that the entry point does
    // not stay set for tests that run later in the process.
    gl.resolvableProcs.clear();
    LoadGLExtensionEntryPoints();
}

// The function is remembered even though GL has no alpha test to set, so GetAlphaTestFunction
// still answers with it. The prefix glAlphaFunc also matches the QCOM variant, so neither form may
// have been called.
TEST_F(BlendStateTests, WithoutTheExtensionTheAlphaTestIsOnlyCached)
{
    device->SetBlendState(device->CreateBlendState(MakeBlend(kBlendOne, kBlendZero, 15, kFuncNever)), 0.5f);
    EXPECT_EQ(kFuncNever, device->GetAlphaTestFunction());
    EXPECT_TRUE(gl.CallsStartingWith("glAlphaFunc").empty());
}

using DepthStateTests = RecordedDeviceTest;

// Both codes end as a disabled GL depth test, so switching from one to the other changes nothing
// in GL. Going to a real comparison sends the function first, then the enable, then the mask.
TEST_F(DepthStateTests, CompareFunctionsNeverAndDisabledTurnTheTestOff)
{
    device->SetDepthState(device->CreateDepthState(MakeDepth(1, kFuncNever)));
    EXPECT_EQ((std::vector<std::string>{Call("glDisable", GL_DEPTH_TEST), Call("glDepthMask", GLboolean(1))}), calls());
    gl.ClearCalls();
    device->SetDepthState(device->CreateDepthState(MakeDepth(1, kFuncDisabled)));
    EXPECT_TRUE(calls().empty());  // the same GL function and mask as before
    device->SetDepthState(device->CreateDepthState(MakeDepth(0, kFuncLess)));
    EXPECT_EQ((std::vector<std::string>{Call("glDepthFunc", GL_LESS), Call("glEnable", GL_DEPTH_TEST),
                                        Call("glDepthMask", GLboolean(0))}),
              calls());
}

// After a reset, state set again must reach GL, also when it is the object that was current.
TEST_F(DepthStateTests, StateSetAfterInvalidateAlwaysReachesGL)
{
    // Both objects are set once before the reset so that they are the current ones. Setting them
    // again with the same reference would otherwise be filtered out completely; the counts of one
    // show that the reset dropped the current objects and the cached values beneath them.
    const DeviceDepthState* depth = device->CreateDepthState(MakeDepth(1, kFuncLEqual));
    const DeviceBlendState* blend = device->CreateBlendState(MakeBlend(kBlendOne, kBlendOne));
    device->SetDepthState(depth);
    device->SetBlendState(blend, -1.0f);
    device->InvalidateState();
    gl.ClearCalls();
    device->SetDepthState(depth);
    device->SetBlendState(blend, -1.0f);
    EXPECT_EQ(1, gl.Count(Call("glDepthFunc", GL_LEQUAL)));
    EXPECT_EQ(1, gl.Count(Call("glDepthMask", GLboolean(1))));
    EXPECT_EQ(1, gl.Count(Call("glEnable", GL_BLEND)));
    EXPECT_EQ(1, gl.Count(Call("glBlendFuncSeparate", GL_ONE, GL_ONE, GL_ONE, GL_ONE)));
}

// glClear obeys the depth mask, so a depth clear has to switch writing on behind the back of the
// current object, which wants it off. The device therefore drops that object, and setting it again
// sends the mask. The comparison function and the enable were not touched by the clear and are not
// repeated.
TEST_F(DepthStateTests, DepthClearForgetsTheDepthObject)
{
    const DeviceDepthState* depth = device->CreateDepthState(MakeDepth(0, kFuncLEqual));
    device->SetDepthState(depth);
    const float black[4] = {0, 0, 0, 0};
    device->Clear(kGfxClearDepth, black, 1.0f, 0);
    gl.ClearCalls();
    device->SetDepthState(depth);
    EXPECT_EQ(std::vector<std::string>{Call("glDepthMask", GLboolean(0))}, calls());
}

using StencilAndRasterTests = RecordedDeviceTest;

// The reference value is an argument of the set call and not part of the object, so it takes part
// in the check for repeats: 3 followed by 3 issues nothing, 3 followed by 4 applies the state
// again.
TEST_F(StencilAndRasterTests, TwoSidedStencilSetsBothFaces)
{
    GfxStencilState desc;
    // Operations that are not assigned below stay zero, which the device translates to GL_KEEP;
    // that is where the GL_KEEP arguments in the expected calls come from.
    std::memset(&desc, 0, sizeof(desc));
    desc.stencilEnable = 1;
    desc.readMask = desc.writeMask = 0xFF;
    desc.stencilFuncFront = kFuncAlways;
    desc.stencilPassOpFront = kStencilOpReplace;
    desc.stencilFuncBack = kFuncNever;
    desc.stencilFailOpBack = kStencilOpInvert;
    caps().hasTwoSidedStencil = true;
    const DeviceStencilState* state = device->CreateStencilState(desc);
    device->SetStencilState(state, 3);
    const std::vector<std::string> expected = {
        Call("glEnable", GL_STENCIL_TEST),
        Call("glStencilFuncSeparate", GL_FRONT, GL_ALWAYS, 3, 255u),
        Call("glStencilOpSeparate", GL_FRONT, GL_KEEP, GL_KEEP, GL_REPLACE),
        Call("glStencilFuncSeparate", GL_BACK, GL_NEVER, 3, 255u),
        Call("glStencilOpSeparate", GL_BACK, GL_INVERT, GL_KEEP, GL_KEEP),
        Call("glStencilMask", 255u),
    };
    EXPECT_EQ(expected, calls());
    gl.ClearCalls();
    device->SetStencilState(state, 3);
    EXPECT_TRUE(calls().empty());

    // The capability is read when the state is set, so the same object now takes the one-sided
    // path. The front face's function and operations then serve both faces, and the back face's
    // GL_NEVER and GL_INVERT are dropped.
    caps().hasTwoSidedStencil = false;
    device->SetStencilState(state, 4);
    EXPECT_EQ(1, gl.Count(Call("glStencilFunc", GL_ALWAYS, 4, 255u)));
    EXPECT_EQ(1, gl.Count(Call("glStencilOp", GL_KEEP, GL_KEEP, GL_REPLACE)));
}

// The third value of the descriptor becomes the factor and the second the units, so {7, 2, 1.5}
// ends as glPolygonOffset(1.5, 2.0). The fill offset is enabled when they are nonzero and disabled
// when both are zero.
TEST_F(StencilAndRasterTests, CullModesAndPolygonOffset)
{
    GfxRasterState desc = {kCullBack, 0, 0.0f};
    device->SetRasterState(device->CreateRasterState(desc));
    EXPECT_EQ((std::vector<std::string>{Call("glCullFace", GL_BACK), Call("glEnable", GL_CULL_FACE),
                                        Call("glPolygonOffset", 0.0f, 0.0f), Call("glDisable", GL_POLYGON_OFFSET_FILL)}),
              calls());
    gl.ClearCalls();
    desc = {7, 2, 1.5f};  // an unknown cull mode issues nothing
    device->SetRasterState(device->CreateRasterState(desc));
    EXPECT_EQ((std::vector<std::string>{Call("glPolygonOffset", 1.5f, 2.0f), Call("glEnable", GL_POLYGON_OFFSET_FILL)}),
              calls());
}

using ClearAndViewportTests = RecordedDeviceTest;

// Clear does not filter glClear, even with no bits requested. For each buffer it is asked to
// clear, it first opens the write mask, because glClear honours the masks, and then sets the clear
// value.
TEST_F(ClearAndViewportTests, ClearCollectsItsBitsAndAlwaysCallsGL)
{
    const float color[4] = {1, 0, 0, 1};
    GLint answer = 0;
    // The device's first clear learns the screen's framebuffer and depth bits; later ones do not.
    device->Clear(0, color, 1.0f, 0);
    EXPECT_EQ((std::vector<std::string>{Call("glGetIntegerv", GLenum(GL_FRAMEBUFFER_BINDING), &answer),
                                        Call("glGetIntegerv", GLenum(GL_DEPTH_BITS), &answer), Call("glClear", 0u)}),
              calls());
    gl.ClearCalls();
    device->Clear(0, color, 1.0f, 0);
    EXPECT_EQ(std::vector<std::string>{Call("glClear", 0u)}, calls());
    gl.ClearCalls();
    device->Clear(kGfxClearAll, color, 0.5f, 7);
    const std::vector<std::string> expected = {
        Call("glColorMask", GLboolean(1), GLboolean(1), GLboolean(1), GLboolean(1)),
        Call("glClearColor", 1.0f, 0.0f, 0.0f, 1.0f),
        Call("glDepthMask", GLboolean(1)),
        Call("glClearDepthf", 0.5f),
        Call("glClearStencil", 7),
        Call("glClear", GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)),
    };
    EXPECT_EQ(expected, calls());
}

// Clearing colour needs the full mask, which overrides the red-only mask of the current object.
// Setting that object again must therefore not count as a repeat, and mask 8 has to be sent once
// more.
TEST_F(ClearAndViewportTests, ColourClearRestoresTheMaskAndForgetsTheBlendObject)
{
    const DeviceBlendState* redOnly = device->CreateBlendState(MakeBlend(kBlendOne, kBlendZero, 8));
    device->SetBlendState(redOnly, 0.0f);
    const float color[4] = {0, 0, 0, 0};
    device->Clear(kGfxClearColor, color, 1.0f, 0);
    gl.ClearCalls();
    device->SetBlendState(redOnly, 0.0f);
    EXPECT_EQ(1, gl.Count(Call("glColorMask", GLboolean(1), GLboolean(0), GLboolean(0), GLboolean(0))));
}

// The enable flag is cached but viewports are not: two equal SetViewport calls reach GL twice.
// Rectangles are kept as x, y, width, height, so index 2 is the width 7 and index 3 the height 32,
// and the getters answer from the device's own copy.
TEST_F(ClearAndViewportTests, ScissorIsEnabledOnceAndRectanglesAreKept)
{
    device->SetScissorRect(1, 2, 3, 4);
    device->SetScissorRect(5, 6, 7, 8);
    EXPECT_EQ(1, gl.Count(Call("glEnable", GL_SCISSOR_TEST)));
    EXPECT_EQ(1, gl.Count(Call("glScissor", 5, 6, 7, 8)));
    EXPECT_TRUE(device->IsScissorEnabled());
    int rect[4];
    device->GetScissorRect(rect);
    EXPECT_EQ(7, rect[2]);
    device->DisableScissor();
    device->DisableScissor();
    EXPECT_EQ(1, gl.Count(Call("glDisable", GL_SCISSOR_TEST)));
    EXPECT_FALSE(device->IsScissorEnabled());

    device->SetViewport(0, 0, 64, 32);
    device->SetViewport(0, 0, 64, 32);
    EXPECT_EQ(2, gl.Count(Call("glViewport", 0, 0, 64, 32)));
    device->GetViewport(rect);
    EXPECT_EQ(32, rect[3]);
}

// The winding depends on whether the user flag and the normalization flag differ. User alone gives
// GL_CCW, both together cancel out to GL_CW, and repeating a flag sends nothing.
TEST_F(ClearAndViewportTests, FrontFaceFlipsWhenExactlyOneBackfaceFlagIsSet)
{
    device->SetUserBackfaceMode(true);
    EXPECT_EQ(std::vector<std::string>{Call("glFrontFace", GL_CCW)}, calls());
    device->SetUserBackfaceMode(true);
    device->SetNormalizationBackface(1, true);
    EXPECT_EQ((std::vector<std::string>{Call("glFrontFace", GL_CCW), Call("glFrontFace", GL_CW)}), calls());
    gl.ClearCalls();
    device->SetNormalizationBackface(2, true);  // same flag: no GL call, but the mode is stored
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(2, device->GetNormalizationMode());
}

// A program that is already in use is not sent again until a reset clears the cached name. The
// reset itself sends GL_CW, which puts GL and the cached winding back in step.
TEST_F(ClearAndViewportTests, InvalidateResetsFrontFaceAndProgramCache)
{
    device->UseGLProgramCached(5);
    device->UseGLProgramCached(5);
    EXPECT_EQ(1, gl.Count(Call("glUseProgram", 5u)));
    device->InvalidateState();
    device->UseGLProgramCached(5);
    EXPECT_EQ(2, gl.Count(Call("glUseProgram", 5u)));
    EXPECT_EQ(1, gl.Count(Call("glFrontFace", GL_CW)));
}
}
