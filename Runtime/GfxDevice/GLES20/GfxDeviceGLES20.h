#pragma once

#include <cstring>
#include <map>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GLES20/GLES2Caps.h"
#include "Runtime/GfxDevice/GLES20/ImmediateModeGLES20.h"
#include "Runtime/GfxDevice/FramePresenter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/dynamic_array.h"

class GlslGpuProgramGLES20;
struct FixedFunctionProgramKey;
class UniformCacheGLES20;

struct DeviceBlendStateGLES20 : DeviceBlendState
{
    GLenum srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha;
    GLenum blendOp, blendOpAlpha;
};

struct DeviceDepthStateGLES20 : DeviceDepthState
{
    GLenum depthFunc;
};

struct DeviceStencilStateGLES20 : DeviceStencilState
{
    GLenum stencilFuncFront, stencilFailOpFront, stencilZFailOpFront, stencilPassOpFront;
    GLenum stencilFuncBack, stencilFailOpBack, stencilZFailOpBack, stencilPassOpBack;
};

struct DeviceRasterStateGLES20 : DeviceRasterState
{
};

// What the device knows about one texture unit.
struct TextureUnitStateGLES20
{
    // Unit reset values: no texture, no combiners, no colour, no generation, identity matrix.
    void Invalidate();

    int texID;
    int texDim;
    int colorCombiner;
    int alphaCombiner;
    float color[4];
    // The vector property the stage's constant colour came from, -1 for none.
    int colorProperty;
    int texGen;
    Matrix4x4f matrix;
    float mipBias;
    bool identityMatrix;
    bool isProjected;
    bool positionForTexGen;
    bool normalForTexGen;
};

// The current render target as the render surfaces describe it; the back buffer until then.
struct ActiveTargetGLES20
{
    bool hasColor = true;
    bool multisampled = false;
    RenderTextureFormat colorFormat = kRTFormatARGB32;
};

