/*
 * Carries out script draws, blits and target changes. Queued mesh draws become intermediate
 * renderers that are rendered later, while the "now" draws go straight to the device and need a
 * material pass made active beforehand. Target changes first settle whether the buffers belong to
 * the screen or to render textures, and only then touch the active target. Missing materials,
 * passes and mismatched buffers are logged and the call is dropped; a missing mesh or random-write
 * buffer raises a script exception instead.
 */
#include "Bindings/Graphics/Drawing/GraphicsCalls.h"

#include "Bindings/Graphics/Shaders/ComputeBufferCalls.h"
#include "Bindings/Graphics/Shaders/MaterialPropertyBlockCalls.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMeshDrawing.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ImmediatePass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Shared end of both queued draws. The renderer is created first and the property block attached
// to it afterwards, because the block is optional and has no place in the creation call.
void QueueGraphicsMesh(const Matrix4x4f& matrix, int layer, int subMeshIndex, bool castShadows, bool receiveShadows,
                       ScriptingObjectPtr properties, const ScriptingObjectArg<Tamso::Material>& material, Mesh* mesh,
                       Camera* camera)
{
    // The material travels as an instance ID and not as a pointer, so this call does not need the
    // material to be resolved.
    MeshIntermediateRenderer* const renderer = AddMeshIntermediateRenderer(
        matrix, mesh, material.GetInstanceID(), layer, castShadows, receiveShadows, subMeshIndex, camera);
    const MaterialPropertyBlock* const block = PropertyBlockOfManagedOrNull(properties);
    // Creation can yield no renderer, and then there is nothing to attach the block to. Without a
    // block the renderer keeps the material's own values.
    if (renderer != nullptr && block != nullptr)
        renderer->SetPropertyBlock(*block);
}

// The pass's channels, or null after the error of a draw without a pass.
const VertexChannelBindings* GraphicsDrawPassChannels()
{
    const VertexChannelBindings* const channels = GetImmediatePassChannels();
    if (channels == nullptr)
        ErrorString("DrawMesh requires material.SetPass before!");
    return channels;
}

// Hands out the address of the camera's own matrix, not a copy, so callers use it at once and do
// not store it. Null tells the draw that no camera is current.
const Matrix4x4f* CurrentCameraWorldToCamera()
{
    const RenderManager* const manager = GetRenderManagerPtr();
    const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    return camera != nullptr ? &camera->GetWorldToCameraMatrix() : nullptr;
}

// False, after the error naming the side that came from the screen, for a mix of the screen and
// a render texture.
bool RenderTargetSidesMatch(const RenderTexture* color, const RenderTexture* depth)
{
    // Two textures or two nulls pass. A colour texture with null depth fails here and blames
    // depth; the reverse case fails below and blames colour.
    if (color != nullptr && depth == nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
                    "depth buffer from the screen.");
        return false;
    }
    if (color == nullptr && depth != nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
                    "color buffer from the screen.");
        return false;
    }
    return true;
}

// Needs a count from 1 to kMaxSupportedRenderTargets: colors[0] is read without a check and the
// surface array below has that fixed size. Both callers guarantee it. The first colour buffer
// alone decides between screen and texture and supplies the texture made active.
void SetRenderTargetBuffers(int count, const CameraRenderBuffer* colors, const CameraRenderBuffer& depth)
{
    RenderTexture* const colorTexture = PPtr<RenderTexture>(colors[0].renderTextureID);
    RenderTexture* const depthTexture = PPtr<RenderTexture>(depth.renderTextureID);
    if (!RenderTargetSidesMatch(colorTexture, depthTexture))
        return;
    // The sides match by now, so a null colour texture means depth is null too and the screen is
    // wanted.
    if (colorTexture == nullptr)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    // The device side takes a plain run of surface handles, so they are picked out of the larger
    // buffer records, keeping their order: colour buffer 2 becomes surface 2.
    RenderSurfaceHandle surfaces[kMaxSupportedRenderTargets];
    for (int i = 0; i < count; ++i)
        surfaces[i] = colors[i].surface;
    RenderTexture::SetActiveBuffers(
        {.colorCount = count, .colors = surfaces, .depth = depth.surface, .texture = colorTexture});
}

void GetActiveBuffer(CameraRenderBuffer& result, bool color)
{
    // Reset before the query, so that with the screen active the caller gets default values and
    // nothing left from an earlier call.
    result = CameraRenderBuffer{};
    GfxDevice& device = GetGfxDevice();
    if (RenderTexture* const active = device.GetActiveRenderTexture())
    {
        result.renderTextureID = active->GetInstanceID();
        result.surface = color ? device.GetActiveRenderColorSurface() : device.GetActiveRenderDepthSurface();
    }
}
}

void DrawMeshTRForScripts(const ScriptingDrawMeshTRArguments& arguments, ScriptingObjectPtr properties,
                          const ScriptingObjectArg<Tamso::Material>& material, Mesh* mesh, Camera* camera)
{
    // Built from position and rotation alone, so the mesh is drawn at its own size; a scaled draw
    // has to come through the matrix form.
    Matrix4x4f matrix;
    matrix.SetTranslationRotation(arguments.position, arguments.rotation);
    QueueGraphicsMesh(matrix, arguments.layer, arguments.submeshIndex, arguments.castShadows != 0,
                      arguments.receiveShadows != 0, properties, material, mesh, camera);
}

