/*
 * Converts script echo delays to whole unsigned milliseconds, bounded before the cast, and makes
 * chorus feedback read 0 and ignore writes.
 */
#include "Bindings/AudioFilterCalls.h"

#include <limits>

uint32_t EchoDelayFromScript(float milliseconds)
{
    if (!(milliseconds > 0.0F))
        return 0;
    if (milliseconds >= 4294967296.0F)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(milliseconds);
}

float ChorusFeedback(AudioChorusFilter&)
{
    return 0.0F;
}

void IgnoreChorusFeedback(AudioChorusFilter&, float) {}
