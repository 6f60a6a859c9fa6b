/*
 * Implements the lighting step of scene culling for the camera that the render manager reports as
 * current, and installs it as a single static object. The first step fills the active light list
 * from a view built out of that camera. The per-node step reads the same list, so it needs
 * CullActiveLights to have run on the same CullResults.
 */
#include "Runtime/Camera/SceneLighting.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullingTypes.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderManagerInterface.h"
#include "Runtime/Camera/RendererSceneInterface.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Math/Vector3.h"

namespace
{
class CameraSceneLighting final : public ISceneLighting
{
public:
    void CullActiveLights(CullResults& results) override
    {
        const IRenderManager* const manager = GetIRenderManager();
        const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        ShadowCullData view;
        view.sceneCullParameters = &results.sceneCullParameters;
        // Without a manager or a current camera the view keeps its defaults, and the lights are
        // still culled with it.
        if (camera != nullptr)
        {
            view.camera = camera;
            view.worldToClip = camera->GetWorldToClipMatrix();
            view.cameraPosition = camera->GetPosition();
            // The camera looks down its view space's -z.
            const Vector3f forward = camera->GetCameraToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
            const float length = Magnitude(forward);
            view.viewDir = length > 0.00001f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
            view.projectionNear = camera->GetProjectionNear();
            view.projectionFar = camera->GetProjectionFar();
        }
        CullLights(results.sceneCullParameters, view, results.activeLights);
    }

    void CullPerObjectLights(CullResults& results, int nodeIndex, bool lightmapped) override
    {
        const VisibleNode& node = results.nodes[nodeIndex];
        RendererLightCullInput input;
        input.worldAABB = node.worldAABB;
        input.localAABB = node.localAABB;
        input.localToWorld = node.worldMatrix;
        input.invScale = node.invScale;
        // The layer index becomes a one-bit mask: layer 5 gives 32. The index must stay below 32.
        input.layerMask = 1u << node.renderer->GetLayer();
        input.lightmapped = lightmapped;
        CullPerRendererLights(results.activeLights, input, results.lightIndices);
    }
};

CameraSceneLighting s_SceneLighting;
}

void InstallSceneLighting()
{
    // Only the address is handed over, so the object needs static lifetime.
    SetISceneLighting(&s_SceneLighting);
}
