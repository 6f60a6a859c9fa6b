#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Scene/Behaviour.h"

namespace AudioKit
{
class DSP;
}

// The common base of the built-in audio filters (class 181, abstract). A filter owns one effect
// unit of the kit and pushes its fields into it; the audio source and the listener on its game
// object put the unit into their chains. A disabled filter keeps its unit and its place in a
// chain, bypassed. Filters are never in a behaviour manager: Update runs only when called.
// Main thread only.
class AudioFilter : public Behaviour
{
    TAMSO_OBJECT_CLASS(AudioFilter, Behaviour)

public:
    ~AudioFilter() override;

    // The unit, made first when there is none; a unit made here receives the fields at once and
    // starts bypassed when the filter is disabled. Null when the kit refused.
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    // Makes the unit when there is none, bypassed when the filter is disabled.
    void CreateDSP();
    void ReleaseDSP();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Pushes every field into the unit, in increasing parameter order; nothing without a unit.
    void Update() override = 0;

    AudioKit::DSPType GetUnitType() const { return m_UnitType; }

protected:
    AudioFilter(MemLabelId label, ObjectCreationMode mode, AudioKit::DSPType unitType);

    // Errors of the unit are ignored; nothing happens without a unit.
    void SetParameter(int index, float value) const;

private:
    AudioKit::DSP* m_DSP = nullptr;
    const AudioKit::DSPType m_UnitType;
};

void RegisterAudioFilterClasses();
