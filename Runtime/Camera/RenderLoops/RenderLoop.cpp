/*
 * Turns cull results into sorted draw lists and runs one camera's frame over them. DoRenderLoop
 * prepares the context, has BuildRenderObjectLists split the material slots into opaque and
 * transparent objects, and passes each list to the loop of the rendering path, with skybox and
 * image effects in between. The context carries the lists and the current queue range, which has
 * to be set before a loop starts. Replacement drawing is a separate route: nodes or ready-made
 * objects become ReplacementObject entries that DrawReplacementObjects sorts and draws, and
 * RenderDepthFromPrePass uses it to complete the pre-pass's depth textures.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrePassShared.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Queue 2500 still counts as opaque and 2501 is the first transparent one. The same value ends the
// opaque range, so the two ranges meet without overlap.
constexpr int kFirstTransparentQueue = kLastOpaqueQueue + 1;
// End of the transparent range. CustomRenderableWalk::DrawRest treats it as exclusive: it reaches
// a renderable at queue 4999 but not one at 5000.
constexpr int kQueueRangeEnd = 5000;

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536 and move
// the object to the front of the order.
int16_t ClampToInt16(int value)
{
    return static_cast<int16_t>(std::clamp(value, static_cast<int>(std::numeric_limits<int16_t>::min()),
                                           static_cast<int>(std::numeric_limits<int16_t>::max())));
}

// Negative values become 0 and 70000 becomes 65535 instead of wrapping to 4464.
uint16_t ClampToUInt16(int value)
{
    return static_cast<uint16_t>(std::clamp(value, 0, static_cast<int>(std::numeric_limits<uint16_t>::max())));
}

// Third row of the matrix times (point, 1). The camera looks along negative z, so a point 10 units
// ahead gives -10 and the greater of two values in front is the nearer one.
float ViewSpaceZ(const Matrix4x4f& worldToCamera, const Vector3f& point)
{
    return worldToCamera.Get(2, 0) * point.x + worldToCamera.Get(2, 1) * point.y + worldToCamera.Get(2, 2) * point.z +
           worldToCamera.Get(2, 3);
}

// An empty slot falls back to the default material. Callers still test the result for null and
// skip the slot.
Tamso::Material* ResolveMaterial(const BaseRenderer& renderer, int index)
{
    Tamso::Material* const material = renderer.GetMaterial(index);
    return material != nullptr ? material : Tamso::Material::GetDefaultMaterial();
}

Shader* ShaderOf(const Tamso::Material& material)
{
    return material.GetShader();
}

// The replacement subshader of a slot: 0 without a tag; with a tag the first subshader whose
// value of the tag is the material shader's; -1 when there is none.
int ReplacementSubShader(const Shader* materialShader, const Shader& replacement, ShaderTagID tag, bool tagged)
{
    if (!tagged)
        return 0;
    const ShaderScript::RuntimeShader* const runtime =
        materialShader != nullptr ? materialShader->GetRuntimeShader() : nullptr;
    // -1 means no value. A material without a shader, or whose shader has no runtime shader, is
    // thus treated like one whose shader lacks the tag: the slot is not drawn.
    const int value = runtime != nullptr ? runtime->GetTag(tag, true) : -1;
    if (value == -1)
        return -1;
    return replacement.FindSubShaderWithTag(tag, value);
}

// The layer is the low half of the packed value, and the cast restores its sign: 0x0002FFFF holds
// layer -1 and order 2.
int SortingLayerOf(uint32_t sortingData)
{
    return static_cast<int16_t>(sortingData & 0xFFFFu);
}

// The order is the high half, signed as well: 0xFFFF0000 is order -1 on layer 0.
int SortingOrderOf(uint32_t sortingData)
{
    return static_cast<int16_t>(sortingData >> 16);
}

// One slot drawn with a replacement shader.
struct ReplacementObject
{
    // View-space z when built from nodes, RenderObjectData::distance when built from objects. The
    // two scales differ, but in both a greater value is nearer, and one list never mixes them.
    float depth;
    int subShaderIndex;
    Tamso::Material* material;
    // Borrowed, like the material and shader pointers: the nodes must stay in place until the list
    // has been drawn.
    const VisibleNode* visibleNode;
    Shader* shader;
    int materialIndex;
    int16_t sortingLayer;
    int16_t sortingOrder;
};

bool ReplacementObjectBefore(const ReplacementObject& a, const ReplacementObject& b)
{
    if (a.sortingLayer != b.sortingLayer)
        return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder < b.sortingOrder;
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    // Greater is nearer, so -5 is drawn before -20. Entries equal in all four keys have no fixed
    // order, since std::sort is not stable.
    return a.depth > b.depth;
}

// Falls back to the identity when there is no render manager or no current camera, so depths then
// equal world-space z.
Matrix4x4f CurrentCameraWorldToCamera()
{
    const RenderManager* const manager = GetRenderManagerPtr();
    const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    Matrix4x4f matrix;
    if (camera != nullptr)
        matrix = camera->GetWorldToCameraMatrix();
    else
        matrix.SetIdentity();
    return matrix;
}

// Adds one entry for each drawable slot of the node. The slots share the node's depth and sorting
// data and can differ in material and subshader.
void AddReplacementSlots(const VisibleNode& node, float depth, Shader& shader, ShaderTagID tag, bool tagged,
                         dynamic_array<ReplacementObject>& out)
{
    const BaseRenderer& renderer = *node.renderer;
    const uint32_t sorting = renderer.GetSortingData();
    const int count = renderer.GetMaterialCount();
    for (int i = 0; i < count; ++i)
    {
        Tamso::Material* const material = ResolveMaterial(renderer, i);
        if (material == nullptr)
            continue;
        const int subShader = ReplacementSubShader(ShaderOf(*material), shader, tag, tagged);
        if (subShader == -1)
            continue;
        out.push_back({depth, subShader, material, &node, &shader, i, static_cast<int16_t>(SortingLayerOf(sorting)),
                       static_cast<int16_t>(SortingOrderOf(sorting))});
    }
}

void DrawReplacementObjects(dynamic_array<ReplacementObject>& objects)
{
    // Sorts the caller's list in place.
    std::sort(objects.begin(), objects.end(), &ReplacementObjectBefore);
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = CurrentCameraWorldToCamera();
    device.SetViewMatrix(view.GetPtr());
    for (const ReplacementObject& object : objects)
    {
        device.SetNormalizeScale(1.0f);
        const ShaderScript::RuntimeShader* const runtime = object.shader->GetRuntimeShader();
        // An untagged slot gets subshader 0 without a check that it exists; a shader with no
        // runtime shader or no subshaders is dropped here.
        if (runtime == nullptr || object.subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        BaseRenderer& renderer = *object.visibleNode->renderer;
        const int passCount = runtime->GetSubShader(object.subShaderIndex).GetValidPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            const VertexChannelBindings* const channels =
                object.material->SetPassWithShader(pass, object.shader, object.subShaderIndex);
            // A pass that cannot be set is skipped alone; the object's other passes are still
            // tried.
            if (channels == nullptr)
                continue;
            // Applied after the pass is set, and again for each pass, so that the renderer's own
            // properties accompany every draw.
            renderer.ApplyCustomProperties(device);
            device.SetWorldMatrixAndType(object.visibleNode->worldMatrix.GetPtr(), object.visibleNode->transformType);
            renderer.Render(renderer.GetSubsetIndex(object.materialIndex), *channels);
        }
    }
}
}

// Only appends, without emptying the lists first. It reads the context's view matrix, camera
// position and sort mode, so those have to be current before the call.
void BuildRenderObjectLists(RenderLoopContext& context, CullResults& results)
{
    // The cast gives null for a missing replacement as well as for an object that is not a Shader;
    // materials then keep their own shaders.
    const Shader* const replacement = dynamic_cast<const Shader*>(results.replacementShader);
    const bool tagged = results.replacementTagSet;
    for (VisibleNode& node : results.nodes)
    {
        // Leaves out nodes whose inverse scale is infinite or NaN, as a division by a zero scale
        // would give.
        if (!std::isfinite(node.invScale))
            continue;
        BaseRenderer& renderer = *node.renderer;
        const Vector3f& center = node.worldAABB.GetCenter();
        const float viewZ = ViewSpaceZ(context.worldToCamera, center);
        const Vector3f offset = center - context.cameraPosition;
        // Both measures grow towards the camera. An offset of (3, 0, 4) gives -25 and one of (6,
        // 0, 8) gives -100, so the first is nearer; the square root is not needed for ordering.
        const float distance =
            context.sortByViewDepth ? viewZ : -(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        const float fudge = renderer.GetSortingFudge();
        const int count = renderer.GetMaterialCount();
        const int staticBatch = renderer.GetStaticBatchIndex();
        const uint32_t sorting = renderer.GetSortingData();
        for (int i = 0; i < count; ++i)
        {
            Tamso::Material* const material = ResolveMaterial(renderer, i);
            if (material == nullptr)
                continue;
            Shader* const materialShader = ShaderOf(*material);
            // Stays -1 in objects drawn with their material's own shader; only a replacement picks
            // a subshader here.
            int subShader = -1;
            if (replacement != nullptr)
            {
                subShader = ReplacementSubShader(materialShader, *replacement, results.replacementTag, tagged);
                if (subShader == -1)
                    continue;
            }
            // A custom queue of 0 or more wins, even over a replacement shader. Otherwise the
            // queue comes from the replacement's chosen subshader or the material's shader, and 0
            // stands in when there is none. The unclamped value later selects the list, so 2500
            // goes to the opaque one and 2501 to the transparent one.
            int queue = material->GetCustomRenderQueue();
            if (queue < 0)
            {
                if (replacement != nullptr)
                    queue = replacement->GetRuntimeShader() != nullptr
                                ? replacement->GetRuntimeShader()->GetSubShaderQueue(subShader)
                                : 0;
                else
                    queue = materialShader != nullptr ? materialShader->GetRenderQueue() : 0;
            }
            RenderObjectData object;
            object.material = material;
            object.queue = ClampToInt16(queue);
            object.subsetIndex = ClampToInt16(renderer.GetSubsetIndex(i));
            object.subShaderIndex = ClampToInt16(subShader);
            object.materialIndex = ClampToUInt16(i);
            // The sign is tested before clamping, because ClampToUInt16 would turn -1 into 0, an
            // ordinary lightmap index.
            object.lightmapIndex = renderer.GetLightmapIndexInt() < 0 ? BaseRenderer::kNoLightmapIndex
                                                                       : ClampToUInt16(renderer.GetLightmapIndexInt());
            object.staticBatchIndex = staticBatch;
            // A positive fudge makes the object count as farther: -10 with a fudge of 5 becomes
            // -15. Among transparent objects of one queue it is then drawn earlier. When sorting
            // by squared distance, the fudge acts in squared units.
            object.distance = distance - fudge;
            // Sign flipped, so it is positive in front of the camera, and the fudge is left out.
            object.distanceAlongView = -viewZ;
            // Points into results.nodes. Adding or removing nodes while the lists are in use would
            // break this, and also GetNodeLightIndices, which derives the node's index from its
            // address.
            object.visibleNode = &node;
            object.shader = replacement != nullptr ? const_cast<Shader*>(replacement) : materialShader;
            object.sortingLayer = static_cast<int16_t>(SortingLayerOf(sorting));
            object.sortingOrder = static_cast<int16_t>(SortingOrderOf(sorting));
            (queue > kLastOpaqueQueue ? context.transparentObjects : context.opaqueObjects).push_back(object);
        }
    }
}

void DoRenderLoop(RenderLoopContext& context, RenderingPath renderingPath, CullResults& results, bool skipCustomRenderables)
{
    GfxDevice& device = GetGfxDevice();
    // Has to come before the lists are built, since they rely on the context's camera data.
    context.Prepare(results, skipCustomRenderables);
    // Remembered so that the end of the frame can put it back, whatever the drawing in between
    // leaves set.
    const bool wireframe = device.GetWireframe();
    BuildRenderObjectLists(context, results);

    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    // Set before any loop starts, because CustomRenderableWalk reads the range once, in its
    // constructor.
    context.queueStart = 0;
    context.queueEnd = kFirstTransparentQueue;
    // Declared outside the branch because its textures are needed again after the transparent
    // objects.
    PrePassOutputs prePass;
    if (renderingPath == kRenderPathPrePass)
    {
        DoPrePassRenderLoop(context, context.opaqueObjects, prePass, results.activeLights, linear);
        if (!prePass.leftovers.empty())
        {
            // Opaque objects the pre-pass handed back are drawn forward, reusing its main shadow
            // map.
            DoForwardShaderRenderLoop(context, prePass.leftovers,
                                      ForwardLoopCall{.opaque = true, .forceNoBatching = true,
                                                      .mainShadowMap = prePass.mainShadowMap,
                                                      .linearColorSpace = linear});
            // Adds the leftovers to the depth-normals texture only, and makes the camera's own
            // target current afterwards.
            RenderDepthFromPrePass(context.camera, prePass.normals, prePass.depthNormals, prePass.leftovers,
                                   DepthFromPrePassCall{.onlyDepthNormals = true, .final = true});
        }
        // The leftovers are not needed again, so their memory is released before the skybox and
        // the transparent objects.
        prePass.leftovers.clear_dealloc();
    }
    else if (renderingPath == kRenderPathVertex)
        DoVertexLitRenderLoop(context, context.opaqueObjects,
                              VertexLitLoopCall{.opaque = true, .linearColorSpace = linear, .clearFirst = true});
    else
        DoForwardShaderRenderLoop(context, context.opaqueObjects,
                                  ForwardLoopCall{.opaque = true, .linearColorSpace = linear, .clearAfterShadows = true});

    // sRGB writes are on for the skybox alone, and only in linear colour space; they are off again
    // before the image effects.
    device.SetSRGBWrite(linear);
    context.camera.RenderSkybox();
    device.SetSRGBWrite(false);
    context.DoImageEffects(context.camera.GetTargetTexture(), true);

    // The range moves on before the second loop, so that renderables from queue 2501 up are drawn
    // along with the transparent objects.
    context.queueStart = kFirstTransparentQueue;
    context.queueEnd = kQueueRangeEnd;
    if (renderingPath == kRenderPathVertex)
        DoVertexLitRenderLoop(context, context.transparentObjects,
                              VertexLitLoopCall{.opaque = false, .linearColorSpace = linear});
    else
        DoForwardShaderRenderLoop(context, context.transparentObjects,
                                  ForwardLoopCall{.opaque = false, .linearColorSpace = linear});
    // Not final: the target made current afterwards is the one the image filters saved, not the
    // camera's own.
    RenderDepthFromPrePass(context.camera, prePass.normals, prePass.depthNormals, context.transparentObjects,
                           DepthFromPrePassCall{.onlyDepthNormals = false, .final = false});
    context.Finish();
    device.SetWireframe(wireframe);
}

void RenderDepthFromPrePass(Camera& camera, RenderTexture* depth, RenderTexture* depthNormals,
                            const RenderObjectDataContainer& objects, const DepthFromPrePassCall& call)
{
    // A missing depth texture stops both passes, even when a depth-normals texture is given.
    if (depth == nullptr || objects.empty())
        return;
    const RenderTexture* const target = camera.GetCurrentTargetTexture();
    // The depth surface the scene was drawn with is shared, so these objects are tested against
    // what is already there.
    const RenderSurfaceHandle targetDepth =
        target != nullptr ? target->GetDepthSurface() : GetGfxDevice().GetBackBufferDepthSurface();
    const int setupFlags = call.final ? kRenderFlagSetTargetAndViewport
                                           : kRenderFlagSetTargetAndViewport | kRenderFlagSavedFilterTarget;
    const int mode = camera.GetDepthTextureMode();
    const auto draw = [&](RenderTexture& into, const char* shaderName) {
        Shader* const shader = FindSupportedShader(shaderName);
        // Returns before any surface is bound, so an unsupported shader leaves the current target
        // as it was.
        if (shader == nullptr)
            return;
        const RenderSurfaceHandle color = into.GetColorSurface();
        RenderTexture::SetActiveBuffers({.colors = &color, .depth = targetDepth, .texture = &into});
        RenderObjectsShaderReplacement(objects, *shader, EngineString("RenderType"));
        // Runs after each texture, so the camera's target is current again whether one or both
        // passes are drawn.
        camera.SetupRender(setupFlags);
    };
    // The mode is a bit mask: a camera asking for both textures gets both passes, depth first.
    if (!call.onlyDepthNormals && GetGraphicsCaps().hasStencilInDepthTexture && (mode & kDepthTextureDepth) != 0)
        draw(*depth, "Hidden/Camera-DepthTexture");
    if (depthNormals != nullptr && (mode & kDepthTextureDepthNormals) != 0)
        draw(*depthNormals, "Hidden/Camera-DepthNormalTexture");
}

void RenderSceneShaderReplacement(const VisibleNode* nodes, size_t nodeCount, Shader& shader, const EngineString& tag)
{
    const ShaderTagID tagID = GetShaderTagID(tag.c_str());
    const bool tagged = !tag.empty();
    const Matrix4x4f view = CurrentCameraWorldToCamera();
    dynamic_array<ReplacementObject> objects(kMemTempAlloc);
    // A quarter is a starting guess, not a limit: 100 nodes reserve 25 entries, yet nodes with
    // several materials can add more than 100, and the array then grows.
    objects.reserve(nodeCount / 4);
    // Depths use the same camera matrix that DrawReplacementObjects sets as the view.
    for (size_t i = 0; i < nodeCount; ++i)
        AddReplacementSlots(nodes[i], ViewSpaceZ(view, nodes[i].worldAABB.GetCenter()), shader, tagID, tagged, objects);
    DrawReplacementObjects(objects);
}

void RenderObjectsShaderReplacement(const RenderObjectDataContainer& objects, Shader& shader, const EngineString& tag)
{
    const ShaderTagID tagID = GetShaderTagID(tag.c_str());
    const bool tagged = !tag.empty();
    dynamic_array<ReplacementObject> replacements(kMemTempAlloc);
    replacements.reserve(objects.size() / 4);
    for (const RenderObjectData& object : objects)
    {
        // The material is used without a null test: objects from BuildRenderObjectLists always
        // have one, and a list made elsewhere must keep to that.
        const int subShader = ReplacementSubShader(ShaderOf(*object.material), shader, tagID, tagged);
        if (subShader == -1)
            continue;
        // Carries over the object's distance, fudge included, so the order follows the context's
        // sort mode and not plain view depth.
        replacements.push_back({object.distance, subShader, object.material, object.visibleNode, &shader,
                                object.materialIndex, object.sortingLayer, object.sortingOrder});
    }
    DrawReplacementObjects(replacements);
}
