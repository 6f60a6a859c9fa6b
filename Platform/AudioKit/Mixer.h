#pragma once

#include <cstdint>

#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/Output.h"
#include "Platform/AudioKit/ReverbEffect.h"

namespace AudioKit
{
class ChannelGroup;
class System;
struct Voice;

// Mixes the system's blocks: every playing channel into its group, the group tree into the
// master group with each group's chain, the 3D reverb of the channels' sends, then the output.
// Runs with the system lock held.
class Mixer
{
public:
    Mixer(System& system, const OutputFormat& format);

    // One block of the DSP buffer's length; the DSP clock advances by it.
    const float* MixBlock();
    // Any number of frames, through whole blocks.
    void MixFrames(float* frames, unsigned int frameCount);

private:
    void RenderVoice(int index, Voice& voice, uint64_t clock);
    void RenderGenerator(Voice& voice, float* target, unsigned int offset, unsigned int count);
    // Frames rendered before the playback ran out.
    unsigned int RenderSound(Voice& voice, float* target, unsigned int offset, unsigned int count, bool& ended);
    void ProcessGroup(ChannelGroup& group, int depth);
    void MixReverb(float* master);
    void TopUpStreams();

    System& m_System;
    OutputFormat m_Format;
    KitVector<float> m_Block;
    KitVector<float> m_Scratch;
    KitVector<float> m_Window;
    KitVector<float> m_ReverbSend;
    RoomReverb m_Reverb;
    unsigned int m_Leftover = 0;
};
}
