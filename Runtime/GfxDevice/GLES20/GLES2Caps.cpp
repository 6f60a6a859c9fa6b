/*
 * Fills the capability record in one pass over the current GL context: strings first, then entry
 * points, limits, extension flags and render-target trials. The order matters because later steps
 * read earlier results: the GPU family is searched for in the renderer string, and flags that
 * depend on an optional function look at the loaded entry points. Numeric limits go through a
 * query that keeps a preset value when GL writes nothing. A number of fields are plain constants
 * that ask GL nothing.
 */
#include "Runtime/GfxDevice/GLES20/GLES2Caps.h"

#include <cstdlib>
#include <cstring>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/FormatTestTarget.h"
#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES20/QueryGLExtension.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const char* GLStringOrUnknown(GLenum name)
{
    const char* text = reinterpret_cast<const char*>(GetGLES2Api().GetString(name));
    return text != nullptr ? text : "<unknown>";
}

int QueryInt(GLenum name, int valueWhenNotWritten)
{
    // GL leaves the variable alone when it rejects the name, so the preset value is what comes
    // back in that case.
    GLint value = valueWhenNotWritten;
    GetGLES2Api().GetIntegerv(name, &value);
    return value;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// The length is passed because the pieces tested here point into a longer string and have no
// terminator of their own.
bool StartsWith(const char* text, size_t length, const char* prefix)
{
    const size_t prefixLength = std::strlen(prefix);
    return length >= prefixLength && std::strncmp(text, prefix, prefixLength) == 0;
}

void ProbeTextureFormats(GraphicsCaps& caps)
{
    bool* const formats = caps.supportsTextureFormat;
    formats[5] = formats[8] = formats[9] = false;
    const bool s3tc = QueryGLExtension("GL_EXT_texture_compression_s3tc");
    // The full S3TC extension turns on 10, 11 and 12 together; without it, each of them depends on
    // its own narrower extension.
    formats[10] = s3tc || QueryGLExtension("GL_EXT_texture_compression_dxt1");
    formats[11] = s3tc || QueryGLExtension("GL_CHROMIUM_texture_compression_dxt3");
    formats[12] = s3tc || QueryGLExtension("GL_CHROMIUM_texture_compression_dxt5");
    const bool pvrtc = QueryGLExtension("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format)
        formats[format] = pvrtc;
    formats[34] = QueryGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
    formats[35] = formats[36] =
        QueryGLExtension("GL_AMD_compressed_ATC_texture") || QueryGLExtension("GL_ATI_texture_compression_atitc");
    formats[37] = QueryGLExtension("GL_APPLE_texture_format_BGRA8888") ||
                  QueryGLExtension("GL_EXT_texture_format_BGRA8888");
}

void ProbeRenderTextureFormats(GraphicsCaps& caps)
{
    bool* const formats = caps.supportsRenderTextureFormat;
    formats[0] = true;
    // Both halves are needed: one extension lets half-float textures exist, the other lets them be
    // rendered into.
    const bool halfFloat =
        QueryGLExtension("GL_EXT_color_buffer_half_float") && QueryGLExtension("GL_OES_texture_half_float");
    const bool rg = QueryGLExtension("GL_EXT_texture_rg");
    formats[2] = halfFloat;
    formats[16] = rg;
    formats[13] = formats[15] = halfFloat && rg;

    // Extension strings settle the entries above; the ones below are tried on real textures. One
    // target serves the whole series, so Destroy has to come after the last test.
    FormatTestTarget target;
    target.Create();
    formats[4] = TestRenderTextureFormat(target, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    formats[5] = TestRenderTextureFormat(target, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    formats[6] = TestRenderTextureFormat(target, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    if (QueryGLExtension("GL_OES_texture_float"))
    {
        formats[2] = TestRenderTextureFormat(target, GL_RGBA, GL_RGBA, GL_FLOAT);
        // The one- and two-channel float tests use enums that GL_EXT_texture_rg defines. Without
        // both extensions, entries 12 and 14 keep the value the caller gave them.
        if (rg)
        {
            formats[14] = TestRenderTextureFormat(target, GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
            formats[12] = TestRenderTextureFormat(target, GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
        }
    }
    target.Destroy();
}

void ProbeDepthAndStencil(GraphicsCaps& caps, bool isAdreno)
{
    caps.hasPackedDepthStencil = caps.hasTwoSidedStencil = QueryGLExtension("GL_OES_packed_depth_stencil");
    // On Adreno, packed depth-stencil counts for render targets only if
    // GL_OES_depth_texture_cube_map is listed too; other GPUs skip that second condition.
    caps.hasRenderTargetStencil =
        caps.hasPackedDepthStencil && !(isAdreno && !QueryGLExtension("GL_OES_depth_texture_cube_map"));
    caps.hasNativeDepthTexture = QueryGLExtension("GL_OES_depth_texture") || QueryGLExtension("GL_GOOGLE_depth_texture");
    // Built from the two flags set just above, so it has to stay below them.
    caps.hasStencilInDepthTexture = caps.hasRenderTargetStencil && caps.hasNativeDepthTexture;
    caps.hasDepth24 = QueryGLExtension("GL_OES_depth24");
    caps.hasNativeShadowMap = QueryGLExtension("GL_EXT_shadow_samplers");
    caps.supportsRenderTextureFormat[8] = caps.supportsRenderTextureFormat[10] = false;
    // Entries 1 and 3 mirror the depth-texture and shadow-sampler flags. The render-texture probe
    // writes none of the entries set here, so neither function overwrites the other.
    caps.supportsRenderTextureFormat[1] = caps.hasNativeDepthTexture;
    caps.supportsRenderTextureFormat[3] = caps.hasNativeShadowMap;
}

void ProbeBufferAndMiscExtensions(GraphicsCaps& caps, const ExtensionEntryPoints& entry)
{
    caps.hasVertexHalfFloat = QueryGLExtension("GL_OES_vertex_half_float");
    caps.hasSRGBReadWrite = QueryGLExtension("GL_EXT_sRGB") && QueryGLExtension("GL_NV_sRGB_formats");
    caps.hasNVDepthNonlinear = QueryGLExtension("GL_NV_depth_nonlinear");
    // A listed extension is not enough: the function must also have resolved, or code trusting the
    // flag would call through null.
    caps.hasAlphaTestQCOM = QueryGLExtension("GL_QCOM_alpha_test") && entry.AlphaFuncQCOM != nullptr;
    caps.hasMapBuffer =
        QueryGLExtension("GL_OES_mapbuffer") && entry.MapBufferOES != nullptr && entry.UnmapBufferOES != nullptr;
    // A mapped range is released with glUnmapBufferOES as well, so this flag needs that entry
    // point even when GL_OES_mapbuffer is not listed.
    caps.hasMapBufferRange = QueryGLExtension("GL_EXT_map_buffer_range") && entry.MapBufferRangeEXT != nullptr &&
                             entry.UnmapBufferOES != nullptr;
    caps.hasNVDrawBuffers = QueryGLExtension("GL_NV_draw_buffers") && QueryGLExtension("GL_NV_fbo_color_attachments") &&
                            entry.DrawBuffersNV != nullptr;
    // The limit is asked for only when the extension defines it, and a driver that reports 8 is
    // held to 4. Otherwise maxMRTs keeps the caller's value.
    if (caps.hasNVDrawBuffers)
        caps.maxMRTs = Clamp(QueryInt(GL_MAX_DRAW_BUFFERS_NV, 1), 1, 4);
}
}

// Cuts three pieces at the first three spaces and returns the rest untouched. "OpenGL ES 2.0 build
// 1.3" gives "build 1.3", while "OpenGL ES 2.0" has no third space and gives "n/a". The text must
// not be null, as it is searched at once.
EngineString ParseDriverLibraryString(const char* version)
{
    // Pieces split at single spaces: "OpenGL", "ES", a number, then the library text.
    const char* pieces[3];
    size_t lengths[3];
    const char* at = version;
    for (int i = 0; i < 3; ++i)
    {
        const char* space = std::strchr(at, ' ');
        if (space == nullptr)
            return "n/a";
        pieces[i] = at;
        lengths[i] = static_cast<size_t>(space - at);
        at = space + 1;
    }
    // The words are tested as prefixes, so a second piece such as "ES-CM" passes as well. The
    // length check rejects an empty number piece, which two spaces in a row would produce.
    const bool valid = StartsWith(pieces[0], lengths[0], "OpenGL") && StartsWith(pieces[1], lengths[1], "ES") &&
                       lengths[2] > 0 && pieces[2][0] >= '0' && pieces[2][0] <= '9';
    return valid ? EngineString(at) : EngineString("n/a");
}

float VideoMemoryMBFromPhysicalMemory(int physicalMemoryMB)
{
    if (physicalMemoryMB <= 0)
        return 0.0f;
    // 3000 MB rounds up to 4096 and gives 1024; an exact 1024 stays and gives 256. The 64-bit type
    // matters above 2^30, where the next power no longer fits an int.
    long long powerOfTwo = 1;
    while (powerOfTwo < physicalMemoryMB)
        powerOfTwo <<= 1;
    return static_cast<float>(powerOfTwo >> 2);
}

int FindInRendererString(const GraphicsCaps& caps, const char* text)
{
    const size_t position = caps.rendererString.find(text);
    return position == EngineString::npos ? -1 : static_cast<int>(position);
}

// Compares part by part as numbers, so "4.3" is lower than "4.10". A text that has run out reads
// as 0, which makes "5" equal to "5.0".
int CompareVersionStrings(const char* a, const char* b)
{
    while (*a != '\0' || *b != '\0')
    {
        char* endA;
        char* endB;
        const long partA = std::strtol(a, &endA, 10);
        const long partB = std::strtol(b, &endB, 10);
        if (partA != partB)
            return partA < partB ? -1 : 1;
        a = *endA == '.' ? endA + 1 : endA;
        b = *endB == '.' ? endB + 1 : endB;
        // Neither side stepped over a dot, so another round would read the same characters.
        // Leaving here keeps text such as "4.3b" against "4.3c" from looping forever; the two
        // count as equal.
        if (a == endA && b == endB)
            break;
    }
    return 0;
}

void ProbeGLStrings(GraphicsCaps& caps, int physicalMemoryMB)
{
    caps.vendorID = caps.rendererID = 0;
    // A null string from GL becomes a placeholder, so the searches and prints that follow have
    // text to work on.
    caps.rendererString = GLStringOrUnknown(GL_RENDERER);
    caps.vendorString = GLStringOrUnknown(GL_VENDOR);
    caps.driverVersionString = GLStringOrUnknown(GL_VERSION);
    caps.driverLibraryString = ParseDriverLibraryString(caps.driverVersionString.c_str());
    caps.fixedVersionString = caps.driverVersionString;

    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.driverVersionString.c_str());
    const char* extensions = reinterpret_cast<const char*>(GetGLES2Api().GetString(GL_EXTENSIONS));
    if (extensions != nullptr)
        PrintConsoleLines(extensions, -1);
    else
        PrintConsole("glGetString(GL_EXTENSIONS) - failure");

    // A negative size is stored as 0, the value for unknown memory.
    caps.physicalMemoryMB = physicalMemoryMB > 0 ? physicalMemoryMB : 0;
    caps.videoMemoryMB = VideoMemoryMBFromPhysicalMemory(physicalMemoryMB);
}

void ProbeGLES20Caps(GraphicsCaps& caps, const GLES2HostInfo& host)
{
    ProbeGLStrings(caps, host.physicalMemoryMB);
    // Must come before the flags that test entry points, since the record holds only nulls until
    // it is loaded. The reference taken next is to that shared record, not a copy.
    LoadGLExtensionEntryPoints();
    const ExtensionEntryPoints& entry = GetExtensionEntryPoints();

    caps.shaderCaps = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = QueryGLExtension("GL_EXT_texture_filter_anisotropic");
    // The anisotropy limit is an extension enum, so it is queried only when the extension is
    // present; 1 means no anisotropy.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? QueryInt(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    // One limit feeds three fields: a driver reporting 32 units gives 8, and 8 is also assumed if
    // the query writes nothing.
    caps.maxTexImageUnits = caps.maxTexUnits = caps.maxTexCoords =
        Clamp(QueryInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 8), 1, 8);
    // The record's current value doubles as the fallback, here and for the next two limits, so the
    // caller should pass in sensible defaults.
    caps.maxTextureSize = QueryInt(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = QueryInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = QueryInt(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);
    caps.hasMipLevelBias = QueryGLExtension("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = QueryGLExtension("GL_APPLE_texture_max_level");
    caps.hasAppleMSAA = QueryGLExtension("GL_APPLE_framebuffer_multisample");
    // Both flags rise together and need the two IMG functions as well as the extension, whereas
    // the Apple flag above rests on the extension string alone.
    caps.hasImgMSAA = caps.hasMultiSampleAutoResolve = QueryGLExtension("GL_IMG_multisampled_render_to_texture") &&
                                                       entry.RenderbufferStorageMultisampleIMG != nullptr &&
                                                       entry.FramebufferTexture2DMultisampleIMG != nullptr;
    caps.hasMultiSample = caps.hasAppleMSAA || caps.hasImgMSAA;
    caps.hasBlendColorFactorPairs = caps.hasSeparateAlphaBlend = caps.hasBlendSub = true;
    caps.hasBlendMinMax = QueryGLExtension("GL_EXT_blend_minmax");

    ProbeTextureFormats(caps);

    caps.npotSupport =
        QueryGLExtension("GL_OES_texture_npot") || QueryGLExtension("GL_ARB_texture_non_power_of_two") ? kNPOTFull
                                                                                                         : kNPOTRestricted;
    caps.npotRTSupport = caps.npotSupport;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;

    ProbeRenderTextureFormats(caps);

    // These are case-sensitive searches of the renderer string, so they work only after
    // ProbeGLStrings has stored it.
    const bool isPowerVR = FindInRendererString(caps, "PowerVR") >= 0;
    const bool isMali = FindInRendererString(caps, "Mali") >= 0;
    const bool isAdreno = FindInRendererString(caps, "Adreno") >= 0;

    ProbeDepthAndStencil(caps, isAdreno);
    ProbeBufferAndMiscExtensions(caps, entry);

    // The version range includes its lower end and excludes its upper one: "4.3.1" qualifies,
    // "5.0" does not. The versions are compared only when the generation matches.
    caps.needsColorMaskWorkaround = host.deviceGeneration == 10 && CompareVersionStrings(host.systemVersion, "4.3") >= 0 &&
                                    CompareVersionStrings(host.systemVersion, "5.0") < 0;
    caps.isMaliGPU = isMali;
    caps.isAdrenoOrPowerVR = isAdreno || isPowerVR;
    caps.hasDebugMarker = QueryGLExtension("GL_EXT_debug_marker") && entry.PushGroupMarkerEXT != nullptr &&
                          entry.PopGroupMarkerEXT != nullptr;
    caps.hasDiscardFramebuffer = QueryGLExtension("GL_EXT_discard_framebuffer") && entry.DiscardFramebufferEXT != nullptr;
    caps.hasHalfFloatLinear = QueryGLExtension("GL_OES_texture_half_float_linear");
    caps.isTileBasedGPU = isPowerVR || isMali || isAdreno;
    caps.isAdrenoGPU = isAdreno;
    caps.hasGlslPrograms = true;

    caps.maxVertexAttribs = QueryInt(GL_MAX_VERTEX_ATTRIBS, 16);
    caps.maxVaryingVectors = QueryInt(GL_MAX_VARYING_VECTORS, caps.maxVaryingVectors);
    // Each sample limit is an enum of its own extension, so it is read only behind the matching
    // flag. With both present, the IMG query comes last and its answer stands.
    if (caps.hasAppleMSAA)
        caps.maxSamples = QueryInt(GL_MAX_SAMPLES_APPLE, caps.maxSamples);
    if (caps.hasImgMSAA)
        caps.maxSamples = QueryInt(GL_MAX_SAMPLES_IMG, caps.maxSamples);

    // From here on the values are fixed and overwrite whatever the caller had in these fields.
    caps.textureLoadOption = false;
    caps.hasRenderTextureMipMaps = caps.hasRenderToCubemapMipMaps = true;
    // No volume textures in OpenGL ES 2.0; depth textures are sampled with nearest filtering.
    caps.has3DTexture = caps.hasRenderTo3D = caps.hasRenderTo3DMipMaps = false;
    caps.hasRenderTextureFormatFiltering = false;
    caps.forbidsSampledDepthInRenderTextures = false;
    caps.needsShadowCollector = false;
    caps.perPixelLightFlag = false;
    caps.swizzledVertexColors = false;
    caps.hasShadowQualityOption = true;
    caps.useMappedBufferRings = false;
    caps.indicesInClientMemory = true;
    caps.useProgramBinaryCache = false;
}
