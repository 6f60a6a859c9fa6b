#pragma once

#include <cstdint>

#include "Runtime/Camera/CameraTypes.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Camera;
class Light;
class Mesh;
class RenderTexture;
class Texture;
namespace Tamso
{
class Material;
}

// The bodies of the Graphics internal calls that are more than a forward.

// The managed records of the queued mesh draws, read in place: a rotation and position, or one
// matrix, with the layer, the submesh and the two shadow switches (non-zero: on).
struct ScriptingDrawMeshTRArguments
{
    int32_t layer = 0;
    int32_t submeshIndex = 0;
    Quaternionf rotation;
    Vector3f position;
    int32_t castShadows = 1;
    int32_t receiveShadows = 1;
};
static_assert(sizeof(ScriptingDrawMeshTRArguments) == 44);

struct ScriptingDrawMeshMatrixArguments
{
    int32_t layer = 0;
    int32_t submeshIndex = 0;
    Matrix4x4f matrix;
    int32_t castShadows = 1;
    int32_t receiveShadows = 1;
};
static_assert(sizeof(ScriptingDrawMeshMatrixArguments) == 80);

// A draw of the mesh for the camera's next render (every camera's of this frame without one),
// with a copy of the block's values when the block object holds its native record.
void DrawMeshTRForScripts(const ScriptingDrawMeshTRArguments& arguments, ScriptingObjectPtr properties,
                          const ScriptingObjectArg<Tamso::Material>& material, Mesh* mesh, Camera* camera);
void DrawMeshMatrixForScripts(const ScriptingDrawMeshMatrixArguments& arguments, ScriptingObjectPtr properties,
                              const ScriptingObjectArg<Tamso::Material>& material, Mesh* mesh, Camera* camera);

// Draws the submesh (every one for -1) now with the pass a material's SetPass made active; without
// one (or once that pass's shader is destroyed) logs "DrawMesh requires material.SetPass before!"
// and draws nothing. A null or destroyed
// mesh raises the empty NullReferenceException.
void DrawMeshNowTRSForScripts(const ScriptingObjectArg<Mesh>& mesh, const Vector3f& position,
                              const Quaternionf& rotation, int subMeshIndex);
void DrawMeshNowMatrixForScripts(const ScriptingObjectArg<Mesh>& mesh, const Matrix4x4f& matrix, int subMeshIndex);

// The device reports indirect draws it cannot do; a null buffer object passes no buffer.
void DrawProceduralIndirectForScripts(GfxPrimitiveType topology, ScriptingObjectPtr argumentBuffer, int argumentOffset);

// A null material logs "Graphics.Blit: material is null" / "Graphics.BlitMultiTap: material is
// null" and draws nothing.
void BlitMaterialForScripts(Texture* source, RenderTexture* destination, Tamso::Material* material, int pass,
                            bool setTarget);
void BlitMultiTapForScripts(Texture* source, RenderTexture* destination, Tamso::Material* material,
                            const ScriptingArrayArg<Vector2f>& offsets);

// Colour and depth from render textures, or both from the screen (render-texture ID 0); a mix
// logs which of the two came from the screen and changes nothing. The array form takes 1 to 4
// colour buffers, else logs "Invalid color buffer count for SetRenderTarget".
void SetRenderTargetBufferForScripts(const CameraRenderBuffer& color, const CameraRenderBuffer& depth);
void SetRenderTargetBuffersForScripts(const ScriptingArrayArg<CameraRenderBuffer>& colors,
                                      const CameraRenderBuffer& depth);
// The active render texture's ID and the device's active surface; both 0 on the screen.
void GetActiveColorBufferForScripts(CameraRenderBuffer& result);
void GetActiveDepthBufferForScripts(CameraRenderBuffer& result);

// The render texture's texture, none for null.
void SetRandomWriteTargetTextureForScripts(int index, RenderTexture* texture);
// A null buffer object, or one without its native buffer, raises the empty NullReferenceException.
void SetRandomWriteTargetBufferForScripts(int index, ScriptingObjectPtr buffer);

// Null and non-light elements stay empty entries of the list.
void SetupVertexLightsForScripts(const ScriptingObjectArrayArg<Light>& lights);