void DrawMeshMatrixForScripts(const ScriptingDrawMeshMatrixArguments& arguments, ScriptingObjectPtr properties,
                              const ScriptingObjectArg<Tamso::Material>& material, Mesh* mesh, Camera* camera)
{
    QueueGraphicsMesh(arguments.matrix, arguments.layer, arguments.submeshIndex, arguments.castShadows != 0,
                      arguments.receiveShadows != 0, properties, material, mesh, camera);
}

void DrawMeshNowTRSForScripts(const ScriptingObjectArg<Mesh>& mesh, const Vector3f& position,
                              const Quaternionf& rotation, int subMeshIndex)
{
    // The pass is checked before the mesh is resolved: with both missing, the call logs the pass
    // error and returns, and no exception is raised.
    const VertexChannelBindings* const channels = GraphicsDrawPassChannels();
    if (channels == nullptr)
        return;
    // GetOrThrow leaves the function for a missing mesh, so the drawable is built from a live one.
    MeshDrawable drawable(mesh.GetOrThrow());
    DrawMeshNowTRS(*channels, drawable, position, rotation, subMeshIndex, CurrentCameraWorldToCamera());
}

void DrawMeshNowMatrixForScripts(const ScriptingObjectArg<Mesh>& mesh, const Matrix4x4f& matrix, int subMeshIndex)
{
    // Same order as the position and rotation form, so both report a missing pass ahead of a
    // missing mesh.
    const VertexChannelBindings* const channels = GraphicsDrawPassChannels();
    if (channels == nullptr)
        return;
    MeshDrawable drawable(mesh.GetOrThrow());
    DrawMeshNowMatrix(*channels, drawable, matrix, subMeshIndex, CurrentCameraWorldToCamera());
}

void DrawProceduralIndirectForScripts(GfxPrimitiveType topology, ScriptingObjectPtr argumentBuffer, int argumentOffset)
{
    const ComputeBuffer* const buffer = ScriptingObjectRecord<ComputeBuffer>(argumentBuffer);
    // Buffer ID 0 stands for no buffer, which leaves the reporting to the device.
    DrawProceduralIndirect(topology, buffer != nullptr ? buffer->GetBufferID() : 0,
                           static_cast<uint32_t>(argumentOffset));
}

void BlitMaterialForScripts(Texture* source, RenderTexture* destination, Tamso::Material* material, int pass,
                            bool setTarget)
{
    // Has to come before the blit, which takes the material by reference and so cannot be given
    // null.
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    ImageFilters::BlitWithMaterial(source, destination, *material, pass, setTarget);
}

void BlitMultiTapForScripts(Texture* source, RenderTexture* destination, Tamso::Material* material,
                            const ScriptingArrayArg<Vector2f>& offsets)
{
    if (material == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    ImageFilters::BlitMultiTap(source, destination, *material, static_cast<int>(offsets.size()), offsets.data());
}

void SetRenderTargetBufferForScripts(const CameraRenderBuffer& color, const CameraRenderBuffer& depth)
{
    // A single buffer is treated as an array of one, so both script forms share the same checks.
    SetRenderTargetBuffers(1, &color, depth);
}

void SetRenderTargetBuffersForScripts(const ScriptingArrayArg<CameraRenderBuffer>& colors,
                                      const CameraRenderBuffer& depth)
{
    // Guards both limits of the shared function: an empty array has no colors[0], and a larger one
    // would run past its fixed surface array.
    if (colors.empty() || colors.size() > kMaxSupportedRenderTargets)
    {
        ErrorString("Invalid color buffer count for SetRenderTarget");
        return;
    }
    SetRenderTargetBuffers(static_cast<int>(colors.size()), colors.data(), depth);
}

void GetActiveColorBufferForScripts(CameraRenderBuffer& result)
{
    GetActiveBuffer(result, true);
}

void GetActiveDepthBufferForScripts(CameraRenderBuffer& result)
{
    GetActiveBuffer(result, false);
}

void SetRandomWriteTargetTextureForScripts(int index, RenderTexture* texture)
{
    // A default TextureID is passed for null, so the device is still called for that index.
    GetGfxDevice().SetRandomWriteTargetTexture(index, texture != nullptr ? texture->GetTextureID() : TextureID());
}

void SetRandomWriteTargetBufferForScripts(int index, ScriptingObjectPtr buffer)
{
    // Unlike the indirect draw, which accepts a missing buffer as ID 0, this lookup raises before
    // the device is called.
    GetGfxDevice().SetRandomWriteTargetBuffer(index, ComputeBufferOfManaged(buffer).GetBufferID());
}

void SetupVertexLightsForScripts(const ScriptingObjectArrayArg<Light>& lights)
{
    dynamic_array<Light*> list(kMemTempAlloc);
    // Sized up front and filled with null so that every light keeps its index: light, null, light
    // gives three entries with the middle one empty. The list uses temporary memory and ends with
    // this call.
    list.resize_initialized(lights.size(), nullptr);
    for (size_t i = 0; i < lights.size(); ++i)
        list[i] = lights[i];
    SetupVertexLights(list);
}