// The OpenGL ES 2.0 device. It mirrors GL state in caches and sends only changes; after a
// reset every cache holds a value no real state has, so the next set reaches GL. Transforms,
// lights and fog are kept for the built-in uniforms and take effect at the next draw.
class GfxDeviceGLES20 : public GfxThreadableDevice
{
public:
    // Presenting hands each frame to the presenter; without one it only ends the frame (off-screen
    // devices).
    explicit GfxDeviceGLES20(IFramePresenter* presenter = nullptr);
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetSurfaceHint(int) override {}
    int GetSurfaceHint() const override { return 0; }

    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() const override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }

    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& out) override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return GetProjectionMatrix(); }
    void SetNormalizationBackface(int mode, bool backface) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_Cache.scissor == 1; }
    void GetScissorRect(int out[4]) const override;

    void SetTextures(const FixedFunctionTextureStages& stages, const ShaderPropertyReader& properties) override;
    void SetTexturesThreadable(const FixedFunctionTextureStages& stages, const TextureRecord* records,
                               const float (*colors)[4]) override;
    void SetTexture(int stage, int unit, int samplerUnit, TextureID texture, int dimension, float mipBias) override;
    void SetTextureParams(const TextureParamsDesc& desc) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;
    void SetTextureName(TextureID, const char*) override {}
    void DeleteTexture(TextureID texture) override;
    uint32_t GetNativeTexture(TextureID texture) const override;

    // ---- Texture upload and read-back (GfxDeviceGLES20TextureUpload.cpp) ----
    void UploadTexture2D(const TextureUpload2DDesc& desc) override;
    void UploadTextureSubData2D(const TextureSubUpload2DDesc& desc) override;
    void UploadTextureCube(const TextureUploadCubeDesc& desc) override;
    // Logs "3D textures are not supported by OpenGLES!".
    void UploadTexture3D(const TextureUpload3DDesc& desc) override;
    bool ReadbackImage(const ImageRef& image, const ReadbackDesc& desc) override;
    // Binds the texture (given a GL name when it has none) on unit 0 and leaves unit 0 selected.
    void BindTextureForUpload(TextureID texture, int dimension);
    // ---- end of texture upload ----

    void DisableLights(int startLight) override;
    void SetLight(int light, const VertexLightParams& params) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    bool IsPositionRequiredForTexGen(int unit) const override;
    bool IsNormalRequiredForTexGen(int unit) const override;
    bool IsPositionRequiredForTexGenAny() const override;
    bool IsNormalRequiredForTexGenAny() const override;

    // GPU programs (GfxDeviceGLES20Programs.cpp): a GLSL program set by a pass, or none for the
    // generated fixed-function programs.
    bool IsShaderActive() const override { return m_CurrentGpuProgram != nullptr; }
    void DestroySubProgram(GpuSubProgram* subProgram) override;
    DeviceShaderStatePtr CreateShaderState(int texCoordCount, const FixedFunctionTextureStage* stages,
                                         const ShaderPropertyReader& properties, bool needsVertexInput,
                                         bool separateSpecular) override;
    void DestroyShaderState(DeviceShaderState*& state) override;
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              GpuProgramParameters* const parameters[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override;
    FogMode CreateShaderParameters(GpuSubProgram* subProgram, FogMode fogMode) override;
    // The GLSL program of the next draw with its parameters and prepared values; null for
    // fixed function.
    GlslGpuProgramGLES20* GetCurrentGlslProgram() const;
    GpuProgramParameters* GetCurrentGpuParams() const { return m_CurrentGpuParams; }
    const uint8_t* GetGpuValueBuffer() const { return m_GpuValueBuffer.data(); }

    RenderTextureFormat GetDefaultRTFormat() const override;
    RenderTextureFormat GetDefaultHDRRTFormat() const override;

    // Render surfaces (RenderSurfaceGLES20); each target change refreshes GetActiveTarget().
    RenderSurfaceHandle CreateRenderColorSurface(const RenderColorSurfaceDesc& desc) override;
    RenderSurfaceHandle CreateRenderDepthSurface(const RenderDepthSurfaceDesc& desc) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface() override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void FinishRendering() override;

    // ---- Drawing, frames, vertex buffers (GfxDeviceGLES20Draw.cpp, ImmediateModeGLES20.cpp) ----
    VBOPtr CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    // Built-in vectors, the program stage (the pass's GLSL program or the fixed-function
    // program of the device state), then the per-draw matrices and scale.
    void BeforeDrawCall(bool immediateMode) override;
    // The fixed-function program key of the current state, on a key after its Reset.
    void FillFixedFunctionKey(FixedFunctionProgramKey& key, FogMode fogMode) const;
    bool IsValidState() override { return true; }
    bool IsReadyToRender() const override { return true; }
    // Tile-based GPUs start every frame on the cleared back buffers.
    void BeginFrame() override;
    void EndFrame() override;
    // Calls the application layer's present hook.
    void PresentFrame() override;
    bool HasDrawnSincePresent() const override { return m_DrawnSincePresent; }
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    // Every 2,044 vertices or more the batch is drawn on a primitive boundary and goes on; only
    // whole primitives are drawn.
    void ImmediateBegin(int mode) override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float s, float t, float r) override;
    void ImmediateTexCoord(int unit, float s, float t, float r) override;
    void ImmediateEnd() override;
    void SetDrawTopology(GfxPrimitiveType topology) { m_DrawTopology = topology; }
    GfxPrimitiveType GetDrawTopology() const { return m_DrawTopology; }
    const VBOList& GetVBOList() const { return m_VBOList; }
    // The vertex attributes the previous draw left enabled, bit per location.
    uint32_t GetEnabledVertexAttributes() const { return m_EnabledVertexAttributes; }
    void SetEnabledVertexAttributes(uint32_t mask) { m_EnabledVertexAttributes = mask; }
    // ---- end of drawing ----
    // The active target as the render surfaces describe it, read into GetActiveTarget().
    void RefreshActiveTarget();
    // The draw and read framebuffers of resolves and grabs, made on first use.
    void GetAuxiliaryFramebuffers(GLuint& draw, GLuint& read);

    // glFrontFace: counter-clockwise when exactly one of the two backface flags is set.
    void ApplyFrontFace();
    // Depth test off behind the cache's back, for blits that bypass the state objects.
    void DisableDepthTestGLES20();
    // The GL texture of the ID, made and mapped when it has none.
    GLuint EnsureGLTextureName(TextureID texture);
    void UseGLProgramCached(GLuint program);

    ActiveTargetGLES20& GetActiveTarget() { return m_ActiveTarget; }
    const TextureUnitStateGLES20& GetTextureUnit(int unit) const { return m_Textures[unit]; }
    int GetBoundTextureUnitCount() const { return m_BoundUnitCount; }
    int GetActiveTextureUnit() const { return m_ActiveUnit; }
    uint32_t GetTexGenPositionMask() const { return m_TexGenPositionMask; }
    uint32_t GetTexGenNormalMask() const { return m_TexGenNormalMask; }
    GpuProgram* GetCurrentGpuProgram() const { return m_CurrentGpuProgram; }
    // The alpha-test function last set (compare function; -1 after a reset).
    int GetAlphaTestFunction() const { return m_Cache.alphaFunc; }
    float GetAlphaTestReference() const { return m_Cache.alphaRef; }
    int GetNormalizationMode() const { return m_NormalizationMode; }
    bool GetVertexColorsPresent() const { return m_VertexColorsPresent; }
    void SetVertexColorsPresent(bool present) { m_VertexColorsPresent = present; }

    struct FixedFunctionState
    {
        bool lightingEnabled;
        bool separateSpecular;
        int colorMaterial;
        float matDiffuse[4];
        float matAmbient[4];
        float matSpecular[4];
        float matEmissive[4];
        float matShininess;
        float ambient[4];
        float color[4];
        int lightCount;
        int lightType[kMaxSupportedTextureUnits];
    };
    const FixedFunctionState& GetFixedFunctionState() const { return m_FFState; }

