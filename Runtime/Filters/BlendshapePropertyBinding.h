#pragma once

#include "Runtime/BaseClasses/AnimationBinding.h"

// Float curves "blendShape.NAME" animate the weight of the skinned mesh renderer's blend-shape
// channel whose name hash is the CRC-32 of NAME.
class BlendshapePropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetObjectReference(const BoundCurve&, int) const override {}
    int GetObjectReference(const BoundCurve&) const override { return 0; }
    bool ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const override;
    // The channel index becomes the bound attribute; -1 without a matching channel.
    int BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const override;
    EngineString PropertyPathToAttributeName(Tamso::Component& target, const char* path) const override;
    EngineString AttributeToPropertyPath(uint32_t channelIndex) const override;
};

// The registry's custom binding type of blend-shape weights.
enum
{
    kBlendShapeWeightBinding = 20
};

void CreateBlendshapePropertyBinding();
void DestroyBlendshapePropertyBinding();
