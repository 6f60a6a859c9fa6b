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
// script behaviour with an audio filter script contributes its script filter's unit, made when
// missing only when createScriptUnits is set. Other components contribute nothing.
void CollectFilterUnits(const Tamso::GameObject& gameObject, bool createScriptUnits, dynamic_array<FilterUnit>& units);
