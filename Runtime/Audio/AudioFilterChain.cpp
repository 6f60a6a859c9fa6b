#include "Runtime/Audio/AudioFilterChain.h"

#include "Platform/AudioKit/DSP.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"

void CollectFilterUnits(const Tamso::GameObject& gameObject, bool createScriptUnits, dynamic_array<FilterUnit>& units)
{
    units.clear();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID_MonoBehaviour)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr)
            continue;
        AudioKit::DSP* dsp = static_cast<AudioKit::DSP*>(createScriptUnits ? behaviour->GetOrCreateFilterDSP() : behaviour->GetFilterDSP());
        if (dsp == nullptr)
            continue;
        void* filter = nullptr;
        dsp->GetUserData(&filter);
        units.push_back({dsp, static_cast<AudioCustomFilter*>(filter)});
    }
}