private:
    // The device's belief about GL; the reset values force the next call.
    struct CachedState
    {
        int depthFunc;
        int depthWrite;
        int blendEnabled;
        int srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha;
        int blendOp, blendOpAlpha;
        int alphaFunc;
        float alphaRef;
        int culling;
        int scissor;
        float polygonOffsetFactor, polygonOffsetUnits;
        int colorWriteMask;
        int stencilRef;
    };

    template<class Descriptor>
    struct BytewiseLess
    {
        bool operator()(const Descriptor& a, const Descriptor& b) const { return std::memcmp(&a, &b, sizeof(a)) < 0; }
    };
    template<class Descriptor, class State>
    using StateMap = std::map<Descriptor, State, BytewiseLess<Descriptor>,
                              stl_allocator<std::pair<const Descriptor, State>, kMemGfxDevice>>;

    enum
    {
        kWorldDirty = 1,
        kViewDirty = 2
    };

    void ResetGLState();
    void ResetBuiltinFixedFunctionValues();
    void UpdateTexGenMasks(int unit);
    void SetupVertexLight(int light, const VertexLightParams& params);

    CachedState m_Cache;
    FixedFunctionState m_FFState;
    bool m_UserBackface;
    bool m_NormalizationBackface;
    int m_NormalizationMode;

    TextureUnitStateGLES20 m_Textures[kMaxSupportedTextureUnits];
    int m_BoundUnitCount;
    int m_ActiveUnit;
    uint32_t m_TexGenPositionMask;
    uint32_t m_TexGenNormalMask;

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_WorldViewMatrix;
    uint32_t m_TransformDirty;

    bool m_VertexColorsPresent;
    int m_Viewport[4];
    int m_ScissorRect[4];
    GpuProgram* m_CurrentGpuProgram;
    int m_CurrentGLProgram;
    GpuProgramParameters* m_CurrentGpuParams = nullptr;
    dynamic_array<uint8_t> m_GpuValueBuffer{kMemGfxDevice};
    ActiveTargetGLES20 m_ActiveTarget;
    GLuint m_AuxiliaryFramebuffers[2] = {0, 0};

    StateMap<GfxBlendState, DeviceBlendStateGLES20> m_BlendStates;
    StateMap<GfxDepthState, DeviceDepthStateGLES20> m_DepthStates;
    StateMap<GfxStencilState, DeviceStencilStateGLES20> m_StencilStates;
    StateMap<GfxRasterState, DeviceRasterStateGLES20> m_RasterStates;

    const DeviceBlendState* m_CurrentBlendState;
    const DeviceDepthState* m_CurrentDepthState;
    const DeviceStencilState* m_CurrentStencilState;
    const DeviceRasterState* m_CurrentRasterState;

    // Drawing.
    void UploadPerDrawMatrices(const BuiltinParamIndices& slots, const Matrix4x4f& worldView);
    Matrix4x4f TextureMatrixForDraw(int unit, const Matrix4x4f& worldView) const;
    // The renderer's properties that are parameters of the GLSL program, through its variant's cache.
    void ApplyMaterialPropertyBlock(const GpuProgramParameters& parameters, UniformCacheGLES20& cache);
    ImmediateModeGLES20 m_Immediate;
    OwnedPtr<DynamicGLES2VBO, kMemGfxDevice> m_DynamicVBO;
    IFramePresenter* const m_Presenter;
    bool m_DrawnSincePresent = false;
    GfxPrimitiveType m_DrawTopology = kPrimitiveTriangles;
    uint32_t m_EnabledVertexAttributes = 0;
};

// The real device, which is this one wherever GLES 2.0 code runs.
inline GfxDeviceGLES20& GetRealGLES20Device()
{
    return static_cast<GfxDeviceGLES20&>(GetRealGfxDevice());
}

// Probes the capability record from the current context, then makes the device, which hands its
// frames to the presenter (none: off-screen). Never null.
OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> CreateGLES20GfxDevice(const GLES2HostInfo& host,
                                                               IFramePresenter* presenter = nullptr);
