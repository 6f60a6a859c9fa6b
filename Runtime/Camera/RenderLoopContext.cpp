/*
 * Carries a camera's drawing state through one frame: Prepare takes a snapshot of the view and
 * empties the lists, the loops draw from it, and Finish drops the pointer to the cull results.
 * Temporary textures registered in between go back to the pool through ReleaseTempTextures, or
 * through the destructor for those still listed. Prepare empties that list without releasing
 * anything, so the release has to come before the next Prepare.
 */
#include "Runtime/Camera/RenderLoopContext.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

RenderLoopContext::RenderLoopContext(Camera& owner) : camera(owner)
{
    worldToCamera.SetIdentity();
}

RenderLoopContext::~RenderLoopContext()
{
    if (TempBufferManager* const pool = GetTempBufferManagerPtr())
    {
        for (RenderTexture* const texture : m_TempTextures)
            pool->ReleaseTempBuffer(texture);
    }
}

void RenderLoopContext::Prepare(CullResults& results, bool skipCustom)
{
    cullResults = &results;
    worldToCamera = camera.GetWorldToCameraMatrix();
    cameraPosition = camera.GetPosition();
    viewport = camera.GetRenderRectangle();
    const int sortMode = camera.GetTransparencySortMode();
    // An explicit sort mode wins; any other value follows the camera's projection.
    sortByViewDepth = sortMode == kSortOrthographic || (sortMode != kSortPerspective && camera.GetOrthographic());
    skipCustomRenderables = skipCustom;
    hasReplacementShader = results.replacementShader != nullptr;
    opaqueObjects.resize_uninitialized(0);
    transparentObjects.resize_uninitialized(0);
    m_TempTextures.resize_uninitialized(0);
}

void RenderLoopContext::Finish()
{
    cullResults = nullptr;
}

bool RenderLoopContext::DoImageEffects(RenderTexture* targetTexture, bool afterOpaque)
{
    const bool needsIntermediate = camera.NeedsIntermediateForOpaque();
    const bool hasFilters = imageFilters.HasFilters();
    const bool grab = hasFilters && camera.NeedsBackBufferGrab(needsIntermediate);
    if (grab)
    {
        // The picture drawn so far is copied into the texture the filters begin with, and which
        // one that is depends on the stage.
        RenderTexture* const fill = afterOpaque ? imageFilters.GetFirstTarget()
                                                : imageFilters.GetTargetBeforeFilters(needsIntermediate, true);
        if (fill != nullptr)
        {
            const RectInt rect = RectfToRectInt(camera.GetPixelRect(false));
            fill->GrabPixels(rect.x, rect.y, rect.width, rect.height);
            fill->CorrectVerticalTexelSize(false);
        }
    }
    const bool drew = imageFilters.DoRender(targetTexture, needsIntermediate, afterOpaque, grab, camera.GetUsesHDR());
    // Only an opaque stage without a grab redirects the camera, so that later drawing lands in the
    // texture the remaining filters start from.
    if (grab || !afterOpaque)
        return drew;
    camera.SetCurrentTargetTexture(imageFilters.GetTargetBeforeFilters(needsIntermediate, false));
    return drew;
}

void RenderLoopContext::RegisterTempTexture(RenderTexture* texture)
{
    m_TempTextures.push_back(texture);
}

void RenderLoopContext::ReleaseTempTextures()
{
    if (TempBufferManager* const pool = GetTempBufferManagerPtr())
    {
        for (RenderTexture* const texture : m_TempTextures)
            pool->ReleaseTempBuffer(texture);
    }
    m_TempTextures.resize_uninitialized(0);
    // The grab textures are released even when there is no pool.
    ShaderScript::ReleaseGrabTextures();
}
