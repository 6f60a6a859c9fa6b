#pragma once

#include "Runtime/Utilities/Seam.h"

class Camera;

// The screen GUI a camera draws over its image belongs to an area above the cameras, which
// registers its drawing when its classes start; while none is registered cameras draw no GUI.
class ICameraGUILayer
{
public:
    // Draws the GUI layer of the camera's game object when it has an enabled one.
    virtual void RenderGUILayer(Camera& camera) = 0;

protected:
    ~ICameraGUILayer() = default;
};
template<> Seam<ICameraGUILayer> Seams::Slot<ICameraGUILayer>;

// The registered drawing; nothing while none is registered.
void RenderCameraGUILayer(Camera& camera);
