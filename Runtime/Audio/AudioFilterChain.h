#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class AudioCustomFilter;
namespace AudioKit
{
class DSP;
}
namespace Tamso
{
class GameObject;
}

// One unit of a game object's filter chain; scriptFilter is set for the filter of a script
// behaviour.
struct FilterUnit
{
    AudioKit::DSP* dsp = nullptr;
    AudioCustomFilter* scriptFilter = nullptr;
};

// The filter units of the game object's components, in component order, at most one each: a
// built-in audio filter contributes its unit and a script behaviour with an audio filter script
// its script filter's unit, both made when missing only when createUnits is set. Other
// components contribute nothing, nor does a filter whose unit the kit refused.
void CollectFilterUnits(const Tamso::GameObject& gameObject, bool createUnits, dynamic_array<FilterUnit>& units);

// The built-in audio filters of the game object release their units; the next chain build makes
// fresh ones.
void ReleaseBuiltinFilterUnits(const Tamso::GameObject& gameObject);
