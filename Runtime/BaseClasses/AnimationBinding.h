#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"

class Object;
class IAnimationBinding;
namespace Tamso
{
class Component;
}

// Value type codes a binding reports besides class IDs.
inline constexpr int kAnimationBoundBool = 100001;
inline constexpr int kAnimationBoundFloat = 100002;

// One animated property bound to its target: the component, the attribute the binding parsed
// (rewritten by BindToTarget) and the binding that reads and writes it.
struct BoundCurve
{
    Tamso::Component* target = nullptr;
    uint32_t attribute = 0;
    const IAnimationBinding* binding = nullptr;
};

// A custom animated-property binding: how the curves of one kind of attribute name reach a
// component's values. The registry calls it with the records it bound.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetObjectReference(const BoundCurve& bound, int instanceID) const = 0;
    virtual int GetObjectReference(const BoundCurve& bound) const = 0;
    // Parses the curve's attribute name into attribute; false when the name is not this binding's.
    virtual bool ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const = 0;
    // Binds the parsed attribute to the target; the value type code, or -1 when it cannot be.
    virtual int BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const = 0;
    virtual EngineString PropertyPathToAttributeName(Tamso::Component&, const char*) const { return EngineString(); }
    virtual EngineString AttributeToPropertyPath(uint32_t) const { return EngineString(); }
};

// Where subsystems register their custom bindings: the animation module installs it; while
// none is installed registration is skipped.
class IAnimationBindingRegistry
{
public:
    virtual ~IAnimationBindingRegistry() = default;
    virtual void RegisterBinding(int classID, int customBindingType, const IAnimationBinding* binding) = 0;
};
template<> Seam<IAnimationBindingRegistry> Seams::Slot<IAnimationBindingRegistry>;

