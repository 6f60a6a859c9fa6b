#pragma once

#include <cstdint>

#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/EngineString.h"

class AnimationState;

// A script call stored in a clip at a time: when playback passes the time, the named method of
// the animated game object's scripts is called with at most one of the arguments.
struct AnimationEvent
{
    float time = 0.0f;          // seconds into the clip
    EngineString functionName;
    EngineString data;          // the string argument
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;   // the integer and enum argument
    int32_t messageOptions = 0; // stored only
    AnimationState* animationState = nullptr; // during a call only: the state that fired it, if any

    static const char* GetTypeString() { return "AnimationEvent"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Align();
        transfer.Transfer(data, "data");
        transfer.Align();
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};
