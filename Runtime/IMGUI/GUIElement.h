#pragma once

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Behaviour.h"

// The base of the screen GUI elements: flat items drawn over a camera's image by its GUI layer,
// placed by their transform in viewport units. Rectangles are in pixels relative to the camera's
// pixel rectangle, y up. An element joins and leaves the GUI layers' registry while it is
// enabled and active; the change takes effect at the next layer render.
class GUIElement : public Behaviour
{
    TAMSO_OBJECT_CLASS(GUIElement, Behaviour)

public:
    GUIElement(MemLabelId label, ObjectCreationMode mode);

    // Draws the element into the camera's pixel rectangle.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle for the camera's pixel rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // Inside the screen rectangle, its left and bottom edges included, the others not.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);

    void AddToManager() override;
    void RemoveFromManager() override;
};

void RegisterGUIElementClass();
