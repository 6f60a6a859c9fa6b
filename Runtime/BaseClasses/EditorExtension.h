#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// The base of everything that lives in a scene or an asset file: game objects, components, assets.
class EditorExtension : public Object
{
    TAMSO_OBJECT_CLASS(EditorExtension, Object)

public:
    EditorExtension(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}

    // No object resides in a prefab in the player.
    virtual bool IsInPrefab() const { return false; }
};
