#pragma once

#include <cstdint>

#include "Runtime/Animation/Bindings/AnimationClipBindingConstant.h"
#include "Runtime/Utilities/dynamic_array.h"

class AnimationClip;
template<class T>
class PPtr;

namespace velmoro
{
struct ControllerConstant;
struct LayerClipSet;
namespace memory
{
class Allocator;
}
}

// The custom binding of humanoid muscle curves on the Animator: counted, never bound to a value.
inline constexpr uint8_t kMuscleCurveCustomType = 8;

// A transform curve of the set: which transform (path hash) and which part (1 position,
// 2 rotation, 3 scale).
struct TransformBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
};

// What every animator playing one controller shares: the distinct curves over all the
// controller's clips, sorted and classified, the layout of the values the controller evaluates
// into, and (in the clip set) each clip's map from value slot to curve. Transform curves whose
// value is bit-identically the same constant in every clip come last, after the animated ones.
// Everything lies in the controller's allocator and never changes after it is built.
struct AnimationSetBindings
{
    uint32_t m_FloatBindingCount = 0;
    GenericBinding* m_FloatBindings = nullptr; // the index is the float value index
    uint32_t m_ObjectReferenceBindingCount = 0;
    GenericBinding* m_ObjectReferenceBindings = nullptr; // the index is the integer value index
    uint32_t m_AnimatedTransformCount = 0; // leading entries of m_TransformBindings that are animated
    uint32_t m_TransformBindingCount = 0;
    TransformBinding* m_TransformBindings = nullptr;
    uint32_t m_ConstantValueCount = 0;
    float* m_ConstantValues = nullptr; // the constant transforms' values in their order: 3, 4 or 3 floats each
    velmoro::LayerClipSet* m_AnimationSet = nullptr;
};

// The order of the set: transforms first (by attribute, then path), then by class ID,
// object-reference flag, custom type, path, script and attribute.
bool CompareGenericBinding(const GenericBinding& a, const GenericBinding& b);

// Builds the bindings of a controller whose clip list has one entry per clip slot, layer after
// layer (the list of RuntimeAnimatorController::GetAnimationClips). A slot whose clip does not
// resolve or has no muscle clip contributes nothing and keeps an empty record. Null for a null
// controller or without memory.
AnimationSetBindings* CreateAnimationSetBindings(const velmoro::ControllerConstant* controller,
                                                 const dynamic_array<PPtr<AnimationClip>>& clips,
                                                 velmoro::memory::Allocator& allocator);
// Nothing for null.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, velmoro::memory::Allocator& allocator);
