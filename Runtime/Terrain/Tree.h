#pragma once

#include "Runtime/Scene/Component.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// Marks a tree prefab. Its one job is wind: whenever a camera is about to draw the mesh renderer
// of its game object, it puts the wind at the renderer's bounds into the renderer's property
// block as "_Wind", so that trees placed as ordinary objects sway like terrain trees. It stores
// nothing beyond the component's own fields.
class Tree final : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(Tree, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    Tree(MemLabelId label, ObjectCreationMode mode);

    // Resolves "_Wind" and registers the "OnWillRenderObject" handler.
    static void InitializeClass();

    // Bit 4: the camera sends "OnWillRenderObject" before it draws the game object.
    uint32_t GetMessageMask() override;

    // The game object's mesh renderer (exactly that class; none: nothing) gets a property block
    // holding only "_Wind" = the total wind on its world bounds.
    void OnWillRenderObject();
};

void RegisterTreeClass();
