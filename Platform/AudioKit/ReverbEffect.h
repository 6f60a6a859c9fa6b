#pragma once

#include "Platform/AudioKit/Effect.h"

namespace AudioKit
{
// The settings of a room reverberation, in the units of the SFX reverb's parameters.
struct RoomSettings
{
    float dryLevel = 0.0F;        // mB
    float room = -10000.0F;       // mB
    float roomHF = 0.0F;          // mB
    float decayTime = 1.0F;       // s
    float decayHFRatio = 0.5F;
    float reflections = -10000.0F;  // mB
    float reflectionsDelay = 0.02F; // s
    float reverb = 0.0F;          // mB
    float reverbDelay = 0.04F;    // s
    float diffusion = 100.0F;     // %
    float density = 100.0F;       // %
    float hfReference = 5000.0F;  // Hz
    float roomLF = 0.0F;          // mB
    float lfReference = 250.0F;   // Hz
};

// A room reverberation per channel: early reflections from a delayed tap, a late tail from
// parallel damped combs and allpass diffusers, shaped by the room's high and low shelves.
class RoomReverb
{
public:
    // The wet signal of input added to output; the dry level is the caller's.
    void Process(const RoomSettings& settings, const float* input, float* output, unsigned int frames, int channels, int rate);
    void Clear();

private:
    enum { kCombs = 4, kAllpasses = 2 };
    struct Line
    {
        KitVector<float> samples;
        size_t position = 0;
        float state = 0.0F;
    };
    struct ChannelState
    {
        Line preDelay;
        Line combs[kCombs];
        Line allpasses[kAllpasses];
        float highShelf = 0.0F;
        float lowShelf = 0.0F;
    };
    void Configure(const RoomSettings& settings, int channels, int rate);

    KitVector<ChannelState> m_Channels;
    int m_Rate = 0;
    float m_Density = -1.0F;
};

// The built-in SFX reverb unit: fourteen parameters from the dry level to the LF reference.
class ReverbEffect final : public Effect
{
public:
    ReverbEffect();
    void Process(const float* input, float* output, unsigned int frames, int channels, int rate) override;

protected:
    void Configure(int, int) override {}

private:
    RoomReverb m_Reverb;
};
}
