/*
 * Makes the AudioBehaviour class known to the engine's class registration.
 */
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/BaseClasses/EngineClassList.h"

void RegisterAudioBehaviourClass()
{
    RegisterClassImplementation<AudioBehaviour>();
}
