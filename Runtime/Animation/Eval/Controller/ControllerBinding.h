#pragma once

#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

namespace velmoro
{
// One controller bound to one avatar, as the animator hands it to the controller evaluation.
// Everything it refers to is shared read-only between the animators of the same binding.
struct ControllerBinding
{
    OffsetPtr<const ValueArrayConstant> values;          // the animated values
    OffsetPtr<const ValueArray> defaultValues;           // what a value takes when no clip animates it
    OffsetPtr<const TransformValueBinding> transformBindings; // per avatar-skeleton node
    OffsetPtr<const AvatarConstant> avatar;
    OffsetPtr<const ControllerConstant> controller;      // null: the layers are skipped
    OffsetPtr<const LayerClipSet> clipSet;
    OffsetPtr<const bool> layerRootMotion;               // per layer: whether it moves a generic root; null for none
};

// The clip tables of a controller with every entry at its creation state. Null without memory;
// DestroyLayerClipSet destroys them.
LayerClipSet* CreateLayerClipSet(const ControllerConstant& controller, memory::Allocator& allocator);
}
