#pragma once

#include <cstdint>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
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
