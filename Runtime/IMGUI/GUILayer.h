#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class Camera;
class GUIElement;

// The component beside a camera that draws the screen GUI elements over the camera's image and
// answers which element lies under a screen point. Every enabled, active element is registered
// in one process-wide registry; the layers draw those on the layers their camera renders.
class GUILayer : public Behaviour
{
    TAMSO_OBJECT_CLASS(GUILayer, Behaviour)

public:
    GUILayer(MemLabelId label, ObjectCreationMode mode);

    // Class callbacks: the element registry and the camera's drawing of its layer; the clean-up
    // also releases the GUI drawing resources.
    static void InitializeClass();
    static void CleanupClass();

    // Applies the pending registry changes, then draws the elements in the camera's culling mask
    // in ascending local z into the camera's pixel rectangle.
    void Render();
    // The element under a screen point with the greatest local z, or null; pending changes are
    // not applied and elements on layer 2 are never hit.
    GUIElement* HitTest(const Vector3f& screenPoint);

    // Queues an element's entry (add) or exit for the next render.
    static void QueueElementChange(bool add, int instanceID);
    // Draws the layer of the camera's game object when it has an enabled one.
    static void RenderForCamera(Camera& camera);

    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    Camera* GetCamera() const;
};

void RegisterGUILayerClass();
