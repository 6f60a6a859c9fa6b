#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/DeviceOwners.h"
#include "Runtime/GfxDevice/GfxDeviceBatchState.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceDescs.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/MaterialPropertyValues.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/ShaderStateValues.h"
#include "Runtime/GfxDevice/TransformType.h"

class RenderTexture;
class ImageRef;
struct SpriteRenderData;
class GpuProgram;
class GpuProgramParameters;
class GpuSubProgram;
struct CreateGpuProgramOutput;
struct DeviceShaderState;

enum GfxRendererKind
{
    kGfxRendererNone = 0,
    kGfxRendererOpenGLES20 = 8
};

enum
{
    kShaderTypeCount = 6,      // program stages
    kMaxSupportedTextureUnits = 8
};

// The graphics device: everything that draws, uploads a texture or asks what the GPU can do
// goes through one instance of a class derived from it. The base keeps the state all devices
// share and gives the behaviour that does not depend on the GPU.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // Forget what GL is believed to hold: the next set of every state reaches GL.
    virtual void InvalidateState() = 0;
    virtual void SetMaxBufferedFrames(int frames) { m_MaxBufferedFrames = frames; }
    int GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }

    // Clears the current target: flags kGfxClearColor, kGfxClearDepth, kGfxClearStencil.
    virtual void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) = 0;
    virtual void SetSurfaceHint(int hint) = 0;
    virtual int GetSurfaceHint() const = 0;

    // Equal descriptors (byte for byte) give the same device object, owned by the device.
    virtual const DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual const DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual const DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;

    virtual void RecordSetBlendState(const DeviceBlendState* state, float alphaRef);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() const = 0;
    virtual void SetUserBackfaceMode(bool enable) = 0;
    virtual void SetWireframe(bool enable) = 0;
    virtual bool GetWireframe() const = 0;

    // Transform type: bits 0-1 normalization mode, bit 2 mirrored.
    virtual void SetWorldMatrixAndType(const float matrix[16], TransformType transformType);
    virtual void SetWorldMatrix(const float matrix[16]) = 0;
    virtual void SetViewMatrix(const float matrix[16]) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual void GetWorldViewMatrix(Matrix4x4f& out) = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    // "tamso_Scale" = (0, 0, 0, scale).
    virtual void SetNormalizeScale(float scale);
    virtual void SetNormalizationBackface(int mode, bool backface) = 0;
    virtual void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) = 0;
    virtual void RecordSetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                   const float emissive[4], float shininess);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess) = 0;
    virtual void RecordSetColor(const float color[4]);
    virtual void SetColor(const float color[4]) = 0;
    // The vector property the pass's constant colour came from (-1 for a literal): a renderer's
    // property block of that name gives a fixed-function draw its colour, for that draw only.
    void SetColorProperty(int nameID) { m_ColorProperty = nameID; }
    // The same for the lighting material's colours.
    void SetMaterialColorProperties(const FixedFunctionMaterialProperties& properties) { m_MaterialColorProperties = properties; }

    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int out[4]) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int out[4]) const = 0;

    // Binds a fixed-function pass's texture stages, resolved against the properties.
    virtual void SetTextures(const FixedFunctionTextureStages& stages, const ShaderPropertyReader& properties) = 0;
    virtual void SetTexture(int stage, int unit, int samplerUnit, TextureID texture, int dimension, float mipBias) = 0;
    virtual void SetTextureParams(const TextureParamsDesc& desc) = 0;
    virtual void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) = 0;
    // A renderer's per-object properties, copied for the next draw.
    virtual void SetMaterialProperties(const MaterialPropertyEntry* entries, size_t entryCount, const float* values,
                                       size_t valueCount);
    virtual void ReleaseShaderCaches() {}

    // GPU programs (GfxDevicePrograms.cpp). A program string becomes a program of this device;
    // a sub-program is a shader pass's compiled program with its parameter lists.
    virtual OwnedPtr<GpuProgram, kMemShader> CreateGpuProgram(const char* programString, CreateGpuProgramOutput& output);
    // Threadable devices take shaders through SetShadersThreadable instead.
    virtual void SetShadersMainThread(GpuSubProgram* const programs[kShaderTypeCount],
                                      const ShaderPropertyReader& properties);
    virtual bool IsShaderActive() const = 0;
    virtual void DestroySubProgram(GpuSubProgram* subProgram) = 0;
    // A fixed-function pass's state, or null when its texture coordinates need more vertex
    // attributes than the GPU has.
    virtual DeviceShaderStatePtr CreateShaderState(int texCoordCount, const FixedFunctionTextureStage* stages,
                                                   const ShaderPropertyReader& properties, bool needsVertexInput,
                                                   bool separateSpecular) = 0;
    virtual void DestroyShaderState(DeviceShaderState*& state) = 0;

    // Lights below the first index stay; the rest are switched off.
    virtual void DisableLights(int startLight) = 0;
    virtual void SetLight(int light, const VertexLightParams& params) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;
    virtual void RecordEnableFog(const GfxFogParams& fog);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;

    // Both sides at most the largest render-texture size.
    virtual bool SupportsRenderTargetSize(int width, int height) const;

    // Texture IDs count up from 11 and are never reused; safe on any thread.
    virtual TextureID AllocateTextureID();
    virtual void FreeTextureID(TextureID) {}
    virtual intptr_t GetNativeTexturePointer(intptr_t value) { return value; }
    // Maps the texture ID to a GL texture made elsewhere.
    virtual void RegisterNativeTexture(TextureID texture, intptr_t glName);
    virtual void DeleteTexture(TextureID texture) = 0;

    // ---- Texture upload and read-back ----
    // Creates or replaces a 2D texture from a mip chain stored level after level: levels below
    // the base level and levels larger than the maximum texture size are not uploaded, and
    // compressed formats the GPU lacks are decoded first.
    virtual void UploadTexture2D(const TextureUpload2DDesc& desc) = 0;
    virtual void UploadTextureSubData2D(const TextureSubUpload2DDesc& desc) = 0;
    virtual void UploadTextureCube(const TextureUploadCubeDesc& desc) = 0;
    virtual void UploadTexture3D(const TextureUpload3DDesc& desc) = 0;
    // Reads the description's rectangle of the current target into the image at its destination.
    virtual bool ReadbackImage(const ImageRef& image, const ReadbackDesc& desc) = 0;
    // ---- end of texture upload ----

    virtual bool HandleInvalidState() { return true; }
    virtual void ResetDynamicResources() {}
    virtual bool IsPositionRequiredForTexGen() const { return true; }

    // Fences: every device here returns 0 and waits for nothing.
    virtual int InsertFence() { return 0; }
    virtual int GetNextFence() { return 0; }
    virtual void WaitOnFence(int) {}

    // Debug shapes centred on (x, y, z): 0 cube of half-edge size, 1 dodecahedron around a
    // sphere of radius size; other shapes log "Unknown ImmediateShape".
    virtual void ImmediateShape(float x, float y, float z, float size, int shape);
    // Immediate-mode geometry. The base draws nothing; a device that draws overrides them.
    virtual void ImmediateVertex(float, float, float) {}
    virtual void ImmediateNormal(float, float, float) {}
    virtual void ImmediateColor(float, float, float, float) {}
    virtual void ImmediateTexCoordAll(float, float, float) {}
    virtual void ImmediateTexCoord(int, float, float, float) {}
    virtual void ImmediateBegin(int) {}
    virtual void ImmediateEnd() {}

    virtual bool IsPositionRequiredForTexGen(int unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(int unit) const = 0;
    virtual bool IsPositionRequiredForTexGenAny() const = 0;
    virtual bool IsNormalRequiredForTexGenAny() const = 0;

    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveDrawStats();
    virtual void RestoreDrawStats();

    virtual RenderTextureFormat GetDefaultRTFormat() const { return kRTFormatARGB32; }
    virtual RenderTextureFormat GetDefaultHDRRTFormat() const { return kRTFormatARGBHalf; }
    virtual uint32_t GetNativeTexture(TextureID) const { return 0; }
    // The GL name the texture ID is mapped to, 0 when none.
    virtual uint32_t GetNativeTextureID(TextureID texture) const;
    virtual void IssuePluginEvent(int) {}
    // Compute buffer IDs count up from 1 and are never reused; safe on any thread.
    virtual int AllocateComputeBufferID();
    virtual void FreeComputeBufferID(int) {}

    // ---- Compute and random-write targets: nothing on a device without compute ----
    virtual void SetComputeBufferData(int /*bufferID*/, const void* /*data*/, size_t /*size*/) {}
    // The destination is left as it is.
    virtual void GetComputeBufferData(int /*bufferID*/, void* /*destination*/, size_t /*size*/) {}
    virtual void CopyComputeBufferCount(int /*sourceID*/, int /*destinationID*/, uint32_t /*destinationOffset*/) {}
    virtual void SetRandomWriteTargetTexture(int /*index*/, TextureID) {}
    virtual void SetRandomWriteTargetBuffer(int /*index*/, int /*bufferID*/) {}
    virtual void ClearRandomWriteTargets() {}
    virtual ComputeProgramHandle CreateComputeProgram(const uint8_t* /*code*/, size_t /*codeSize*/) { return 0; }
    virtual void DestroyComputeProgram(ComputeProgramHandle& /*program*/) {}
    // The handles are left as they are.
    virtual void CreateComputeConstantBuffers(int /*count*/, const uint32_t* /*sizes*/,
                                              ComputeConstantBufferHandle* /*outBuffers*/)
    {
    }
    virtual void DestroyComputeConstantBuffers(int /*count*/, ComputeConstantBufferHandle* /*buffers*/) {}
    virtual void CreateComputeBuffer(int /*bufferID*/, int /*count*/, int /*stride*/, uint32_t /*typeFlags*/) {}
    virtual void DestroyComputeBuffer(int /*bufferID*/) {}
    virtual void UpdateComputeConstantBuffers(const ComputeConstantBufferUpdate&) {}
    virtual void UpdateComputeResources(const ComputeResourceBindings&) {}
    virtual void DispatchComputeProgram(ComputeProgramHandle, int /*groupsX*/, int /*groupsY*/, int /*groupsZ*/) {}
    // ---- end of compute ----

    // Render surfaces: the colour and depth storage of render targets and of the screen.
    // A null handle for a description that is not valid or a surface the device cannot make.
    virtual RenderSurfaceHandle CreateRenderColorSurface(const RenderColorSurfaceDesc& desc) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(const RenderDepthSurfaceDesc& desc) = 0;
    // Destroys a non-null surface and clears the handle.
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  int mipLevel, int face) = 0;
    virtual void SetRenderTarget(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                 int face)
    {
        SetRenderTargets(count, colors, depth, mipLevel, face);
    }
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    // The contents are not needed any more: discarded when the target is left, cleared when next bound.
    virtual void DiscardContents(RenderSurfaceHandle surface) = 0;
    virtual RenderSurfaceHandle GetActiveRenderColorSurface() = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    RenderSurfaceHandle GetBackBufferColorSurface() const { return m_BackBufferColorSurface; }
    RenderSurfaceHandle GetBackBufferDepthSurface() const { return m_BackBufferDepthSurface; }
    void SetBackBufferColorSurface(RenderSurfaceHandle surface) { m_BackBufferColorSurface = surface; }
    void SetBackBufferDepthSurface(RenderSurfaceHandle surface) { m_BackBufferDepthSurface = surface; }
    // Sets the flags in newFlags and keeps those of the surface in keepMask.
    void SetSurfaceFlags(RenderSurfaceHandle surface, int newFlags, int keepMask);
    // The surface's contents are expected to be read again after the target is left; no device
    // here drops contents on its own, so the mark changes nothing.
    virtual void MarkSurfaceForResolve(RenderSurfaceHandle) {}
    // Copies a rectangle of the current framebuffer into the colour surface's texture.
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                       int height) = 0;
    // Waits until the GPU has done every command given so far.
    virtual void FinishRendering() = 0;

    // ---- Drawing, frames, vertex buffers, batching and skinning ----
    // Vertex buffers made here are on the device's list until DeleteVBO.
    virtual VBOPtr CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    // The buffer of geometry rebuilt every draw, made at the first request.
    virtual DynamicVBO& GetDynamicVBO() = 0;

    // CPU skinning on the job scheduler: BeginSkinning, at most jobCount SkinMesh, EndSkinning.
    // SkinMesh takes over the description's working block; with a destination the vertices go
    // straight into its mapped stream 0. False (the block released, nothing queued) when the
    // stream cannot be mapped or does not fit, or when more jobs come than were announced.
    virtual void BeginSkinning(int jobCount);
    virtual bool SkinMesh(SkinningDescription& description, VBO* destination);
    // Waits for the jobs, then unmaps their destinations and releases their descriptions.
    virtual void EndSkinning();
    // Static batching: meshes sharing one buffer drawn with one indexed call and the matrix.
    virtual void BeginStaticBatching(const ChannelAssigns& channels, GfxPrimitiveType topology);
    virtual void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                 uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, TransformType transformType);
    // Dynamic batching: objects transformed into one chunk of the dynamic buffer, drawn once
    // with an identity world matrix. After a false begin the adding calls are ignored; objects
    // that do not fit into the chunk are skipped with an error.
    virtual bool BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask, uint32_t maxVertices,
                                      uint32_t maxIndices, GfxPrimitiveType topology);
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                  const IndexBufferData& indices, const MeshDrawRange& range);
    virtual void EndDynamicBatching(TransformType transformType);
    virtual void DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteRenderData& sprite, uint32_t color);
    virtual void AddBatchingStats(int triangles, int vertices, int drawCalls);

    // GPU skinning: no device here makes skinning state, so renderers skin on the CPU.
    virtual GpuSkinningInfo* CreateGpuSkinningInfo() { return nullptr; }
    virtual void DeleteGpuSkinningInfo(GpuSkinningInfo*) {}
    virtual void SkinOnGpu(GpuSkinningInfo*) {}
    virtual void UpdateSkinSourceData(GpuSkinningInfo*, const void* /*vertices*/, const void* /*boneWeights*/) {}
    virtual void UpdateSkinBonePoses(GpuSkinningInfo*, int /*boneCount*/, const Matrix4x4f* /*poses*/) {}

    // Frame tokens that meshes and sprites drawn or skinned from their data record, and the
    // notice that a buffer used in the frame of a token is about to change. No device here
    // keeps frames in flight: the tokens are 0 and the notice does nothing.
    virtual uint32_t GetFrameFlagA() const { return 0; }
    virtual uint32_t GetFrameFlagB() const { return 0; }
    virtual void BufferHook119(uint32_t /*token*/) {}

    virtual bool IsValidState() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    // Whether the frame to present holds anything: something was cleared or drawn since the last
    // present. A device that does not keep track says yes.
    virtual bool HasDrawnSincePresent() const { return true; }
    virtual bool IsReadyToRender() const = 0;
    // Reads a rectangle of the current framebuffer as RGBA32.
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) = 0;
    // Brings the GL program up to date with the device state; run before every draw.
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual void AfterDrawCall() {}
    // Vertex-less procedural geometry; nothing on devices without it.
    virtual void DrawProceduralGeometry(GfxPrimitiveType, int, int) {}
    virtual void DrawProceduralGeometryIndirect(GfxPrimitiveType, int, uint32_t) {}
    // ---- end of drawing ----

    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    const BuiltinParamIndices& GetBuiltinParamIndices(int stage) const { return *m_BuiltinParamIndices[stage]; }
    void SetBuiltinParamIndices(int stage, const BuiltinParamIndices* indices) { m_BuiltinParamIndices[stage] = indices; }

    bool IsInsideFrame() const { return m_InsideFrame; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    bool IsRecording() const { return m_IsRecording; }
    bool IsThreadable() const { return m_IsThreadable; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    // Estimated bytes of every render texture's surfaces.
    int64_t GetRenderTextureBytes() const { return m_RenderTextureBytes; }
    void AddRenderTextureBytes(int64_t bytes) { m_RenderTextureBytes += bytes; }
    // Copies of the frame buffer into render textures.
    int GetGrabCount() const { return m_GrabCount; }
    void CountGrab() { ++m_GrabCount; }
    DepthBufferFormat GetBackBufferDepthFormat() const { return m_BackBufferDepthFormat; }
    void SetBackBufferDepthFormat(DepthBufferFormat format) { m_BackBufferDepthFormat = format; }

protected:
    // Statistics cleared, no target, not in a frame, default built-in slots; the texture name
    // map exists.
    void OnCreate();

    BuiltinShaderParamValues& m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame;
    bool m_IsRecording;
    bool m_IsThreadable;
    RenderTexture* m_ActiveRenderTexture;
    const BuiltinParamIndices* m_BuiltinParamIndices[kShaderTypeCount];
    BuiltinParamIndices m_DefaultBuiltinParamIndices;
    int m_Renderer;
    bool m_UsesOpenGLTextureCoords;
    bool m_UsesHalfTexelOffset;
    int m_MaxBufferedFrames;
    DepthBufferFormat m_BackBufferDepthFormat;
    int64_t m_RenderTextureBytes = 0;
    int m_GrabCount = 0;
    RenderSurfaceHandle m_BackBufferColorSurface;
    RenderSurfaceHandle m_BackBufferDepthSurface;
    VBOList m_VBOList;
    GfxDeviceBatchState m_BatchState;
    MaterialPropertyValues m_MaterialProperties;
    int m_ColorProperty = -1;
    FixedFunctionMaterialProperties m_MaterialColorProperties;

private:
    bool DynamicBatchHasRoom(uint32_t vertices, uint32_t indices) const;
};

// The capacity of the static batch index block in indices: 49,152.
uint32_t GetMaxStaticBatchIndices();

// The threadable device: shaders and textures reach it with their values already prepared.
class GfxThreadableDevice : public GfxDevice
{
public:
    // Binds the stages' prepared texture records and constant colours (colors null when empty).
    virtual void SetTexturesThreadable(const FixedFunctionTextureStages& stages, const TextureRecord* records,
                                       const float (*colors)[4]) = 0;
    // GPU programs: per program stage the program, its parameter list and the values
    // GpuProgramParameters::PrepareValues wrote for it.
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                      GpuProgramParameters* const parameters[kShaderTypeCount],
                                      const uint8_t* const values[kShaderTypeCount]) = 0;
    // Makes the sub-program's variant for the fog mode; returns the fog mode whose parameter
    // list to use (0: the plain program's).
    virtual FogMode CreateShaderParameters(GpuSubProgram* subProgram, FogMode fogMode) = 0;
};

// The one process-wide device.
GfxDevice& GetGfxDevice();
GfxDevice* GetUncheckedGfxDevice();
// The override device when one is set (never in this system), else the current device.
GfxDevice& GetRealGfxDevice();
bool IsGfxDeviceAvailable();
void SetGfxDevice(GfxDevice* device);

// Delete a vertex buffer or a fixed-function state through the current device; when the owner
// outlived the device that made it, the GL objects went with the device's context and only the
// memory is freed. Null does nothing.
void ReleaseVBO(VBO* vbo);
void ReleaseShaderState(DeviceShaderState*& state);

// Start-up: the device the application layer made for its GL context (or null) becomes current
// either way, the capability record is post-processed, and the result is whether a device exists.
bool InitializeGfxDevice(GfxDevice* device);

// Binds a texture record on the real device: the texture, then (units 0-7) its transform.
void ApplyTexEnvRecord(int unit, int samplerUnit, const TextureRecord& record);

// Clip-space conversion: unchanged with GL conventions; otherwise (row 1 negated when invertY)
// the depth row becomes the mean of the depth and w rows.
Matrix4x4f CalculateDeviceProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLConventions, bool invertY);
