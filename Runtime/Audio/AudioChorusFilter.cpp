/*
 * Stores, limits and sends the settings of a chorus unit: Transfer moves the fields to or from a
 * stream, CheckConsistency clamps them to their ranges, and Update passes them to the unit.
 */
#include "Runtime/Audio/AudioChorusFilter.h"

#include <algorithm>

#include "Runtime/Serialize/TransferFunctions.h"

AudioChorusFilter::AudioChorusFilter(MemLabelId label, ObjectCreationMode mode)
    : AudioFilter(label, mode, AudioKit::kDSPTypeChorus)
{
}

template<class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    for (float* mix : {&m_DryMix, &m_WetMix1, &m_WetMix2, &m_WetMix3})
        *mix = std::clamp(*mix, 0.0F, 1.0F);
    // The delay has a floor above zero, so a stored 0 becomes 0.1 and a stored 250 becomes 100.
    m_Delay = std::clamp(m_Delay, 0.1F, 100.0F);
    m_Rate = std::clamp(m_Rate, 0.0F, 20.0F);
    m_Depth = std::clamp(m_Depth, 0.0F, 1.0F);
}

void AudioChorusFilter::Reset()
{
    Super::Reset();
    // The same defaults stand as member initialisers in the header, so a changed default has to be
    // changed in both places.
    m_DryMix = 0.5F;
    m_WetMix1 = 0.5F;
    m_WetMix2 = 0.5F;
    m_WetMix3 = 0.5F;
    m_Delay = 40.0F;
    m_Rate = 0.8F;
    m_Depth = 0.03F;
}

void AudioChorusFilter::Update()
{
    SetParameter(0, m_DryMix);
    SetParameter(1, m_WetMix1);
    SetParameter(2, m_WetMix2);
    SetParameter(3, m_WetMix3);
    SetParameter(4, m_Delay);
    SetParameter(5, m_Rate);
    SetParameter(6, m_Depth);
}
