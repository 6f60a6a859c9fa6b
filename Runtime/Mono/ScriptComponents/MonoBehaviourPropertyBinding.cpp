/*
 * Lets animation curves drive the enabled state of script components. The attribute name is hashed
 * when it is parsed, and binding accepts a component only for that same hash, storing it as the
 * curve's target. The float getter and setter then work on that stored target alone.
 */
#include "Runtime/Mono/ScriptComponents/MonoBehaviourPropertyBinding.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr char kEnabledAttribute[] = "m_Enabled";

constinit OwnedPtr<MonoBehaviourPropertyBinding, kMemBaseObject> s_Binding;

uint32_t AttributeHash(const char* name)
{
    return CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name)));
}

bool IsOn(float value)
{
    // NaN fails both comparisons and therefore counts as off.
    return value > 0.001f || value < -0.001f;
}
}

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    return static_cast<const MonoBehaviour*>(bound.target)->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    // The cast is unchecked: it relies on BindToTarget having let only MonoBehaviour-derived
    // targets through.
    static_cast<MonoBehaviour*>(bound.target)->SetEnabled(IsOn(value));
}

bool MonoBehaviourPropertyBinding::ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const
{
    if (isObjectReference || std::strcmp(name, kEnabledAttribute) != 0)
        return false;
    attribute = AttributeHash(name);
    return true;
}

int MonoBehaviourPropertyBinding::BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const
{
    // On refusal bound is left untouched, so the caller must test for -1 before using it.
    if (!Object::IsDerivedFromClassID(target.GetClassID(), ClassID(MonoBehaviour)) || attribute != AttributeHash(kEnabledAttribute))
        return -1;
    bound.target = &target;
    bound.attribute = attribute;
    bound.binding = this;
    return kAnimationBoundBool;
}

void CreateMonoBehaviourPropertyBinding()
{
    DestroyMonoBehaviourPropertyBinding();
    s_Binding = TAMSO_NEW_OWNED(MonoBehaviourPropertyBinding, kMemBaseObject)();
    // The registry receives a plain pointer, while s_Binding stays the owner.
    if (IAnimationBindingRegistry* const registry = Seams::Get<IAnimationBindingRegistry>())
        registry->RegisterBinding(ClassID(MonoBehaviour), kMonoBehaviourPropertyBinding, s_Binding.get());
}

void DestroyMonoBehaviourPropertyBinding()
{
    DestroyOwned(s_Binding);
}
