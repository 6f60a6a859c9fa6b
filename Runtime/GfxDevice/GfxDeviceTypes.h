#pragma once

#include <cstdint>

// The integer by which the engine names a texture to the device (0 = none).
struct TextureID
{
    int m_ID = 0;

    TextureID() = default;
    explicit TextureID(int id) : m_ID(id) {}
    bool operator==(const TextureID& other) const { return m_ID == other.m_ID; }
    bool operator!=(const TextureID& other) const { return m_ID != other.m_ID; }
};

enum CompareFunction
{
    kFuncDisabled = 0,
    kFuncNever = 1,
    kFuncLess = 2,
    kFuncEqual = 3,
    kFuncLEqual = 4,
    kFuncGreater = 5,
    kFuncNotEqual = 6,
    kFuncGEqual = 7,
    kFuncAlways = 8,
    kFuncCount
};

enum BlendMode
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcColor = 6,
    kBlendDstAlpha = 7,
    kBlendOneMinusDstAlpha = 8,
    kBlendSrcAlphaSaturate = 9,
    kBlendOneMinusSrcAlpha = 10,
    kBlendModeCount
};

enum BlendOp
{
    kBlendOpAdd = 0,
    kBlendOpSub = 1,
    kBlendOpRevSub = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
    kBlendOpCount
};

enum StencilOp
{
    kStencilOpKeep = 0,
    kStencilOpZero = 1,
    kStencilOpReplace = 2,
    kStencilOpIncrSat = 3,
    kStencilOpDecrSat = 4,
    kStencilOpInvert = 5,
    kStencilOpIncrWrap = 6,
    kStencilOpDecrWrap = 7,
    kStencilOpCount
};

enum CullMode
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2
};

enum TextureDimension : int
{
    kTexDimNone = 0,
    kTexDimDeprecated1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
    kTexDimAny = 5
};

enum TextureFilterMode : int
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2
};

enum TextureWrapMode : int
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1
};

enum TexGenMode : int
{
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5
};

enum ClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7
};

// Stored as int in render settings and passes; scripts may set any number.
enum FogMode : int
{
    kFogUnknown = -1,
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3
};

// Stored as int. The device draws the first three; an area light is baked into lightmaps only and
// never rendered at run time.
enum LightType : int
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3
};

// The primitives between ImmediateBegin and ImmediateEnd.
enum ImmediateMode
{
    kImmediateTriangles = 0,
    kImmediateStrip = 1,
    kImmediateQuads = 2,
    kImmediateLines = 3
};

enum ColorMaterialMode
{
    kColorMatUnknown = -1,
    kColorMatDisabled = 0,
    kColorMatEmission = 1,
    kColorMatAmbientAndDiffuse = 2
};

// Render-state descriptors: compared byte for byte, so callers zero a whole descriptor first.
struct GfxBlendState
{
    int srcBlend;
    int dstBlend;
    int srcBlendAlpha;
    int dstBlendAlpha;
    int blendOp;
    int blendOpAlpha;
    int renderTargetWriteMask;  // bit 3 red, 2 green, 1 blue, 0 alpha
    int alphaTest;              // compare function
    int reserved;               // ignored by the device
};

struct GfxDepthState
{
    int depthWrite;
    int depthFunc;  // compare function
};

struct GfxStencilState
{
    uint8_t stencilEnable;
    uint8_t readMask;
    uint8_t writeMask;
    uint8_t padding;
    int stencilFuncFront;
    int stencilPassOpFront;
    int stencilFailOpFront;
    int stencilZFailOpFront;
    int stencilFuncBack;
    int stencilPassOpBack;
    int stencilFailOpBack;
    int stencilZFailOpBack;
};

struct GfxRasterState
{
    int cullMode;
    int depthBias;
    float slopeScaledDepthBias;
};

// The device's objects for distinct descriptors; a device may extend them with its own values.
struct DeviceBlendState
{
    GfxBlendState sourceState;
};

struct DeviceDepthState
{
    GfxDepthState sourceState;
};

struct DeviceStencilState
{
    GfxStencilState sourceState;
};

struct DeviceRasterState
{
    GfxRasterState sourceState;
};

// Fog as the device keeps it.
struct GfxFogParams
{
    FogMode mode;  // kFogUnknown: not set yet
    float color[4];
    float start;
    float end;
    float density;
};

// A light as the fixed-function vertex lighting takes it, in world space.
struct VertexLightParams
{
    float position[4];       // directional: forward direction with w = 0; otherwise position with w = 1
    float spotDirection[4];  // spot: forward direction with w = 0; otherwise (1, 0, 0, 0)
    float color[4];          // rgb already multiplied by the intensity
    float range;
    float quadAtten;         // 25 / range^2 for spot and point lights, 0 for directional ones
    float spotAngle;         // full cone angle in degrees; -1 when not a spot
    LightType type;
};
