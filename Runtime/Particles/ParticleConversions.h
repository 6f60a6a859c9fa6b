#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Float to integer conversions of the particle drawing (sort keys, sheet frames): truncation
// towards zero, saturated at the type's limits; NaN gives 0.
template<class Integer>
Integer SaturatingTruncate(float value)
{
    if (std::isnan(value))
        return 0;
    constexpr Integer lowest = std::numeric_limits<Integer>::min();
    constexpr Integer highest = std::numeric_limits<Integer>::max();
    if (value <= static_cast<float>(lowest))
        return lowest;
    // The float nearest the highest value may round above it.
    if (value >= static_cast<float>(highest))
        return highest;
    return static_cast<Integer>(value);
}
