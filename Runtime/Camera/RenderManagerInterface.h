#pragma once

#include "Runtime/Math/Rect.h"

class Camera;

// What cameras need of the render manager: the two camera lists ordered by depth, the current
// camera and the window rectangle. The render manager implements it and installs itself while
// it exists. Main thread only.
class IRenderManager
{
public:
    virtual ~IRenderManager() = default;

    // Takes the camera out of both lists and puts it into the off-screen list (it has a target
    // texture) or the on-screen list, before the first camera of greater depth.
    virtual void AddCamera(Camera& camera) = 0;
    // When it was the current camera, the first on-screen camera (or none) becomes current.
    virtual void RemoveCamera(Camera& camera) = 0;
    virtual Camera* GetCurrentCamera() const = 0;
    virtual void SetCurrentCamera(Camera* camera) = 0;
    // The window rectangle in pixels.
    virtual const Rectf& GetWindowRect() const = 0;
};

// Null while no render manager exists.
IRenderManager* GetIRenderManager();
void SetIRenderManager(IRenderManager* manager);
