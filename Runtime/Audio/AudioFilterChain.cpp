#include "Runtime/Audio/AudioFilterChain.h"

#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
bool IsBuiltinFilter(int classID)
{
    return Object::IsDerivedFromClassID(classID, ClassID_AudioFilter);
}
}

void CollectFilterUnits(const Tamso::GameObject& gameObject, bool createUnits, dynamic_array<FilterUnit>& units)
{
    units.clear();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const int classID = gameObject.GetComponentClassIDAtIndex(i);
        if (IsBuiltinFilter(classID))
        {
            AudioFilter* filter = static_cast<AudioFilter*>(gameObject.GetComponentPtrAtIndex(i));
            AudioKit::DSP* dsp = filter == nullptr ? nullptr : createUnits ? filter->GetOrCreateDSP() : filter->GetDSP();
            if (dsp != nullptr)
                units.push_back({dsp, nullptr});
            continue;
        }
        if (classID != ClassID_MonoBehaviour)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr)
            continue;
        AudioKit::DSP* dsp = static_cast<AudioKit::DSP*>(createUnits ? behaviour->GetOrCreateFilterDSP() : behaviour->GetFilterDSP());
        if (dsp == nullptr)
            continue;
        void* filter = nullptr;
        dsp->GetUserData(&filter);
        units.push_back({dsp, static_cast<AudioCustomFilter*>(filter)});
    }
}

void ReleaseBuiltinFilterUnits(const Tamso::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsBuiltinFilter(gameObject.GetComponentClassIDAtIndex(i)))
            continue;
        if (AudioFilter* filter = static_cast<AudioFilter*>(gameObject.GetComponentPtrAtIndex(i)))
            filter->ReleaseDSP();
    }
}
