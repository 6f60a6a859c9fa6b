/*
 * Tests points against an element's screen rectangle and queues its joining and leaving with
 * GUILayer. Changes carry the instance ID, because the element may be gone when the next render
 * applies them.
 */
#include "Runtime/IMGUI/GUIElement.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/IMGUI/GUILayer.h"

GUIElement::GUIElement(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf rect = GetScreenRect(cameraRect);
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

void GUIElement::AddToManager()
{
    GUILayer::QueueElementChange(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    GUILayer::QueueElementChange(false, GetInstanceID());
}

void RegisterGUIElementClass()
{
    RegisterClassImplementation<GUIElement>();
}
