/*
 * Decides from the renderers below an Animator whether it counts as visible. Collecting registers
 * one callback with each gathered renderer; a later visibility or destruction event works out the
 * answer and hands it to the owner's handler. The callback does not write the visible flag itself.
 * Clearing has to come before a new collection, because registrations and list entries are made
 * and dropped together.
 */
#include "Runtime/Animation/Animator/AnimatorCulling.h"

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

void AnimatorCulling::SetCullingMode(CullingMode mode)
{
    if (mode == m_CullingMode)
        return;
    m_CullingMode = mode;
    InitializeVisibilityCulling();
}

// Culling mode 1 follows the renderers below the Animator: with some, the visible flag keeps its
// value until one of them reports; without any, the Animator is never visible.
void AnimatorCulling::InitializeVisibilityCulling()
{
    Tamso::GameObject* const gameObject = m_Owner.GetGameObject();
    // An inactive object keeps its earlier renderers and flag. The mode is stored by then, so a
    // later call applies it.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Collecting on top of the old list would register a renderer twice.
    ClearRenderers();
    if (m_CullingMode != kCullBasedOnRenderers)
    {
        m_Visible = true;
        return;
    }
    if (Transform* const root = gameObject->GetTransform())
        CollectRenderers(*root);
    if (m_Renderers.empty())
        m_Visible = false;
}

// The first renderer of each game object, depth first from the transform.
void AnimatorCulling::CollectRenderers(Transform& transform)
{
    if (Tamso::GameObject* const gameObject = transform.GetGameObject())
    {
        if (Renderer* const renderer = static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(ClassID(Renderer))))
        {
            m_Renderers.push_back(renderer);
            renderer->AddEvent(&OnRendererEvent, this);
        }
    }
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        if (Transform* const child = transform.GetChild(c))
            CollectRenderers(*child);
    }
}

void AnimatorCulling::ClearRenderers()
{
    // Callback and user data must be the same pair that CollectRenderers registered.
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEvent(&OnRendererEvent, this);
    m_Renderers.clear_dealloc();
}

bool AnimatorCulling::AnyRendererVisible() const
{
    for (const Renderer* renderer : m_Renderers)
    {
        if (renderer->IsVisibleInScene())
            return true;
    }
    return false;
}

// The renderer became visible or invisible, or it is being destroyed.
void AnimatorCulling::OnRendererEvent(void* userData, Object* object, ObjectEventType eventType)
{
    AnimatorCulling& culling = *static_cast<AnimatorCulling*>(userData);
    if (eventType == kObjectEventBecameVisible)
        return culling.m_OnVisibilityChanged(culling.m_Owner, true);
    // The dying renderer leaves the list before the scan below, which would otherwise ask it for
    // its visibility. Order carries no meaning, so the last entry fills the gap: A, B, C without A
    // becomes C, B.
    if (eventType == kObjectEventDestroyed)
    {
        dynamic_array<Renderer*>& renderers = culling.m_Renderers;
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            if (renderers[i] == object)
            {
                renderers[i] = renderers.back();
                renderers.pop_back();
                break;
            }
        }
    }
    else if (eventType != kObjectEventBecameInvisible)
        return;
    // One renderer going out of view is not enough: with two listed and the other still visible,
    // the handler is told true again.
    culling.m_OnVisibilityChanged(culling.m_Owner, culling.AnyRendererVisible());
}
