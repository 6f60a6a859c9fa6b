#include "Runtime/Camera/CameraGUIHook.h"

namespace
{
constinit ICameraGUILayer* s_GUILayer = nullptr;
}

ICameraGUILayer* GetICameraGUILayer()
{
    return s_GUILayer;
}

void SetICameraGUILayer(ICameraGUILayer* layer)
{
    s_GUILayer = layer;
}

void RenderCameraGUILayer(Camera& camera)
{
    if (s_GUILayer != nullptr)
        s_GUILayer->RenderGUILayer(camera);
}
