#include "Runtime/Camera/CameraGUIHook.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<ICameraGUILayer> s_GUILayer{"ICameraGUILayer", SeamNeed::kRequired};
const SeamListing s_GUILayerListing{s_GUILayer};
}

ICameraGUILayer* GetICameraGUILayer()
{
    return s_GUILayer.Get();
}

void SetICameraGUILayer(ICameraGUILayer* layer)
{
    s_GUILayer.Set(layer);
}

void RenderCameraGUILayer(Camera& camera)
{
    if (s_GUILayer.Get() != nullptr)
        s_GUILayer.Get()->RenderGUILayer(camera);
}
