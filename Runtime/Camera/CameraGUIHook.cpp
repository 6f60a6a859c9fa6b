#include "Runtime/Camera/CameraGUIHook.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ICameraGUILayer> Seams::Slot<ICameraGUILayer>{"ICameraGUILayer", SeamNeed::kRequired};

namespace
{
const SeamListing s_GUILayerListing{Seams::Slot<ICameraGUILayer>};
}

void RenderCameraGUILayer(Camera& camera)
{
    if (Seams::Get<ICameraGUILayer>() != nullptr)
        Seams::Get<ICameraGUILayer>()->RenderGUILayer(camera);
}
