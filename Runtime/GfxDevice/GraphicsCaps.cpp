/*
 * Holds the process-wide record of device abilities, with the defaults it has before anything
 * fills it in, and derives pre-pass lighting support from its other fields. It also looks up names
 * in blank-separated extension lists.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>

GraphicsCaps::GraphicsCaps()
    : vendorID(0), rendererID(0), shaderCaps(20), videoMemoryMB(0.0f), physicalMemoryMB(0), maxLights(8),
      maxAnisoLevel(1), maxTexImageUnits(8), maxTexUnits(1), maxTexCoords(1), maxTextureSize(256), maxCubeMapSize(64),
      maxRenderTextureSize(128), maxMRTs(1), maxVertexAttribs(0), maxVaryingVectors(0), maxSamples(0),
      hasFixedFunction(true), hasAnisoFilter(false), hasMipLevelBias(false), hasMipMaxLevel(false),
      hasBlendColorFactorPairs(false), hasSeparateAlphaBlend(false), hasBlendSub(false), hasBlendMinMax(false),
      hasBlendLogicOps(false), npotSupport(kNPOTNone), npotRTSupport(0), hasRenderToTexture(false), hasGrabPass(true),
      hasRenderToCubemap(false),
      hasRenderTextureMipMaps(false), hasRenderToCubemapMipMaps(false), has3DTexture(false), hasRenderTo3D(false),
      hasRenderTo3DMipMaps(false), hasRenderTextureFormatFiltering(false), forbidsSampledDepthInRenderTextures(false),
      hasAppleMSAA(false), hasImgMSAA(false), hasMultiSample(false),
      hasMultiSampleAutoResolve(false), hasPackedDepthStencil(false), hasTwoSidedStencil(false),
      hasRenderTargetStencil(false), hasNativeDepthTexture(false), hasStencilInDepthTexture(false), hasDepth24(false),
      hasNativeShadowMap(false), hasVertexHalfFloat(false), hasSRGBReadWrite(false), hasNVDepthNonlinear(false),
      hasAlphaTestQCOM(false), hasMapBuffer(false), hasMapBufferRange(false), hasNVDrawBuffers(false),
      hasDebugMarker(false), hasDiscardFramebuffer(false), hasHalfFloatLinear(false), hasGlslPrograms(false),
      hasComputeShaders(false), hasPrePassRenderLoop(false), hasShadowQualityOption(false), isMaliGPU(false),
      isAdrenoGPU(false), isAdrenoOrPowerVR(false), isTileBasedGPU(false), needsColorMaskWorkaround(false),
      textureLoadOption(false), needsShadowCollector(false), perPixelLightFlag(false), swizzledVertexColors(false),
      useMappedBufferRings(false), indicesInClientMemory(false), useProgramBinaryCache(false),
      hasCompressedVertexFormats(false)
{
    // The two format tables start out opposite: texture formats count as supported until cleared,
    // render-texture formats as unsupported until set.
    for (bool& supported : supportsTextureFormat)
        supported = true;
    for (bool& supported : supportsRenderTextureFormat)
        supported = false;
}

// The result is a snapshot, so this must run again after a field it reads changes. With the
// constructor's defaults it yields false.
void GraphicsCaps::UpdatePrePassSupport()
{
    const bool deviceCanDoIt = shaderCaps >= 30 && hasRenderToTexture && hasNativeDepthTexture &&
                               hasPackedDepthStencil && supportsRenderTextureFormat[1];
    // Unknown memory (0) passes, 449 MB fails and 450 MB passes.
    hasPrePassRenderLoop = deviceCanDoIt && (physicalMemoryMB == 0 || physicalMemoryMB >= 450);
}

GraphicsCaps& GetGraphicsCaps()
{
    // Constructed on the first call; every caller shares this one object by reference, so a change
    // shows everywhere.
    static GraphicsCaps caps;
    return caps;
}

EngineString CheckGPUSupported()
{
    return EngineString();
}

bool FindExtensionInList(const char* list, const char* name)
{
    // An empty name has to be refused here: strstr would match it everywhere and the loop's step
    // of zero length would never advance.
    if (name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr || list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    // Resuming after the whole match skips no entry, since the name has no blank and so no entry
    // can start inside it.
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name))
    {
        const bool startsEntry = at == list || at[-1] == ' ';
        // Clearing bit 0x20 leaves zero only for a blank or the terminator. Looking for "abc" in
        // "abc_d abc", the first hit is followed by '_' and rejected, and the second ends the list
        // and counts.
        const bool endsEntry = (at[length] & ~0x20) == 0;
        if (startsEntry && endsEntry)
            return true;
    }
    return false;
}
