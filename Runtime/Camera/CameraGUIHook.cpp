#include "Runtime/Camera/CameraGUIHook.h"

namespace
{
CameraGUILayerRenderer s_GUILayerRenderer = nullptr;
}

void SetCameraGUILayerRenderer(CameraGUILayerRenderer renderer)
{
    s_GUILayerRenderer = renderer;
}

CameraGUILayerRenderer GetCameraGUILayerRenderer()
{
    return s_GUILayerRenderer;
}

void RenderCameraGUILayer(Camera& camera)
{
    if (s_GUILayerRenderer != nullptr)
        s_GUILayerRenderer(camera);
}
