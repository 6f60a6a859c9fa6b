/*
 * Checks how the GLES 2.0 capability probe turns driver strings, limits, extensions and host
 * information into GraphicsCaps. The helper functions are tested first with plain values. The
 * recorded tests then set the answers of a substitute GL, call Probe() and inspect the returned
 * caps and the captured log, so an answer must be set before that call. The closing test probes a
 * real Mesa context and takes most of its expected values from that same context.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LogCapture.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "RecordingGLES2.h"
#include "Runtime/GfxDevice/GLES20/GLES2Caps.h"
#include "Runtime/GfxDevice/GLES20/QueryGLExtension.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
struct DriverLibraryCase
{
    const char* version;
    const char* library;
};

class DriverLibraryStringTests : public testing::TestWithParam<DriverLibraryCase> {};

TEST_P(DriverLibraryStringTests, TakesTheTextAfterTheVersionNumber)
{
    EXPECT_EQ(GetParam().library, ParseDriverLibraryString(GetParam().version));
}

// Text counts when it follows a version number that comes directly after "OpenGL ES". A number
// with nothing behind it, a number before the ES and "v2" all end in "n/a", as does the
// placeholder for a missing version string.
INSTANTIATE_TEST_SUITE_P(Versions, DriverLibraryStringTests,
                         testing::Values(DriverLibraryCase{"OpenGL ES 2.0 IMGSGX543-63", "IMGSGX543-63"},
                                         DriverLibraryCase{"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"},
                                         DriverLibraryCase{"OpenGL ES 2.0", "n/a"},
                                         DriverLibraryCase{"OpenGL 2.1 ES", "n/a"},
                                         DriverLibraryCase{"OpenGL ES v2 driver", "n/a"},
                                         DriverLibraryCase{"<unknown>", "n/a"}));

TEST(VideoMemoryTests, RoundsPhysicalMemoryUpToAPowerOfTwoAndTakesAQuarter)
{
    // 1000 rounds up to 1024, and a quarter of that is 256. 1024 is already a power of two and
    // stays, while 1025 goes to 2048 and gives 512. One megabyte gives 0, not 0.25, so the quarter
    // is a whole number of megabytes.
    EXPECT_EQ(256.0f, VideoMemoryMBFromPhysicalMemory(1000));
    EXPECT_EQ(256.0f, VideoMemoryMBFromPhysicalMemory(1024));
    EXPECT_EQ(512.0f, VideoMemoryMBFromPhysicalMemory(1025));
    EXPECT_EQ(0.0f, VideoMemoryMBFromPhysicalMemory(1));
}

TEST(VideoMemoryTests, UnknownPhysicalMemoryGivesNoVideoMemory)
{
    EXPECT_EQ(0.0f, VideoMemoryMBFromPhysicalMemory(0));
    EXPECT_EQ(0.0f, VideoMemoryMBFromPhysicalMemory(-3));
}

TEST(ExtensionListTests, FindsWholeEntriesOnly)
{
    // A plain substring search would find "X" in "XY" and the pair "GL_A GL_B" in its own list.
    // Both must fail, because a name has to match one entry bounded by spaces or the ends of the
    // list. An empty name and a null list give false too.
    EXPECT_TRUE(FindExtensionInList("X XY", "X"));
    EXPECT_TRUE(FindExtensionInList("X XY", "XY"));
    EXPECT_FALSE(FindExtensionInList("XY", "X"));
    EXPECT_FALSE(FindExtensionInList("GL_A GL_B", "GL_A GL_B"));
    EXPECT_FALSE(FindExtensionInList("GL_A", ""));
    EXPECT_FALSE(FindExtensionInList(nullptr, "GL_A"));
}

TEST(VersionCompareTests, ComparesNumerically)
{
    // Parts compare as numbers, so 4.10 comes after 4.3 although its text sorts before it. Missing
    // parts count as 0, which makes 4.3 equal to 4.3.0.
    EXPECT_LT(CompareVersionStrings("4.2.1", "4.3"), 0);
    EXPECT_EQ(0, CompareVersionStrings("4.3", "4.3.0"));
    EXPECT_GT(CompareVersionStrings("4.10", "4.3"), 0);
    EXPECT_LT(CompareVersionStrings("4.3.5", "5.0"), 0);
}

// A GL that answers the probe's queries from a few fixed strings and limits.
class RecordedProbeTests : public testing::Test
{
protected:
    RecordedProbeTests()
    {
        // Baseline answers that the tests replace before probing. A limit with no entry, such as
        // the combined texture units, is left unwritten by the query, so the probe's own default
        // shows through.
        gl.strings[GL_RENDERER] = "TestGPU";
        gl.strings[GL_VENDOR] = "TestVendor";
        gl.strings[GL_VERSION] = "OpenGL ES 2.0 TestDriver-1";
        gl.strings[GL_EXTENSIONS] = "";
        gl.integers[GL_MAX_TEXTURE_SIZE] = 4096;
        gl.integers[GL_MAX_CUBE_MAP_TEXTURE_SIZE] = 2048;
        gl.integers[GL_MAX_RENDERBUFFER_SIZE] = 1024;
        gl.integers[GL_MAX_VARYING_VECTORS] = 8;
    }

    // The log text is copied to console before the local capture goes out of scope, so tests can
    // search it afterwards. Each call replaces the text of the one before.
    GraphicsCaps Probe(GLES2HostInfo host = {})
    {
        LogCapture quiet;
        GraphicsCaps caps;
        ProbeGLES20Caps(caps, host);
        console = quiet.Text();
        return caps;
    }

    RecordingGLES2 gl;
    std::string console;
};

TEST_F(RecordedProbeTests, FillsStringsLimitsAndFixedValues)
{
    const GraphicsCaps caps = Probe(GLES2HostInfo{1000, 0, "1.0"});
    EXPECT_EQ("TestGPU", caps.rendererString);
    EXPECT_EQ("TestDriver-1", caps.driverLibraryString);
    EXPECT_EQ(caps.driverVersionString, caps.fixedVersionString);
    EXPECT_EQ(256.0f, caps.videoMemoryMB);
    EXPECT_EQ(30, caps.shaderCaps);
    EXPECT_EQ(4, caps.maxLights);
    EXPECT_EQ(8, caps.maxTexImageUnits);  // the query wrote nothing
    EXPECT_EQ(16, caps.maxVertexAttribs);
    EXPECT_EQ(4096, caps.maxTextureSize);
    EXPECT_EQ(2048, caps.maxCubeMapSize);
    EXPECT_EQ(1024, caps.maxRenderTextureSize);
    EXPECT_EQ(8, caps.maxVaryingVectors);
    EXPECT_EQ(kNPOTRestricted, caps.npotSupport);
    EXPECT_TRUE(caps.hasBlendSub);
    EXPECT_FALSE(caps.hasBlendMinMax);
    EXPECT_TRUE(caps.indicesInClientMemory);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    EXPECT_NE(std::string::npos, console.find("Renderer: TestGPU\n"));
    EXPECT_NE(std::string::npos, console.find("Vendor:   TestVendor\n"));
    EXPECT_NE(std::string::npos, console.find("Version:  OpenGL ES 2.0 TestDriver-1\n"));
}

TEST_F(RecordedProbeTests, MissingStringsBecomeUnknown)
{
    // The renderer and vendor fall back to the placeholder, and a version placeholder has no
    // number to parse, hence "n/a". The numeric limits keep their baseline answers.
    gl.strings.clear();
    const GraphicsCaps caps = Probe();
    EXPECT_EQ("<unknown>", caps.rendererString);
    EXPECT_EQ("<unknown>", caps.vendorString);
    EXPECT_EQ("n/a", caps.driverLibraryString);
    EXPECT_NE(std::string::npos, console.find("glGetString(GL_EXTENSIONS) - failure"));
    EXPECT_FALSE(caps.hasAnisoFilter);
}

TEST_F(RecordedProbeTests, TextureUnitsAreClampedToOneToEight)
{
    gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 16;
    EXPECT_EQ(8, Probe().maxTexUnits);
    gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 0;
    const GraphicsCaps caps = Probe();
    EXPECT_EQ(1, caps.maxTexImageUnits);
    EXPECT_EQ(1, caps.maxTexCoords);
}

TEST_F(RecordedProbeTests, TextureFormatsFollowTheirExtensions)
{
    gl.strings[GL_EXTENSIONS] = "GL_EXT_texture_format_BGRA8888 GL_OES_compressed_ETC1_RGB8_texture";
    const GraphicsCaps caps = Probe();
    EXPECT_TRUE(caps.supportsTextureFormat[37]);
    EXPECT_TRUE(caps.supportsTextureFormat[34]);
    EXPECT_FALSE(caps.supportsTextureFormat[10]);
    EXPECT_FALSE(caps.supportsTextureFormat[30]);
    EXPECT_FALSE(caps.supportsTextureFormat[5]);
    EXPECT_TRUE(caps.supportsTextureFormat[4]);  // untouched default
}

TEST_F(RecordedProbeTests, ExtensionsNeedTheirEntryPointsToResolve)
{
    // Listing an extension is not enough. No entry point resolves at first, so the features stay
    // off and the sample limit of 4 is not taken over; the second probe changes nothing but the
    // resolvable names.
    gl.strings[GL_EXTENSIONS] = "GL_IMG_multisampled_render_to_texture GL_QCOM_alpha_test GL_EXT_discard_framebuffer";
    gl.integers[GL_MAX_SAMPLES_IMG] = 4;
    GraphicsCaps caps = Probe();
    EXPECT_FALSE(caps.hasImgMSAA);
    EXPECT_FALSE(caps.hasMultiSample);
    EXPECT_FALSE(caps.hasAlphaTestQCOM);
    EXPECT_FALSE(caps.hasDiscardFramebuffer);
    EXPECT_EQ(0, caps.maxSamples);

    gl.resolvableProcs = {"glRenderbufferStorageMultisampleIMG", "glFramebufferTexture2DMultisampleIMG",
                          "glAlphaFuncQCOM", "glDiscardFramebufferEXT"};
    caps = Probe();
    EXPECT_TRUE(caps.hasImgMSAA);
    EXPECT_TRUE(caps.hasMultiSampleAutoResolve);
    EXPECT_TRUE(caps.hasMultiSample);
    EXPECT_TRUE(caps.hasAlphaTestQCOM);
    EXPECT_TRUE(caps.hasDiscardFramebuffer);
    EXPECT_EQ(4, caps.maxSamples);
}

TEST_F(RecordedProbeTests, AdrenoWithoutCubeDepthTexturesHasNoRenderTargetStencil)
{
    // Depth textures and packed depth-stencil are listed, but cube depth textures are not. On
    // Adreno this turns off stencil in render targets and depth textures, while two-sided stencil
    // stays on.
    gl.strings[GL_RENDERER] = "Adreno (TM) 320";
    gl.strings[GL_EXTENSIONS] = "GL_OES_packed_depth_stencil GL_OES_depth_texture";
    const GraphicsCaps caps = Probe();
    EXPECT_TRUE(caps.isAdrenoGPU);
    EXPECT_TRUE(caps.isAdrenoOrPowerVR);
    EXPECT_TRUE(caps.isTileBasedGPU);
    EXPECT_FALSE(caps.isMaliGPU);
    EXPECT_TRUE(caps.hasPackedDepthStencil);
    EXPECT_TRUE(caps.hasTwoSidedStencil);
    EXPECT_FALSE(caps.hasRenderTargetStencil);
    EXPECT_FALSE(caps.hasStencilInDepthTexture);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[1]);
}

TEST_F(RecordedProbeTests, RenderTextureFormatsFollowFramebufferCompleteness)
{
    gl.framebufferStatus = GL_FRAMEBUFFER_UNSUPPORTED;
    GraphicsCaps caps = Probe();
    EXPECT_FALSE(caps.supportsRenderTextureFormat[4]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[6]);

    gl.framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
    // Dropping the first probe's calls makes the counts below cover the second probe alone, which
    // must create exactly one depth buffer of this kind.
    gl.ClearCalls();
    caps = Probe();
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[5]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[2]);  // no half-float or float extensions
    EXPECT_EQ(1, gl.Count(RecordingGLES2::Call("glRenderbufferStorage", GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8)));
    EXPECT_EQ(1, gl.Count(RecordingGLES2::Call("glTexImage2D", GL_TEXTURE_2D, 0, GLint(GL_RGB), 8, 8, 0, GL_RGB,
                                               GL_UNSIGNED_SHORT_5_6_5, nullptr)));
}

struct ColorMaskCase
{
    int generation;
    const char* systemVersion;
    bool needsWorkaround;
};

class ColorMaskWorkaroundTests : public RecordedProbeTests, public testing::WithParamInterface<ColorMaskCase> {};

TEST_P(ColorMaskWorkaroundTests, AppliesToOneGenerationAndSystemRange)
{
    const ColorMaskCase& c = GetParam();
    EXPECT_EQ(c.needsWorkaround, Probe(GLES2HostInfo{512, c.generation, c.systemVersion}).needsColorMaskWorkaround);
}

// On generation 10 the workaround applies at 4.3 and 4.3.5 but not at 4.2.1 or 5.0, so versions on
// both sides of the range are covered. Generation 9 shows that the system version alone is not
// enough.
INSTANTIATE_TEST_SUITE_P(Systems, ColorMaskWorkaroundTests,
                         testing::Values(ColorMaskCase{10, "4.3", true}, ColorMaskCase{10, "4.3.5", true},
                                         ColorMaskCase{10, "4.2.1", false}, ColorMaskCase{10, "5.0", false},
                                         ColorMaskCase{9, "4.3", false}));

TEST(PrePassSupportTests, NeedsEnoughOrUnknownMemory)
{
    GraphicsCaps caps;
    caps.shaderCaps = 30;
    // With these capabilities on, the result depends on memory: 256 MB is too little, while 0
    // means unknown and is accepted.
    caps.hasRenderToTexture = caps.hasNativeDepthTexture = caps.hasPackedDepthStencil = true;
    caps.supportsRenderTextureFormat[1] = true;
    caps.physicalMemoryMB = 256;
    caps.UpdatePrePassSupport();
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
    caps.physicalMemoryMB = 0;
    // The flag is stored, not worked out on reading, so a changed input needs another update,
    // which can also clear a flag set earlier.
    caps.UpdatePrePassSupport();
    EXPECT_TRUE(caps.hasPrePassRenderLoop);
    caps.hasPackedDepthStencil = false;
    caps.UpdatePrePassSupport();
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
}

// The probe on Mesa: the flags follow the extensions and limits that the context really has.
TEST(MesaProbeTests, CapabilitiesComeFromTheRealContext)
{
    HeadlessGLContext context;
    ASSERT_TRUE(context.Create(8, 8));
    GraphicsCaps caps;
    {
        LogCapture quiet;
        ProbeGLES20Caps(caps, GLES2HostInfo{8192, 0, "6.1"});
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(nullptr, extensions);
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);

    EXPECT_EQ(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), caps.rendererString);
    // A position of 0 means that the text starts with "Mesa", as the parser leaves out everything
    // up to the version number.
    EXPECT_EQ(0u, caps.driverLibraryString.find("Mesa"));
    EXPECT_EQ(maxTextureSize, caps.maxTextureSize);
    // 8192 is already a power of two, and a quarter of it is 2048.
    EXPECT_EQ(2048.0f, caps.videoMemoryMB);
    EXPECT_EQ(FindExtensionInList(extensions, "GL_EXT_blend_minmax"), caps.hasBlendMinMax);
    EXPECT_EQ(FindExtensionInList(extensions, "GL_OES_packed_depth_stencil"), caps.hasPackedDepthStencil);
    EXPECT_EQ(FindExtensionInList(extensions, "GL_EXT_discard_framebuffer"), caps.hasDiscardFramebuffer);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]);  // RGB565 textures are renderable on llvmpipe
    EXPECT_FALSE(caps.isTileBasedGPU);
    // GL keeps an error until it is read, so the probe must leave none behind for later code to
    // find.
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(static_cast<GLint>(context.Target().Framebuffer()), framebuffer);  // the format tests restored it
}
}
