#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
struct EffectParameter
{
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
};

// A built-in effect of DSP units: its parameters (clamped to their ranges) and its processing,
// which keeps its own state per channel and follows changes of channel count and rate.
class Effect
{
public:
    Effect(const EffectParameter* parameters, int count);
    virtual ~Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    int GetParameterCount() const { return m_Count; }
    const EffectParameter& GetParameterInfo(int index) const { return m_Parameters[index]; }
    float GetParameter(int index) const { return m_Values[index]; }
    void SetParameter(int index, float value);

    // output starts as a copy of input; frames are interleaved.
    virtual void Process(const float* input, float* output, unsigned int frames, int channels, int rate) = 0;

protected:
    // Called when a parameter changed or before the first block at a new channel count or rate.
    virtual void Configure(int channels, int rate) = 0;
    bool Prepare(int channels, int rate);
    int Channels() const { return m_Channels; }
    int Rate() const { return m_Rate; }

    enum { kMaxParameters = 16 };
    float m_Values[kMaxParameters] = {};

private:
    const EffectParameter* m_Parameters;
    int m_Count;
    int m_Channels = 0;
    int m_Rate = 0;
    bool m_Dirty = true;
};

// The built-in effect of a type; null for a type the kit does not have.
KitPtr<Effect> CreateEffect(DSPType type);

// Gain of a level in millibels.
float MillibelsToGain(float millibels);
}
