#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Camera/CameraTypes.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/EngineString.h"

class Cubemap;
class RenderLoopContext;
class RenderTexture;
class Shader;
struct ImageFilter;
namespace Tamso
{
class Material;
}
struct CameraCullingParameters;
struct CullingParameters;
struct CullResults;
struct MessageData;
struct Vector2f;
struct Plane;
struct Vector4f;
struct Ray;

// The component that looks at the scene from its game object's transform: its settings, the
// cached world-to-camera, projection and world-to-clip matrices with their dirty and implicit
// flags, the viewport, aspect, target and rendering decisions. Main thread only.
class Camera : public Behaviour
{
    TAMSO_OBJECT_CLASS(Camera, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Camera(MemLabelId label, ObjectCreationMode mode);
    ~Camera() override;

    // Class callbacks: the former name of "orthographic" and "OnTransformChanged".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- matrices ----
    // scale (1, 1, -1) times the transform's world-to-local matrix without scale, while implicit.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    bool IsImplicitWorldToCameraMatrix() const { return m_ImplicitWorldToCameraMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitProjectionMatrix() const { return m_ImplicitProjectionMatrix; }
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    // The implicit kind of projection with other planes (metres from the camera), not cached.
    Matrix4x4f GetProjectionMatrixWithNear(float nearPlane) const;
    Matrix4x4f GetProjectionMatrixWithNearFar(float nearPlane, float farPlane) const;
    // The planes the projection really uses, in metres (recovered from a custom matrix when
    // possible).
    float GetProjectionNear() const;
    float GetProjectionFar() const;

    // ---- viewport and aspect ----
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    // The viewport in pixels of the target, clipped to it and not rounded.
    Rectf GetPixelRect(bool zeroOrigin = true) const;
    void SetPixelRect(const Rectf& rect);
    // Width over height, no unit.
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    bool IsImplicitAspect() const { return m_ImplicitAspect; }

    // ---- settings ----
    // The clip planes in metres from the camera, the field of view in degrees (vertical), the
    // orthographic size in metres (half the view's height).
    float GetNear() const { return m_NearClip; }
    void SetNear(float nearPlane);
    float GetFar() const { return m_FarClip; }
    void SetFar(float farPlane);
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float fieldOfView);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    CameraClearFlags GetClearFlags() const { return static_cast<CameraClearFlags>(m_ClearFlags); }
    void SetClearFlags(CameraClearFlags flags) { m_ClearFlags = static_cast<uint32_t>(flags); }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    // The drawing order among cameras (lower first), no unit.
    float GetDepth() const { return m_Depth; }
    // Re-sorts the camera in the render manager while it is registered.
    void SetDepth(float depth);
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetUsingHDR() const { return m_UsingHDR; }
    void SetUsingHDR(bool inUse) { m_UsingHDR = inUse; }
    RenderingPath GetStoredRenderingPath() const { return static_cast<RenderingPath>(m_RenderingPath); }
    void SetRenderingPath(RenderingPath path) { m_RenderingPath = path; }
    TransparencySortMode GetTransparencySortMode() const { return static_cast<TransparencySortMode>(m_TransparencySortMode); }
    void SetTransparencySortMode(TransparencySortMode mode) { m_TransparencySortMode = mode; }
    DepthTextureMode GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(DepthTextureMode mode) { m_DepthTextureMode = mode; }
    // Metres per layer.
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kCameraLayerCount]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    bool GetUseOcclusionCulling() const { return m_OcclusionCulling; }
    void SetUseOcclusionCulling(bool use) { m_OcclusionCulling = use; }
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    int GetCurrentCubeFace() const { return m_CurrentCubeFace; }
    bool IsCurrentlyRendering() const { return m_IsRendering; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    void SetReplacementShader(const Object* shader, const char* tag);
    void ResetReplacementShader();
    int GetReplacementShaderID() const { return m_ReplacementShaderID; }
    const EngineString& GetReplacementTag() const { return m_ReplacementTag; }

    // ---- target ----
    int GetTargetTextureID() const { return m_TargetTexture.GetInstanceID(); }
    // The loaded render texture, or null.
    RenderTexture* GetTargetTexture() const;
    // The texture's own surfaces are taken up by the render-texture code; without a texture the
    // device's back buffer.
    void SetTargetTexture(RenderTexture* texture, RenderSurfaceHandle color = RenderSurfaceHandle(),
                          RenderSurfaceHandle depth = RenderSurfaceHandle());
    // At most four colour buffers; buffers that mix render textures and the screen, or differ in
    // size, are refused with an error and the target is kept.
    void SetTargetBuffers(int count, const CameraRenderBuffer* colorBuffers, const CameraRenderBuffer& depthBuffer);
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceHandle GetTargetColorBuffer(int index) const { return m_TargetColorBuffer[index]; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    int GetTargetBuffersTextureID() const { return m_TargetBuffersTextureID; }

    // ---- rendering decisions ----
    bool IsValidToRender() const;
    // 0 vertex lit, 1 forward, 2 pre-pass, as this device and camera allow.
    RenderingPath GetRenderingPath() const;
    bool GetUsesHDR() const;
    Vector3f GetPosition() const;

    // Everything but the HDR flags, the rendering state, the cube face, the depth textures, the
    // render loop and the intermediate renderers; also the transform and the layer.
    void CopyFrom(const Camera& other);

    // Renderers submitted for this camera only; cleared after each render.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    const IntermediateRenderers& GetIntermediateRenderers() const { return m_IntermediateRenderers; }

    // ---- rendering ----
    // One frame of the camera: depth textures, set-up with the built-in parameters, the render
    // loop between OnPreRender and OnPostRender, post layers, image filters and GUI layer. A
    // camera already rendering refuses with a warning.
    void Render(CullResults& results, int renderFlags);
    // Chooses the target, activates it and the viewport (flag 2), loads projection and view and
    // sets the built-in parameters.
    void SetupRender(int renderFlags);
    void SetCameraShaderProps();
    // Called instead of the render loop with the camera, its render loop and the cull results.
    typedef void (*CustomRenderFunction)(Camera& camera, RenderLoopContext& context, CullResults& results);
    void DoRender(CullResults& results, CustomRenderFunction custom, int renderFlags);
    void UpdateDepthTextures(CullResults& results);
    // The rectangle drawn into: all of an intermediate target, else the pixel rect.
    Rectf GetRenderRectangle() const;
    // Clears for the clear flags and draws the skybox.
    void Clear();
    // The loops' clear, in linear colour when the colour space is.
    void ClearNoSkybox(bool colorOnly);
    Tamso::Material* GetSkyboxMaterial() const;
    void RenderSkybox();
    void DoRenderPostLayers();
    // Script rendering: flags 2 (render), 2 with a shader, 10 (no state restore).
    void RenderFromScript(int renderFlags, Shader* replacementShader, const char* replacementTag);
    void SetupFromScript();
    // Renders the faces of the mask (bit i: face i) into a cube render texture, or into a
    // cubemap texture through one temporary render texture.
    bool RenderToCubemap(RenderTexture* texture, int faceMask);
    bool RenderToCubemapTexture(Cubemap* cubemap, int faceMask);
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    bool NeedsIntermediateForOpaque() const;
    bool NeedsBackBufferGrab(bool needsIntermediate) const;
    int GetIntermediateAntiAliasing() const;
    // Where this frame draws: an intermediate texture of the image filters, the target texture
    // or the screen (null).
    RenderTexture* GetCurrentTargetTexture() const;
    void SetCurrentTargetTexture(RenderTexture* texture);
    RenderLoopContext& GetRenderLoop();
    // Cameras whose aspect follows the window recompute it.
    void WindowSizeHasChanged();

    // ---- culling ----
    // Flags 0x04, plus 0x02 with occlusion culling; no replacement shader.
    void StandaloneCull(CullResults& results);
    // Flags 0x05, plus 0x02 with occlusion culling.
    void Cull(const Object* replacementShader, const char* replacementTag, CullResults& results);
    void CustomCull(const CameraCullingParameters& parameters, CullResults& results);
    void CalculateCullingParameters(CullingParameters& parameters) const;
    void CalculateCustomCullingParameters(CullingParameters& parameters, const Plane* planes, int planeCount) const;
    // The far plane (and so every planar layer distance) along the forward axis from the camera.
    void CalculateFarPlaneDistance(Plane* planes, const Matrix4x4f& worldToClip, float farPlane, float& outDistance,
                                   bool force) const;

    // ---- point conversions ----
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* canProject = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(const Vector2f& point) const;
    Ray ViewportPointToRay(const Vector2f& point) const;
    float CalculateFarPlaneWorldSpaceLength() const;

private:
    void MarkMatricesDirty();
    void SetProjectionDirty()
    {
        m_DirtyProjectionMatrix = true;
        m_DirtyWorldToClipMatrix = true;
    }
    void CheckHDRSupport() const;
    void SetTargetBuffersImpl(int textureID, int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                              int buffersTextureID);
    void BuildImplicitProjection(float nearPlane, float farPlane, Matrix4x4f& out) const;
    Rectf GetTargetRect(bool zeroOrigin) const;
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);
    void RenderDepthTexture(CullResults& results, RenderTexture*& slot, RenderTextureFormat format, Shader* shader,
                            const ColorRGBAf& clearColor, const char* property);
    void ReleaseDepthTextures();
    bool RenderToCubeTarget(RenderTexture* target, Cubemap* cubemap, int faceMask);
    void RenderCubemapFaces(int faceMask, RenderTexture* faceTarget, Cubemap* cubemap);
    void CullInPass(const CameraCullingParameters& parameters, CullResults& results);
    // While the camera culls or draws, its scripts' callbacks may ask it to render again: a
    // second cull would rebuild what the running pass holds. Refused with the warning.
    bool RefusesToRenderInItsPass() const;

    // Serialized.
    uint32_t m_ClearFlags = kClearSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    float m_NearClip = 0.3f;          // metres
    float m_FarClip = 1000.0f;        // metres
    float m_FieldOfView = 60.0f;      // degrees, vertical
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;  // metres, half the view's height
    float m_Depth = 0.0f;
    BitField m_CullingMask = BitField(0xFFFFFFFFu);
    int m_RenderingPath = kRenderPathUsePlayerSettings;
    PPtr<RenderTexture> m_TargetTexture;
    bool m_HDR = false;
    bool m_OcclusionCulling = true;

    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;

    RenderSurfaceHandle m_TargetColorBuffer[kMaxCameraColorBuffers];
    int m_TargetColorBufferCount = 1;
    RenderSurfaceHandle m_TargetDepthBuffer;
    int m_TargetBuffersTextureID = 0;

    int m_ReplacementShaderID = 0;
    EngineString m_ReplacementTag;
    IntermediateRenderers m_IntermediateRenderers;
    OwnedPtr<RenderLoopContext, kMemRenderer> m_RenderLoop;
    int m_CurrentTargetTextureID = 0;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;

    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);  // metres per second
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_LayerCullDistances[kCameraLayerCount] = {};  // metres
    float m_Aspect = 1.0f;
    int m_TransparencySortMode = kSortByProjection;
    int m_CurrentCubeFace = -1;
    DepthTextureMode m_DepthTextureMode = kDepthTextureNone;

    mutable bool m_DirtyWorldToCameraMatrix = true;
    mutable bool m_DirtyProjectionMatrix = true;
    mutable bool m_DirtyWorldToClipMatrix = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitAspect = true;
    bool m_LayerCullSpherical = false;
    bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    bool m_ClearStencilAfterLightingPass = false;
};

// Supplies the camera class to the engine's class list.
void RegisterCameraClass();
