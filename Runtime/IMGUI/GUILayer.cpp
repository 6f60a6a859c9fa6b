/*
 * Draws the registered GUI elements over a camera's image and finds the one under a screen point.
 * Elements queue their changes by instance ID; Render applies the queue, then resolves, sorts and
 * draws. HitTest walks the same registry and prefers the greatest local z, which is also what
 * Render draws last. The registry exists between InitializeClass and CleanupClass, and the
 * functions that use it check for null.
 */
#include "Runtime/IMGUI/GUILayer.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraGUIHook.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Layer 2 as a mask bit; HitTest takes it out of the camera's mask.
constexpr uint32_t kIgnoreRaycastLayerBit = 1u << 2;

// The registered elements by instance ID and the changes waiting for the next render.
struct GUIElementRegistry
{
    struct Change
    {
        bool add;
        int instanceID;
    };
    std::set<int, std::less<int>, stl_allocator<int, kMemRenderer>> elements;
    std::vector<Change, stl_allocator<Change, kMemRenderer>> pending;
};

OwnedPtr<GUIElementRegistry, kMemRenderer> s_Registry;

// The element must have a game object, as it is dereferenced unchecked; Render and HitTest make
// sure of that first.
float LocalZ(const GUIElement& element)
{
    const Transform* const transform = element.GetGameObject()->GetTransform();
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0F;
}

// Each layer number selects one mask bit: layer 5 is tested against 32. An element without a game
// object is on no layer.
bool IsOnLayerOf(const GUIElement& element, uint32_t mask)
{
    const Tamso::GameObject* const gameObject = element.GetGameObject();
    return gameObject != nullptr && (mask & (1u << gameObject->GetLayer())) != 0;
}

// The cameras' GUI pass: the GUI layer of the camera's game object.
class CameraGUILayer final : public ICameraGUILayer
{
public:
    void RenderGUILayer(Camera& camera) override { GUILayer::RenderForCamera(camera); }
};

CameraGUILayer s_CameraGUILayer;
}

GUILayer::GUILayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

void GUILayer::InitializeClass()
{
    s_Registry = TAMSO_NEW_OWNED(GUIElementRegistry, kMemRenderer)();
    Seams::Set<ICameraGUILayer>(&s_CameraGUILayer);
}

void GUILayer::CleanupClass()
{
    // The camera hook is withdrawn before the registry goes, so cameras stop reaching the layers
    // first.
    Seams::Set<ICameraGUILayer>(nullptr);
    ReleaseGUIResources();
    DestroyOwned(s_Registry);
}

// Without a registry the change is dropped, not kept for later.
void GUILayer::QueueElementChange(bool add, int instanceID)
{
    if (s_Registry != nullptr)
        s_Registry->pending.push_back(GUIElementRegistry::Change{add, instanceID});
}

void GUILayer::RenderForCamera(Camera& camera)
{
    const Tamso::GameObject* const gameObject = camera.GetGameObject();
    if (gameObject == nullptr)
        return;
    GUILayer* const layer = static_cast<GUILayer*>(gameObject->QueryComponentDerivedFrom(ClassID(GUILayer)));
    if (layer != nullptr && layer->GetEnabled())
        layer->Render();
}

Camera* GUILayer::GetCamera() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentDerivedFrom(ClassID(Camera))) : nullptr;
}

void GUILayer::Render()
{
    if (s_Registry == nullptr)
        return;
    // Changes apply in the order they were queued, so an add followed by a removal leaves the
    // element out. The set makes repeated adds harmless.
    for (const GUIElementRegistry::Change& change : s_Registry->pending)
    {
        if (change.add)
            s_Registry->elements.insert(change.instanceID);
        else
            s_Registry->elements.erase(change.instanceID);
    }
    // The queue is emptied before the camera is looked up, so a layer without a camera still uses
    // up the changes for all layers.
    s_Registry->pending.clear();
    if (s_Registry->elements.empty())
        return;
    Camera* const camera = GetCamera();
    if (camera == nullptr)
        return;

    dynamic_array<GUIElement*> elements(kMemTempAlloc);
    for (const int instanceID : s_Registry->elements)
    {
        GUIElement* const element = PPtr<GUIElement>(instanceID);
        // An ID whose object no longer exists resolves to null and is skipped. Elements without a
        // game object are left out too, because the sort reads their transform through it.
        if (element != nullptr && element->GetGameObject() != nullptr)
            elements.push_back(element);
    }
    // Lower z is drawn first, so higher z ends up on top. The sort is not stable: elements with
    // equal z have no fixed order.
    std::sort(elements.begin(), elements.end(),
              [](const GUIElement* a, const GUIElement* b) { return LocalZ(*a) < LocalZ(*b); });
    const uint32_t mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetPixelRect();
    for (GUIElement* const element : elements)
    {
        if (IsOnLayerOf(*element, mask))
            element->RenderGUIElement(cameraRect);
    }
}

GUIElement* GUILayer::HitTest(const Vector3f& screenPoint)
{
    Camera* const camera = GetCamera();
    const RenderManager* const manager = GetRenderManagerPtr();
    if (s_Registry == nullptr || camera == nullptr || manager == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(screenPoint);
    // The viewport covers 0 up to but not including 1 on both axes; points outside the camera hit
    // nothing.
    if (viewport.x < 0.0F || viewport.x >= 1.0F || viewport.y < 0.0F || viewport.y >= 1.0F)
        return nullptr;
    const Rectf& window = manager->GetWindowRect();
    // Viewport fractions become pixels of the window: 0.5 across a window 800 wide gives 400.
    const Vector2f point(viewport.x * window.width, viewport.y * window.height);
    const uint32_t mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerBit;
    const Rectf cameraRect = camera->GetPixelRect();

    GUIElement* hit = nullptr;
    float hitZ = 0.0F;
    for (const int instanceID : s_Registry->elements)
    {
        GUIElement* const element = PPtr<GUIElement>(instanceID);
        // The layer test comes before LocalZ is called and rejects elements without a game object,
        // which LocalZ could not handle.
        if (element == nullptr || !IsOnLayerOf(*element, mask) || !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // The strict comparison lets the first of equal z win, which is the lowest instance ID, as
        // the set is walked in ascending order.
        if (hit == nullptr || z > hitZ)
        {
            hit = element;
            hitZ = z;
        }
    }
    return hit;
}

void RegisterGUILayerClass()
{
    RegisterClassImplementation<GUILayer>(&GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass);
}
