#pragma once

#include <cstdint>

#include "Runtime/Camera/Effects/ImageFilters.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/RenderingPath.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class RenderTexture;
class Shader;
struct CullResults;
struct VisibleNode;
namespace Tamso
{
class Material;
}

// Queues above this one are drawn after the skybox, back to front.
constexpr int kLastOpaqueQueue = 2500;

// One visible renderer and material slot as the render loops draw it.
struct RenderObjectData
{
    Tamso::Material* material = nullptr;
    int16_t queue = 0;
    int16_t subsetIndex = 0;
    // -1: the material's shader chooses; otherwise a subshader of the replacement shader.
    int16_t subShaderIndex = -1;
    uint16_t materialIndex = 0;
    uint16_t lightmapIndex = 0;
    int staticBatchIndex = 0;
    // Greater is nearer the camera.
    float distance = 0.0f;
    // Positive in front of the camera.
    float distanceAlongView = 0.0f;
    VisibleNode* visibleNode = nullptr;
    // The replacement shader when there is one, else the material's.
    Shader* shader = nullptr;
    int16_t sortingLayer = 0;
    int16_t sortingOrder = 0;
};
typedef dynamic_array<RenderObjectData> RenderObjectDataContainer;

// What a camera's render loops share while they draw one frame of it, owned by the camera:
// the cull results of the frame, the camera's view, the two object lists, the image filters
// and the temporary textures the loops took. The lists keep their storage between frames.
class RenderLoopContext
{
public:
    explicit RenderLoopContext(Camera& camera);
    ~RenderLoopContext();
    RenderLoopContext(const RenderLoopContext&) = delete;
    RenderLoopContext& operator=(const RenderLoopContext&) = delete;

    // Takes the cull results for the frame and the camera's view, and empties the lists.
    void Prepare(CullResults& results, bool skipCustomRenderables);
    // Clears the frame's cull results.
    void Finish();

    // Runs the image filters of a stage; true when what they drew replaces the picture.
    bool DoImageEffects(RenderTexture* targetTexture, bool afterOpaque);

    // The loops' temporary textures of this frame, all returned to the pool by
    // ReleaseTempTextures with the frame's grab textures.
    void RegisterTempTexture(RenderTexture* texture);
    void ReleaseTempTextures();
    size_t GetTempTextureCount() const { return m_TempTextures.size(); }

    Camera& camera;
    CullResults* cullResults = nullptr;
    Matrix4x4f worldToCamera;
    Rectf viewport;
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    bool sortByViewDepth = false;
    bool skipCustomRenderables = false;
    bool hasReplacementShader = false;
    int queueStart = 0;
    int queueEnd = 0;
    RenderObjectDataContainer opaqueObjects{kMemRenderer};
    RenderObjectDataContainer transparentObjects{kMemRenderer};
    ImageFilters imageFilters;

private:
    dynamic_array<RenderTexture*> m_TempTextures{kMemRenderer};
};

// The batch routines the render loops' batch collectors use, one per renderer type; the
// renderer code installs its own (the mesh renderer's with its class). A type without a routine
// draws one object at a time.
void SetRenderLoopBatchRoutines(const BatchRoutines& routines);
const BatchRoutines& GetRenderLoopBatchRoutines();

// Sorts the visible renderers into the opaque and transparent lists and draws them with the
// loop of the rendering path, the skybox and the after-opaque image filters in between.
void DoRenderLoop(RenderLoopContext& context, RenderingPath renderingPath, CullResults& results, bool skipCustomRenderables);

// Fills the context's two lists from the cull results (no drawing).
void BuildRenderObjectLists(RenderLoopContext& context, CullResults& results);

// Draws objects the pre-pass did not draw (its forward leftovers, the transparent objects) into
// the pre-pass's depth textures, each pass over the depth buffer of the camera's target: with
// "Hidden/Camera-DepthTexture" into the colour of the pre-pass's texture when the device reads
// depth and stencil from one texture and the camera asks for depth, and with
// "Hidden/Camera-DepthNormalTexture" into the depth-normals texture when the camera asks for it.
// Each pass ends by making the camera's target current again: its own (final) or the one the
// image filters saved.
struct DepthFromPrePassCall
{
    bool onlyDepthNormals = false;
    bool final = false;
};
void RenderDepthFromPrePass(Camera& camera, RenderTexture* depth, RenderTexture* depthNormals,
                            const RenderObjectDataContainer& objects, const DepthFromPrePassCall& call);

// Draws the nodes, or the objects, with the replacement shader: each material slot with the
// replacement subshader whose tag matches the value the material's shader has for the tag
// (any tag: subshader 0), skipping slots without a match; by sorting layer, sorting order,
// subshader, then near to far.
void RenderSceneShaderReplacement(const VisibleNode* nodes, size_t nodeCount, Shader& shader, const EngineString& tag);
void RenderObjectsShaderReplacement(const RenderObjectDataContainer& objects, Shader& shader, const EngineString& tag);
