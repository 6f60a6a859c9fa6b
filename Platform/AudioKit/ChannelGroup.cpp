/*
 * Builds the tree of mixing groups and edits their DSP chains. A parent lists its children while
 * each child points back to it, and a chain lists units that point back to their group, so both
 * sides of a link change together under the system's lock. Volume, mute and links are only stored
 * here; no samples are mixed. GetName and GetDSPHead are the public calls that take no lock.
 */
#include "Platform/AudioKit/ChannelGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/SignalHistory.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
// AddGroup dereferences the child's head, so a group is usable only when the head's allocation
// here succeeded. Setting m_HeadOf makes AddDSP, DSP::Release and DSP::Remove refuse the unit.
ChannelGroup::ChannelGroup(System* system, const char* name) : m_System(system)
{
    std::snprintf(m_Name, sizeof(m_Name), "%s", name);
    DSPDescription head;
    std::snprintf(head.name, sizeof(head.name), "ChannelGroup");
    m_Head = MakeKitPtr<DSP>(system, head);
    if (m_Head != nullptr)
        m_Head->m_HeadOf = this;
}

// Defined here because the header only forward-declares SignalHistory, and destroying m_History
// needs the complete type.
ChannelGroup::~ChannelGroup() = default;

// Climbs the parent links from the given group, looking at no more than 1024 groups. A group
// counts as its own ancestor, which AddGroup relies on to refuse adding a group to itself.
bool ChannelGroup::IsAncestorOf(const ChannelGroup* group) const
{
    for (int depth = 0; group != nullptr && depth < 1024; ++depth, group = group->m_Parent)
    {
        if (group == this)
            return true;
    }
    return false;
}

Result ChannelGroup::Release()
{
    const KitLockGuard guard(m_System->m_Lock);
    if (this == m_System->m_Master)
        return kResultBadCommand;
    // No member is read after this call, so ReleaseGroup is free to destroy the group.
    m_System->ReleaseGroup(this);
    return kResultOK;
}

Result ChannelGroup::SetVolume(float volume)
{
    // NaN has to be refused here, as std::max(NaN, 0) would return the NaN. Negative volumes
    // become 0 and there is no upper limit: -0.5 is stored as 0, 1.5 as 1.5.
    if (!std::isfinite(volume))
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    m_Volume = std::max(volume, 0.0F);
    return kResultOK;
}

Result ChannelGroup::GetVolume(float* volume) const
{
    if (volume == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *volume = m_Volume;
    return kResultOK;
}

Result ChannelGroup::SetMute(bool mute)
{
    const KitLockGuard guard(m_System->m_Lock);
    m_Mute = mute;
    return kResultOK;
}

Result ChannelGroup::GetMute(bool* mute) const
{
    if (mute == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *mute = m_Mute;
    return kResultOK;
}

Result ChannelGroup::AddGroup(ChannelGroup* child)
{
    if (child == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    // Keeps the tree free of cycles. If A is the parent of B, B.AddGroup(A) climbs from B to A,
    // finds the child and is refused.
    if (child->m_System != m_System || child == m_System->m_Master || child->IsAncestorOf(this))
        return kResultInvalidParam;
    // Unlinking first keeps a child in one list only; adding it again to the same parent just
    // moves it to the end.
    if (child->m_Parent != nullptr)
    {
        KitVector<ChannelGroup*>& siblings = child->m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    }
    child->m_Parent = this;
    m_Children.push_back(child);
    // Undoes an earlier DisconnectAll of the head's outputs; the state of its inputs is left
    // alone.
    child->m_Head->m_OutputsConnected = true;
    return kResultOK;
}

Result ChannelGroup::GetParentGroup(ChannelGroup** parent) const
{
    if (parent == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *parent = m_Parent;
    return kResultOK;
}

Result ChannelGroup::GetName(char* name, int length) const
{
    if (name == nullptr || length <= 0)
        return kResultInvalidParam;
    // Cuts the name to fit and always terminates it: with length 4, "Music" comes back as "Mus".
    std::snprintf(name, static_cast<size_t>(length), "%s", m_Name);
    return kResultOK;
}

Result ChannelGroup::GetDSPHead(DSP** head) const
{
    if (head == nullptr)
        return kResultInvalidParam;
    *head = m_Head.get();
    return kResultOK;
}

Result ChannelGroup::AddDSP(DSP* dsp)
{
    if (dsp == nullptr || dsp->m_HeadOf != nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    if (!Holds(m_System->m_DSPs, dsp))
        return kResultInvalidHandle;
    // Detaching before the append means a unit already in this chain moves to its end: A, B, C
    // becomes B, C, A. A unit being played as a source has that voice ended, since it cannot be
    // both.
    dsp->DetachFromChain();
    if (dsp->m_PlayingVoice >= 0)
        m_System->EndVoice(dsp->m_PlayingVoice);
    m_Chain.push_back(dsp);
    dsp->m_Chain = this;
    return kResultOK;
}

Result ChannelGroup::GetSpectrum(float* spectrum, int numValues, int channelOffset, SpectrumWindow window) const
{
    if (spectrum == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    ChannelGroup& self = const_cast<ChannelGroup&>(*this);
    // The history is created by the first request for a spectrum or wave data and then shared by
    // both, hence the cast in a const method.
    if (self.m_History == nullptr && (self.m_History = MakeKitPtr<SignalHistory>(m_System->OutputChannels())) == nullptr)
        return kResultMemory;
    return m_History->GetSpectrum(spectrum, numValues, channelOffset, window) ? kResultOK : kResultInvalidParam;
}

Result ChannelGroup::GetWaveData(float* waveData, int numValues, int channelOffset) const
{
    if (waveData == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    ChannelGroup& self = const_cast<ChannelGroup&>(*this);
    if (self.m_History == nullptr && (self.m_History = MakeKitPtr<SignalHistory>(m_System->OutputChannels())) == nullptr)
        return kResultMemory;
    return m_History->GetWaveData(waveData, numValues, channelOffset) ? kResultOK : kResultInvalidParam;
}

Result ChannelGroup::GetNumChannels(int* channels) const
{
    if (channels == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    int count = 0;
    for (const Voice& voice : m_System->m_Voices)
    {
        // Counts only voices put directly into this group, not those in its children.
        if (voice.active && voice.group == this)
            ++count;
    }
    *channels = count;
    return kResultOK;
}

Result ChannelGroup::SetUserData(void* userData)
{
    const KitLockGuard guard(m_System->m_Lock);
    m_UserData = userData;
    return kResultOK;
}

Result ChannelGroup::GetUserData(void** userData) const
{
    if (userData == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *userData = m_UserData;
    return kResultOK;
}
}
