#pragma once

#include "Runtime/BaseClasses/AnimationBinding.h"

// Curves of a script component's "m_Enabled" switch the component on and off: values above
// 0.001 or below -0.001 enable it, anything else disables it; read back as 1 or 0. It keeps no
// state of its own.
class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetObjectReference(const BoundCurve&, int) const override {}
    int GetObjectReference(const BoundCurve&) const override { return 0; }
    bool ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const override;
    // A bool (kAnimationBoundBool) for the hash of "m_Enabled" on a script component; -1 otherwise.
    int BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const override;
};

// The registry's custom binding type of script components.
enum
{
    kMonoBehaviourPropertyBinding = 24
};

// Made and registered for the script component class at its initialization, freed at its cleanup.
void CreateMonoBehaviourPropertyBinding();
void DestroyMonoBehaviourPropertyBinding();
