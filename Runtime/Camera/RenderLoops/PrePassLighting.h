#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector4.h"

struct ActiveLight;
struct ActiveLights;
struct LayerStencilTable;
class Light;
class RenderLoopContext;
class RenderTexture;

// The lighting step of the pre-pass loop: every visible light draws its volume with
// "Hidden/Internal-PrePassLighting" into the light buffer, limited by the stencil classification
// of the base pass to the pixels it may light.

// The built-in meshes the light volumes are drawn with.
enum LightVolumeShape
{
    kLightVolumeQuad = 0,
    kLightVolumeIcosahedron,
    kLightVolumeIcosphere,
    kLightVolumePyramid
};
// Point lights whose screen rectangle is at most this high use the coarser icosahedron.
constexpr float kLightVolumeCoarseHeight = 0.25f;
LightVolumeShape SelectLightVolume(LightType lightType, float screenRectHeight, bool asQuad);
// The built-in resource name of a mesh shape ("icosahedron.fbx", ...); null for the quad.
const char* GetLightVolumeMeshName(LightVolumeShape shape);

// Cull mode and depth test of a light's lighting passes: a spot or point volume that crosses only
// the near plane draws its back faces with depth test greater.
struct LightVolumeRaster
{
    CullMode cullMode;
    CompareFunction depthFunc;
};
LightVolumeRaster GetLightVolumeRaster(LightType lightType, bool nearClipped, bool farClipped);

// Which objects a light's lighting passes reach. A light that is actually lightmapped takes the
// class of its lightmapping mode (a stored number outside the modes passes as it is); an area
// light is always baked; any other light is realtime.
enum PrePassLightClass : int
{
    kPrePassLightRealtime = 0,        // every pre-pass object, in one pass
    kPrePassLightLightmappedAuto = 1, // the objects without lightmaps; with dual lightmaps also the
                                      // lightmapped ones within the shadow distance, by a second pass
    kPrePassLightBaked = 2            // an area light or a baked-only one: two passes in either mode
};
PrePassLightClass GetPrePassLightClass(const Light& light);

// The lighting passes of a light and their stencil reference bits.
struct PrePassLightPasses
{
    int count;
    uint32_t reference[2];
};
PrePassLightPasses GetPrePassLightPasses(PrePassLightClass lightClass, bool dualLightmaps);

// The stencil bits of the layers the culling mask excludes: 0 when it has every layer.
uint32_t GetLightLayerStencilBits(uint32_t cullingMask, const LayerStencilTable& table);

// The stencil state of lighting pass p.
GfxStencilState GetPrePassLightStencil(PrePassLightClass lightClass, int pass, uint32_t layerBits, bool volumeMarked);
int GetPrePassLightStencilReference(const PrePassLightPasses& passes, int pass, bool volumeMarked);

// What the lighting step reads and returns.
struct PrePassLightingCall
{
    const ActiveLights* visibleLights = nullptr;
    RenderTexture* cameraTarget = nullptr;
    RenderTexture* normals = nullptr;
    // The shadow fade vector of the camera.
    Vector4f fade = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    const LayerStencilTable* layerTable = nullptr;
    // Grown by the base pass over the objects that may receive shadows; empty when none may.
    MinMaxAABB receiverBounds;
};

// Draws every visible light into the light buffer and returns it (a 16 x 16 white one in LDR,
// black in HDR, without lights); the main directional light's screen-space shadow map, when it
// made one, is registered with the context and returned through mainShadowMap.
RenderTexture* RenderPrePassLighting(RenderLoopContext& context, const PrePassLightingCall& call,
                                     RenderTexture*& mainShadowMap);
