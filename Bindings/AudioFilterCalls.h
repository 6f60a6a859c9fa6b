#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"

// What the filters' internal calls do beyond a plain forward.

// Stores the value as written and makes it audible at once.
template<class Filter, class Value>
void SetAndPush(Filter& filter, void (Filter::*set)(Value), Value value)
{
    (filter.*set)(value);
    filter.Update();
}

// The fraction is dropped; negative values and NaN give 0, values past the range its top.
uint32_t EchoDelayFromScript(float milliseconds);

float ChorusFeedback(AudioChorusFilter& filter);
void IgnoreChorusFeedback(AudioChorusFilter& filter, float feedback);
