/*
 * Creates the GLES 2.0 device and puts its mirror of GL state into a known starting condition. The
 * factory probes the capabilities before constructing the device, and the constructor resets all
 * caches before it sets up the back buffer surfaces and reads the active target from them. The
 * reset mostly stores values that no real state equals, so later setters find a difference and
 * call GL. The render-texture format queries depend on the probed capabilities and the active
 * target.
 */
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"

GfxDeviceGLES20::GfxDeviceGLES20(IFramePresenter* presenter)
    : m_CurrentGpuProgram(nullptr), m_CurrentGLProgram(-1), m_CurrentBlendState(nullptr),
      m_CurrentDepthState(nullptr), m_CurrentStencilState(nullptr), m_CurrentRasterState(nullptr),
      m_Presenter(presenter)
{
    PrintConsole("Creating OpenGLES2.0 graphics device\n");
    OnCreate();
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES20;
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    InitBackBufferSurfaces(m_BackBufferColorSurface, m_BackBufferDepthSurface);
    RefreshActiveTarget();
}

GfxDeviceGLES20::~GfxDeviceGLES20() = default;

// Resets the engine-side values and the GL mirror together. Fog gets an unknown mode and negative
// values, whereas the matrices get a usable identity.
void GfxDeviceGLES20::InvalidateState()
{
    m_FogParams.mode = kFogUnknown;
    m_FogParams.color[0] = m_FogParams.color[1] = m_FogParams.color[2] = m_FogParams.color[3] = -1.0f;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    m_WorldViewMatrix.SetIdentity();
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatView).SetIdentity();
    m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatProj).SetIdentity();
    m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatViewProj).SetIdentity();
    m_TransformDirty = kWorldDirty | kViewDirty;

    ResetGLState();
    ResetBuiltinFixedFunctionValues();

    // State objects set after a reset must reach GL even when they are the ones set before.
    m_CurrentBlendState = nullptr;
    m_CurrentDepthState = nullptr;
}

void GfxDeviceGLES20::ResetGLState()
{
    // Enum values, flags and masks are never negative, so -1 can't match a requested state. It
    // also shows through the getters: IsScissorEnabled tests for 1 and so reports false after a
    // reset.
    m_Cache.depthFunc = m_Cache.depthWrite = -1;
    m_Cache.blendEnabled = -1;
    m_Cache.srcBlend = m_Cache.dstBlend = m_Cache.srcBlendAlpha = m_Cache.dstBlendAlpha = -1;
    m_Cache.blendOp = m_Cache.blendOpAlpha = -1;
    m_Cache.alphaFunc = -1;
    m_Cache.alphaRef = -1.0f;
    m_Cache.culling = -1;
    m_Cache.scissor = -1;
    // A real polygon offset may well be -1, hence a marker far outside the usual range.
    m_Cache.polygonOffsetFactor = m_Cache.polygonOffsetUnits = -1000.0f;
    m_Cache.colorWriteMask = -1;
    m_Cache.stencilRef = -1;
    m_NormalizationMode = -1;

    m_FFState.lightingEnabled = false;
    m_FFState.separateSpecular = false;
    m_FFState.colorMaterial = kColorMatUnknown;
    for (float* colour : {m_FFState.matDiffuse, m_FFState.matAmbient, m_FFState.matSpecular, m_FFState.matEmissive,
                          m_FFState.ambient, m_FFState.color})
        colour[0] = colour[1] = colour[2] = colour[3] = -1.0f;
    m_FFState.matShininess = -1.0f;
    m_FFState.lightCount = 0;
    for (int& type : m_FFState.lightType)
        type = kLightDirectional;

    for (TextureUnitStateGLES20& unit : m_Textures)
        unit.Invalidate();
    m_BoundUnitCount = 0;
    // Unit 0 is a real unit, so 0 could not stand for "unknown" here.
    m_ActiveUnit = -1;
    m_TexGenPositionMask = m_TexGenNormalMask = 0;

    // Both flags must be cleared before ApplyFrontFace, which derives the winding from them; with
    // neither set the winding is clockwise.
    m_UserBackface = m_NormalizationBackface = false;
    ApplyFrontFace();
    m_VertexColorsPresent = true;
    m_CurrentGpuProgram = nullptr;
    for (int i = 0; i < 4; ++i)
        m_Viewport[i] = m_ScissorRect[i] = 0;
    // Program 0 is a valid GL binding meaning no program, so the unknown state needs -1.
    m_CurrentGLProgram = -1;
}

void GfxDeviceGLES20::ResetBuiltinFixedFunctionValues()
{
    const Vector4f one(1.0f, 1.0f, 1.0f, 1.0f);
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    // Relies on the material constants from emission to shininess being consecutive. Shaders read
    // these vectors, so they get real colours and not the -1 markers of m_FFState.
    for (int i = kShaderVecFFMatEmission; i <= kShaderVecFFMatShininess; ++i)
        m_BuiltinParamValues.SetVectorParam(i, one);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFAlphaTestRef, zero);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFFogColor, zero);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFFogParams, zero);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, one);
    for (int i = 0; i < kMaxSupportedTextureUnits; ++i)
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, zero);
}

RenderTextureFormat GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const RenderTextureFormat format = m_ActiveTarget.colorFormat;
    return GetGraphicsCaps().SupportsRenderTextureFormat(format) ? format : kRTFormatARGB32;
}

// Without half-float support this falls through to the active target's format, and to ARGB32 if
// that is unsupported too.
RenderTextureFormat GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    return GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf] ? kRTFormatARGBHalf : GetDefaultRTFormat();
}

OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> CreateGLES20GfxDevice(const GLES2HostInfo& host, IFramePresenter* presenter)
{
    ProbeGLES20Caps(GetGraphicsCaps(), host);
    return OwnedPtr<GfxDeviceGLES20, kMemGfxDevice>(TAMSO_NEW_ALIGNED(GfxDeviceGLES20, kMemGfxDevice, 16)(presenter));
}
