/*
 * Holds the slot through which a higher layer supplies camera GUI drawing, and forwards each draw
 * request to whatever is registered there.
 */
#include "Runtime/Camera/CameraGUIHook.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ICameraGUILayer> Seams::Slot<ICameraGUILayer>{"ICameraGUILayer", SeamNeed::kRequired};

namespace
{
const SeamListing s_GUILayerListing{Seams::Slot<ICameraGUILayer>};
}

void RenderCameraGUILayer(Camera& camera)
{
    if (ICameraGUILayer* const layer = Seams::Get<ICameraGUILayer>())
        layer->RenderGUILayer(camera);
}
