#pragma once

#include "Runtime/Camera/Culling/LightEnums.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class RenderTexture;
struct ActiveLight;

// Shadow maps: for one light of a camera render, a temporary render texture with the depth of
// the light's casters as the light sees them (a cascade atlas for directional lights, a cube
// map for point lights), and the matrices with which receivers look it up.

// The seven shadow keywords, in their order of creation, and "_ShadowProjectionParams".
void InitializeShadowKeywords();

// Render to textures and cube maps, shader level 20, depth textures and render textures of any size.
bool CheckPlatformSupportsShadows();
// Directional shadows are collected into a screen-space texture.
bool ShouldUseScreenSpaceShadows();

// "SHADOWS_OFF" on, the other six off.
void SetNoShadowsKeywords();
void SetShadowsKeywords(LightType lightType, LightShadowType shadowType, bool screenSpace, bool softAllowed);

// count + 1 distances from near to far and their fractions of the range.
void CalculateShadowSplitDistances(float nearPlane, float farPlane, int count, float* outDistances,
                                   float* outFractions);

// What decides the size of a light's map.
struct ShadowMapSizeInput
{
    LightType lightType = kLightSpot;
    // The camera's pixel rectangle.
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    // The light's screen rectangle, in viewport units.
    float lightWidth = 0.0f;
    float lightHeight = 0.0f;
    // 3 - the light's shadow resolution.
    int resolutionShift = 0;
    float videoMemoryMB = 0.0f;
    int maxTextureSize = 0;
    int maxCubeMapSize = 0;
};
int CalculateShadowMapSize(const ShadowMapSizeInput& input);

// Halves width and height while the map takes at least the budget (30 % of the free video
// memory); false when it ends below 5 texels. Without a video-memory figure (0) there is no budget.
bool FitShadowMapInBudget(int& width, int& height, int format, bool cube, float videoMemoryMB, int64_t usedBytes);

// The depth of the light's casters, or null when there are no receivers, no casters or no room;
// outMatrices get the four world-to-shadow matrices (zero beyond the cascade count). The
// cascade fields of data are written for the light.
RenderTexture* RenderShadowMaps(ShadowCullData& data, const ActiveLight& activeLight, const MinMaxAABB& receiverBounds,
                                Matrix4x4f outMatrices[kMaxShadowCascades]);

// "_World2Shadow1".."3", the split distances, spheres and squared radii.
void SetCascadedShadowShaderParams(const Matrix4x4f matrices[kMaxShadowCascades], const float splitDistances[5],
                                   const Vector4f splitSpheres[kMaxShadowCascades]);

// The record by which casters are drawn: pass state, then geometry key, transform type and depth.
struct ShadowCasterSortData
{
    uint32_t key;           // depth | transform type << 14 | geometry key << 16
    uint32_t passStateKey;  // the material's shadow-caster pass state
    int casterIndex;
    int partIndex;

    uint64_t SortKey() const { return (static_cast<uint64_t>(passStateKey) << 32) | key; }
};
// The 14-bit depth of clip-space z / w: 16383 above 1, 0 below 0.
uint32_t QuantizeShadowDepth(float zOverW);

// Draws the casters of one cascade (or cube face) with their shadow-caster passes, sorted.
void RenderShadowCasters(int cascade, const ShadowCasters& casters, const ShadowCasterParts& parts,
                         const ShadowCullData& data);
