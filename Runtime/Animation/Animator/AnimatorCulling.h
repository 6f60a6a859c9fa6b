#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class Object;
class Renderer;
class Transform;
enum ObjectEventType : int;
namespace Tamso
{
class Component;
}

// An Animator's culling: in mode 1 it animates only while a renderer below it is visible, and it
// follows the renderers' visibility; in any other mode it is always visible. The component is
// told through the handler when the renderers make it visible or invisible.
class AnimatorCulling
{
public:
    // Stored as int.
    enum CullingMode : int
    {
        kCullAlwaysAnimate = 0,
        kCullBasedOnRenderers = 1 // only while a renderer below is visible; other values animate always
    };
    typedef void (*VisibilityHandler)(Tamso::Component& owner, bool visible);

    AnimatorCulling(Tamso::Component& owner, VisibilityHandler onVisibilityChanged)
        : m_Owner(owner), m_OnVisibilityChanged(onVisibilityChanged)
    {
    }
    ~AnimatorCulling() { ClearRenderers(); }
    AnimatorCulling(const AnimatorCulling&) = delete;
    AnimatorCulling& operator=(const AnimatorCulling&) = delete;

    // A new mode collects the renderers anew.
    void SetCullingMode(CullingMode mode);
    CullingMode GetCullingMode() const { return static_cast<CullingMode>(m_CullingMode); }
    // The stored field.
    int32_t& GetStoredCullingMode() { return m_CullingMode; }
    // Collects the renderers whose visibility decides culling mode 1 and listens to them.
    void InitializeVisibilityCulling();
    void ClearRenderers();
    bool IsVisible() const { return m_Visible; }
    // Stores the culling state; true when the Animator came into view by it.
    bool StoreVisible(bool visible)
    {
        const bool cameIntoView = visible && !m_Visible;
        m_Visible = visible;
        return cameIntoView;
    }

private:
    void CollectRenderers(Transform& transform);
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* object, ObjectEventType eventType);

    Tamso::Component& m_Owner;
    VisibilityHandler m_OnVisibilityChanged;
    int32_t m_CullingMode = kCullAlwaysAnimate;
    bool m_Visible = false;
    dynamic_array<Renderer*> m_Renderers{kMemDynamicArray}; // culling mode 1: the renderers listened to
};
