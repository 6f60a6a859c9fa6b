#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/Culling/ShadowCullData.h"
#include "Runtime/GfxDevice/TransformType.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Light;
class RenderTexture;
struct ActiveLight;
struct ActiveLights;
struct ForwardLightsBlock;
struct VisibleNode;

// The shadow side of the forward loop: which lights get shadow maps over which receivers, the
// screen-space collection of a directional map, and the receivers' shadow parameters.

// One light that needs a shadow map in a forward call, and the map once drawn.
struct LightShadowEntry
{
    const ActiveLight* light = nullptr;
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f shadowMatrix = Matrix4x4f().SetIdentity();
    MinMaxAABB receiverBounds;
};
typedef dynamic_array<LightShadowEntry> LightShadowEntries;

// A receiver of the forward call: its object and the subshader it draws with.
struct ForwardShadowReceiver
{
    int objectIndex = 0;
    int subShaderIndex = 0;
};
typedef dynamic_array<ForwardShadowReceiver> ForwardShadowReceivers;

// What a forward call gathers about shadows while it prepares its objects: the receivers within
// shadow range, the main shadow light (the first shadowed main light of a receiving object; its
// light is null without one) over the boxes of the objects it lights, and an entry for each
// shadowed additional light over the boxes of the objects it lights.
struct ForwardShadowGathering
{
    ForwardShadowReceivers receivers{kMemTempAlloc};
    LightShadowEntry mainShadow;
    LightShadowEntries entries{kMemTempAlloc};
};

// One prepared object of the forward call and the lights chosen for it.
struct ForwardShadowObject
{
    int objectIndex = 0;
    int subShaderIndex = 0;
    const VisibleNode* node = nullptr;
    const ForwardLightsBlock* lights = nullptr;
    // The subshader's additive passes use shadow keywords.
    bool additivePassesUseShadows = false;
};
void GatherForwardShadows(ForwardShadowGathering& gathering, const ForwardShadowObject& object,
                          const ActiveLights& activeLights, const ShadowCullData& shadowData,
                          const Matrix4x4f& worldToCamera);

// "_World2Shadow", "_ShadowMapTexture", "_LightPositionRange" for point lights, the fade values
// ("tamso_LightmapFade", "_LightShadowData" without its fade terms when noFadeFactors,
// "tamso_ShadowFadeCenterAndType") and "_ShadowOffsets0".."3" of half a texel.
void SetLightShadowParameters(const Camera& camera, const Light& light, RenderTexture* shadowMap,
                              const Matrix4x4f& shadowMatrix, bool noFadeFactors);

// Whether a spot or point light's sphere lies wholly beyond the shadow distance along the view.
bool IsLightBeyondShadowDistance(const ActiveLight& light, const Matrix4x4f& worldToCamera, float shadowDistance);

// Grows the box by a world box.
void GrowReceiverBounds(MinMaxAABB& bounds, const AABB& box);
// Moves every side of a non-empty box out by 0.01.
void ExpandReceiverBounds(MinMaxAABB& bounds);

// One receiver drawn with its shadow-collector pass.
struct ShadowCollectorItem
{
    // depth (14 bits) | transform type << 14 | mesh key << 16
    uint32_t key;
    uint32_t collectorHash;
    int objectIndex;
};
uint32_t MakeShadowCollectorKey(float zOverW, TransformType transformType, int meshKey);
// Collector hash, then key, both unsigned.
bool ShadowCollectorItemBefore(const ShadowCollectorItem& a, const ShadowCollectorItem& b);
// Builds and sorts the items of the receivers whose shader has a collector pass; returns the count.
int SortShadowCollectorObjects(const RenderLoopContext& context, const RenderObjectDataContainer& objects,
                               const ForwardShadowReceivers& receivers, ShadowCollectorItem* items);

// The collection reuses the camera target's depth buffer: a target with depth and one sample.
bool ShadowCollectorReusesTargetDepth(const RenderTexture* target);

// Draws every receiver's shadow-collector pass into a screen-size texture looking the map up,
// releases the map, and blurs the result for soft shadows.
struct ShadowCollectionInput
{
    RenderTexture* shadowMap = nullptr;
    const Light* light = nullptr;
    Matrix4x4f shadowMatrix = Matrix4x4f().SetIdentity();
    const ShadowCullData* cullData = nullptr;
    const Matrix4x4f* cascadeMatrices = nullptr;
    bool softShadows = false;
    bool dualLightmaps = false;
    bool clearAfterShadows = false;
};
RenderTexture* CollectShadows(RenderLoopContext& context, const RenderObjectDataContainer& objects,
                              const ForwardShadowReceivers& receivers, const ShadowCollectionInput& input);

// Soft shadows are allowed by the quality level.
bool AreSoftShadowsEnabled();
// The device can draw shadows and the quality level asks for them.
bool AreForwardShadowsEnabled();
