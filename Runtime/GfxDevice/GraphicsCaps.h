#pragma once

#include "Runtime/Utilities/EngineString.h"

enum
{
    kTexFormatCount = 60,  // texture format numbers 0..59
    kRTFormatCount = 21    // render-texture format numbers 0..20
};

// How far textures whose sides are not powers of two are supported, as scripts read it.
enum NPOTSupport : int
{
    kNPOTNone = 0,
    kNPOTRestricted = 1,  // without mipmaps and without repeat wrapping
    kNPOTFull = 2
};

// What the graphics device can do: constructed with conservative defaults, filled once by the
// device's capability probe, refined by UpdatePrePassSupport, then only read.
struct GraphicsCaps
{
    GraphicsCaps();

    // Pre-pass lighting: shader level 30 or more, render textures, native depth textures and
    // packed depth-stencil (with a depth render-texture format), and physical memory unknown
    // (0) or at least 450 MB.
    void UpdatePrePassSupport();

    EngineString rendererString;
    EngineString vendorString;
    EngineString driverVersionString;
    EngineString fixedVersionString;
    EngineString driverLibraryString;
    int vendorID;
    int rendererID;

    int shaderCaps;
    float videoMemoryMB;
    // The machine's memory in MB as device creation saw it; 0 when unknown.
    int physicalMemoryMB;

    int maxLights;
    int maxAnisoLevel;
    int maxTexImageUnits;
    int maxTexUnits;
    int maxTexCoords;
    int maxTextureSize;
    int maxCubeMapSize;
    int maxRenderTextureSize;
    int maxMRTs;
    int maxVertexAttribs;
    int maxVaryingVectors;
    int maxSamples;

    bool hasFixedFunction;
    bool hasAnisoFilter;
    bool hasMipLevelBias;
    bool hasMipMaxLevel;
    bool hasBlendColorFactorPairs;
    bool hasSeparateAlphaBlend;
    bool hasBlendSub;
    bool hasBlendMinMax;
    bool hasBlendLogicOps;

    bool supportsTextureFormat[kTexFormatCount];
    bool supportsRenderTextureFormat[kRTFormatCount];
    // Whether the device renders into the render-texture format; false for a number that names
    // no format.
    bool SupportsRenderTextureFormat(int format) const
    {
        return format >= 0 && format < kRTFormatCount && supportsRenderTextureFormat[format];
    }
    NPOTSupport npotSupport;
    int npotRTSupport;  // the same levels for render textures, as a number

    bool hasRenderToTexture;
    // Grab passes may copy the frame into a texture (with render textures and their npot support).
    bool hasGrabPass;
    bool hasRenderToCubemap;
    bool hasRenderTextureMipMaps;
    bool hasRenderToCubemapMipMaps;
    bool has3DTexture;
    bool hasRenderTo3D;
    bool hasRenderTo3DMipMaps;
    // The render-texture formats that need it (depth and half-float ones) can be filtered.
    bool hasRenderTextureFormatFiltering;
    // Render textures must not sample their packed depth-stencil buffer, though the GPU could.
    bool forbidsSampledDepthInRenderTextures;
    bool hasAppleMSAA;
    bool hasImgMSAA;
    bool hasMultiSample;
    bool hasMultiSampleAutoResolve;
    bool hasPackedDepthStencil;
    bool hasTwoSidedStencil;
    bool hasRenderTargetStencil;
    bool hasNativeDepthTexture;
    bool hasStencilInDepthTexture;
    bool hasDepth24;
    bool hasNativeShadowMap;
    bool hasVertexHalfFloat;
    bool hasSRGBReadWrite;
    bool hasNVDepthNonlinear;
    bool hasAlphaTestQCOM;
    bool hasMapBuffer;
    bool hasMapBufferRange;
    bool hasNVDrawBuffers;
    bool hasDebugMarker;
    bool hasDiscardFramebuffer;
    bool hasHalfFloatLinear;
    bool hasGlslPrograms;
    bool hasComputeShaders;
    bool hasPrePassRenderLoop;
    bool hasShadowQualityOption;

    bool isMaliGPU;
    bool isAdrenoGPU;
    bool isAdrenoOrPowerVR;
    bool isTileBasedGPU;
    bool needsColorMaskWorkaround;

    bool textureLoadOption;
    bool needsShadowCollector;
    bool perPixelLightFlag;
    bool swizzledVertexColors;
    bool useMappedBufferRings;
    bool indicesInClientMemory;
    bool useProgramBinaryCache;
    // Meshes stored in the half or byte vertex layouts are drawn as they are; otherwise they are
    // converted to floats when they load. Never set on the OpenGL ES 2.0 device.
    bool hasCompressedVertexFormats;
};

// The process-wide record.
GraphicsCaps& GetGraphicsCaps();

// Why the device cannot run the engine; empty when it can (always on the OpenGL ES device).
EngineString CheckGPUSupported();

// Whether a blank-separated extension list holds the name as a whole entry. A null or empty
// name, a name with a blank, or a null list finds nothing.
bool FindExtensionInList(const char* list, const char* name);
