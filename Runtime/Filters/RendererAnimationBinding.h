#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/AnimationBinding.h"

// The animation bindings of every renderer: object-reference curves "m_Materials.Array.data[N]"
// swap the material in slot N; float curves "material.NAME", "material.NAME.r" ... ".a" and
// "material.NAME.x" ... ".w" animate a float, a colour component or a vector component of a
// material property in the renderer's own property block, never in the shared materials.
class RendererAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetObjectReference(const BoundCurve& bound, int instanceID) const override;
    int GetObjectReference(const BoundCurve& bound) const override;
    bool ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const override;
    // Returns the material class ID.
    int BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const override;
};

class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    // Bits 30-31 of an attribute: what the curve drives; bits 28-29 the component; bits 0-27 the
    // property name's hash, then its property ID.
    enum Kind
    {
        kVectorComponent = 0,
        kColorComponent = 1,
        kFloat = 2
    };

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetObjectReference(const BoundCurve&, int) const override {}
    int GetObjectReference(const BoundCurve&) const override { return 0; }
    bool ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const override;
    int BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const override;

    static Kind GetKind(uint32_t attribute) { return Kind(attribute >> 30); }
    static int GetComponent(uint32_t attribute) { return int(attribute >> 28 & 3u); }
    static int GetProperty(uint32_t attribute) { return int(attribute & 0x0FFFFFFFu); }
};

// Custom binding types of the registry.
enum
{
    kRendererMaterialReferenceBinding = 21,
    kRendererMaterialPropertyBinding = 22
};

// Makes both bindings and registers them for renderers (class 25) with the registry, when one is
// installed; the clean-up frees them.
void CreateRendererAnimationBindings();
void DestroyRendererAnimationBindings();
