#pragma once

#include <cstdint>

#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Renderers/SceneNode.h"
#include "Runtime/Camera/Culling/ShadowCullData.h"
#include "Runtime/GfxDevice/TransformType.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/RenderingPath.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Object;
class BaseRenderer;
class OcclusionData;
class OcclusionQuery;
struct TransformInfo;

enum CullingFlags
{
    kCullFlagForceEvenIfCameraIsNotActive = 0x01,
    kCullFlagOcclusionCull = 0x02,
    kCullFlagNeedsLighting = 0x04
};

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2
};

// The five queues of a cull.
enum CullingQueue
{
    kStaticRenderers = 0,
    kDynamicRenderers = 1,
    kSceneIntermediateRenderers = 2,
    kCameraIntermediateRenderers = 3,
    kTerrainRenderers = 4,
    kCullingQueueCount = 5
};

enum
{
    kMaxCullingPlanes = 10,
    kCullingLayerCount = 32
};

struct CameraCullingParameters
{
    Camera* camera = nullptr;
    const Object* replacementShader = nullptr;
    ShaderTagID replacementTag = 0;
    bool replacementTagSet = false;
    uint32_t cullFlags = 0;
};

// What one cull tests against; shared with shadow culling.
struct CullingParameters
{
    Vector3f lodPosition = Vector3f(0.0f, 0.0f, 0.0f);
    float lodFieldOfView = 0.0f;
    float lodOrthoSize = 0.0f;
    int lodCameraPixelHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];
    int cullingPlaneCount = 0;
    uint32_t cullingMask = 0;
    float layerFarCullDistances[kCullingLayerCount] = {};
    LayerCullMode layerCull = kLayerCullNone;
    bool isOrthographic = false;
    Matrix4x4f worldToClipMatrix;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
};

struct SceneCullingParameters : CullingParameters
{
    RendererCullData renderers[kCullingQueueCount];
    // The scene's occlusion data and the query over it; null without occlusion culling.
    const OcclusionData* occlusionData = nullptr;
    OcclusionQuery* occlusionQuery = nullptr;
    // Towards the light, for the shadow-caster query.
    Vector3f lightDirection = Vector3f(0.0f, 0.0f, 0.0f);
    // Cleared when the occlusion kit refuses the camera's query.
    bool useOcclusionCulling = false;
    bool useShadowCasterCulling = false;
    bool useLightOcclusionCulling = false;
    bool excludeLightmappedShadowCasters = false;
    bool cullPerObjectLights = false;
    bool cullLights = false;
    RenderingPath renderPath = kRenderPathVertex;
    // One entry per LOD group; entry 0 stands for "no group".
    dynamic_array<uint8_t> lodMasks{kMemTempAlloc};
    dynamic_array<float> lodFades{kMemTempAlloc};
};

// One visible renderer: its transform data when culled, the renderer and its LOD fade.
struct VisibleNode
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    TransformType transformType = kNoScaleTransform;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;

    void SetTransformInfo(const TransformInfo& info);
};

// The result of one camera's cull, read by its render loops and torn down after its frame.
struct CullResults
{
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // Each visible-index list gets its queue's count as capacity.
    void AllocateVisibleIndices(const SceneCullingParameters& parameters);
    // Without occlusion data there is no visibility object.
    void InitOcclusion(const SceneCullingParameters& parameters);

    dynamic_array<int> visibleIndices[kCullingQueueCount];
    dynamic_array<VisibleNode> nodes;
    // Per visible node, the offset of its first light index; count + 1 entries.
    dynamic_array<int> lightIndexOffsets;
    dynamic_array<int> lightIndices;
    dynamic_array<int> shadowedLights;
    // The lights of the view; the per-node light indices point into it.
    ActiveLights activeLights;
    // Where the view can receive shadows; filled with the lights.
    ShadowCullData shadowCullData;
    SceneCullingParameters sceneCullParameters;
    // The terrains' tree renderers of the view: the terrain queue's nodes and bounds.
    dynamic_array<SceneNode> terrainNodes;
    dynamic_array<AABB> terrainBounds;
    const Object* replacementShader = nullptr;
    ShaderTagID replacementTag = 0;
    bool replacementTagSet = false;
    // The path the cull was made for; forward (the player settings' default) until a cull sets it.
    RenderingPath renderPath = kRenderPathForward;
};
