/*
 * Runs one processing unit, either a built-in effect or a caller's read callback, and manages its
 * place in a group's chain. Process picks the processor for a block, and the other methods change
 * the state it reads or the links around it. A group's head unit is a special case: it sits in no
 * chain, cannot be released or removed by itself, and is disconnected through two flags.
 * DetachFromChain takes no lock and relies on its callers holding the system's.
 */
#include "Platform/AudioKit/DSP.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Effect.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
// The state's instance pointer lets the read callback find the unit it runs for. Later SetUserData
// calls change m_UserData only, not the copy in m_Description.
DSP::DSP(System* system, const DSPDescription& description) : m_System(system), m_Description(description)
{
    m_State.instance = this;
    m_UserData = description.userData;
}

// m_Description keeps its defaults, as Process prefers the effect over a read callback.
DSP::DSP(System* system, DSPType type, KitPtr<Effect> effect)
    : m_System(system), m_Type(type), m_Effect(std::move(effect))
{
    m_State.instance = this;
}

// Defined here because the header only forward-declares Effect, which m_Effect must be able to
// destroy.
DSP::~DSP() = default;

// Clears both sides of the link, the group's list entry and the unit's pointer to the group. The
// order of the remaining units is kept, and a unit in no chain is left unchanged.
void DSP::DetachFromChain()
{
    if (m_Chain == nullptr)
        return;
    KitVector<DSP*>& chain = m_Chain->m_Chain;
    chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
    m_Chain = nullptr;
}

void DSP::Process(const float* input, float* output, unsigned int length, int channels, int rate)
{
    // The copy is the whole result for a bypassed unit or one with neither effect nor callback,
    // and a callback that writes only some samples leaves the input in the rest. The buffers must
    // not overlap. 512 frames of 2 channels copy 1024 floats.
    std::memcpy(output, input, static_cast<size_t>(length) * static_cast<size_t>(channels) * sizeof(float));
    if (m_Bypass)
        return;
    if (m_Effect != nullptr)
        m_Effect->Process(input, output, length, channels, rate);
    else if (m_Description.read != nullptr)
        m_Description.read(&m_State, const_cast<float*>(input), output, length, channels, channels);
}

Result DSP::Release()
{
    // The head is owned by its group's m_Head, so it may only go away with the group.
    if (m_HeadOf != nullptr)
        return kResultBadCommand;
    const KitLockGuard guard(m_System->m_Lock);
    m_System->ReleaseDSP(this);
    return kResultOK;
}

Result DSP::DisconnectAll(bool inputs, bool outputs)
{
    const KitLockGuard guard(m_System->m_Lock);
    // A head has no chain to leave, so its connections are flags. Nothing here sets them back to
    // true; ChannelGroup::AddGroup does so for the outputs of the child's head.
    if (m_HeadOf != nullptr)
    {
        if (inputs)
            m_InputsConnected = false;
        if (outputs)
            m_OutputsConnected = false;
        return kResultOK;
    }
    // A chain has no half-connected units, so either flag takes the unit out entirely. With both
    // false nothing changes.
    if (inputs || outputs)
        DetachFromChain();
    return kResultOK;
}

Result DSP::Remove()
{
    const KitLockGuard guard(m_System->m_Lock);
    if (m_HeadOf != nullptr)
        return kResultBadCommand;
    DetachFromChain();
    return kResultOK;
}

Result DSP::SetBypass(bool bypass)
{
    const KitLockGuard guard(m_System->m_Lock);
    m_Bypass = bypass;
    return kResultOK;
}

Result DSP::GetBypass(bool* bypass) const
{
    if (bypass == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *bypass = m_Bypass;
    return kResultOK;
}

Result DSP::SetParameter(int index, float value)
{
    const KitLockGuard guard(m_System->m_Lock);
    // Units without an effect have no parameters, so every index is refused for them.
    if (m_Effect == nullptr || index < 0 || index >= m_Effect->GetParameterCount())
        return kResultInvalidParam;
    m_Effect->SetParameter(index, value);
    return kResultOK;
}

Result DSP::GetParameter(int index, float* value, char* valueText, int valueTextLength) const
{
    const KitLockGuard guard(m_System->m_Lock);
    if (m_Effect == nullptr || index < 0 || index >= m_Effect->GetParameterCount())
        return kResultInvalidParam;
    const float current = m_Effect->GetParameter(index);
    if (value != nullptr)
        *value = current;
    // The value and its text are both optional. The text is rounded to two decimals and cut to
    // fit: 12.5 gives "12.50", or "12." with a length of 4.
    if (valueText != nullptr && valueTextLength > 0)
        std::snprintf(valueText, static_cast<size_t>(valueTextLength), "%.2f", static_cast<double>(current));
    return kResultOK;
}

// A callback unit reports 0 parameters rather than an error.
Result DSP::GetNumParameters(int* count) const
{
    if (count == nullptr)
        return kResultInvalidParam;
    *count = m_Effect != nullptr ? m_Effect->GetParameterCount() : 0;
    return kResultOK;
}

Result DSP::GetParameterInfo(int index, char* name, float* minimum, float* maximum) const
{
    if (m_Effect == nullptr || index < 0 || index >= m_Effect->GetParameterCount())
        return kResultInvalidParam;
    const EffectParameter& info = m_Effect->GetParameterInfo(index);
    // The caller's name buffer must hold 16 bytes; longer names are cut to 15 characters. Null
    // outputs are skipped.
    if (name != nullptr)
        std::snprintf(name, 16, "%s", info.name);
    if (minimum != nullptr)
        *minimum = info.minimum;
    if (maximum != nullptr)
        *maximum = info.maximum;
    return kResultOK;
}

Result DSP::GetType(DSPType* type) const
{
    if (type == nullptr)
        return kResultInvalidParam;
    *type = m_Type;
    return kResultOK;
}

Result DSP::SetUserData(void* userData)
{
    const KitLockGuard guard(m_System->m_Lock);
    m_UserData = userData;
    return kResultOK;
}

Result DSP::GetUserData(void** userData) const
{
    if (userData == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *userData = m_UserData;
    return kResultOK;
}
}
