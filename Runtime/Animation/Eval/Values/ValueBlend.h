#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueMask.h"

// The two blends of animated values: the weighted mix of the clips inside one layer, and the
// combination of a layer's result with the layers below it. Booleans are never blended.
namespace velmoro
{
// Every masked slot of `destination` becomes the weighted blend of the `count` sources; W is
// the sum of the weights:
// - positions and floats: Σ wₖ·vₖ, plus (1 − W)·default when W < 1 (0 without defaults);
// - rotations: the normalised sum of wₖ·qₖ, each turned to the accumulated sum's side, with the
//   default (identity without defaults) entering the same way with weight 1 − W when W < 1;
// - scales: per component the weighted geometric mean of the magnitudes (the default, or 1,
//   with exponent 1 − W when W < 1) with the sign of the last contributor;
// - integers: the value of the heaviest source (the first among equals).
void BlendValueArrays(const ValueArray* defaults, ValueArray& destination, const ValueMask& mask,
                      const ValueArray* const* sources, const float* weights, uint32_t count);

// Blends one layer's values into the result. For each slot of the layer's mask the base is
// the default while `untouched` is set (no lower layer wrote the slot) and the result
// otherwise; the slot is then written and its untouched flag cleared. An additive layer adds
// the weighted layer value (translation w·v, rotation base ⊗ normalize(w·v.xyz, v.w), scale
// base·sign(v)·|v|^w, scalars + w·v); an override layer blends from the base toward it and
// copies it at a weight of 1 or more. Integers take the layer's value above a weight of 0.5.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layerValues, const ValueMask& layerMask, float weight,
                      bool additive, ValueArray& result, ValueMask& untouched);
}
