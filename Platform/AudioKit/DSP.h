#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
class Effect;

// One unit of signal processing: a read callback of the caller's or a built-in effect. A unit is
// in at most one chain (a channel group's) at a time, or plays as the source of a channel.
class DSP
{
public:
    // Takes it out of its chain first; a channel that plays it stops.
    Result Release();
    // Takes it out of its chain; for a group's head unit, see ChannelGroup::GetDSPHead.
    Result DisconnectAll(bool inputs, bool outputs);
    // Takes it out of its chain; a unit in none is left as it is.
    Result Remove();
    // A bypassed unit passes its input through unchanged.
    Result SetBypass(bool bypass);
    Result GetBypass(bool* bypass) const;
    // Values outside a parameter's range are clamped to it.
    Result SetParameter(int index, float value);
    Result GetParameter(int index, float* value, char* valueText, int valueTextLength) const;
    Result GetNumParameters(int* count) const;
    Result GetParameterInfo(int index, char* name, float* minimum, float* maximum) const;
    Result GetType(DSPType* type) const;
    Result SetUserData(void* userData);
    Result GetUserData(void** userData) const;

private:
    template<class T, class... Args>
    friend T* KitNew(Args&&... args);
    friend struct KitDeleter;
    friend class System;
    friend class Mixer;
    friend class ChannelGroup;

    DSP(System* system, const DSPDescription& description);
    DSP(System* system, DSPType type, KitPtr<Effect> effect);
    ~DSP();
    DSP(const DSP&) = delete;
    DSP& operator=(const DSP&) = delete;

    // Runs the unit over one block; output starts as a copy of the input.
    void Process(const float* input, float* output, unsigned int length, int channels, int rate);
    void DetachFromChain();

    System* m_System;
    DSPType m_Type = kDSPTypeUnknown;
    DSPDescription m_Description;
    DSPState m_State;
    KitPtr<Effect> m_Effect;
    void* m_UserData = nullptr;
    bool m_Bypass = false;
    // The group whose chain holds the unit, or whose head it is.
    ChannelGroup* m_Chain = nullptr;
    ChannelGroup* m_HeadOf = nullptr;
    bool m_InputsConnected = true;
    bool m_OutputsConnected = true;
    // The channel slot that plays it as a source, or -1.
    int m_PlayingVoice = -1;
};
}
