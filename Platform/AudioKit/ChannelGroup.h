#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
class SignalHistory;

// A named mixing bus: the channels put into it and its child groups are summed, run through its
// chain of DSP units in the order they were added, then through its head unit, scaled by its
// volume and handed to its parent (the master group when it has none).
class ChannelGroup
{
public:
    // Its channels move to the master group, its children to its parent.
    Result Release();
    Result SetVolume(float volume);
    Result GetVolume(float* volume) const;
    Result SetMute(bool mute);
    Result GetMute(bool* mute) const;
    // Moves the child (with its subtree) under this group; a group cannot become its own
    // ancestor.
    Result AddGroup(ChannelGroup* child);
    Result GetParentGroup(ChannelGroup** parent) const;
    Result GetName(char* name, int length) const;
    // The unit at the end of the group's chain: disconnecting its inputs silences the group,
    // disconnecting its outputs stops the group from reaching its parent.
    Result GetDSPHead(DSP** head) const;
    // Appends the unit to the group's chain, taking it out of any other chain first.
    Result AddDSP(DSP* dsp);
    Result GetSpectrum(float* spectrum, int numValues, int channelOffset, SpectrumWindow window) const;
    Result GetWaveData(float* waveData, int numValues, int channelOffset) const;
    Result GetNumChannels(int* channels) const;
    Result SetUserData(void* userData);
    Result GetUserData(void** userData) const;

private:
    template<class T, class... Args>
    friend T* KitNew(Args&&... args);
    friend struct KitDeleter;
    friend class System;
    friend class Mixer;
    friend class DSP;

    ChannelGroup(System* system, const char* name);
    ~ChannelGroup();
    ChannelGroup(const ChannelGroup&) = delete;
    ChannelGroup& operator=(const ChannelGroup&) = delete;

    bool IsAncestorOf(const ChannelGroup* group) const;

    System* m_System;
    char m_Name[64] = {};
    float m_Volume = 1.0F;
    bool m_Mute = false;
    void* m_UserData = nullptr;
    ChannelGroup* m_Parent = nullptr;
    KitVector<ChannelGroup*> m_Children;
    KitVector<DSP*> m_Chain;
    KitPtr<DSP> m_Head;
    // The block being mixed, and the group's recent output kept for wave data and spectra.
    KitVector<float> m_Buffer;
    // Set while the block holds only +0: no voice, effect or child has added to it.
    bool m_BufferSilent = true;
    KitPtr<SignalHistory> m_History;
};
}
